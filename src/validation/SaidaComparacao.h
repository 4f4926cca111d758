#pragma once

#include <string>
#include <vector>

#include "validation/ComparacaoEntregas.h"

// How a comparison of two deliveries reads as text (Windows-1252) and as JSON (UTF-8).

// One line per difference in the form editors jump from, at the current file's line
// (0 for a record only in the earlier delivery), with the earlier line beside it:
//   NOME:12: alterado (anterior: linha 11): dia «15032008», conta «11110103», ...: valor de 1.000,00 para 1.150,00
// then the findings about what could not be compared as the layout says.
std::vector<std::string> LinhasComparacao(const ComparacaoConjunto& comparacao);

// "Comparação: 1 lançamento incluído, 0 excluídos, 2 alterados; saldos de 1 conta em 1 mês diferem (entidade 3)"
std::string LinhaResumoComparacao(const ComparacaoConjunto& comparacao);

// One difference as its line, without the file and line in front.
std::string TextoDiferenca(const DiferencaRegistro& diferenca);

// What changed ("valor de 1.000,00 para 1.150,00 (diferença 150,00)") or, for a record
// in one delivery only, its values.
std::string TextoCampos(const DiferencaRegistro& diferenca);

// "incluído", "excluído", "alterado"
std::string NomeTipoDiferenca(TipoDiferenca tipo);

// Every set compared, each with its "comparacao": the counts and the lists. Amounts are
// whole cents, as in the validation's JSON.
std::string JsonComparacao(const std::vector<ComparacaoConjunto>& comparacoes, const std::string& atual,
                           const std::string& anterior);
