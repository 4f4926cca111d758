#pragma once

#include <string>
#include <vector>

#include "generation/ContasUsadas.h"
#include "generation/FonteGeracao.h"

class ArquivoDigital;
class RegistroExecucao;

// ARQ_4.9.2: the chart of accounts, one record per account the run's files used and per
// synthetic account of the chart (`sinteticas`, their codes, added to the used accounts
// with entity 0); `buscar` finds an account of the chart. An account the chart lacks, or
// a description that cleans to nothing, is logged.
void EscreverPlanoContas(ContasUsadas contas, const std::vector<std::string>& sinteticas,
                         const FonteGeracao::BuscaConta& buscar, ArquivoDigital& arquivo,
                         RegistroExecucao& registroExecucao);
