#include <string>

#include "balances/uDataModulo.h"
#include "db/ConexaoBanco.h"
#include "format/Literal1252.h"
#include "format/funcoes_tce.h"
#include "generation/FonteGeracao.h"
#include "generation/TGeracao.h"

namespace {

const char* const SQL_SINTETICAS =
    "SELECT  ('01/01/'||(SELECT CADCLI.MEXER FROM CADCLI)) AS DATA_ATUALIZACAO, BALCO  FROM CONPLA A "
    "WHERE SUBSTRING(A.BALCO FROM 5 FOR 2) = '00'";

const char* const SOLUCAO_PLANO = "INFORME NO MODULO \"DIÁRIO RAZÃO MURT\" MENU \"PLANO DE CONTAS\""_w1252;

// A code from the database inside a quoted literal: a quote in it stays a character.
std::string Literal(const std::string& texto)
{
    std::string r;
    for (char c : texto) {
        r += c;
        if (c == '\'')
            r += '\'';
    }
    return r;
}

} // namespace

std::string SqlContasSinteticas()
{
    return SQL_SINTETICAS;
}

std::string SqlUmaConta(const std::string& balco)
{
    return SqlColunasPlano() + " FROM CONPLA A WHERE A.BALCO = '" + Literal(balco) + "'";
}

// ARQ_4.9.2: the chart of accounts, one record per account used by the run's files and
// per synthetic account of the chart.
void TGeracao::GERA_PLANO_CONTAS()
{
    const std::string nome = NomeArquivo(ARQUIVO_PLANO_CONTAS);
    ArquivoDigital arquivo(CaminhoArquivo(nome));
    IniciarArquivo(arquivo, nome, "4.9.2. Plano de Contas Diario Geral");

    for (const Registro& r : Conexao.consultar(SQL_SINTETICAS)) {
        const std::string balco = r["BALCO"].comoTexto();
        RegistrarConta(ContaComEmpresa(balco, 0), balco, 0, std::string(), Moeda(), std::string());
    }

    if (!cdsPLANO.aberto())
        cdsPLANO.abrir(Conexao, SqlPlanoContas());
    const FonteGeracao::BuscaConta buscar = FonteDe(entrada).contasDoPlano(Conexao, cdsPLANO);

    const int total = cdsTemp.contar();
    relator.medidor(Relator::Medidor::Parte, total, 0);
    int progresso = 0;
    std::string registro;
    for (cdsTemp.primeiro(); !cdsTemp.fim(); cdsTemp.proximo()) {
        const std::string conta = cdsTemp.campo("CONTA").comoTexto();
        const std::string balco = cdsTemp.campo("BALCO").comoTexto();
        const ContaDoPlano* achada = buscar(balco);
        if (!achada) {
            // An account that the journal or the balances use and the chart lacks: the
            // file would not describe it, so the operator must add it to the chart.
            const std::string empresa = conta.size() > balco.size() ? conta.substr(balco.size()) : std::string();
            ESCREVE_ERRO("PLANO_DIARIO_GERAL == CONTA NÃO ENCONTRADA NO PLANO DE CONTAS (CONTA. "_w1252 + balco +
                             ") (EMP. " + empresa + ")",
                         TipoErro::Problema);
            ESCREVE_ERRO(SOLUCAO_PLANO, TipoErro::Solucao);
            EstadoArquivo = CodigoStatus::DadosIncorretos;
        } else {
            const ContaDoPlano& c = *achada;
            const Data data = Data::deTextoCurto(c.data);
            const std::string descricao = LIMPA_TEXTO(c.descricao);

            using L = LeiautePlanoContas;
            registro.clear();
            registro += DATA_DDMMAAAA(data);
            registro += COMPLETA_BRANCOS(L::CONTA.largura, conta);
            registro += COMPLETA_BRANCOS(L::TIPO.largura, c.tipo);
            registro += COMPLETA_BRANCOS(L::TOTALIZADORA.largura,
                                         c.totalizadora.empty() ? std::string() : c.totalizadora + "00");
            registro += COMPLETA_BRANCOS(L::DESCRICAO.largura, descricao);
            LEIAUTE_PLANO_CONTAS.verificar(registro);
            arquivo.escreverRegistro(registro);

            if (TIRA_PONTOS(descricao).empty()) {
                ESCREVE_ERRO("PLANO_DIARIO_GERAL == DESCRIÇÃO DA CONTA INVÁLIDA (CONTA. "_w1252 + c.codigo +
                                 ") (EMP. 00)",
                             TipoErro::Problema);
                ESCREVE_ERRO(SOLUCAO_PLANO, TipoErro::Solucao);
                EstadoArquivo = CodigoStatus::DadosIncorretos;
            }
        }
        relator.medidor(Relator::Medidor::Parte, total, ++progresso);
    }

    ConcluirArquivo(arquivo, nome);
}
