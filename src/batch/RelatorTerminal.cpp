#include "batch/RelatorTerminal.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include <unistd.h>

#include "format/GravacaoArquivo.h"
#include "format/Plataforma.h"
#include "format/Texto1252.h"
#include "generation/SinaisEncerramento.h"

namespace {

std::atomic<int> pedidos{0};

const char* Legenda(int icone)
{
    switch (icone) {
    case 0: return "Dados incorretos no arquivo";
    case 1: return "Gerado com Sucesso";
    case 3: return "Nenhuma Informa\xE7\xE3o Encontrada";
    default: return "Sendo Preenchido";
    }
}

// A redraw at most every tenth of a second: a long journal moves the gauge thousands
// of times, and a terminal that scrolls slowly must not slow the run.
constexpr std::chrono::milliseconds INTERVALO_PROGRESSO{100};

size_t LarguraTerminal()
{
    const int colunas = LarguraTerminalErros();
    return colunas > 0 ? static_cast<size_t>(colunas) : 80;
}

// The first `colunas` characters of a UTF-8 text (a line longer than the terminal
// wraps, and "\r" would then overwrite only its last part).
std::string CortarUtf8(const std::string& texto, size_t colunas)
{
    size_t caracteres = 0;
    for (size_t i = 0; i < texto.size(); ++i) {
        if ((static_cast<unsigned char>(texto[i]) & 0xC0) != 0x80 && caracteres++ == colunas)
            return texto.substr(0, i);
    }
    return texto;
}

} // namespace

RelatorTerminal::RelatorTerminal(SinaisEncerramento& sinais, bool silencioso)
    : silencioso_(silencioso)
    , progresso_(!silencioso && ErrosNoTerminal())
{
    // Ctrl-C and SIGTERM cancel the run (the statement in progress too).
    sinais.aoReceber([] {
        // A second request does not wait for a server that no longer answers, but it
        // takes the files being written away with it: `timeout` sends its signal twice,
        // to the program and to its group, while the first one is still being handled.
        if (pedidos.fetch_add(1) >= 1) {
            DescartarParciaisAoEncerrar();
            std::fputs("\nOpera\xC3\xA7\xC3\xA3o Cancelada!!\n", stdout);
            std::fflush(stdout);
            std::_Exit(3);
        }
    });
}

RelatorTerminal::~RelatorTerminal()
{
    apagarProgresso();
}

void RelatorTerminal::novaLinhaStatus(const std::string& arquivo)
{
    std::lock_guard<std::recursive_mutex> trava(mutex_);
    arquivoAtual_ = arquivo;
    etapa_.clear();
    desenharProgresso(true);
}

void RelatorTerminal::completarLinhaStatus(const LinhaStatus& linha)
{
    std::lock_guard<std::recursive_mutex> trava(mutex_);
    apagarProgresso();
    if (silencioso_)
        return;
    std::printf("%-48s %9s  %10s  %12s  %s\n", Utf8De1252(arquivoAtual_).c_str(), linha.linhas.c_str(),
                linha.data.c_str(), linha.tamanho.c_str(), Utf8De1252(Legenda(linha.icone)).c_str());
    std::fflush(stdout);
}

void RelatorTerminal::medidor(Medidor qual, int maximo, int progresso)
{
    std::lock_guard<std::recursive_mutex> trava(mutex_);
    if (qual != Medidor::Todos)
        return;
    maximo_ = maximo;
    valor_ = progresso;
    desenharProgresso(false);
}

void RelatorTerminal::etapa(const std::string& rotulo)
{
    std::lock_guard<std::recursive_mutex> trava(mutex_);
    etapa_ = rotulo;
    desenharProgresso(false);
}

void RelatorTerminal::desenharProgresso(bool forcar)
{
    if (!progresso_ || arquivoAtual_.empty())
        return;
    const auto agora = std::chrono::steady_clock::now();
    if (!forcar && agora - ultimoDesenho_ < INTERVALO_PROGRESSO)
        return;
    ultimoDesenho_ = agora;
    const int porcento = maximo_ > 0 ? std::clamp(valor_ * 100 / maximo_, 0, 100) : 0;
    char inicio[16];
    std::snprintf(inicio, sizeof inicio, "[%3d%%] ", porcento);
    std::string linha = inicio + Utf8De1252(arquivoAtual_);
    if (!etapa_.empty())
        linha += ": " + Utf8De1252(etapa_);
    linha = CortarUtf8(linha, LarguraTerminal() - 1);
    std::fprintf(stderr, "\r\x1B[K%s", linha.c_str());
    std::fflush(stderr);
    linhaNaTela_ = true;
}

void RelatorTerminal::apagarProgresso()
{
    std::lock_guard<std::recursive_mutex> trava(mutex_);
    if (!linhaNaTela_)
        return;
    std::fputs("\r\x1B[K", stderr);
    std::fflush(stderr);
    linhaNaTela_ = false;
}

void RelatorTerminal::aguardandoBanco(int milissegundos)
{
    std::lock_guard<std::recursive_mutex> trava(mutex_);
    // Every ten seconds of one call, a line: the server may be stopped for a while.
    const int avisos = milissegundos / 10000;
    if (avisos <= avisosEspera_)
        return;
    avisosEspera_ = avisos;
    if (silencioso_)
        return;
    apagarProgresso();
    // The wait may be a slow or stopped server, or a row that another workstation holds.
    std::fprintf(stderr,
                 "gedra-lote: aguardando o banco de dados h\xC3\xA1 %d s (servidor sem resposta ou registros "
                 "bloqueados por outra esta\xC3\xA7\xC3\xA3o)... Ctrl-C cancela.\n",
                 avisos * 10);
}

bool RelatorTerminal::cancelamentoPedido()
{
    return pedidos != 0;
}

void RelatorTerminal::mostrar(const std::string& texto, const std::string&, Icone icone)
{
    std::lock_guard<std::recursive_mutex> trava(mutex_);
    apagarProgresso();
    // The window's notices ("Operação Concluida com Sucesso!") are results: on standard
    // output, and not at all when silent.
    if (icone == Icone::Informacao && silencioso_)
        return;
    // "\r" separates the lines of the original messages.
    std::string linhas = texto;
    for (char& c : linhas)
        if (c == '\r')
            c = '\n';
    if (icone == Icone::Informacao)
        std::printf("%s\n", Utf8De1252(linhas).c_str());
    else
        std::fprintf(stderr, "gedra-lote: %s\n", Utf8De1252(linhas).c_str());
    std::fflush(stdout);
}
