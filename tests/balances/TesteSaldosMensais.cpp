// The monthly balances and chart-of-accounts files on a small year whose records were
// worked out by hand from the record layouts, compared byte for byte; the monthly
// balances that a run leaves in CONPLA_MES; and the work table.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apoio/BancoTeste.h"
#include "apoio/ReferenciaGeracao.h"
#include "balances/ApoioSaldos.h"

namespace fs = std::filesystem;

namespace {

const std::string SOLUCAO_PLANO = "INFORME NO MODULO \"DI\xC1RIO RAZ\xC3O MURT\" MENU \"PLANO DE CONTAS\"";

// The twelve months of entity 5, as the layouts give them. The indicators: 711101 has
// no nature and a zero balance, so it repeats the letter of the record before it (in
// January the last journal record's «C», and a blank for the final balance); 311101 has
// no nature either, so its zero balances take «D» from the first digit; 211203's zero
// initial balance in February takes its nature «D», not the «C» of its first digit.
std::string SaldosEntidade5()
{
    std::string e;
    e += saldo("01012008", "71110105", "0", 'C', "1000", "1000", "0", ' ');
    e += saldo("01022008", "21120305", "0", 'D', "10000", "3000", "7000", 'D');
    e += saldo("01022008", "41110105", "0", 'C', "0", "123456", "123456", 'C');
    e += saldo("01022008", "71110105", "0", 'C', "0", "0", "0", 'C');
    e += saldo("01032008", "21120305", "7000", 'D', "500", "2000", "5500", 'D');
    e += saldo("01032008", "41110105", "123456", 'C', "0", "0", "123456", 'C');
    e += saldo("01032008", "71110105", "0", 'C', "0", "0", "0", 'C');
    e += saldo("01042008", "21120305", "5500", 'D', "0", "0", "5500", 'D');
    e += saldo("01042008", "31110105", "0", 'D', "5000", "5000", "0", 'D');
    e += saldo("01042008", "41110105", "123456", 'C', "0", "0", "123456", 'C');
    e += saldo("01042008", "71110105", "0", 'C', "0", "0", "0", 'C');
    // From May on nothing moves but the account that the chart lacks (June), which is
    // never written: the same four records each month.
    for (const char* mes : {"05", "06", "07", "08", "09", "10", "11", "12"}) {
        const std::string data = std::string("01") + mes + "2008";
        e += saldo(data, "21120305", "5500", 'D', "0", "0", "5500", 'D');
        e += saldo(data, "31110105", "0", 'D', "0", "0", "0", 'D');
        e += saldo(data, "41110105", "123456", 'C', "0", "0", "123456", 'C');
        e += saldo(data, "71110105", "0", 'C', "0", "0", "0", 'C');
    }
    return e;
}

// The used accounts in the order met: the journal's (by date), then the synthetic
// accounts of the chart. 511101 is not in the chart and has no record.
std::string PlanoEntidade5()
{
    return plano("71110105", 'A', "71110000", ".,. ,") + plano("21120305", 'A', "21120000", "CAIXA  GERAL") +
           plano("41110105", 'A', "41110000", "IPTU") + plano("31110105", 'A', "31110000", "CONTA NAO INFORMADA") +
           plano("20000000", 'S', "", "PASSIVO") + plano("21120000", 'S', "21100000", "FORNECEDORES");
}

} // namespace

