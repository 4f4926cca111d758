#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>

namespace detalhe_espera {
inline int64_t Agora()
{
    const int64_t agora =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    return agora == 0 ? 1 : agora;
}
} // namespace detalhe_espera

// When a call that may wait on the server (a statement, a cursor's opening and each of
// its rows, a commit, a transaction's start) began, as another thread sees it: the run's
// watcher reads it to tell the operator that the database is slow and to stop the call
// on a cancel request. Zero while nothing waits.
class InicioEspera {
public:
    // How long the call in progress has been waiting; zero when none is. A call marked
    // without the clock counts from the first look at it.
    std::chrono::milliseconds decorrido() const
    {
        int64_t inicio = inicio_.load(std::memory_order_acquire);
        if (inicio == SEM_HORA) {
            const int64_t agora = detalhe_espera::Agora();
            // On failure `inicio` holds what the call left: zero (it ended) or a time.
            if (inicio_.compare_exchange_strong(inicio, agora, std::memory_order_acq_rel))
                inicio = agora;
        }
        if (inicio == 0)
            return std::chrono::milliseconds(0);
        const auto agora = std::chrono::steady_clock::now().time_since_epoch();
        const auto d = std::chrono::duration_cast<std::chrono::milliseconds>(agora - std::chrono::nanoseconds(inicio));
        return std::max(d, std::chrono::milliseconds(1));
    }

private:
    friend class MarcaEspera;
    static constexpr int64_t SEM_HORA = -1;
    mutable std::atomic<int64_t> inicio_{0};
};

// Marks a call from its start to its end. A call inside another (a statement run
// while its transaction starts) keeps the outer call's start.
class MarcaEspera {
public:
    // Each row of a read of millions is marked, and reading the clock costs more than
    // most rows (they come from the client's buffer): such a call is marked without the
    // time, which the watcher's first look (a tenth of a second later at most) gives it.
    struct SemRelogio { };

    explicit MarcaEspera(InicioEspera& espera) { marcar(espera, detalhe_espera::Agora()); }
    MarcaEspera(InicioEspera& espera, SemRelogio) { marcar(espera, InicioEspera::SEM_HORA); }
    ~MarcaEspera()
    {
        if (espera_)
            espera_->inicio_.store(0, std::memory_order_release);
    }
    MarcaEspera(const MarcaEspera&) = delete;
    MarcaEspera& operator=(const MarcaEspera&) = delete;

private:
    void marcar(InicioEspera& espera, int64_t inicio)
    {
        int64_t livre = 0;
        if (espera.inicio_.compare_exchange_strong(livre, inicio, std::memory_order_acq_rel))
            espera_ = &espera;
    }

    InicioEspera* espera_ = nullptr;
};
