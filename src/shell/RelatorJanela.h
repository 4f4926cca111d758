#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "generation/Relator.h"

class QObject;

// What the run, on its own thread, reports to the main window: each report is queued to
// the window's thread in the order it was made, and a message waits there for the
// operator, as the modal boxes always have. The gauges keep only their latest value
// while the window has not caught up, so a long journal does not flood the event queue.
// The cancel request is the window's flag, read here without the window's thread.
class RelatorJanela : public Relator {
public:
    // janela: the window, whose invokable esvaziarRelatos() calls esvaziar() on its own
    // thread; destino: what the reports reach there (the window itself, as its Relator).
    RelatorJanela(QObject& janela, Relator& destino);
    // The window is going away: nothing more reaches it, and a message waiting for the
    // operator returns at once.
    void desligar();
    // Any call for the window's thread, queued after the reports made before it.
    void entregar(std::function<void()> acao);
    // On the window's thread: runs the oldest queued call.
    void esvaziar();

    void novaLinhaStatus(const std::string& arquivo) override;
    void completarLinhaStatus(const LinhaStatus& linha) override;
    void limparStatus() override;
    void linhaLog(const std::string& linha) override;
    void limparLog() override;
    void medidor(Medidor qual, int maximo, int progresso) override;
    void etapa(const std::string& rotulo) override;
    void inicioExecucao() override;
    void fimExecucao() override;
    void inicioEtapaLonga(const std::string& legenda) override;
    void fimEtapaLonga() override;
    void aguardandoBanco(int milissegundos) override;
    void fimAguardandoBanco() override;
    bool cancelamentoPedido() override;
    void mostrar(const std::string& texto, const std::string& titulo, Icone icone) override;
    void encerrarAplicacao() override;

private:
    struct Estado;
    struct Medida {
        int maximo = 0;
        int progresso = 0;
        bool pendente = false;
    };
    void postar(std::function<void()> acao);
    void aguardar(std::function<void()> acao);

    QObject& janela_;
    Relator& destino_;
    std::shared_ptr<Estado> estado_;
    std::mutex mutexFila_;
    std::deque<std::function<void()>> fila_;
    std::mutex mutexMedidas_;
    Medida medidas_[2];
};