TEST_F(Saldos, ArquivosDaEntidadeByteAByte)
{
    abrir();
    EXPECT_EQ(gerar("5"), ResultadoGeracao::ComErros);

    EXPECT_EQ(LerArquivo(arquivo("ARQ_4.1.2_5_SALDO_MESAL_DIARIO_GERAL.txt")), SaldosEntidade5());
    EXPECT_EQ(LerArquivo(arquivo("ARQ_4.9.2_5_PLANO_DIARIO_GERAL.txt")), PlanoEntidade5());

    // A title of points and commas, then the account that the chart lacks: a problem
    // and its solution each, in the order met; no message box stops the run.
    const std::vector<std::string> esperado = {
        "====================== PROBLEMA ===================================",
        "PLANO_DIARIO_GERAL == DESCRI\xC7\xC3O DA CONTA INV\xC1LIDA (CONTA. 711101) (EMP. 00)",
        "SOLUCAO: ----------------------------------------------------------",
        SOLUCAO_PLANO,
        std::string(67, '-'),
        "",
        "====================== PROBLEMA ===================================",
        "PLANO_DIARIO_GERAL == CONTA N\xC3O ENCONTRADA NO PLANO DE CONTAS (CONTA. 511101) (EMP. 05)",
        "SOLUCAO: ----------------------------------------------------------",
        SOLUCAO_PLANO,
        std::string(67, '-'),
        "",
    };
    ASSERT_GE(relator.log.size(), 2 + esperado.size());
    EXPECT_EQ(std::vector<std::string>(relator.log.begin() + 2, relator.log.begin() + 2 + esperado.size()), esperado);
    EXPECT_EQ(relator.log[2 + esperado.size() + 1], "FORAM ENCONTRADOS 2 ERROS NA GERACAO DOS ARQUIVOS");
    for (const auto& m : relator.mensagens)
        EXPECT_EQ(m.texto.find("511101"), std::string::npos) << m.texto;

    ASSERT_EQ(relator.linhas.size(), 4u);
    EXPECT_EQ(relator.linhas[2].arquivo, "ARQ_4.1.2_5_SALDO_MESAL_DIARIO_GERAL.txt");
    EXPECT_EQ(relator.linhas[2].status.icone, 1);
    EXPECT_EQ(relator.linhas[2].status.linhas, "43");
    EXPECT_EQ(relator.linhas[3].status.icone, 0);
    EXPECT_EQ(relator.linhas[3].status.linhas, "6");

    // The wait window came up once, around the work table, and went again.
    EXPECT_EQ(relator.legendasLongas, std::vector<std::string>{"Aguarde,\rpode Demorar!"});
    EXPECT_EQ(relator.etapasLongasAbertas, 0);

    // GTodos: files 1 and 2, the work table, twelve months and file 4 fill its 16.
    EXPECT_EQ(relator.maximoTodos, 16);
    EXPECT_EQ(relator.maiorProgressoTodos, 16);
}

TEST_F(Saldos, MesDaEntidadeEmConplaMes)
{
    abrir();
    gerar("5");

    std::vector<std::string> esperado;
    auto niveis = [&](std::initializer_list<const char*> contas, const std::string& valores) {
        for (const char* c : contas)
            esperado.push_back(std::string("3 5 ") + c + " " + valores + " UG");
    };
    niveis({"200000", "210000", "211000", "211200", "211203"}, "70.0000 5.0000 20.0000 55.0000");
    niveis({"400000", "410000", "411000", "411100", "411101"}, "-1234.5600 0.0000 0.0000 -1234.5600");
    niveis({"700000", "710000", "711000", "711100", "711101"}, "0.0000 0.0000 0.0000 0.0000");
    EXPECT_EQ(conplaMes("MES = 3 AND UG = 5 AND TIPO_FINAL = 'UG'"), esperado);

    // The other entity's rows, the other types and the consolidated rows stay; the
    // entity's row without a type went with the month.
    EXPECT_EQ(conplaMes("MES = 3 AND NOT (UG = 5 AND TIPO_FINAL = 'UG')"),
              (std::vector<std::string>{"3 4 311101 6.6600 6.6600 6.6600 6.6600 CO",
                                        "3 5 211203 5.5500 5.5500 5.5500 5.5500 CO",
                                        "3 3 211203 4.4400 4.4400 4.4400 4.4400 UG",
                                        "3 5 211203 3.3300 3.3300 3.3300 3.3300 XX"}));

    // The work table holds this run's daily sums, one row per entity, day and code:
    // ten movements of the entity on eight days, five codes each.
    EXPECT_EQ(consultarTexto("SELECT COUNT(*) FROM GEDRA_CONDIA"), "40");
    EXPECT_EQ(consultarTexto("SELECT COUNT(*) FROM (SELECT UG, DATAE, BALCO FROM GEDRA_CONDIA GROUP BY 1, 2, 3)"),
              "40");
    EXPECT_EQ(consultarTexto("SELECT COUNT(*) FROM GEDRA_CONDIA WHERE UG = 3 OR BALCO = '999999'"), "0");
}

