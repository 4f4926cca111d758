/*
 * Keeps, per thread, a chain of active EsperaBanco instances and, for the innermost one, a helper
 * thread that runs a handed-over call while the calling thread polls. The call is passed as a
 * pointer guarded by one mutex and condition variable: aguardar publishes it, servir runs it and
 * sets concluida, and aguardar wakes every INTERVALO to report the time waited so far.
 */
#include "db/EsperaBanco.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

constexpr std::chrono::milliseconds INTERVALO{100};

} // namespace

struct EsperaBanco::Impl {
    std::function<void(std::chrono::milliseconds)> aoEsperar;
    std::function<void()> aoTerminar;
    EsperaBanco::Impl* anterior = nullptr;
    bool ocupada = false;

    // The helper thread, started with the first call and kept for the next ones.
    std::mutex trava;
    std::condition_variable sinal;
    const std::function<void()>* tarefa = nullptr;
    bool concluida = false;
    bool encerrar = false;
    std::thread auxiliar;

    void servir()
    {
        std::unique_lock<std::mutex> guarda(trava);
        for (;;) {
            // A pending call is still run when encerrar is also set; the thread returns only once
            // no call is left.
            sinal.wait(guarda, [this] { return tarefa != nullptr || encerrar; });
            if (tarefa == nullptr)
                return;
            const std::function<void()>* t = tarefa;
            // The lock is dropped while the call runs, so the waiting thread can keep polling and
            // calling aoEsperar.
            guarda.unlock();
            (*t)();
            guarda.lock();
            tarefa = nullptr;
            concluida = true;
            sinal.notify_all();
        }
    }
};

thread_local EsperaBanco::Impl* EsperaBanco::ativa_ = nullptr;

EsperaBanco::EsperaBanco(std::function<void(std::chrono::milliseconds)> aoEsperar, std::function<void()> aoTerminar)
    : impl_(new Impl)
{
    impl_->aoEsperar = std::move(aoEsperar);
    impl_->aoTerminar = std::move(aoTerminar);
    impl_->anterior = ativa_;
    ativa_ = impl_;
}

EsperaBanco::~EsperaBanco()
{
    // Restores the instance that was active before this one, so the instances on a thread must end
    // in the reverse order of their creation.
    ativa_ = impl_->anterior;
    if (impl_->auxiliar.joinable()) {
        {
            std::lock_guard<std::mutex> guarda(impl_->trava);
            impl_->encerrar = true;
        }
        impl_->sinal.notify_all();
        impl_->auxiliar.join();
    }
    delete impl_;
}

bool EsperaBanco::disponivel()
{
    return ativa_ != nullptr && !ativa_->ocupada;
}

void EsperaBanco::aguardar(const std::function<void()>& tarefa)
{
    Impl& e = *ativa_;
    // Marked busy so that calls made from inside aoEsperar find disponivel false and run directly,
    // instead of waiting on this same helper.
    e.ocupada = true;
    if (!e.auxiliar.joinable())
        e.auxiliar = std::thread([&e] { e.servir(); });
    const auto inicio = std::chrono::steady_clock::now();
    bool esperou = false;
    std::unique_lock<std::mutex> guarda(e.trava);
    e.concluida = false;
    e.tarefa = &tarefa;
    e.sinal.notify_all();
    // Each timeout without completion calls aoEsperar with the elapsed time: a call lasting 250 ms
    // reports about 100 and 200 ms, then aoTerminar runs once.
    while (!e.sinal.wait_for(guarda, INTERVALO, [&e] { return e.concluida; })) {
        guarda.unlock();
        esperou = true;
        try {
            e.aoEsperar(
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inicio));
        } catch (...) {
            // What the window does meanwhile never abandons the call: the call's own
            // outcome is what counts.
        }
        guarda.lock();
    }
    guarda.unlock();
    e.ocupada = false;
    if (esperou && e.aoTerminar)
        e.aoTerminar();
}
