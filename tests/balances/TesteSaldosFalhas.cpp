// What the monthly balances do when the database refuses or fails, with the work
// table's sign rule, cancelling, and the balance computation on four-decimal amounts.

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "apoio/AvisosDaJanela.h"
#include "apoio/BancoTeste.h"
#include "apoio/ReferenciaGeracao.h"
#include "balances/ApoioSaldos.h"
#include "generation/Cancelamento.h"
#include "generation/Geracao.h"
#include "generation/PreenchimentoTabelaTrabalho.h"
#include "settings/Configuracao.h"

namespace fs = std::filesystem;

TEST_F(Saldos, MovimentosRecusadosNaTabelaDeTrabalhoFalhamAExecucao)
{
    banco.executar("ALTER TABLE GEDRA_CONDIA ADD CONSTRAINT CK_GEDRA_TESTE CHECK (BALCO <> '711101')");
    abrir();
    EXPECT_EQ(gerar("5"), ResultadoGeracao::Falhou);

    // Both movements of 711101 were refused; the first refusal's wording follows.
    const std::string inicio = "N\xE3o foi poss\xEDvel gravar 2 movimento(s) na tabela de trabalho GEDRA_CONDIA.\r";
    const std::string msg = desfecho.causa;
    EXPECT_EQ(msg.substr(0, inicio.size()), inicio);
    EXPECT_NE(msg.find("CK_GEDRA_TESTE"), std::string::npos) << msg;

    // Nothing was computed: the work table and the balances are those of before.
    EXPECT_EQ(consultarTexto("SELECT COUNT(*) FROM GEDRA_CONDIA"), "1");
    EXPECT_EQ(consultarTexto("SELECT COUNT(*) FROM CONPLA_MES"), "7");
    EXPECT_EQ(conplaMes("MES = 3 AND UG = 5 AND TIPO_FINAL = 'UG'"),
              std::vector<std::string>{"3 5 211203 1.1100 1.1100 1.1100 1.1100 UG"});
    EXPECT_FALSE(fs::exists(arquivo("ARQ_4.1.2_5_SALDO_MESAL_DIARIO_GERAL.txt")));
    EXPECT_FALSE(fs::exists(arquivo("ARQ_4.9.2_5_PLANO_DIARIO_GERAL.txt")));
    EXPECT_EQ(relator.etapasLongasAbertas, 0);
    EXPECT_FALSE(Conexao.emTransacao());
}

TEST_F(Saldos, FalhaNoMesDesfazOMesInteiro)
{
    // From April on the work table gets codes too long for the balance statement, so
    // April's computation fails after its old rows were deleted.
    banco.executar("CREATE TRIGGER TG_GEDRA_TESTE FOR GEDRA_CONDIA BEFORE INSERT AS BEGIN "
                   "IF (NEW.DATAE >= '2008-04-01') THEN NEW.BALCO = NEW.BALCO || 'X'; END");
    abrir();
    EXPECT_EQ(gerar("5"), ResultadoGeracao::Falhou);

    EXPECT_EQ(conplaMes("MES = 4"), std::vector<std::string>{"4 5 211203 7.7700 7.7700 7.7700 7.7700 UG"});
    // March, done before, keeps its new rows.
    EXPECT_EQ(conplaMes("MES = 3 AND UG = 5 AND BALCO = '211203' AND TIPO_FINAL = 'UG'"),
              std::vector<std::string>{"3 5 211203 70.0000 5.0000 20.0000 55.0000 UG"});
    EXPECT_FALSE(Conexao.emTransacao());
}

namespace {

// A table of CONPLA_MES that refuses rows of March on.
struct CasoRecusa {
    const char* nome;
    const char* recusa; // the schema change that makes the table refuse rows
    const char* desfaz; // and the one that undoes it
    const char* empresa;
    bool referencia; // the run given the statements executed one by one
    int avisos;      // per-row messages: exactly this many, or -1 for "one to ten"
};

const char* const CHECAGEM =
    "ALTER TABLE CONPLA_MES ADD CONSTRAINT CK_MES_TESTE CHECK (NOT (MES = 3 AND BALCO = '411101'))";
const char* const SEM_CHECAGEM = "ALTER TABLE CONPLA_MES DROP CONSTRAINT CK_MES_TESTE";
const char* const GATILHO = "CREATE TRIGGER TG_MES_TESTE FOR CONPLA_MES BEFORE INSERT AS BEGIN "
                            "IF (NEW.MES >= 3) THEN EXCEPTION E_MES_TESTE; END";
const char* const SEM_GATILHO = "DROP TRIGGER TG_MES_TESTE";

class SaldoRecusado : public Saldos, public ::testing::WithParamInterface<CasoRecusa> { };

std::vector<std::string> DoMesEmDiante(const std::vector<std::string>& linhas, int mes)
{
    std::vector<std::string> r;
    for (const std::string& l : linhas)
        if (std::stoi(l.substr(0, l.find(' '))) >= mes)
            r.push_back(l);
    return r;
}

} // namespace