TEST_F(Saldos, ConsolidadoPorContaEEntidade)
{
    abrir();
    gerar("");

    // Whole codes, one row per account and entity; every earlier consolidated row of
    // the month went, whatever its entity; the entities' own rows stay.
    EXPECT_EQ(conplaMes("MES = 3 AND TIPO_FINAL = 'CO' AND BALCO NOT LIKE '%00'"),
              (std::vector<std::string>{"3 3 211203 0.0000 40.0000 0.0000 40.0000 CO",
                                        "3 5 211203 70.0000 5.0000 20.0000 55.0000 CO",
                                        "3 5 411101 -1234.5600 0.0000 0.0000 -1234.5600 CO",
                                        "3 5 711101 0.0000 0.0000 0.0000 0.0000 CO"}));
    EXPECT_EQ(consultarTexto("SELECT COUNT(*) FROM CONPLA_MES WHERE MES = 3 AND UG = 4"), "0");
    EXPECT_EQ(conplaMes("MES = 3 AND TIPO_FINAL <> 'CO'"),
              (std::vector<std::string>{"3 3 211203 4.4400 4.4400 4.4400 4.4400 UG",
                                        "3 5 211203 1.1100 1.1100 1.1100 1.1100 UG",
                                        "3 5 211203 3.3300 3.3300 3.3300 3.3300 XX"}));

    // Each entity's record carries its own code, ordered by account, then entity.
    const std::string arquivo3 = LerArquivo(arquivo("ARQ_4.1.2__SALDO_MESAL_DIARIO_GERAL.txt"));
    const std::string marco = saldo("01032008", "21120303", "0", 'D', "4000", "0", "4000", 'D') +
                              saldo("01032008", "21120305", "7000", 'D', "500", "2000", "5500", 'D');
    EXPECT_NE(arquivo3.find(marco), std::string::npos);
}

