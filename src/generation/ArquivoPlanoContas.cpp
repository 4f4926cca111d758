/*
 * Writes the chart-of-accounts file for the accounts that the journal and balances registered plus
 * the given synthetic ones, in ContasUsadas::emOrdem order. Each account is looked up by its code
 * through the supplied function. A missing one writes no record and is logged as a problem, while
 * a found one becomes a fixed-width record checked against the layout. Every logged problem
 * carries the same solution text and marks the run's data as incorrect.
 */
#include "generation/ArquivoPlanoContas.h"

#include "format/LeiauteArquivos.h"
#include "format/Literal1252.h"
#include "format/funcoes_tce.h"
#include "generation/ArquivoDigital.h"
#include "generation/RegistroExecucao.h"

namespace {

const char* const SOLUCAO_PLANO = "INFORME NO MODULO \"DIÁRIO RAZÃO MURT\" MENU \"PLANO DE CONTAS\""_w1252;

} // namespace

// `contas` is taken by value, so registering the synthetic accounts here leaves the caller's set
// unchanged.
void EscreverPlanoContas(ContasUsadas contas, const std::vector<std::string>& sinteticas,
                         const FonteGeracao::BuscaConta& buscar, ArquivoDigital& arquivo,
                         RegistroExecucao& registroExecucao)
{
    // Synthetic accounts are registered with company 0 alongside those already used.
    for (const std::string& balco : sinteticas)
        contas.registrar(ContaComEmpresa(balco, 0), balco);

    const int total = static_cast<int>(contas.emOrdem().size());
    registroExecucao.medidorParte(total, 0);
    int progresso = 0;
    std::string registro;
    for (const auto& [conta, balco] : contas.emOrdem()) {
        const ContaDoPlano* achada = buscar(balco);
        if (!achada) {
            // An account that the journal or the balances use and the chart lacks: the
            // file would not describe it, so the operator must add it to the chart.
            const std::string empresa = conta.size() > balco.size() ? conta.substr(balco.size()) : std::string();
            // The company in the message is the part of the combined key past the code's length;
            // when the key is no longer than the code, it is empty.
            registroExecucao
                .ESCREVE_ERRO("PLANO_DIARIO_GERAL == CONTA NÃO ENCONTRADA NO PLANO DE CONTAS (CONTA. "_w1252 + balco +
                                  ") (EMP. " + empresa + ")",
                              TipoErro::Problema);
            registroExecucao.ESCREVE_ERRO(SOLUCAO_PLANO, TipoErro::Solucao);
            registroExecucao.dadosIncorretos();
        } else {
            const ContaDoPlano& c = *achada;
            const Data data = Data::deTextoCurto(c.data);
            const std::string descricao = LIMPA_TEXTO(c.descricao);

            using L = LeiautePlanoContas;
            registro.clear();
            registro += DATA_DDMMAAAA(data);
            registro += COMPLETA_BRANCOS(L::CONTA.largura, conta);
            registro += COMPLETA_BRANCOS(L::TIPO.largura, c.tipo);
            // A totalizing account gets "00" appended before padding; an empty one leaves the
            // field all blanks.
            registro += COMPLETA_BRANCOS(L::TOTALIZADORA.largura,
                                         c.totalizadora.empty() ? std::string() : c.totalizadora + "00");
            registro += COMPLETA_BRANCOS(L::DESCRICAO.largura, descricao);
            LEIAUTE_PLANO_CONTAS.verificar(registro);
            arquivo.escreverRegistro(registro);

            // The check comes after the record is written, so the account stays in the file; its
            // description counts as invalid when TIRA_PONTOS leaves it empty.
            if (TIRA_PONTOS(descricao).empty()) {
                registroExecucao.ESCREVE_ERRO("PLANO_DIARIO_GERAL == DESCRIÇÃO DA CONTA INVÁLIDA (CONTA. "_w1252 +
                                                  c.codigo + ") (EMP. 00)",
                                              TipoErro::Problema);
                registroExecucao.ESCREVE_ERRO(SOLUCAO_PLANO, TipoErro::Solucao);
                registroExecucao.dadosIncorretos();
            }
        }
        // The gauge moves for every account, found or not, so it ends at `total`.
        registroExecucao.medidorParte(total, ++progresso);
    }
}
