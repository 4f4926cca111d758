// Two runs on one database at once. Through the server, the second run is refused at
// once by the database's run lock and writes nothing; in local mode the database file
// is open in one program at a time, and the second program says so.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "apoio/AvisosDaJanela.h"
#include "apoio/BancoTeste.h"
#include "apoio/Processo.h"
#include "apoio/ServidorFirebird.h"
#include "balances/uDataModulo.h"
#include "confiabilidade/ApoioConfiabilidade.h"
#include "db/ConexaoBanco.h"
#include "generation/TravaGeracao.h"
#include "settings/Configuracao.h"

namespace fs = std::filesystem;

namespace {

const char* const EM_ANDAMENTO = "Outra gera\xE7\xE3o de arquivos est\xE1 em andamento nesta base de dados.";
const char* const EM_ANDAMENTO_UTF8 =
    "Outra gera\xC3\xA7\xC3\xA3o de arquivos est\xC3\xA1 em andamento nesta base de dados.";

std::vector<std::string> tabelasDoSistema(BancoTeste& banco)
{
    auto c = banco.conectar();
    std::vector<std::string> r = Linhas(*c, "SELECT MES, UG, BALCO, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL, "
                                            "TIPO_FINAL FROM CONPLA_MES ORDER BY 1, 2, 3, 8");
    for (const std::string& l : Linhas(*c, "SELECT UG, DATAE, BALCO, CREDI, DEBIT FROM GEDRA_CONDIA ORDER BY 1, 2, 3"))
        r.push_back("GEDRA_CONDIA " + l);
    return r;
}

} // namespace

// Another workstation's run holds the lock: this run is refused before it writes the
// parameter file or any digital file, and runs normally once the lock is gone.
TEST(GeracoesSimultaneas, SegundaExecucaoRecusadaDeImediato)
{
    BancoTeste banco("saldos.sql");
    DefinirPastaConfiguracao(banco.pasta());
    const std::string saida = banco.pasta() + "/saida/";
    fs::create_directories(saida);
    const std::vector<std::string> antes = tabelasDoSistema(banco);

    ConexaoBanco Conexao;
    RelatorGravador relator;
    Tdm dm(Conexao, relator);
    ASSERT_TRUE(dm.DataModuleCreate());
    {
        TravaGeracao outraEstacao(banco.parametros());
        EXPECT_EQ(GerarComAvisos(Conexao, dm, relator, Entrada("5", 0, saida)).resultado,
                  ResultadoGeracao::EmAndamento);
        ASSERT_EQ(relator.mensagens.size(), 1u);
        EXPECT_EQ(relator.mensagens[0].texto, EM_ANDAMENTO);
        EXPECT_EQ(relator.mensagens[0].titulo, "Aten\xE7\xE3o");
        EXPECT_TRUE(relator.linhas.empty());
        EXPECT_TRUE(fs::is_empty(saida));
        EXPECT_FALSE(fs::exists(banco.pastaDados() + "/RARIVIDEZE.ini"));
        EXPECT_EQ(tabelasDoSistema(banco), antes);
        EXPECT_FALSE(relator.emExecucao);
    }
    relator.mensagens.clear();
    EXPECT_EQ(GerarArquivos(Conexao, dm, relator, Entrada("5", 0, saida)).resultado, ResultadoGeracao::ComErros);
    // This year has no cost centres: three files, and the receipt that lists them.
    EXPECT_EQ(ArquivosDaPasta(saida).size(), 4u);
    // The lock went with the run: another one may start right away.
    EXPECT_NO_THROW(TravaGeracao{banco.parametros()});
    DefinirPastaConfiguracao("");
}