TEST_F(Saldos, ConsolidadoSinteticasContamCadaMovimentoUmaVez)
{
    // 130101 rolls up to 100000, 130000 (twice: its second and third levels), 130100.
    banco.executar("INSERT INTO CONDIA (ID, DATAE, BALCO, DEBIT, CREDI, SEQUENCIA, IE, EMPRESA) "
                   "VALUES (30, '2008-02-05', '130101', 100.00, 0, 30, 7, 5)");
    banco.executar("INSERT INTO CONDIA (ID, DATAE, BALCO, DEBIT, CREDI, SEQUENCIA, IE, EMPRESA) "
                   "VALUES (31, '2008-02-06', '130101', 0, 30.00, 31, 7, 5)");
    // Another entity in March, and a movement without entity, both under 130100.
    banco.executar("INSERT INTO CONDIA (ID, DATAE, BALCO, DEBIT, CREDI, SEQUENCIA, IE, EMPRESA) "
                   "VALUES (32, '2008-03-12', '130102', 10.00, 0, 32, 7, 3)");
    banco.executar("INSERT INTO CONDIA (ID, DATAE, BALCO, DEBIT, CREDI, SEQUENCIA, IE, EMPRESA) "
                   "VALUES (33, '2008-03-12', '130102', 0, 4.00, 33, 7, NULL)");
    // A movement without entity on a level code itself: its whole-code row (entity 0) and
    // its fourth-level row are the same row, counted once.
    banco.executar("INSERT INTO CONDIA (ID, DATAE, BALCO, DEBIT, CREDI, SEQUENCIA, IE, EMPRESA) "
                   "VALUES (34, '2008-03-12', '130100', 6.00, 0, 34, 7, NULL)");
    abrir();
    for (const std::shared_ptr<const FonteGeracao>& fonte : {std::shared_ptr<const FonteGeracao>(), Referencia()}) {
        SCOPED_TRACE(fonte ? "refer\xEAncia" : "r\xE1pido");
        gerar("", 0, fonte);
        // The work table holds each movement once per level of its code; the 6.00 on
        // 130100 without entity twice under 130100, as its fourth level and as its whole
        // code (entity 0), which share the key.
        const auto somasDoDia = [&](const std::string& balco) {
            return consultarTexto("SELECT CAST(SUM(DEBIT) AS NUMERIC(18,2)) || ' ' || CAST(SUM(CREDI) AS "
                                  "NUMERIC(18,2)) FROM GEDRA_CONDIA WHERE UG = 0 AND DATAE = '2008-03-12' AND "
                                  "BALCO = '" +
                                  balco + "'");
        };
        EXPECT_EQ(somasDoDia("100000"), "16.00 4.00");
        EXPECT_EQ(somasDoDia("130000"), "32.00 8.00");
        EXPECT_EQ(somasDoDia("130100"), "22.00 4.00");
        // Each movement once per level code of its account: 70.00 before March, not
        // 350.00 (five work-table rows rolled up again) nor 140.00 for 130000. The month's
        // statements take the 6.00 on the level code itself into none of the levels.
        const std::string sinteticas = "70.0000 10.0000 4.0000 76.0000 CO";
        EXPECT_EQ(conplaMes("MES = 3 AND TIPO_FINAL = 'CO' AND BALCO LIKE '1%'"),
                  (std::vector<std::string>{"3 0 100000 " + sinteticas, "3 0 130000 " + sinteticas,
                                            "3 0 130100 " + sinteticas, "3 0 130102 0.0000 0.0000 4.0000 -4.0000 CO",
                                            "3 3 130102 0.0000 10.0000 0.0000 10.0000 CO",
                                            "3 5 130101 70.0000 0.0000 0.0000 70.0000 CO"}));
        EXPECT_EQ(conplaMes("MES = 2 AND TIPO_FINAL = 'CO' AND BALCO IN ('100000', '130000')"),
                  (std::vector<std::string>{"2 0 100000 0.0000 100.0000 30.0000 70.0000 CO",
                                            "2 0 130000 0.0000 100.0000 30.0000 70.0000 CO"}));
        // The same for one entity.
        gerar("5", 0, fonte);
        EXPECT_EQ(conplaMes("MES = 3 AND TIPO_FINAL = 'UG' AND BALCO LIKE '1%'"),
                  (std::vector<std::string>{"3 5 100000 70.0000 0.0000 0.0000 70.0000 UG",
                                            "3 5 130000 70.0000 0.0000 0.0000 70.0000 UG",
                                            "3 5 130100 70.0000 0.0000 0.0000 70.0000 UG",
                                            "3 5 130101 70.0000 0.0000 0.0000 70.0000 UG"}));
    }
}

