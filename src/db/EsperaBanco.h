#pragma once

#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>

// A thread that waits on the database need not be deaf meanwhile. While an
// EsperaBanco lives on a thread, the calls of this layer that may wait long (running a
// statement, opening a cursor and reading its first row, committing) made on that
// thread are handed to a helper thread, and this one calls `aoEsperar` with the time
// waited so far every tenth of a second until the call ends, then `aoTerminar` when it
// had waited at least once. So the window repaints, takes "Cancelar" and says that the
// server is slow, and a cancel request reaches ConexaoBanco::cancelarOperacao from a
// thread that may call it. Calls made from inside `aoEsperar` run directly.
class EsperaBanco {
public:
    EsperaBanco(std::function<void(std::chrono::milliseconds)> aoEsperar, std::function<void()> aoTerminar);
    ~EsperaBanco();
    EsperaBanco(const EsperaBanco&) = delete;
    EsperaBanco& operator=(const EsperaBanco&) = delete;

    // Runs f on the helper thread when an EsperaBanco is active on this thread and free,
    // otherwise right here; its result or its exception come back as from f itself.
    template <class F>
    static decltype(auto) executar(F&& f)
    {
        using R = std::invoke_result_t<F&>;
        if (!disponivel())
            return std::forward<F>(f)();
        std::exception_ptr erro;
        if constexpr (std::is_void_v<R>) {
            aguardar([&] {
                try {
                    f();
                } catch (...) {
                    erro = std::current_exception();
                }
            });
            if (erro)
                std::rethrow_exception(erro);
        } else {
            std::optional<R> resultado;
            aguardar([&] {
                try {
                    resultado.emplace(f());
                } catch (...) {
                    erro = std::current_exception();
                }
            });
            if (erro)
                std::rethrow_exception(erro);
            return R(std::move(*resultado));
        }
    }

private:
    static bool disponivel();
    static void aguardar(const std::function<void()>& tarefa);

    struct Impl;
    Impl* impl_;
    static thread_local Impl* ativa_;
};