TEST_P(SaldoRecusado, DesfazOMesEParaAExecucao)
{
    // A month whose rows cannot all be written keeps the rows it had: the months before
    // it hold this run's balances (the same a run without the fault leaves), the month
    // and the ones after it what they held before, and the run stops as failed.
    const CasoRecusa& caso = GetParam();
    banco.executar("CREATE EXCEPTION E_MES_TESTE 'saldo recusado pelo teste'");
    banco.executar(caso.recusa);
    abrir();
    const std::vector<std::string> antes = conplaMes("1 = 1");

    EXPECT_EQ(gerar(caso.empresa, 0, caso.referencia ? Referencia() : nullptr), ResultadoGeracao::Falhou);
    EXPECT_EQ(conplaMes("MES >= 3"), DoMesEmDiante(antes, 3));
    const std::vector<std::string> meses12 = conplaMes("MES < 3");
    EXPECT_FALSE(meses12.empty());
    EXPECT_FALSE(Conexao.emTransacao());

    // The refused rows told as the database error messages (a few at most); why the run
    // stopped is in its outcome, for the front end to tell.
    const std::string fim = desfecho.causa;
    EXPECT_EQ(fim.rfind("O banco de dados recusou ", 0), 0u) << fim;
    EXPECT_NE(fim.find(" saldo(s) do m\xEAs 3 na tabela CONPLA_MES. Os saldos desse m\xEAs ficaram como estavam"),
              std::string::npos)
        << fim;
    const int avisos = static_cast<int>(relator.mensagens.size());
    if (caso.avisos >= 0)
        EXPECT_EQ(avisos, caso.avisos);
    else
        EXPECT_TRUE(avisos >= 1 && avisos <= 10) << avisos;
    for (int i = 0; i < avisos; ++i)
        EXPECT_EQ(relator.mensagens[i].titulo, "Erro");

    // No balances file, not even a temporary one, and its status row never completed.
    const std::string sufixo = std::string("_") + caso.empresa;
    std::vector<std::string> arquivos;
    for (const auto& a : fs::directory_iterator(saida))
        arquivos.push_back(a.path().filename().string());
    std::sort(arquivos.begin(), arquivos.end());
    // (this year has no cost centre, so the journal is the one file finished before; the
    // folder's receipt lists it)
    EXPECT_EQ(arquivos, (std::vector<std::string>{"ARQ_4.1.1" + sufixo + "_LANC_DIARIO_GERAL.txt", "SHA256SUMS"}));
    ASSERT_EQ(relator.linhas.size(), 3u);
    EXPECT_FALSE(relator.linhas[2].completa);

    // Without the fault, the same months 1 and 2.
    Conexao.executar(caso.desfaz);
    relator = GravadorSaldos();
    EXPECT_NE(gerar(caso.empresa, 0, caso.referencia ? Referencia() : nullptr), ResultadoGeracao::Falhou)
        << desfecho.causa;
    EXPECT_EQ(conplaMes("MES < 3"), meses12);
}

INSTANTIATE_TEST_SUITE_P(Casos, SaldoRecusado,
                         ::testing::Values(CasoRecusa{"umaConta", CHECAGEM, SEM_CHECAGEM, "5", false, 1},
                                           CasoRecusa{"umaContaNaReferencia", CHECAGEM, SEM_CHECAGEM, "5", true, 1},
                                           CasoRecusa{"todas", GATILHO, SEM_GATILHO, "5", false, -1},
                                           CasoRecusa{"todasNaReferencia", GATILHO, SEM_GATILHO, "5", true, -1},
                                           CasoRecusa{"todasConsolidado", GATILHO, SEM_GATILHO, "", false, -1}),
                         [](const ::testing::TestParamInfo<CasoRecusa>& i) { return std::string(i.param.nome); });

