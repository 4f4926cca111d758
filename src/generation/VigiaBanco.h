#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class Relator;

// The run's watcher: a thread of its own that looks, every tenth of a second, at how long
// the run's call to the database has been waiting. While one waits it tells the Relator
// (aguardandoBanco, then fimAguardandoBanco when the call ended), and a cancel request
// made meanwhile is passed once to `cancelar`, which stops the statement in progress.
// The run itself never waits for it: it lives as long as the run.
class VigiaBanco {
public:
    VigiaBanco(Relator& relator, std::function<std::chrono::milliseconds()> espera, std::function<void()> cancelar);
    // Stops the watcher and waits for its thread.
    ~VigiaBanco();
    VigiaBanco(const VigiaBanco&) = delete;
    VigiaBanco& operator=(const VigiaBanco&) = delete;

    // The cancel request reached the statement in progress.
    bool cancelamentoEnviado() const { return enviado_.load(); }

private:
    void vigiar();

    Relator& relator_;
    std::function<std::chrono::milliseconds()> espera_;
    std::function<void()> cancelar_;
    std::atomic<bool> enviado_{false};
    std::mutex mutex_;
    std::condition_variable parar_;
    bool encerrar_ = false;
    std::thread thread_;
};
