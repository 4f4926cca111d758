#pragma once

#include <optional>
#include <string>
#include <variant>

#include "format/LeiauteArquivos.h"
#include "generation/Geracao.h"

class ConexaoBanco;

// What a run works with once its input is accepted: the request, checked, and what
// follows from it. It does not change while the run goes on.
struct ContextoGeracao {
    EntradaGeracao entrada;
    bool consolidado = true;
    long long numeroEmpresa = 0;       // the validated entity number (not consolidado)
    std::string filtroEmpresaDiario;   // "   AND (A.EMPRESA = n OR A.EMPRESA IS NULL) " or empty
    std::string filtroEmpresaTrabalho; // "B.EMPRESA= n AND " or empty
    std::string codigoEmpresa;         // run entity code: the number's digits, empty when consolidated
    std::string pastaSaida;            // POSIX output folder with a trailing "/"
    std::string DataIniSQL;            // the period as quoted literals 'dd.mm.yyyy'
    std::string DataFimSQL;

    // File names: item prefix + "_" + entity text + file word.
    std::string nomeArquivo(const NomeLeiaute& arquivo) const;
    // Output folder + name.
    std::string caminhoArquivo(const std::string& nome) const { return pastaSaida + nome; }
    // The consolidation type of the monthly balances: "CO" or "UG".
    std::string tipoConsolidacao() const { return consolidado ? "CO" : "UG"; }
};

// A run's input refused before anything was written: what the operator is told.
struct RecusaEntrada {
    std::string texto;
};

// The checks of a run's input, in the order a run makes them. Each says what is wrong,
// or nothing; none shows anything.

// The database's exercise (CADCLI.MEXER) against the installation's year and the period.
// Throws what the database throws.
std::optional<RecusaEntrada> ConferirExercicio(ConexaoBanco& Conexao, const EntradaGeracao& entrada);
// The entity text, the period and the output folder: the run's context, or the refusal.
std::variant<ContextoGeracao, RecusaEntrada> PrepararContexto(const EntradaGeracao& entrada);
// The entity of the context is in TABEMPRESA (always so for the consolidated files).
std::optional<RecusaEntrada> ConferirEmpresa(ConexaoBanco& Conexao, const ContextoGeracao& contexto);