TEST_F(Saldos, LinhasBloqueadasPorOutraEstacao)
{
    // Another workstation changed rows and has not committed: the run waits for them up
    // to the lock timeout (here two seconds), saying meanwhile that it waits, then stops
    // with what holds it, and nothing of the held month on is lost.
    struct Caso {
        const char* nome;
        const char* bloqueio;
        std::string mensagem;
        int intactosDesde; // the month of CONPLA_MES from which the rows are as before
    };
    const Caso casos[] = {
        {"saldos de abril", "UPDATE CONPLA_MES SET DEBIT = DEBIT WHERE MES = 4 AND UG = 5",
         "Os saldos do m\xEAs 4 est\xE3o bloqueados por outra esta\xE7\xE3o (uma transa\xE7\xE3o ainda n\xE3o "
         "conclu\xED"
         "da)",
         4},
        {"tabela de trabalho", "UPDATE GEDRA_CONDIA SET DEBIT = DEBIT",
         "A tabela de trabalho GEDRA_CONDIA est\xE1 bloqueada por outra esta\xE7\xE3o (uma transa\xE7\xE3o ainda "
         "n\xE3o conclu\xED"
         "da)",
         1},
    };
    ::setenv("GEDRA_ESPERA_BLOQUEIO", "2", 1);
    abrir();
    ::unsetenv("GEDRA_ESPERA_BLOQUEIO");
    ASSERT_EQ(Conexao.parametros().tempoLimiteBloqueio, 2);
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const std::vector<std::string> antes = conplaMes("1 = 1");
        const std::string trabalho = consultarTexto("SELECT COUNT(*) FROM GEDRA_CONDIA");
        auto outra = banco.conectar();
        outra->iniciarTransacao();
        outra->executar(caso.bloqueio);

        relator = GravadorSaldos();
        // Should the timeout not be applied, the held rows are let go after a minute: the
        // run then ends and the test fails saying why, instead of hanging.
        std::mutex mutex;
        std::condition_variable fim;
        bool terminou = false;
        bool soltas = false;
        std::thread guarda([&] {
            std::unique_lock<std::mutex> trava(mutex);
            if (!fim.wait_for(trava, std::chrono::seconds(60), [&] { return terminou; })) {
                soltas = true;
                outra->desfazer();
            }
        });
        EXPECT_EQ(gerar("5"), ResultadoGeracao::Falhou);
        {
            std::lock_guard<std::mutex> trava(mutex);
            terminou = true;
        }
        fim.notify_all();
        guarda.join();
        ASSERT_FALSE(soltas) << "the run was still waiting for the held rows 60 s after it started, with a lock "
                                "timeout of 2 s: the timeout was not applied";
        outra->desfazer();

        const std::string msg = desfecho.causa;
        EXPECT_EQ(msg.rfind(caso.mensagem, 0), 0u) << msg;
        EXPECT_GT(relator.maiorEsperaBanco, 0); // the wait went through the notice path
        EXPECT_EQ(conplaMes("MES >= " + std::to_string(caso.intactosDesde)), DoMesEmDiante(antes, caso.intactosDesde));
        if (caso.intactosDesde == 1) {
            EXPECT_EQ(consultarTexto("SELECT COUNT(*) FROM GEDRA_CONDIA"), trabalho);
        }
        EXPECT_FALSE(fs::exists(arquivo("ARQ_4.1.2_5_SALDO_MESAL_DIARIO_GERAL.txt")));
        EXPECT_FALSE(Conexao.emTransacao());
    }
}