// The same through a Firebird server with two gedra-lote processes: while the first is
// in the middle of its run (held there with SIGSTOP), the second one, for another
// entity, ends at once with exit status 3, the message and nothing written. The first
// then finishes with the same files as a run that had the database to itself.
TEST(GeracoesSimultaneas, DoisProcessosPeloServidor)
{
    const std::string motivo = ServidorFirebird::motivoIndisponivel();
    if (!motivo.empty())
        GTEST_SKIP() << motivo;
    ServidorFirebird servidor;

    const std::string pasta = servidor.pastaDados() + "/instalacao";
    const ResultadoProcesso demo =
        ExecutarComando(ProgramaCompilado("gedra-demo") + " --out '" + pasta + "' --linhas 20000");
    ASSERT_EQ(demo.codigo, 0) << demo.saida;
    MurtModoServidor(pasta, servidor.endereco());
    for (const char* p : {"/a", "/b", "/sozinho"})
        fs::create_directories(pasta + p);

    ProcessoEmSegundoPlano primeiro(
        Lote({"--config", pasta, "--referencia", "TODOS", "--empresa", "1", "--saida", pasta + "/a"}));
    // The first status row shows that the run is past its lock and writing files.
    ASSERT_TRUE(primeiro.esperarSaida("ARQ_4.9.3_1_", 60)) << primeiro.saida() << primeiro.erros();
    primeiro.suspender();
    ASSERT_FALSE(primeiro.terminou()) << "the run ended before it could be held: the demo year is too small";

    const ResultadoProcesso segundo =
        ExecutarLote({"--config", pasta, "--referencia", "TODOS", "--empresa", "3", "--saida", pasta + "/b"});
    EXPECT_EQ(segundo.codigo, 3) << segundo.saida;
    EXPECT_NE(segundo.saida.find(EM_ANDAMENTO_UTF8), std::string::npos) << segundo.saida;
    EXPECT_TRUE(fs::is_empty(pasta + "/b"));
    // Neither run touches the window's remembered choices.
    EXPECT_FALSE(fs::exists(pasta + "/ARQ2008/RARIVIDEZE.ini"));

    primeiro.continuar();
    EXPECT_EQ(primeiro.esperar(), 1) << primeiro.erros();

    const ResultadoProcesso sozinho =
        ExecutarLote({"--config", pasta, "--referencia", "TODOS", "--empresa", "1", "--saida", pasta + "/sozinho"});
    EXPECT_EQ(sozinho.codigo, 1) << sozinho.saida;
    EXPECT_EQ(ArquivosDigitais(pasta + "/a"), ArquivosDigitais(pasta + "/sozinho"));
    EXPECT_EQ(ArquivosDaPasta(pasta + "/a").size(), 5u); // the four files and their SHA256SUMS

    // With the first run over, the second one goes through.
    const ResultadoProcesso depois =
        ExecutarLote({"--config", pasta, "--referencia", "TODOS", "--empresa", "3", "--saida", pasta + "/b"});
    EXPECT_EQ(depois.codigo, 1) << depois.saida;
    EXPECT_EQ(ArquivosDaPasta(pasta + "/b").size(), 5u);
}

// Local mode: while another program (here this test process) has the database file
// open, gedra-lote cannot open it and says why, instead of calling the database missing.
TEST(GeracoesSimultaneas, BancoLocalAbertoPorOutroPrograma)
{
    BancoTeste banco("diario.sql");
    const std::string saida = banco.pasta() + "/saida";
    fs::create_directories(saida);
    const std::vector<std::string> argumentos = {"--config",  banco.pasta(), "--referencia", "TODOS",
                                                 "--empresa", "3",           "--saida",      saida};
    {
        auto outroPrograma = banco.conectar();
        const ResultadoProcesso r = ExecutarLote(argumentos);
        EXPECT_EQ(r.codigo, 3) << r.saida;
        EXPECT_NE(r.saida.find("O banco de dados " + banco.caminhoBanco() +
                               " est\xC3\xA1 em uso por outro programa (modo local). Feche o outro programa ou use o "
                               "servidor Firebird."),
                  std::string::npos)
            << r.saida;
        EXPECT_EQ(r.saida.find("n\xC3\xA3o encontrada"), std::string::npos) << r.saida;
        EXPECT_TRUE(fs::is_empty(saida));
    }
    const ResultadoProcesso r = ExecutarLote(argumentos);
    EXPECT_EQ(r.codigo, 1) << r.saida;
    EXPECT_EQ(ArquivosDaPasta(saida).size(), 5u); // the four files and their SHA256SUMS
}

