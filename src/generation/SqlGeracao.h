#pragma once

#include <string>
#include <vector>

// The statements a run reads the database with, built as text from fixed pieces and
// the run's values. The run's source (FonteGeracao) runs them; the reference run and the
// benchmark run them one by one.

// The journal of the period (both halves), grouped as the file lists it.
std::string SqlLancamentos(const std::string& filtroEmpresa, const std::string& dataIni, const std::string& dataFim);

// The cost centres.
std::string SqlCentroCusto();

// The movements of the period rolled up to the five levels of the account code.
std::string SqlTabelaTrabalho(const std::string& filtro, const std::string& dataIni, const std::string& dataFim);
// Their daily sums per entity, day and code, with the sign rule, inserted into
// GEDRA_CONDIA on the server by these statements, in this order.
std::vector<std::string> SqlPreencheTabelaTrabalho(const std::string& filtro, const std::string& dataIni,
                                                   const std::string& dataFim);
// One row of GEDRA_CONDIA, its five columns as parameters.
std::string SqlInsereTabelaTrabalho();
// The same with the two sums given as the exact NUMERIC(18,4) they are, so that the
// database turns them into the column's doubles as its own refill does.
std::string SqlInsereLinhaTrabalho();

// The chart of accounts with the nature of each account, the synthetic accounts, and one
// account.
std::string SqlPlanoContas();
// The chart's columns of one account, without its FROM: shared by the two chart statements.
std::string SqlColunasPlano();
std::string SqlContasSinteticas();
std::string SqlUmaConta(const std::string& balco);
