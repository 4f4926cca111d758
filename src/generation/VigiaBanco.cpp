/*
 * Runs a polling thread that starts in the constructor and stops in the destructor. Each tenth of
 * a second it reads the wait through espera_, reports it to the Relator and, once, passes a cancel
 * request through cancelar_. The destructor sets encerrar_ under the mutex and wakes the thread,
 * so it exits without waiting out the interval.
 */
#include "generation/VigiaBanco.h"

#include "generation/NomeThread.h"
#include "generation/Relator.h"

namespace {

constexpr std::chrono::milliseconds INTERVALO{100};

} // namespace

VigiaBanco::VigiaBanco(Relator& relator, std::function<std::chrono::milliseconds()> espera,
                       std::function<void()> cancelar)
    : relator_(relator)
    , espera_(std::move(espera))
    , cancelar_(std::move(cancelar))
{
    // thread_ is declared last, so every member the thread reads is built before it starts.
    thread_ = std::thread([this] { vigiar(); });
}

VigiaBanco::~VigiaBanco()
{
    {
        std::lock_guard<std::mutex> trava(mutex_);
        encerrar_ = true;
    }
    parar_.notify_all();
    thread_.join();
}

void VigiaBanco::vigiar()
{
    NomearThread("gedra-vigia");
    bool esperando = false;
    std::unique_lock<std::mutex> trava(mutex_);
    for (;;) {
        if (parar_.wait_for(trava, INTERVALO, [this] { return encerrar_; }))
            break;
        // The lock is dropped during the callbacks, so the destructor can set the flag meanwhile.
        trava.unlock();
        // What the front end does with the notice never disturbs the call: the call's own
        // outcome is what counts.
        try {
            const std::chrono::milliseconds decorrido = espera_();
            // A wait shorter than one interval is not reported: 80 ms shows nothing, 150 ms is
            // reported.
            if (decorrido >= INTERVALO) {
                esperando = true;
                relator_.aguardandoBanco(static_cast<int>(decorrido.count()));
                if (!enviado_ && relator_.cancelamentoPedido()) {
                    enviado_ = true;
                    cancelar_();
                }
            } else if (esperando) {
                esperando = false;
                relator_.fimAguardandoBanco();
            }
        } catch (...) {
        }
        trava.lock();
    }
    trava.unlock();
    // A notice still open when the thread stops is closed.
    if (esperando) {
        try {
            relator_.fimAguardandoBanco();
        } catch (...) {
        }
    }
}
