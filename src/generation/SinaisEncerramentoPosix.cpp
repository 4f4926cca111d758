// The one place that knows this platform's termination signals.
#include "generation/SinaisEncerramento.h"

#include "generation/NomeThread.h"

#include <pthread.h>

#include <atomic>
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

void BloquearSinaisDeEncerramento()
{
    const sigset_t sinais = SinaisDeEncerramento();
    pthread_sigmask(SIG_BLOCK, &sinais, nullptr);
}

} // namespace

struct SinaisEncerramento::Impl {
    std::atomic<bool> encerrar{false};
    std::thread thread;
};

SinaisEncerramento::SinaisEncerramento()
    : impl_(std::make_unique<Impl>())
{
    BloquearSinaisDeEncerramento();
}

SinaisEncerramento::~SinaisEncerramento()
{
    if (!impl_->thread.joinable())
        return;
    // The waiting thread takes one more signal of its set, sees that it is to end, and does:
    // the signal is blocked in every thread and only taken by its sigwait, never delivered.
    impl_->encerrar = true;
    // NOLINTNEXTLINE(bugprone-bad-signal-to-kill-thread)
    pthread_kill(impl_->thread.native_handle(), SIGTERM);
    impl_->thread.join();
}

void SinaisEncerramento::aoReceber(std::function<void()> aoReceber)
{
    if (impl_->thread.joinable())
        return;
    impl_->thread = std::thread([impl = impl_.get(), aoReceber = std::move(aoReceber)] {
        NomearThread("gedra-sinais");
        const sigset_t sinais = SinaisDeEncerramento();
        for (;;) {
            int sinal = 0;
            if (sigwait(&sinais, &sinal) != 0 || impl->encerrar)
                return;
            aoReceber();
        }
    });
}
