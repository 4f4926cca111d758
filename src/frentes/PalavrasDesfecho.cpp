#include "frentes/PalavrasDesfecho.h"

#include <optional>
#include <string_view>
#include <utility>

#include "format/Literal1252.h"
#include "generation/GeracaoTodasEntidades.h"
#include "generation/RegistroExecucao.h"
#include "settings/TrataErros.h"

namespace {

constexpr const char* ATENCAO = "Atenção"_w1252;
constexpr const char* SEM_PERIODO = "Escolha o Mês de Referência ou Informe um Período !"_w1252;
constexpr const char* EM_ANDAMENTO = "Outra geração de arquivos está em andamento nesta base de dados."_w1252;

// A run of all sets heads each set's part of its log with this line.
constexpr std::string_view LINHA_ENTIDADE = "ENTIDADE: ";

// The data problems of a log in short, one line each with its solution: at most
// PROBLEMAS_RESUMIDOS, then how many more.
constexpr int PROBLEMAS_RESUMIDOS = 20;

std::string ProblemasResumidos(const std::vector<std::string>& log)
{
    std::string texto;
    std::string entidade;
    int problemas = 0;
    for (std::size_t i = 0; i + 1 < log.size(); ++i) {
        const std::string& l = log[i];
        if (l.starts_with(LINHA_ENTIDADE)) {
            entidade = l;
        } else if (l == SEPARADOR_PROBLEMA) {
            if (++problemas > PROBLEMAS_RESUMIDOS)
                continue;
            if (!entidade.empty())
                texto += "\r  " + std::exchange(entidade, std::string());
            texto += "\r  " + log[i + 1];
        } else if (l == SEPARADOR_SOLUCAO && problemas <= PROBLEMAS_RESUMIDOS) {
            texto += "; solução: "_w1252 + log[i + 1];
        }
    }
    if (problemas > PROBLEMAS_RESUMIDOS)
        texto += "\r  ... e mais " + std::to_string(problemas - PROBLEMAS_RESUMIDOS) + " (--log ARQUIVO grava todos)";
    return texto;
}

std::string ConjuntosGravadosTexto(const std::vector<ConjuntoDaRodada>& conjuntos)
{
    if (conjuntos.empty())
        return "\r\rNenhum conjunto foi gravado nesta execução."_w1252;
    std::string texto = "\r\rConjuntos gravados nesta execução:"_w1252;
    for (const ConjuntoDaRodada& c : conjuntos) {
        texto += "\r" + RotuloEntidade(c.entidade) + ":";
        for (const std::string& nome : c.arquivos)
            texto += "\r   " + nome;
    }
    return texto;
}

std::string SemMovimentoTexto(const std::vector<EntidadeDaRodada>& semMovimento)
{
    if (semMovimento.empty())
        return {};
    std::string texto = "\r\rEntidades sem movimento no período (nenhum arquivo gerado):"_w1252;
    for (const EntidadeDaRodada& e : semMovimento)
        texto += "\r" + RotuloEntidade(e);
    return texto;
}

} // namespace

std::string ComProblemasLinhaComando(const std::vector<std::string>& log, const std::string& destinoErros)
{
    if (!destinoErros.empty())
        return "arquivos gerados com problemas nos dados: " + destinoErros;
    return "arquivos gerados com problemas nos dados:" + ProblemasResumidos(log);
}

namespace {

// The closing notice of a run that wrote what it set out to (with or without data
// problems) or was cancelled, the same for one set and for every set; the caller adds
// what it names after it (the files or sets written, the entities without movement).
std::optional<AvisoDesfecho> FechoDaExecucao(ResultadoGeracao resultado, const std::vector<std::string>& log,
                                             const EntradaGeracao& entrada, FrenteExecucao frente,
                                             const std::string& destinoErros)
{
    using Icone = Mensageiro::Icone;
    switch (resultado) {
    case ResultadoGeracao::Sucesso:
        return AvisoDesfecho{"Operação Concluida com Sucesso!\r\rArquivos Gerados em: "_w1252 + entrada.caminho,
                             ATENCAO, Icone::Informacao};
    case ResultadoGeracao::ComErros:
        return AvisoDesfecho{frente == FrenteExecucao::LinhaComando ? ComProblemasLinhaComando(log, destinoErros)
                                                                    : std::string(FECHO_COM_ERROS),
                             ATENCAO, Icone::Aviso};
    case ResultadoGeracao::Cancelada: return AvisoDesfecho{"Operação Cancelada!!"_w1252, ATENCAO, Icone::Informacao};
    default: return std::nullopt;
    }
}

} // namespace

std::vector<AvisoDesfecho> AvisosDesfecho(const DesfechoGeracao& desfecho, const EntradaGeracao& entrada,
                                          FrenteExecucao frente, const std::string& destinoErros)
{
    using Icone = Mensageiro::Icone;
    if (auto fecho = FechoDaExecucao(desfecho.resultado, desfecho.log, entrada, frente, destinoErros)) {
        if (desfecho.resultado == ResultadoGeracao::Cancelada)
            fecho->texto += ArquivosGravadosTexto(desfecho.arquivos);
        return {*fecho};
    }
    switch (desfecho.resultado) {
    case ResultadoGeracao::Falhou: {
        // The maintenance lock in the database's error boxes, which say who locked it and
        // why; anything else in the application's error box, with the files the run
        // completed.
        std::vector<AvisoDesfecho> avisos;
        for (const std::string& texto : desfecho.mensagensBanco)
            avisos.push_back({texto, TITULO_ERRO_BANCO, Icone::Erro});
        if (avisos.empty())
            avisos.push_back(
                {desfecho.causa + ArquivosGravadosTexto(desfecho.arquivos), TITULO_APLICACAO, Icone::Erro});
        return avisos;
    }
    case ResultadoGeracao::SemPeriodo: return {{SEM_PERIODO, ATENCAO, Icone::Informacao}};
    case ResultadoGeracao::EntradaInvalida: return {{desfecho.recusa, ATENCAO, Icone::Aviso}};
    case ResultadoGeracao::EmAndamento: return {{EM_ANDAMENTO, ATENCAO, Icone::Aviso}};
    default: return {};
    }
}

std::vector<AvisoDesfecho> AvisosTodas(const ResultadoTodasEntidades& rodada, const EntradaGeracao& entrada,
                                       FrenteExecucao frente, const std::string& destinoErros)
{
    if (auto fecho = FechoDaExecucao(rodada.resultado, rodada.log, entrada, frente, destinoErros)) {
        fecho->texto += rodada.resultado == ResultadoGeracao::Cancelada ? ConjuntosGravadosTexto(rodada.conjuntos)
                                                                        : SemMovimentoTexto(rodada.semMovimento);
        return {*fecho};
    }
    if (!rodada.falhaInicio.empty())
        return {{rodada.falhaInicio, TITULO_APLICACAO, Mensageiro::Icone::Erro}};
    // What stopped the run (its lock held by another run, a set refused or failed, no
    // period), as a single run's front end words it, then the sets written before.
    std::vector<AvisoDesfecho> avisos = AvisosDesfecho(rodada.parada, entrada, frente, destinoErros);
    if (!avisos.empty() && !rodada.conjuntos.empty())
        avisos.back().texto += ConjuntosGravadosTexto(rodada.conjuntos);
    return avisos;
}
