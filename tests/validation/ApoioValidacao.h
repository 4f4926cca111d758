#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "validation/Validacao.h"

// A small hand-made file set, written the way the run writes it, that a test breaks in
// one place. The clean set is deliverable: entity 3, 2008, one cost centre, a chart with
// two analytic accounts and their synthetic levels, a balanced journal entry in February
// and the monthly balances of January and February.
struct ConjuntoTeste {
    // Records per file (without line ends), in TipoArquivo order.
    std::array<std::vector<std::string>, TIPOS_ARQUIVO> registros;
    // When set, the file's exact bytes instead of the records joined by CR LF.
    std::array<std::optional<std::string>, TIPOS_ARQUIVO> bruto;
    std::array<bool, TIPOS_ARQUIVO> ausente{};
    std::string empresa = "3"; // the entity text of the names; empty: the consolidated set

    static ConjuntoTeste Limpo();

    std::vector<std::string>& operator[](TipoArquivo t) { return registros[static_cast<int>(t)]; }
    // Writes the files into the folder under the names of `empresa` and returns the set.
    ConjuntoArquivos gravar(const std::string& pasta) const;
};

std::string CentroCusto(const std::string& data, const std::string& codigo, const std::string& descricao);
std::string Lancamento(const std::string& data, const std::string& conta, const std::string& centro, long long centavos,
                       char letra);
std::string Saldo(const std::string& data, const std::string& conta, long long inicial, char indInicial,
                  long long debitos, long long creditos, long long final_, char indFinal);
std::string Plano(const std::string& data, const std::string& conta, char tipo, const std::string& totalizadora,
                  const std::string& descricao);