TEST_F(Saldos, ExercicioDoBancoDiferenteDaInstalacao)
{
    // The run reads the database's exercise before it writes or deletes anything, and
    // refuses one that is no year or not the installation's, naming both and the database.
    struct Caso {
        const char* nome;
        const char* cadcli; // how CADCLI is changed
        const char* ano;    // Ano of Murt.ini
        std::vector<std::string> trechos;
    };
    const std::string banco1252 = banco.caminhoBanco();
    const Caso casos[] = {
        {"banco de 2009",
         "UPDATE CADCLI SET MEXER = '2009'",
         "2008",
         {"o banco de dados \xE9 do exerc\xED"
          "cio 2009 e a instala\xE7\xE3o (chave Ano do Murt.ini) \xE9 do "
          "exerc\xED"
          "cio 2008."}},
        {"instala\xE7\xE3o de 2009",
         "UPDATE CADCLI SET MEXER = '2008'",
         "2009",
         {"o banco de dados \xE9 do exerc\xED"
          "cio 2008 e a instala\xE7\xE3o (chave Ano do Murt.ini) \xE9 do "
          "exerc\xED"
          "cio 2009."}},
        {"abcd", "UPDATE CADCLI SET MEXER = 'abcd'", "2008", {"n\xE3o \xE9 um ano v\xE1lido: \"abcd\"."}},
        {"0000", "UPDATE CADCLI SET MEXER = '0000'", "2008", {"n\xE3o \xE9 um ano v\xE1lido: \"0000\"."}},
        {"nulo", "UPDATE CADCLI SET MEXER = NULL", "2008", {"(CADCLI.MEXER) est\xE1 vazio."}},
        {"CADCLI vazia", "DELETE FROM CADCLI", "2008", {"(a tabela CADCLI est\xE1 vazia)"}},
    };
    abrir();
    const std::vector<std::string> saldos = conplaMes("1 = 1");
    const std::string trabalho = consultarTexto("SELECT COUNT(*) FROM GEDRA_CONDIA");
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        Conexao.executar("DELETE FROM CADCLI");
        Conexao.executar("INSERT INTO CADCLI (MEXER, CLNT1) VALUES ('2008', 'PREFEITURA MUNICIPAL DE TESTE')");
        Conexao.executar(caso.cadcli);
        GravarIni(banco.arquivoMurtIni(), "MURT", "Ano", caso.ano);

        // As the front ends build the input: the period from the exercise they read.
        relator = GravadorSaldos();
        EntradaGeracao e = EntradaDaLista(0, LerCliente(Conexao).Exercicio);
        e.empresa = "5";
        e.caminho = saida.string() + "/";
        EXPECT_EQ(GerarComAvisos(Conexao, dm, relator, e).resultado, ResultadoGeracao::EntradaInvalida);

        ASSERT_EQ(relator.mensagens.size(), 1u);
        const std::string msg = relator.ultimaMensagem();
        EXPECT_EQ(msg.rfind("O exerc\xED"
                            "cio do banco de dados n\xE3o confere: ",
                            0),
                  0u)
            << msg;
        for (const std::string& t : caso.trechos)
            EXPECT_NE(msg.find(t), std::string::npos) << msg;
        EXPECT_NE(msg.find("\rBanco de dados: " + banco1252 + "\r"), std::string::npos) << msg;
        EXPECT_TRUE(fs::is_empty(saida));
        EXPECT_FALSE(fs::exists(banco.pastaDados() + "/RARIVIDEZE.ini"));
        EXPECT_EQ(conplaMes("1 = 1"), saldos);
        EXPECT_EQ(consultarTexto("SELECT COUNT(*) FROM GEDRA_CONDIA"), trabalho);
    }
}

TEST_F(Saldos, SinaisTrocadosNaTabelaDeTrabalho)
{
    banco.executar("INSERT INTO CONDIA (ID, DATAE, BALCO, DEBIT, CREDI, SEQUENCIA, IE, EMPRESA) "
                   "VALUES (20, '2008-05-10', '211203', 10.00, -5.00, 20, 7, 3)");
    banco.executar("INSERT INTO CONDIA (ID, DATAE, BALCO, DEBIT, CREDI, SEQUENCIA, IE, EMPRESA) "
                   "VALUES (21, '2008-05-11', '211203', -3.00, -2.00, 21, 7, 3)");
    banco.executar("INSERT INTO CONDIA (ID, DATAE, BALCO, DEBIT, CREDI, SEQUENCIA, IE, EMPRESA) "
                   "VALUES (22, '2008-05-12', '211203', 0, -5.00, 22, 7, 3)");
    banco.executar("INSERT INTO CONDIA (ID, DATAE, BALCO, DEBIT, CREDI, SEQUENCIA, IE, EMPRESA) "
                   "VALUES (23, '2008-05-13', '211203', -5.00, 0, 23, 7, 3)");
    // Two movements of one day: each takes the rule before the day's sums are made.
    banco.executar("INSERT INTO CONDIA (ID, DATAE, BALCO, DEBIT, CREDI, SEQUENCIA, IE, EMPRESA) "
                   "VALUES (24, '2008-05-14', '211203', -1.50, 0, 24, 7, 3)");
    banco.executar("INSERT INTO CONDIA (ID, DATAE, BALCO, DEBIT, CREDI, SEQUENCIA, IE, EMPRESA) "
                   "VALUES (25, '2008-05-14', '211203', 4.00, -0.25, 25, 7, 3)");
    abrir();
    gerar("3");

    // Per day, each level with entity 0 and the whole code with the entity; a negative
    // amount moves to the other side and adds to what is there, so no movement changes
    // its balance.
    std::vector<std::string> linhas;
    for (const Registro& r : Conexao.consultar("SELECT UG, DATAE, BALCO, CREDI, DEBIT FROM GEDRA_CONDIA "
                                               "ORDER BY DATAE, BALCO"))
        linhas.push_back(r["UG"].comoTexto() + " " + r["DATAE"].comoData().textoCurto() + " " + r["BALCO"].comoTexto() +
                         " " + Moeda::deDuplo(r["CREDI"].comoDuplo()).texto() + " " +
                         Moeda::deDuplo(r["DEBIT"].comoDuplo()).texto());
    std::vector<std::string> esperado;
    auto movimento = [&](const std::string& data, const std::string& credito, const std::string& debito) {
        for (const char* nivel : {"200000", "210000", "211000", "211200"})
            esperado.push_back("0 " + data + " " + nivel + " " + credito + " " + debito);
        esperado.push_back("3 " + data + " 211203 " + credito + " " + debito);
    };
    movimento("10/03/2008", "0.0000", "40.0000");
    movimento("10/05/2008", "0.0000", "15.0000");
    movimento("11/05/2008", "3.0000", "2.0000");
    movimento("12/05/2008", "0.0000", "5.0000");
    movimento("13/05/2008", "5.0000", "0.0000");
    movimento("14/05/2008", "1.5000", "4.2500");
    EXPECT_EQ(linhas, esperado);

    EXPECT_EQ(conplaMes("MES = 5 AND UG = 3 AND BALCO = '211203'"),
              std::vector<std::string>{"5 3 211203 40.0000 26.2500 9.5000 56.7500 UG"});
}

