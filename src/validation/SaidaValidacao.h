#pragma once

#include <string>
#include <vector>

#include "validation/Validacao.h"

// How a validation reads as text, in Windows-1252.

// One line per group in the compiler-diagnostic form editors jump from:
//   NOME_DO_ARQUIVO:LINHA: erro: chave: texto [regra]
// A repeated finding carries its count, its distinct keys and first lines at the end.
std::string LinhaDiagnostico(const GrupoAchados& grupo);
// " em 11 contas: 24110101, 24110102, ..." for a group whose findings have more than one
// key; empty otherwise.
std::string TextoChaves(const GrupoAchados& grupo);
// "  solução: ...", the line under a finding.
std::string LinhaSolucao(const GrupoAchados& grupo);
// The findings' lines, each followed by its remedy's line unless the finding before
// had the same remedy.
std::vector<std::string> LinhasDiagnostico(const ResultadoValidacao& resultado);

// "Validação: 2 erros, 1 aviso"
std::string LinhaResumo(long long erros, long long avisos);
std::string LinhaResumo(const ResultadoValidacao& resultado);

// "PODE SER ENTREGUE" or "NÃO PODE SER ENTREGUE"
std::string Veredito(const ResultadoValidacao& resultado);

// The summary with the set it is about and the verdict:
// "Validação: 2 erros, 1 aviso (entidade 3: 4 arquivos, 17 registros) — NÃO PODE SER ENTREGUE"
std::string LinhaResumoConjunto(const ResultadoValidacao& resultado);

// What keeps a set from delivery, for the verdict band: the first rule with errors, its
// count and distinct keys ("Indicador de débito/crédito inválido: 11 erros em 11
// contas"), and how many other rules have errors. Empty for a deliverable set.
std::string ImpedimentoEntrega(const ResultadoValidacao& resultado);

// "entidade 3" or "conjunto consolidado"
std::string DescricaoConjunto(const ConjuntoArquivos& conjunto);

std::string Gravidade1252(Gravidade gravidade);
