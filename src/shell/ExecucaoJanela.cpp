#include "shell/ExecucaoJanela.h"

#include <cstdio>
#include <cstdlib>

#include "db/ConexaoBanco.h"
#include "format/GravacaoArquivo.h"
#include "generation/NomeThread.h"

ExecucaoJanela::ExecucaoJanela(ConexaoBanco& conexao)
    : conexao_(conexao)
{
}

ExecucaoJanela::~ExecucaoJanela()
{
    encerrar();
}

void ExecucaoJanela::iniciar(std::function<void()> corpo)
{
    cancelamento_ = false;
    {
        std::lock_guard<std::mutex> trava(mutex_);
        encerrada_ = false;
    }
    thread_ = std::thread([this, corpo = std::move(corpo)] {
        NomearThread("gedra-geracao");
        corpo();
        {
            std::lock_guard<std::mutex> trava(mutex_);
            encerrada_ = true;
        }
        fim_.notify_all();
    });
}

bool ExecucaoJanela::encerrada() const
{
    std::lock_guard<std::mutex> trava(mutex_);
    return encerrada_;
}

void ExecucaoJanela::concluir()
{
    if (thread_.joinable())
        thread_.join();
}

void ExecucaoJanela::encerrar()
{
    if (!thread_.joinable())
        return;
    cancelamento_ = true;
    // A statement in progress is stopped at once; the run checks the request after each
    // file and month.
    conexao_.cancelarOperacao();
    {
        std::unique_lock<std::mutex> trava(mutex_);
        if (!fim_.wait_for(trava, limite_, [this] { return encerrada_; })) {
            // The connection and the data module cannot go while the run still uses them;
            // the server rolls back what the run had not committed, and no file under a
            // temporary name is left to pass for output.
            DescartarParciaisAoEncerrar();
            std::fputs("GedraMURT8: a geração não terminou a tempo; o programa foi encerrado.\n", stderr);
            std::fflush(stderr);
            std::_Exit(3);
        }
    }
    thread_.join();
}
