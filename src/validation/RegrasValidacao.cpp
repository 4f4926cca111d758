#include "validation/RegrasValidacao.h"

#include <map>

namespace regra {

std::string Titulo(const std::string& codigo)
{
    static const std::map<std::string, std::string> TITULOS = {
        {ARQUIVO_AUSENTE, "Arquivo ausente do conjunto"},
        {ARQUIVO_VAZIO, "Arquivo vazio"},
        {FIM_LINHA, "Fim de linha diferente de CR LF"},
        {CARACTERE, "Caractere n\xE3o imprim\xEDvel"},
        {TAMANHO, "Tamanho do registro"},
        {DATA, "Data inv\xE1lida"},
        {DATA_EXERCICIO, "Data fora do exerc\xED"
                         "cio"},
        {DATA_MES, "Data do m\xEAs que n\xE3o \xE9 o primeiro dia"},
        {DATA_ATUALIZACAO, "Data de atualiza\xE7\xE3o diferente de 1\xBA de janeiro"},
        {VALOR, "Valor que n\xE3o tem 17 d\xEDgitos"},
        {INDICADOR, "Indicador de d\xE9"
                    "bito/cr\xE9"
                    "dito inv\xE1lido"},
        {TIPO_CONTA, "Tipo de conta inv\xE1lido"},
        {TOTALIZADORA, "Conta totalizadora em branco"},
        {CONTA_PLANO, "Conta fora do plano de contas ou n\xE3o anal\xEDtica"},
        {TOTALIZADORA_PLANO, "Conta totalizadora fora do plano ou n\xE3o sint\xE9tica"},
        {CENTRO_CUSTO, "Centro de custo fora do arquivo de centros de custo"},
        {DUPLICADO, "Chave repetida"},
        {SALDO_FINAL, "Saldo final que n\xE3o fecha"},
        {SALDO_INICIAL, "Saldo inicial diferente do saldo final do m\xEAs anterior"},
        {DIARIO_SALDOS, "Lan\xE7"
                        "amentos diferentes dos saldos mensais"},
        {PARTIDAS_DOBRADAS, "D\xE9"
                            "bitos e cr\xE9"
                            "ditos do dia que n\xE3o se igualam"},
        {CONTA_SINTETICA, "Movimento em conta sint\xE9tica"},
        {BALANCETE, "Balancete do m\xEAs que n\xE3o fecha"},
        {RECIBO, "Arquivo alterado ou ausente depois do recibo"},
        {FORA_DO_RECIBO, "Arquivo que n\xE3o consta do recibo"},
        {SEM_ENTIDADE, "Lan\xE7"
                       "amentos sem entidade, fora dos saldos da entidade"},
    };
    const auto it = TITULOS.find(codigo);
    return it == TITULOS.end() ? codigo : it->second;
}

} // namespace regra
