#include "validation/RegrasValidacao.h"

#include <map>

#include "format/Literal1252.h"

namespace regra {

std::string Titulo(const std::string& codigo)
{
    static const std::map<std::string, std::string> TITULOS = {
        {ARQUIVO_AUSENTE, "Arquivo ausente do conjunto"},
        {ARQUIVO_VAZIO, "Arquivo vazio"},
        {FIM_LINHA, "Fim de linha diferente de CR LF"},
        {CARACTERE, "Caractere não imprimível"_w1252},
        {TAMANHO, "Tamanho do registro"},
        {DATA, "Data inválida"_w1252},
        {DATA_EXERCICIO, "Data fora do exercício"_w1252},
        {DATA_MES, "Data do mês que não é o primeiro dia"_w1252},
        {DATA_ATUALIZACAO, "Data de atualização diferente de 1º de janeiro"_w1252},
        {VALOR, "Valor que não tem 17 dígitos"_w1252},
        {INDICADOR, "Indicador de débito/crédito inválido"_w1252},
        {TIPO_CONTA, "Tipo de conta inválido"_w1252},
        {TOTALIZADORA, "Conta totalizadora em branco"},
        {CONTA_PLANO, "Conta fora do plano de contas ou não analítica"_w1252},
        {TOTALIZADORA_PLANO, "Conta totalizadora fora do plano ou não sintética"_w1252},
        {CENTRO_CUSTO, "Centro de custo fora do arquivo de centros de custo"},
        {DUPLICADO, "Chave repetida"},
        {SALDO_FINAL, "Saldo final que não fecha"_w1252},
        {SALDO_INICIAL, "Saldo inicial diferente do saldo final do mês anterior"_w1252},
        {DIARIO_SALDOS, "Lançamentos diferentes dos saldos mensais"_w1252},
        {PARTIDAS_DOBRADAS, "Débitos e créditos do dia que não se igualam"_w1252},
        {CONTA_SINTETICA, "Movimento em conta sintética"_w1252},
        {BALANCETE, "Balancete do mês que não fecha"_w1252},
        {RECIBO, "Arquivo alterado ou ausente depois do recibo"},
        {FORA_DO_RECIBO, "Arquivo que não consta do recibo"_w1252},
        {SEM_ENTIDADE, "Lançamentos sem entidade, fora dos saldos da entidade"_w1252},
    };
    const auto it = TITULOS.find(codigo);
    return it == TITULOS.end() ? codigo : it->second;
}

} // namespace regra
