#pragma once

#include <chrono>
#include <csignal>
#include <mutex>
#include <string>

#include "generation/Relator.h"

// The batch command's side of a run: status rows on standard output as they finish,
// messages on standard error as "gedra-lote: ...", Ctrl-C and SIGTERM as the cancel request.
// When standard error is a terminal, a progress line (file, step, percent of the run)
// that the next line overwrites. Silent: only the errors. Texts reach the terminal as
// UTF-8.
class SinaisEncerramento;

class RelatorTerminal : public Relator {
public:
    // The program's signals (owned by main) bring the cancel request here. A program
    // makes one run, so the request is never reset: a Ctrl-C from the program's start
    // on (while it still connects, say) cancels the run.
    RelatorTerminal(SinaisEncerramento& sinais, bool silencioso = false);
    ~RelatorTerminal() override;

    void novaLinhaStatus(const std::string& arquivo) override;
    void completarLinhaStatus(const LinhaStatus& linha) override;
    void limparStatus() override { }
    void linhaLog(const std::string&) override { }
    void limparLog() override { }
    void medidor(Medidor qual, int maximo, int progresso) override;
    void etapa(const std::string& rotulo) override;
    void aguardandoBanco(int milissegundos) override;
    void fimAguardandoBanco() override
    {
        std::lock_guard<std::recursive_mutex> trava(mutex_);
        avisosEspera_ = 0;
    }
    bool cancelamentoPedido() override;
    void mostrar(const std::string& texto, const std::string& titulo, Icone icone) override;

    // Takes the progress line off the terminal (before other output, and at the end).
    void apagarProgresso();

private:
    void desenharProgresso(bool forcar);

    // The run's thread and its watcher (the waiting notices) both write to the terminal.
    std::recursive_mutex mutex_;
    bool silencioso_;
    bool progresso_; // standard error is a terminal and the run is not silent
    bool linhaNaTela_ = false;
    std::chrono::steady_clock::time_point ultimoDesenho_{};
    std::string arquivoAtual_;
    std::string etapa_;
    int maximo_ = 0;
    int valor_ = 0;
    int avisosEspera_ = 0; // "waiting" lines printed for the call in progress
};