// Accounts that the journal file never shows, because their journal group comes to
// 0,00 (a sum under half a cent; a debit and its reversal in one group), still have
// monthly balances, so the chart-of-accounts file must list them too.
TEST_F(Saldos, ContaSoDoArquivoDeSaldosEstaNoPlano)
{
    banco.executar("INSERT INTO CONPLA (BALCO, TITCO, D_C) VALUES ('411102', 'TAXAS', 'C')");
    banco.executar("INSERT INTO CONPLA (BALCO, TITCO, D_C) VALUES ('411103', 'MULTAS', 'C')");
    const std::string colunas =
        "INSERT INTO CONDIA (ID, DATAE, BALCO, VINGRUPO, VINCODIGO, DEBIT, CREDI, SEQUENCIA, IE, DISCRI, EMPRESA) ";
    banco.executar(colunas + "VALUES (40, '2008-05-10', '411102', '001', '001', 0.004, 0, 40, 9, 'Taxa', 3)");
    banco.executar(colunas + "VALUES (41, '2008-05-12', '411103', '001', '001', 25.00, 0, 41, 9, 'Multa', 3)");
    banco.executar(colunas + "VALUES (42, '2008-05-12', '411103', '001', '001', -25.00, 0, 41, 9, 'Multa', 3)");
    abrir();
    gerar("3");

    EXPECT_EQ(LerArquivo(arquivo("ARQ_4.1.1_3_LANC_DIARIO_GERAL.txt")).find("4111"), std::string::npos);
    const std::string saldos = LerArquivo(arquivo("ARQ_4.1.2_3_SALDO_MESAL_DIARIO_GERAL.txt"));
    EXPECT_NE(saldos.find(saldo("01052008", "41110203", "0", 'C', "0", "0", "0", 'D')), std::string::npos) << saldos;
    EXPECT_NE(saldos.find(saldo("01052008", "41110303", "0", 'C', "2500", "2500", "0", 'C')), std::string::npos);
    // The journal's account, then the balances' in the order met, then the synthetic ones.
    EXPECT_EQ(LerArquivo(arquivo("ARQ_4.9.2_3_PLANO_DIARIO_GERAL.txt")),
              plano("21120303", 'A', "21120000", "CAIXA  GERAL") + plano("41110203", 'A', "41110000", "TAXAS") +
                  plano("41110303", 'A', "41110000", "MULTAS") + plano("20000000", 'S', "", "PASSIVO") +
                  plano("21120000", 'S', "21100000", "FORNECEDORES"));
}

TEST_F(Saldos, MesesVaziosNoInicioDoPeriodo)
{
    abrir();
    // Entity 3 moves only in March: January and February write nothing, and the file
    // keeps March to December.
    EXPECT_EQ(gerar("3"), ResultadoGeracao::Sucesso);
    std::string esperado = saldo("01032008", "21120303", "0", 'D', "4000", "0", "4000", 'D');
    for (const char* mes : {"04", "05", "06", "07", "08", "09", "10", "11", "12"})
        esperado += saldo(std::string("01") + mes + "2008", "21120303", "4000", 'D', "0", "0", "4000", 'D');
    EXPECT_EQ(LerArquivo(arquivo("ARQ_4.1.2_3_SALDO_MESAL_DIARIO_GERAL.txt")), esperado);
    ASSERT_EQ(relator.linhas.size(), 4u);
    EXPECT_EQ(relator.linhas[2].status.icone, 1);

    // Entity 4 moves nothing at all: no file, and the no-data state.
    relator = GravadorSaldos();
    gerar("4");
    EXPECT_FALSE(fs::exists(arquivo("ARQ_4.1.2_4_SALDO_MESAL_DIARIO_GERAL.txt")));
    ASSERT_EQ(relator.linhas.size(), 4u);
    EXPECT_EQ(relator.linhas[2].status.icone, 3);
}

TEST_F(Saldos, PeriodoDeUmMes)
{
    abrir();
    // The work table holds March only: every initial balance is 0, and 211203 ends the
    // month with a credit balance.
    gerar("5", 3);
    EXPECT_EQ(LerArquivo(arquivo("ARQ_4.1.2_5_SALDO_MESAL_DIARIO_GERAL.txt")),
              saldo("01032008", "21120305", "0", 'D', "500", "2000", "1500", 'C'));
    // Five steps of the overall gauge, whose maximum for March is 6.
    EXPECT_EQ(relator.maximoTodos, 6);
    EXPECT_EQ(relator.maiorProgressoTodos, 5);
}
