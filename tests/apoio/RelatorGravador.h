/*
 * Test recorder for a run's reports: each callback appends to a public vector or adjusts a counter
 * that a test inspects afterwards. Status rows, steps and the cancellation check take the shared
 * lock. The log, messages, meters and long-step counters are changed without it.
 */
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "generation/Relator.h"

// Records everything a run reports, for tests. Cancellation can be requested after a
// given number of files (status rows completed). The request is read by the run's
// watcher thread too, hence the lock around what it reads.
class RelatorGravador : public Relator {
public:
    struct Mensagem {
        std::string texto;
        std::string titulo;
        Icone icone;
    };
    struct Linha {
        std::string arquivo;
        LinhaStatus status;
        // Set only by completarLinhaStatus, which marks the last row; this is what
        // cancelamentoPedido counts.
        bool completa = false;
    };

    std::vector<Linha> linhas;
    std::vector<std::string> log;
    std::vector<Mensagem> mensagens;
    std::vector<std::string> etapas;
    // Long steps still open: each start raises it and each end lowers it, so a balanced run leaves
    // it at zero. etapasLongas only ever grows.
    int etapasLongasAbertas = 0;
    int etapasLongas = 0;
    bool emExecucao = false;
    int cancelarAposArquivos = -1; // -1: never
    std::shared_ptr<std::recursive_mutex> mutex =
        std::make_shared<std::recursive_mutex>(); // shared: the recorder is reassigned between runs

    void novaLinhaStatus(const std::string& arquivo) override
    {
        std::lock_guard<std::recursive_mutex> trava(*mutex);
        linhas.push_back({arquivo, {}, false});
    }
    void completarLinhaStatus(const LinhaStatus& l) override
    {
        std::lock_guard<std::recursive_mutex> trava(*mutex);
        // A completion that arrives with no row to attach to is dropped.
        if (!linhas.empty()) {
            linhas.back().status = l;
            linhas.back().completa = true;
        }
    }
    void limparStatus() override
    {
        std::lock_guard<std::recursive_mutex> trava(*mutex);
        linhas.clear();
    }
    void linhaLog(const std::string& l) override { log.push_back(l); }
    void limparLog() override { log.clear(); }
    void medidor(Medidor, int, int) override { }
    void etapa(const std::string& r) override
    {
        std::lock_guard<std::recursive_mutex> trava(*mutex);
        etapas.push_back(r);
    }
    void inicioExecucao() override { emExecucao = true; }
    void fimExecucao() override { emExecucao = false; }
    void inicioEtapaLonga(const std::string&) override
    {
        ++etapasLongasAbertas;
        ++etapasLongas;
    }
    void fimEtapaLonga() override { --etapasLongasAbertas; }
    bool cancelamentoPedido() override
    {
        std::lock_guard<std::recursive_mutex> trava(*mutex);
        if (cancelarAposArquivos < 0)
            return false;
        // Example: with cancelarAposArquivos at 2, the request turns true once two rows are
        // complete. A value of 0 asks for cancellation at once, and limparStatus clears the rows,
        // so the count starts again from zero.
        int completas = 0;
        for (const auto& l : linhas)
            completas += l.completa ? 1 : 0;
        return completas >= cancelarAposArquivos;
    }
    void mostrar(const std::string& texto, const std::string& titulo, Icone icone) override
    {
        mensagens.push_back({texto, titulo, icone});
    }

    std::string ultimaMensagem() const { return mensagens.empty() ? std::string() : mensagens.back().texto; }
};
