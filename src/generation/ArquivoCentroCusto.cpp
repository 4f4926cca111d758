#include "db/ConjuntoDados.h"
#include "format/Literal1252.h"
#include "format/funcoes_tce.h"
#include "generation/TGeracao.h"

namespace {

const char* const SQL_CENTRO_CUSTO =
    "SELECT ('01/01/'||(SELECT CADCLI.MEXER FROM CADCLI)) AS DATA_ATUALIZACAO, A.VINGRUPO||A.VINCODIGO AS "
    "CODIGO_CENTRO_CUSTO, A.VINCODIGONOME AS DESCRICAO FROM VINCODIGO A ";

} // namespace

std::string SqlCentroCusto()
{
    return SQL_CENTRO_CUSTO;
}

// ARQ_4.9.3: the cost centres, the same records for every entity and period.
void TGeracao::GERA_CENTRO_CUSTO()
{
    GerarPorConsulta(
        ARQUIVO_CENTRO_CUSTO.prefixo, ARQUIVO_CENTRO_CUSTO.palavra, "4.9.3. Centro de Custo/Despesa", SqlCentroCusto(),
        [this](const ConjuntoDados& linha, ArquivoDigital& arquivo) {
            const Data data = Data::deTextoCurto(linha.campo("DATA_ATUALIZACAO").comoTexto());
            const std::string codigo = linha.campo("CODIGO_CENTRO_CUSTO").comoTexto();
            const std::string descricao = LIMPA_TEXTO(linha.campo("DESCRICAO").comoTexto());
            using L = LeiauteCentroCusto;
            const std::string registro = DATA_DDMMAAAA(data) +
                                         COMPLETA_BRANCOS(L::CODIGO.largura, LIMPA_TEXTO(codigo)) +
                                         COMPLETA_BRANCOS(L::DESCRICAO.largura, descricao);
            LEIAUTE_CENTRO_CUSTO.verificar(registro);
            arquivo.escreverRegistro(registro);
            if (descricao.size() < 3) {
                ESCREVE_ERRO("CENTRO_CUSTO_DESPESA == DESCRIÇÃO INVÁLIDA (CODIGO. "_w1252 + codigo + ")",
                             TipoErro::Problema);
                ESCREVE_ERRO("INFORME NO MODULO \"CONTAS\" MENU \"CADASTRO AUXILIAREES\" ITEM \"CADASTRO DE VINCULOS\"",
                             TipoErro::Solucao);
                EstadoArquivo = CodigoStatus::DadosIncorretos;
            }
        });
}
