#pragma once

#include <string>

// The rule codes that findings carry: short, stable, and what an operator types to find
// a rule in the manual or filter a report.
namespace regra {

inline constexpr const char* kArquivoAusente = "arquivo-ausente";
inline constexpr const char* kArquivoVazio = "arquivo-vazio";
inline constexpr const char* kFimLinha = "fim-de-linha";
inline constexpr const char* kCaractere = "caractere";
inline constexpr const char* kTamanho = "tamanho";
inline constexpr const char* kData = "data";
inline constexpr const char* kDataExercicio = "data-exercicio";
inline constexpr const char* kDataMes = "data-mes";
inline constexpr const char* kDataAtualizacao = "data-atualizacao";
inline constexpr const char* kValor = "valor";
inline constexpr const char* kIndicador = "indicador";
inline constexpr const char* kTipoConta = "tipo-conta";
inline constexpr const char* kTotalizadora = "totalizadora";
inline constexpr const char* kContaPlano = "conta-plano";
inline constexpr const char* kTotalizadoraPlano = "totalizadora-plano";
inline constexpr const char* kCentroCusto = "centro-custo";
inline constexpr const char* kDuplicado = "duplicado";
inline constexpr const char* kSaldoFinal = "saldo-final";
inline constexpr const char* kSaldoInicial = "saldo-inicial";
inline constexpr const char* kDiarioSaldos = "diario-saldos";
inline constexpr const char* kPartidasDobradas = "partidas-dobradas";
inline constexpr const char* kContaSintetica = "conta-sintetica";
inline constexpr const char* kBalancete = "balancete";

// A one-line Portuguese title of a rule (Windows-1252), for the report's headings.
std::string Titulo(const std::string& codigo);

}  // namespace regra
