#pragma once

#include <string>
#include <unordered_map>

#include "generation/ContasUsadas.h"

class ArquivoDigital;
class ConjuntoDados;
class RegistroExecucao;

// ARQ_4.1.2: for each month of the period the balances of the analytic accounts, as the
// month's computation gives them; every account written goes into the used accounts.
class EscritorSaldoMensal {
public:
    // plano: the chart of accounts with the nature D_C of each account; indicadorInicial:
    // the D/C letter of the journal's last record, with which the letters start.
    EscritorSaldoMensal(ConjuntoDados& plano, std::string indicadorInicial, ContasUsadas& contas,
                        ArquivoDigital& arquivo, RegistroExecucao& registroExecucao);

    // The month's records, from its balances (BALCO, UG, SALDO_INICIAL, DEBIT, CREDI,
    // SALDO_FINAL); a month without balances writes nothing.
    void escreverMes(int ano, int mes, ConjuntoDados& saldos);

private:
    std::unordered_map<std::string, std::string> naturezas_; // the chart's D_C by account code
    // The indicators carry over from record to record (and from the journal into the
    // first record): a zero balance of an account without nature keeps the letter before.
    std::string indicadorInicial_;
    std::string indicadorFinal_;
    ContasUsadas& contas_;
    ArquivoDigital& arquivo_;
    RegistroExecucao& registro_;
    std::string texto_;
};
