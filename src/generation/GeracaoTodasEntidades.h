#pragma once

#include <string>
#include <vector>

#include "generation/Geracao.h"
#include "validation/Validacao.h"

class ConexaoBanco;
class Relator;
class Tdm;

// Every set of a period in one run: the set of each entity with journal lines in the
// period, then the consolidated set, each written exactly as its own run writes it.
// The entities go first and the consolidated set last, so that the work table ends as
// the consolidated run leaves it and the monthly balances as if the runs had been made
// one after another.

// The entity text that asks for every set ("TODAS", any case, blanks around).
bool PedeTodasEntidades(const std::string& texto);
inline constexpr const char* TEXTO_TODAS_ENTIDADES = "TODAS";
// What the entity's name label shows for it (Windows-1252).
inline constexpr const char* NOME_TODAS_ENTIDADES = "Todas as entidades";

struct EntidadeDaRodada {
    std::string empresa; // entity text of the set's names; empty for the consolidated set
    std::string nome;
    std::string codAudesp;
};

struct ConjuntoDaRodada {
    EntidadeDaRodada entidade;
    ResultadoGeracao resultado = ResultadoGeracao::Falhou;
    int erros = 0;                     // data problems the run logged
    std::vector<std::string> log;      // the set's own error log, as its run leaves it
    std::vector<std::string> arquivos; // the files it wrote
};

struct ResultadoTodasEntidades {
    // As a single run's: Sucesso or ComErros when every set was written, otherwise how
    // the run stopped.
    ResultadoGeracao resultado = ResultadoGeracao::Falhou;
    std::vector<ConjuntoDaRodada> conjuntos;    // the sets written whole, in run order
    std::vector<EntidadeDaRodada> semMovimento; // entities skipped: no journal line in the period
    std::vector<std::string> log;               // the run's error log: every set in turn
    // The one run that stopped the run of all sets, as it ended (a set refused or stopped
    // on an error; the consolidated run that found no period): the front end words it, and
    // the sets written before it.
    DesfechoGeracao parada;
    std::string falhaInicio; // Falhou before any set: what the lock or the entities' list met
};

// The run of all sets; `entrada` as for a single run, its entity text ignored. One
// run for the lock and for cancel: a cancel keeps the sets already written, removes
// the one in progress and the older files under the names of the sets not reached. Like a
// single run it shows no closing notice: AvisosTodas (frentes/PalavrasDesfecho.h) words
// its outcome.
ResultadoTodasEntidades GerarTodasEntidades(ConexaoBanco& Conexao, Tdm& dm, Relator& relator,
                                            const EntradaGeracao& entrada);

// The run's error log as the report prints it: each set on pages of its own.
std::vector<std::string> LogParaRelatorio(const ResultadoTodasEntidades& rodada);

// The input of one set of the run (its entity text and name), for its receipt.
EntradaGeracao EntradaDoConjunto(const EntradaGeracao& entrada, const EntidadeDaRodada& entidade);

// Each written set validated and its receipt made (the folder's SHA256SUMS brought up
// to date), in the run's order. Throws std::runtime_error when a file cannot be read.
std::vector<ResultadoValidacao> ValidarTodosConjuntos(ConexaoBanco& Conexao, const EntradaGeracao& entrada,
                                                      const ResultadoTodasEntidades& rodada,
                                                      const std::string& operador);

// The summary of the run: one row per set (entity, name, CODAUDESP, records per file,
// validation errors and warnings, verdict), the entities skipped and the total.
// Windows-1252 lines for the terminal; the window shows the same columns.
std::vector<std::string> LinhasResumoTodas(const ResultadoTodasEntidades& rodada,
                                           const std::vector<ResultadoValidacao>& validacoes);
// The verdict words of the summary.
std::string VereditoConjunto(const ResultadoValidacao& validacao);
// "3 - FUNDO MUNICIPAL DE SAÚDE", or the consolidated set's label.
std::string RotuloEntidade(const EntidadeDaRodada& entidade);