TEST_F(Saldos, CancelamentoDepoisDeUmMes)
{
    abrir();
    relator.cancelarAposEtapa = "4.1.2. Saldos Mensais Diario Geral / M\xEAs = 02";
    EXPECT_EQ(gerar("5"), ResultadoGeracao::Cancelada);

    // February was computed; March was not reached.
    EXPECT_EQ(consultarTexto("SELECT COUNT(*) FROM CONPLA_MES WHERE MES = 2 AND UG = 5"), "15");
    EXPECT_EQ(conplaMes("MES = 3 AND UG = 5 AND TIPO_FINAL = 'UG'"),
              std::vector<std::string>{"3 5 211203 1.1100 1.1100 1.1100 1.1100 UG"});
    EXPECT_FALSE(fs::exists(arquivo("ARQ_4.1.2_5_SALDO_MESAL_DIARIO_GERAL.txt")));
    EXPECT_FALSE(fs::exists(arquivo("ARQ_4.9.2_5_PLANO_DIARIO_GERAL.txt")));
}

TEST_F(Saldos, TabelaDeTrabalhoIntactaQuandoAExecucaoParaAntes)
{
    // The work table is refilled beside the first two files and committed only at its
    // own step: a run cancelled during the journal, or one that fails there, leaves the
    // table of the run before, and the next run fills it whole.
    abrir();
    const std::string anterior = "SELECT COUNT(*) FROM GEDRA_CONDIA WHERE BALCO = '999999'";
    relator.cancelarAposEtapa = "4.1.1. Lan\xE7"
                                "amentos Diario Geral";
    EXPECT_EQ(gerar(""), ResultadoGeracao::Cancelada);
    EXPECT_EQ(consultarTexto(anterior), "1");
    EXPECT_EQ(consultarTexto("SELECT COUNT(*) FROM GEDRA_CONDIA"), "1");
    ASSERT_EQ(relator.linhas.size(), 2u);
    EXPECT_EQ(relator.etapasLongasAbertas, 0);

    // The journal's sum of one group leaves the range of the amounts: the run fails in
    // file 2 while the refill goes on (it meets the same sum); nothing of it is kept.
    for (int id : {40, 41})
        banco.executar("INSERT INTO CONDIA (ID, DATAE, BALCO, DEBIT, CREDI, SEQUENCIA, IE, EMPRESA) VALUES (" +
                       std::to_string(id) + ", '2008-07-01', '211203', 900000000000000, 0, 40, 7, 5)");
    relator = GravadorSaldos();
    EXPECT_EQ(gerar("5"), ResultadoGeracao::Falhou);
    EXPECT_EQ(relator.linhas.size(), 2u);
    EXPECT_EQ(consultarTexto("SELECT COUNT(*) FROM GEDRA_CONDIA"), "1");
    EXPECT_EQ(consultarTexto(anterior), "1");
    EXPECT_FALSE(Conexao.emTransacao());

    banco.executar("DELETE FROM CONDIA WHERE ID IN (40, 41)");
    relator = GravadorSaldos();
    EXPECT_EQ(gerar("5"), ResultadoGeracao::ComErros);
    EXPECT_EQ(consultarTexto("SELECT COUNT(*) FROM GEDRA_CONDIA"), "40");
    EXPECT_EQ(consultarTexto(anterior), "0");
}

