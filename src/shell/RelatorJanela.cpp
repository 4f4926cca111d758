#include "shell/RelatorJanela.h"

#include <condition_variable>
#include <deque>

#include <QMetaObject>
#include <QObject>

// Shared with the calls still queued: a call that reaches the window after the run gave
// up waiting for it finds the state alive.
struct RelatorJanela::Estado {
    std::atomic<bool> desligado{false};
    std::mutex mutex;
    std::condition_variable mudou;
};

RelatorJanela::RelatorJanela(QObject& janela, Relator& destino)
    : janela_(janela)
    , destino_(destino)
    , estado_(std::make_shared<Estado>())
{
}

void RelatorJanela::desligar()
{
    {
        std::lock_guard<std::mutex> trava(estado_->mutex);
        estado_->desligado = true;
    }
    estado_->mudou.notify_all();
}

void RelatorJanela::postar(std::function<void()> acao)
{
    if (estado_->desligado)
        return;
    // The calls wait in a queue of our own, under our own lock: the window's thread takes
    // them in order, and what they carry passes between the threads through that lock.
    // Each event only says that there is one more to take.
    {
        std::lock_guard<std::mutex> trava(mutexFila_);
        fila_.push_back(std::move(acao));
    }
    QMetaObject::invokeMethod(&janela_, "esvaziarRelatos", Qt::QueuedConnection);
}

void RelatorJanela::entregar(std::function<void()> acao)
{
    postar(std::move(acao));
}

void RelatorJanela::esvaziar()
{
    // One per event, as queued signals would be: the window paints and takes the
    // operator's clicks between them.
    std::function<void()> acao;
    {
        std::lock_guard<std::mutex> trava(mutexFila_);
        if (fila_.empty())
            return;
        acao = std::move(fila_.front());
        fila_.pop_front();
    }
    acao();
}

void RelatorJanela::aguardar(std::function<void()> acao)
{
    auto estado = estado_;
    auto feito = std::make_shared<bool>(false);
    postar([estado, feito, acao = std::move(acao)] {
        acao();
        {
            std::lock_guard<std::mutex> trava(estado->mutex);
            *feito = true;
        }
        estado->mudou.notify_all();
    });
    std::unique_lock<std::mutex> trava(estado->mutex);
    estado->mudou.wait(trava, [&] { return *feito || estado->desligado; });
}

void RelatorJanela::novaLinhaStatus(const std::string& arquivo)
{
    postar([this, arquivo] { destino_.novaLinhaStatus(arquivo); });
}

void RelatorJanela::completarLinhaStatus(const LinhaStatus& linha)
{
    postar([this, linha] { destino_.completarLinhaStatus(linha); });
}

void RelatorJanela::limparStatus()
{
    postar([this] { destino_.limparStatus(); });
}

void RelatorJanela::linhaLog(const std::string& linha)
{
    postar([this, linha] { destino_.linhaLog(linha); });
}

void RelatorJanela::limparLog()
{
    postar([this] { destino_.limparLog(); });
}

void RelatorJanela::medidor(Medidor qual, int maximo, int progresso)
{
    const int i = qual == Medidor::Parte ? 0 : 1;
    {
        std::lock_guard<std::mutex> trava(mutexMedidas_);
        Medida& m = medidas_[i];
        m.maximo = maximo;
        m.progresso = progresso;
        if (m.pendente)
            return; // the update already queued will show this value
        m.pendente = true;
    }
    postar([this, qual, i] {
        Medida m;
        {
            std::lock_guard<std::mutex> trava(mutexMedidas_);
            medidas_[i].pendente = false;
            m = medidas_[i];
        }
        destino_.medidor(qual, m.maximo, m.progresso);
    });
}

void RelatorJanela::etapa(const std::string& rotulo)
{
    postar([this, rotulo] { destino_.etapa(rotulo); });
}

void RelatorJanela::inicioExecucao()
{
    postar([this] { destino_.inicioExecucao(); });
}

void RelatorJanela::fimExecucao()
{
    postar([this] { destino_.fimExecucao(); });
}

void RelatorJanela::inicioEtapaLonga(const std::string& legenda)
{
    postar([this, legenda] { destino_.inicioEtapaLonga(legenda); });
}

void RelatorJanela::fimEtapaLonga()
{
    postar([this] { destino_.fimEtapaLonga(); });
}

void RelatorJanela::aguardandoBanco(int milissegundos)
{
    postar([this, milissegundos] { destino_.aguardandoBanco(milissegundos); });
}

void RelatorJanela::fimAguardandoBanco()
{
    postar([this] { destino_.fimAguardandoBanco(); });
}

bool RelatorJanela::cancelamentoPedido()
{
    return destino_.cancelamentoPedido();
}

void RelatorJanela::mostrar(const std::string& texto, const std::string& titulo, Icone icone)
{
    aguardar([this, texto, titulo, icone] { destino_.mostrar(texto, titulo, icone); });
}

void RelatorJanela::encerrarAplicacao()
{
    postar([this] { destino_.encerrarAplicacao(); });
}
