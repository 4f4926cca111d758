#pragma once

#include <string>
#include <vector>

class ArquivoDigital;
class RegistroExecucao;

// A cost centre as the cost-centre statement gives it.
struct CentroCusto {
    std::string dataAtualizacao; // dd/mm/yyyy
    std::string codigo;
    std::string descricao;
};

// ARQ_4.9.3: one record per cost centre; a description too short is logged.
void EscreverCentrosCusto(const std::vector<CentroCusto>& centros, ArquivoDigital& arquivo, RegistroExecucao& registro);