// The same with the real window program holding the database: gedra-lote started
// beside it gets the message, and the window program goes on undisturbed.
TEST(GeracoesSimultaneas, JanelaAbertaEGedraLote)
{
    const std::string programa = ProgramaCompilado("GedraMURT8");
    if (!fs::exists(programa))
        GTEST_SKIP() << "GedraMURT8 was not built";
    BancoTeste banco("diario.sql");
    const std::string saida = banco.pasta() + "/saida";
    fs::create_directories(saida);

    const pid_t janela = ::fork();
    ASSERT_GE(janela, 0);
    if (janela == 0) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::execl(programa.c_str(), programa.c_str(), "MURT", "operador", "--config", banco.pasta().c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Up once the engine in the window program holds its exclusive lock on the database
    // file (an open file alone is not enough: the lock comes a moment later).
    struct stat st { };
    ASSERT_EQ(::stat(banco.caminhoBanco().c_str(), &st), 0);
    const std::string inode = ":" + std::to_string(st.st_ino) + " ";
    auto abertoPelaJanela = [&] {
        std::ifstream travas("/proc/locks");
        std::string linha;
        while (std::getline(travas, linha))
            if (linha.find(" WRITE " + std::to_string(janela) + " ") != std::string::npos &&
                linha.find(inode) != std::string::npos)
                return true;
        return false;
    };
    // The connection test opens and closes the file once before the program's own
    // connection holds it for good: wait until the lock has stayed for a whole second.
    bool aberto = false;
    for (int i = 0, seguidas = 0; i < 1200 && !aberto; ++i) {
        seguidas = abertoPelaJanela() ? seguidas + 1 : 0;
        aberto = seguidas >= 20;
        if (!aberto)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(aberto);

    const ResultadoProcesso r = ExecutarLote({"--config", banco.pasta(), "--referencia", "1", "--saida", saida});
    EXPECT_EQ(r.codigo, 3) << r.saida;
    EXPECT_NE(r.saida.find("est\xC3\xA1 em uso por outro programa (modo local)"), std::string::npos) << r.saida;
    EXPECT_TRUE(fs::is_empty(saida));

    int estado = 0;
    EXPECT_EQ(::waitpid(janela, &estado, WNOHANG), 0) << "the window program ended";
    ::kill(janela, SIGTERM);
    const auto fim = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (::waitpid(janela, &estado, WNOHANG) != janela) {
        if (std::chrono::steady_clock::now() > fim) {
            ::kill(janela, SIGKILL);
            ::waitpid(janela, &estado, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// What else may stand in the run's way on the database, told by gedra-lote for what it
// is, at once, with nothing written: a row held by another program with
// GEDRA_ESPERA_BLOQUEIO=0 (do not wait), a value of it that is no number of seconds, the
// client's record held by another program of the suite (not another run), and a CADCLI
// with two records (found before anything changes). Each run is bounded by the runner.
TEST(GeracoesSimultaneas, BloqueiosDeOutroProgramaEDoisClientes)
{
    const std::string motivo = ServidorFirebird::motivoIndisponivel();
    if (!motivo.empty())
        GTEST_SKIP() << motivo;
    ServidorFirebird servidor;
    const struct {
        std::string nome;
        std::string espera;    // GEDRA_ESPERA_BLOQUEIO; empty: unset
        std::string bloqueio;  // held by another program, uncommitted
        std::string alteracao; // committed before the run
        int codigo;
        std::string mensagem;
    } casos[] = {
        {"sem espera", "0", "UPDATE GEDRA_CONDIA SET DEBIT = DEBIT", "", 3,
         "A tabela de trabalho GEDRA_CONDIA est\xC3\xA1 bloqueada por outra esta\xC3\xA7\xC3\xA3o"},
        {"espera inv\xC3\xA1lida", "abc", "", "", 2,
         "gedra-lote: GEDRA_ESPERA_BLOQUEIO=\"abc\": n\xC3\xA3o \xC3\xA9 um n\xC3\xBAmero de segundos (0: n\xC3\xA3o "
         "esperar por registros bloqueados)\n"},
        {"espera negativa", "-1", "", "", 2, "gedra-lote: GEDRA_ESPERA_BLOQUEIO=\"-1\": n\xC3\xA3o \xC3\xA9 um "},
        {"cliente alterado por outro programa", "", "UPDATE CADCLI SET MEXER = MEXER", "", 3,
         "O registro do cliente (tabela CADCLI) est\xC3\xA1 bloqueado por outro programa do sistema"},
        {"dois clientes", "", "", "INSERT INTO CADCLI (MEXER) SELECT MEXER FROM CADCLI", 2,
         "o banco de dados tem 2 registros do cliente (a tabela CADCLI deve ter um s\xC3\xB3)"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        BancoTeste banco("saldos.sql");
        MurtModoServidor(banco.pasta(), servidor.endereco());
        const std::string saida = banco.pasta() + "/saida";
        fs::create_directories(saida);
        EscreverArquivo(saida + "/ARQ_4.1.1_5_LANC_DIARIO_GERAL.txt", "ANTERIOR\r\n");
        if (!c.alteracao.empty())
            banco.executar(c.alteracao);
        const std::vector<std::string> antes = tabelasDoSistema(banco);
        ParametrosConexao p = banco.parametros();
        p.DataBase = servidor.endereco() + ":" + banco.caminhoBanco();
        ConexaoBanco outro;
        outro.abrir(p);
        if (!c.bloqueio.empty()) {
            outro.iniciarTransacao();
            outro.executar(c.bloqueio);
        }
        ChamadaProcesso lote =
            Lote({"--config", banco.pasta(), "--referencia", "TODOS", "--empresa", "5", "--saida", saida});
        lote.juntarErro = true;
        lote.limite = std::chrono::seconds(60);
        if (!c.espera.empty())
            lote.ambiente.push_back({"GEDRA_ESPERA_BLOQUEIO", c.espera});
        const ResultadoProcesso r = Executar(lote);
        EXPECT_FALSE(r.tempoEsgotado);
        EXPECT_EQ(r.codigo, c.codigo) << r.saida;
        EXPECT_NE(r.saida.find(c.mensagem), std::string::npos) << r.saida;
        if (!c.bloqueio.empty())
            outro.desfazer();
        outro.fechar();
        if (c.codigo == 2) {
            EXPECT_EQ(ArquivosDaPasta(saida), std::set<std::string>{"ARQ_4.1.1_5_LANC_DIARIO_GERAL.txt"});
            EXPECT_EQ(LerArquivo(saida + "/ARQ_4.1.1_5_LANC_DIARIO_GERAL.txt"), "ANTERIOR\r\n");
            EXPECT_EQ(tabelasDoSistema(banco), antes);
        }
    }
}
