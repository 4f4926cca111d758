/*
 * Records what a run has done: status rows, error-log lines kept in `log` and passed on to the
 * Relator, error counters, each file's start and end, and the gauges. For each file,
 * iniciarArquivo comes before concluirArquivo. Between them, dadosIncorretos may change
 * estadoArquivo_, and concluirArquivo reports that state. A SendoPreenchido status opens a row
 * that the next status call of any other state completes.
 */
#include "generation/RegistroExecucao.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "format/Data.h"
#include "format/Plataforma.h"
#include "generation/ArquivoDigital.h"

namespace {

std::string HojeTextoCurto()
{
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets.
    const std::tm tm = HoraLocal(std::time(nullptr));
    return Data{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday}.textoCurto();
}

} // namespace

int IconeStatus(CodigoStatus codigo)
{
    switch (codigo) {
    case CodigoStatus::DadosIncorretos: return 0;
    case CodigoStatus::Gerado: return 1;
    case CodigoStatus::SendoPreenchido: return 2;
    case CodigoStatus::SemInformacao: return 3;
    }
    // Reached only by a value outside the four enumerators, which gets the "being filled" icon.
    return 2;
}

std::string TamanhoKb(const std::string& caminho)
{
    long long centesimos = 100; // a file that is not found counts as 1 Kb
    std::error_code erro;
    if (const auto tamanho = std::filesystem::file_size(CaminhoSistema(caminho), erro); !erro) {
        long long bytes = static_cast<long long>(tamanho);
        // Hundredths of a Kb, rounded half up by adding half of 2048; for example 1536 bytes gives
        // 308224 / 2048 = 150, shown as "1,5 Kb".
        centesimos = (bytes * 100 * 2 + 1024) / 2048; // half away from zero
    }
    std::string texto = std::to_string(centesimos / 100);
    int frac = static_cast<int>(centesimos % 100);
    if (frac != 0) {
        char buf[4];
        std::snprintf(buf, sizeof buf, "%02d", frac);
        std::string decimais = buf;
        // Only one zero can trail, since frac is not 0: 50 becomes "5", so the text is "1,5"
        // rather than "1,50".
        if (decimais.back() == '0')
            decimais.pop_back();
        texto += "," + decimais;
    }
    return texto + " Kb";
}

RegistroExecucao::RegistroExecucao(Relator& relator)
    : relator_(relator)
{
}

void RegistroExecucao::ESCREVE_ESTATUS(const std::string& nome, CodigoStatus codigo, long long linhas)
{
    if (codigo == CodigoStatus::SendoPreenchido) {
        relator_.novaLinhaStatus(nome);
        return;
    }
    Relator::LinhaStatus linha;
    // A row without data leaves lines, date and size empty, since no file is left to measure.
    if (codigo != CodigoStatus::SemInformacao) {
        linha.linhas = std::to_string(linhas);
        linha.data = HojeTextoCurto();
        linha.tamanho = TamanhoKb(pastaSaida_ + nome);
    }
    linha.icone = IconeStatus(codigo);
    relator_.completarLinhaStatus(linha);
}

void RegistroExecucao::ESCREVE_ERRO(const std::string& texto, TipoErro tipo)
{
    switch (tipo) {
    case TipoErro::Problema:
        linhaLog(SEPARADOR_PROBLEMA);
        linhaLog(texto);
        // Only problem blocks are counted in TotalErros, but both kinds set HouveErro.
        ++TotalErros;
        break;
    case TipoErro::Solucao:
        linhaLog(SEPARADOR_SOLUCAO);
        linhaLog(texto);
        linhaLog(LINHA_TRACOS);
        linhaLog("");
        break;
    }
    HouveErro = true;
}

void RegistroExecucao::linhaLog(const std::string& linha)
{
    // The kept lines are copied into the run's result by TGeracao::desfecho.
    log.push_back(linha);
    relator_.linhaLog(linha);
}

void RegistroExecucao::iniciarArquivo(ArquivoDigital& arquivo, const std::string& nome, const std::string& rotulo)
{
    ESCREVE_ESTATUS(nome, CodigoStatus::SendoPreenchido);
    // Resets the state so that a previous file's DadosIncorretos does not carry over to this file.
    estadoArquivo_ = CodigoStatus::Gerado;
    arquivo.abrir();
    relator_.etapa(rotulo);
}

void RegistroExecucao::concluirArquivo(ArquivoDigital& arquivo, const std::string& nome)
{
    // A file without records is not left on disk: its row shows "no data".
    if (arquivo.registros() > 0) {
        arquivo.concluir();
        arquivosGravados.push_back(nome);
    } else {
        arquivo.descartar();
        estadoArquivo_ = CodigoStatus::SemInformacao;
    }
    // The writer counted its records, each one line of the file.
    ESCREVE_ESTATUS(nome, estadoArquivo_, arquivo.registros());
}

void RegistroExecucao::medidorParte(int maximo, int progresso)
{
    relator_.medidor(Relator::Medidor::Parte, maximo, progresso);
}

void RegistroExecucao::iniciarTodos(int maximo)
{
    maximoTodos_ = maximo;
    progressoTodos_ = 0;
    relator_.medidor(Relator::Medidor::Todos, maximoTodos_, 0);
}

void RegistroExecucao::avancarTodos()
{
    ++progressoTodos_;
    // Clamped so that extra advances never push the gauge past its maximum.
    relator_.medidor(Relator::Medidor::Todos, maximoTodos_, std::min(progressoTodos_, maximoTodos_));
}

void RegistroExecucao::etapa(const std::string& rotulo)
{
    relator_.etapa(rotulo);
}