TEST_F(Saldos, PreenchimentoAbandonadoNoMeio)
{
    // A year large enough for the refill to be stopped in the middle of its statements,
    // on its own attachment beside the open shared connection of the same process.
    banco.executar(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 50000) DO BEGIN "
        "INSERT INTO CONDIA (ID, DATAE, BALCO, DEBIT, CREDI, SEQUENCIA, IE, EMPRESA) VALUES "
        "(1000 + :I, DATEADD(MOD(:I, 360) DAY TO DATE '2008-01-01'), '4111' || (10 + MOD(:I, 89)), 1, 0, :I, 7, "
        "MOD(:I, 7)); I = I + 1; END END");
    abrir();
    for (int vez = 0; vez < 3; ++vez) {
        PreenchimentoTabelaTrabalho p(Conexao.parametros(), "", "'01.01.2008'", "'31.12.2008'");
        EXPECT_EQ(consultarTexto("SELECT COUNT(*) FROM GEDRA_CONDIA"), "1");
    }
    EXPECT_EQ(consultarTexto("SELECT COUNT(*) FROM GEDRA_CONDIA WHERE BALCO = '999999'"), "1");

    // Concluded, it is committed whole: a daily sum for each entity, day and code.
    PreenchimentoTabelaTrabalho p(Conexao.parametros(), "", "'01.01.2008'", "'31.12.2008'");
    p.concluir();
    EXPECT_EQ(consultarTexto("SELECT COUNT(*) FROM GEDRA_CONDIA WHERE BALCO = '999999'"), "0");
    EXPECT_EQ(consultarTexto("SELECT SUM(CAST(DEBIT AS NUMERIC(18,4))) FROM GEDRA_CONDIA WHERE BALCO = '400000'"),
              "50000");
}

// "Cancelar" may reach the refill before, between or after its statements: whichever,
// concluding it gives the cancel and nothing of it is committed.
TEST_F(Saldos, PreenchimentoCanceladoNaoFicaGravado)
{
    abrir();
    for (int vez = 0; vez < 3; ++vez) {
        PreenchimentoTabelaTrabalho p(Conexao.parametros(), "", "'01.01.2008'", "'31.12.2008'");
        p.cancelarOperacao();
        EXPECT_THROW(p.concluir(), CancelamentoGeracao);
        EXPECT_EQ(consultarTexto("SELECT COUNT(*) FROM GEDRA_CONDIA WHERE BALCO = '999999'"), "1");
    }
}

TEST_F(Saldos, CalculoMensalComQuatroCasas)
{
    abrir();
    // Work-table doubles become four-decimal amounts: a sum of ten 0.1 is 1.0000, and
    // 10.0040 − 0.0040 is exactly 10.0000. The month comes from the period.
    Conexao.executar("DELETE FROM GEDRA_CONDIA");
    for (int i = 0; i < 10; ++i)
        Conexao.executar("INSERT INTO GEDRA_CONDIA (UG, DATAE, BALCO, CREDI, DEBIT) "
                         "VALUES (7, '2008-01-15', '411101', 0, 0.1)");
    Conexao.executar("INSERT INTO GEDRA_CONDIA (UG, DATAE, BALCO, CREDI, DEBIT) "
                     "VALUES (7, '2008-02-01', '411101', 0.004, 10.004)");
    dm.CALCULA_CONPLA_MES(Periodo::doMes(2008, 2), "UG", "7");

    ASSERT_EQ(dm.cdsBalancete.contar(), 5);
    dm.cdsBalancete.primeiro();
    EXPECT_EQ(dm.cdsBalancete.campo("BALCO").comoTexto(), "400000");
    EXPECT_EQ(conplaMes("MES = 2 AND BALCO = '411101'"),
              std::vector<std::string>{"2 7 411101 1.0000 10.0040 0.0040 11.0000 UG"});
    EXPECT_FALSE(Conexao.emTransacao());
}
