#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class ConexaoBanco;

// The window's side of a run: its thread, its cancel request, and the connection while
// the run holds it. The request is reset only here, when a run starts, and never by the
// run, so a "Cancelar" or a close made while the thread is getting under way is kept.
// At close the window waits for the run a bounded time; a run that does not end by then
// (a server that no longer answers even the cancel) ends the program, and its temporary
// files go first.
class ExecucaoJanela {
public:
    static constexpr std::chrono::milliseconds LIMITE_ENCERRAMENTO{30000};

    explicit ExecucaoJanela(ConexaoBanco& conexao);
    ~ExecucaoJanela();
    ExecucaoJanela(const ExecucaoJanela&) = delete;
    ExecucaoJanela& operator=(const ExecucaoJanela&) = delete;

    // Clears the request and runs `corpo` on the thread "gedra-geracao". The caller
    // does not touch the connection until concluir().
    void iniciar(std::function<void()> corpo);
    // The thread was started and not yet joined.
    bool ativa() const { return thread_.joinable(); }
    // The thread's work is over (corpo returned).
    bool encerrada() const;

    void cancelar() { cancelamento_ = true; }
    bool cancelamentoPedido() const { return cancelamento_; }

    // On the window's thread, once corpo's last report has arrived: the thread goes.
    void concluir();
    // The window is going: the request, the statement in progress stopped at once, and a
    // wait of at most limite(); then the thread goes, or the program ends with status 3.
    void encerrar();

    // How long encerrar() waits; tests shorten it.
    std::chrono::milliseconds limite() const { return limite_; }
    void definirLimite(std::chrono::milliseconds limite) { limite_ = limite; }

private:
    ConexaoBanco& conexao_;
    std::atomic<bool> cancelamento_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable fim_;
    bool encerrada_ = true;
    std::chrono::milliseconds limite_ = LIMITE_ENCERRAMENTO;
};
