#pragma once

#include <string>

#include "validation/ColetorAchados.h"

// The rule codes that findings carry: short, stable, and what an operator types to find
// a rule in the manual or filter a report.
namespace regra {

inline constexpr const char* ARQUIVO_AUSENTE = "arquivo-ausente";
inline constexpr const char* ARQUIVO_VAZIO = "arquivo-vazio";
inline constexpr const char* FIM_LINHA = "fim-de-linha";
inline constexpr const char* CARACTERE = "caractere";
inline constexpr const char* TAMANHO = "tamanho";
inline constexpr const char* DATA = "data";
inline constexpr const char* DATA_EXERCICIO = "data-exercicio";
inline constexpr const char* DATA_MES = "data-mes";
inline constexpr const char* DATA_ATUALIZACAO = "data-atualizacao";
inline constexpr const char* VALOR = "valor";
inline constexpr const char* INDICADOR = "indicador";
inline constexpr const char* TIPO_CONTA = "tipo-conta";
inline constexpr const char* TOTALIZADORA = "totalizadora";
inline constexpr const char* CONTA_PLANO = "conta-plano";
inline constexpr const char* TOTALIZADORA_PLANO = "totalizadora-plano";
inline constexpr const char* CENTRO_CUSTO = "centro-custo";
inline constexpr const char* DUPLICADO = "duplicado";
inline constexpr const char* SALDO_FINAL = "saldo-final";
inline constexpr const char* SALDO_INICIAL = "saldo-inicial";
inline constexpr const char* DIARIO_SALDOS = "diario-saldos";
inline constexpr const char* PARTIDAS_DOBRADAS = "partidas-dobradas";
inline constexpr const char* CONTA_SINTETICA = "conta-sintetica";
inline constexpr const char* BALANCETE = "balancete";
// A file of the set against the folder's SHA256SUMS.
inline constexpr const char* RECIBO = "recibo";
inline constexpr const char* FORA_DO_RECIBO = "fora-do-recibo";
inline constexpr const char* SEM_ENTIDADE = "sem-entidade";

// A one-line Portuguese title of a rule (Windows-1252), for the report's headings.
std::string Titulo(const std::string& codigo);

// What the accountant does about a group of findings (Windows-1252): the cause in the
// database and where in the accounting suite it is corrected, or, for a fault of the
// file itself, that the files must be generated again.
std::string Solucao(const GrupoAchados& grupo);

} // namespace regra
