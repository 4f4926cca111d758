#include "validation/RegrasValidacao.h"

#include <map>

namespace regra {

std::string Titulo(const std::string& codigo)
{
    static const std::map<std::string, std::string> kTitulos = {
        {kArquivoAusente, "Arquivo ausente do conjunto"},
        {kArquivoVazio, "Arquivo vazio"},
        {kFimLinha, "Fim de linha diferente de CR LF"},
        {kCaractere, "Caractere n\xE3o imprim\xEDvel"},
        {kTamanho, "Tamanho do registro"},
        {kData, "Data inv\xE1lida"},
        {kDataExercicio, "Data fora do exerc\xED" "cio"},
        {kDataMes, "Data do m\xEAs que n\xE3o \xE9 o primeiro dia"},
        {kDataAtualizacao, "Data de atualiza\xE7\xE3o diferente de 1\xBA de janeiro"},
        {kValor, "Valor que n\xE3o tem 17 d\xEDgitos"},
        {kIndicador, "Indicador de d\xE9" "bito/cr\xE9" "dito inv\xE1lido"},
        {kTipoConta, "Tipo de conta inv\xE1lido"},
        {kTotalizadora, "Conta totalizadora em branco"},
        {kContaPlano, "Conta fora do plano de contas ou n\xE3o anal\xEDtica"},
        {kTotalizadoraPlano, "Conta totalizadora fora do plano ou n\xE3o sint\xE9tica"},
        {kCentroCusto, "Centro de custo fora do arquivo de centros de custo"},
        {kDuplicado, "Chave repetida"},
        {kSaldoFinal, "Saldo final que n\xE3o fecha"},
        {kSaldoInicial, "Saldo inicial diferente do saldo final do m\xEAs anterior"},
        {kDiarioSaldos, "Lan\xE7" "amentos diferentes dos saldos mensais"},
        {kPartidasDobradas, "D\xE9" "bitos e cr\xE9" "ditos do dia que n\xE3o se igualam"},
        {kContaSintetica, "Movimento em conta sint\xE9tica"},
        {kBalancete, "Balancete do m\xEAs que n\xE3o fecha"},
    };
    const auto it = kTitulos.find(codigo);
    return it == kTitulos.end() ? codigo : it->second;
}

}  // namespace regra
