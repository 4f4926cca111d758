/*
 * Writes one fixed-width record per cost centre: the update date as ddmmyyyy, then the code and
 * description blank-padded to their layout widths, each checked against the layout before writing.
 * A description too short after cleaning is still written, but it is logged as a problem with its
 * solution and the run's data is marked incorrect.
 */
#include "generation/ArquivoCentroCusto.h"

#include "format/LeiauteArquivos.h"
#include "format/Literal1252.h"
#include "format/funcoes_tce.h"
#include "generation/ArquivoDigital.h"
#include "generation/RegistroExecucao.h"

// The same records for every entity and period.
void EscreverCentrosCusto(const std::vector<CentroCusto>& centros, ArquivoDigital& arquivo, RegistroExecucao& registro)
{
    // With no centres, nothing is written and the gauge is left as it was.
    if (centros.empty())
        return;
    const int total = static_cast<int>(centros.size());
    registro.medidorParte(total, 0);
    int progresso = 0;
    for (const CentroCusto& c : centros) {
        const Data data = Data::deTextoCurto(c.dataAtualizacao);
        const std::string descricao = LIMPA_TEXTO(c.descricao);
        using L = LeiauteCentroCusto;
        const std::string texto = DATA_DDMMAAAA(data) + COMPLETA_BRANCOS(L::CODIGO.largura, LIMPA_TEXTO(c.codigo)) +
                                  COMPLETA_BRANCOS(L::DESCRICAO.largura, descricao);
        LEIAUTE_CENTRO_CUSTO.verificar(texto);
        arquivo.escreverRegistro(texto);
        // The size counts bytes after LIMPA_TEXTO, so a description that cleans to two bytes is
        // flagged even though its record was written.
        if (descricao.size() < 3) {
            registro.ESCREVE_ERRO("CENTRO_CUSTO_DESPESA == DESCRIÇÃO INVÁLIDA (CODIGO. "_w1252 + c.codigo + ")",
                                  TipoErro::Problema);
            registro.ESCREVE_ERRO(
                "INFORME NO MODULO \"CONTAS\" MENU \"CADASTRO AUXILIAREES\" ITEM \"CADASTRO DE VINCULOS\"",
                TipoErro::Solucao);
            registro.dadosIncorretos();
        }
        registro.medidorParte(total, ++progresso);
    }
}
