/*
 * Writes the monthly balance records. The constructor maps each chart code to its D_C nature once.
 * Then each call of escreverMes turns a month's balance rows into fixed-width records, one per
 * analytic account the chart knows, and adds each written account to the shared used accounts.
 */
#include "generation/ArquivoSaldoMensal.h"

#include "db/ConjuntoDados.h"
#include "format/LeiauteArquivos.h"
#include "format/funcoes_tce.h"
#include "generation/ArquivoDigital.h"
#include "generation/RegistroExecucao.h"

EscritorSaldoMensal::EscritorSaldoMensal(ConjuntoDados& plano, std::string indicadorInicial, ContasUsadas& contas,
                                         ArquivoDigital& arquivo, RegistroExecucao& registroExecucao)
    : indicadorInicial_(std::move(indicadorInicial))
    , contas_(contas)
    , arquivo_(arquivo)
    , registro_(registroExecucao)
{
    // An account is found by its code exactly as the chart gives it; where the chart
    // lists a code twice, its first row holds.
    for (plano.primeiro(); !plano.fim(); plano.proximo()) {
        const Valor& codigo = plano.campo("CODIGO_CONTA");
        if (!codigo.nulo())
            naturezas_.try_emplace(codigo.comoTexto(), plano.campo("D_C").comoTexto());
    }
}

void EscritorSaldoMensal::escreverMes(int ano, int mes, ConjuntoDados& saldos)
{
    // Rewound before counting, so a cursor already read through still yields every row.
    saldos.primeiro();
    const int total = saldos.contar();
    // Returns before the meter is started, so an empty month shows no progress part.
    if (total == 0)
        return;
    registro_.medidorParte(total, 0);
    const std::string dataRegistro = DATA_DDMMAAAA(Data{ano, mes, 1});
    int progresso = 0;
    for (; !saldos.fim(); saldos.proximo()) {
        const std::string balco = saldos.campo("BALCO").comoTexto();
        // A code whose fifth and sixth characters are "00" is taken as synthetic and never looked
        // up, so it writes nothing: 211200 is skipped, 211203 is looked up. Codes shorter than six
        // characters are always looked up.
        const bool sintetica = balco.size() >= 6 && balco.compare(4, 2, "00") == 0;
        const auto natureza = sintetica ? naturezas_.end() : naturezas_.find(balco);
        if (natureza != naturezas_.end()) {
            const long long empresa = saldos.campo("UG").comoInteiro();
            const Moeda inicial = saldos.campo("SALDO_INICIAL").comoMoeda();
            const Moeda saldoFinal = saldos.campo("SALDO_FINAL").comoMoeda();
            INDICADOR_DC(natureza->second, balco, inicial, indicadorInicial_);
            INDICADOR_DC(natureza->second, balco, saldoFinal, indicadorFinal_);

            using L = LeiauteSaldoMensal;
            texto_.clear();
            texto_ += dataRegistro;
            // The record's field uses the code after LIMPA_TEXTO, while the used account below is
            // registered from the code as read.
            texto_ += COMPLETA_BRANCOS(L::CONTA.largura, ContaComEmpresa(LIMPA_TEXTO(balco), empresa));
            texto_ += CampoValor(inicial);
            texto_ += COMPLETA_BRANCOS(L::INDICADOR_INICIAL.largura, indicadorInicial_);
            texto_ += CampoValor(saldos.campo("DEBIT").comoMoeda());
            texto_ += CampoValor(saldos.campo("CREDI").comoMoeda());
            texto_ += CampoValor(saldoFinal);
            texto_ += COMPLETA_BRANCOS(L::INDICADOR_FINAL.largura, indicadorFinal_);
            LEIAUTE_SALDO_MENSAL.verificar(texto_);
            arquivo_.escreverRegistro(texto_);

            // Only written accounts are registered; a second row with the same code and entity
            // leaves the first entry as it was.
            contas_.registrar(ContaComEmpresa(balco, empresa), balco);
        }
        // Counts every row, written or skipped, so the meter ends at total.
        registro_.medidorParte(total, ++progresso);
    }
}
