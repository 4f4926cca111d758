#pragma once

#include <functional>
#include <string>

#include "format/Periodo.h"
#include "generation/ContasUsadas.h"
#include "generation/FonteGeracao.h"

class ArquivoDigital;
class RegistroExecucao;

// What the journal gives the files after it: the accounts it met and the D/C letter of
// its last record (empty when it wrote none), with which the balances start.
struct ResultadoLancamentos {
    ContasUsadas contas;
    std::string ultimoIndicador;
};

// Hands each record of the journal, in the file's order, to the function it is given.
using PercorrerDiario = std::function<void(const FonteGeracao::RegistroDiario& registrar)>;

// ARQ_4.1.1: the journal entries of the period, a debit and a credit record per group.
ResultadoLancamentos EscreverLancamentos(const Periodo& periodo, const PercorrerDiario& percorrer,
                                         ArquivoDigital& arquivo, RegistroExecucao& registroExecucao);
