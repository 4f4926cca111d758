#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>

// When a call that may wait on the server (a statement, a cursor's opening and each of
// its rows, a commit, a transaction's start) began, as another thread sees it: the
// run's watcher reads it to tell the operator that the database is slow and to stop
// the call on a cancel request. Zero while nothing waits. Marking is a clock reading and
// two atomic writes, cheap enough for every row of a read of millions.
class InicioEspera {
public:
    // How long the call in progress has been waiting; zero when none is.
    std::chrono::milliseconds decorrido() const
    {
        const int64_t inicio = inicio_.load(std::memory_order_acquire);
        if (inicio == 0)
            return std::chrono::milliseconds(0);
        const auto agora = std::chrono::steady_clock::now().time_since_epoch();
        const auto d = std::chrono::duration_cast<std::chrono::milliseconds>(agora - std::chrono::nanoseconds(inicio));
        return std::max(d, std::chrono::milliseconds(1));
    }

private:
    friend class MarcaEspera;
    std::atomic<int64_t> inicio_{0};
};

// Marks a call from its start to its end. A call inside another (a statement run
// while its transaction starts) keeps the outer call's start.
class MarcaEspera {
public:
    explicit MarcaEspera(InicioEspera& espera)
    {
        int64_t livre = 0;
        int64_t agora =
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count();
        if (agora == 0)
            agora = 1;
        if (espera.inicio_.compare_exchange_strong(livre, agora, std::memory_order_acq_rel))
            espera_ = &espera;
    }
    ~MarcaEspera()
    {
        if (espera_)
            espera_->inicio_.store(0, std::memory_order_release);
    }
    MarcaEspera(const MarcaEspera&) = delete;
    MarcaEspera& operator=(const MarcaEspera&) = delete;

private:
    InicioEspera* espera_ = nullptr;
};
