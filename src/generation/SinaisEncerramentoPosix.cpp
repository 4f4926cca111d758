// The one place that knows this platform's termination signals.
#include "generation/SinaisEncerramento.h"

#include "generation/NomeThread.h"

#include <pthread.h>

#include <csignal>
#include <thread>

namespace {

sigset_t SinaisDeEncerramento()
{
    sigset_t sinais;
    sigemptyset(&sinais);
    for (int sinal : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&sinais, sinal);
    return sinais;
}

} // namespace

void BloquearSinaisDeEncerramento()
{
    const sigset_t sinais = SinaisDeEncerramento();
    pthread_sigmask(SIG_BLOCK, &sinais, nullptr);
}

void AoReceberSinalDeEncerramento(std::function<void()> aoReceber)
{
    // The waiting thread lives as long as the process.
    std::thread([aoReceber = std::move(aoReceber)] {
        NomearThread("gedra-sinais");
        const sigset_t sinais = SinaisDeEncerramento();
        for (;;) {
            int sinal = 0;
            if (sigwait(&sinais, &sinal) != 0)
                return;
            aoReceber();
        }
    }).detach();
}
