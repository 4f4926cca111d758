// Never a mixed set: what a run leaves in the output folder when it stops half-way,
// the entity texts it refuses, a cancel during a statement that waits on the database,
// and two requests to end in a row.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "apoio/AvisosDaJanela.h"
#include "apoio/BancoTeste.h"
#include "apoio/Processo.h"
#include "apoio/ServidorFirebird.h"
#include "balances/uDataModulo.h"
#include "confiabilidade/ApoioConfiabilidade.h"
#include "db/ConexaoBanco.h"
#include "settings/Configuracao.h"

namespace fs = std::filesystem;

namespace {

const std::string ATENCAO = "Aten\xE7\xE3o";

class ConjuntoInteiro : public ::testing::Test {
protected:
    BancoTeste banco{"diario.sql"};
    ConexaoBanco Conexao;
    RelatorComGatilho relator;
    Tdm dm{Conexao, relator};
    std::string saida = banco.pasta() + "/saida/";

    void SetUp() override
    {
        DefinirPastaConfiguracao(banco.pasta());
        fs::create_directories(saida);
        ASSERT_TRUE(dm.DataModuleCreate());
    }
    void TearDown() override { DefinirPastaConfiguracao(""); }
};

// Takes "Cancelar" once a call to the database has waited (the statement is then
// stopped through the connection).
class RelatorCancelaNaEspera : public RelatorGravador {
public:
    std::atomic<int> esperas{0};
    std::atomic<int> fins{0};
    void aguardandoBanco(int) override { ++esperas; }
    void fimAguardandoBanco() override { ++fins; }
    bool cancelamentoPedido() override { return esperas > 3; }
};

} // namespace

// A run that stops after file 2 leaves this run's two files and nothing older under the
// four names of the set; another entity's files and other files stay.
TEST_F(ConjuntoInteiro, ExecucaoInterrompidaNaoDeixaArquivosDeOutraExecucao)
{
    struct Caso {
        std::string nome;
        std::function<void()> preparar;
        ResultadoGeracao esperado;
    };
    const std::vector<Caso> casos = {
        {"cancelada depois do arquivo 2", [this] { relator.cancelarAposArquivos = 2; }, ResultadoGeracao::Cancelada},
        {"falha no arquivo 3",
         [this] {
             relator.cancelarAposArquivos = -1;
             relator.etapaGatilho = "4.1.2. Saldos Mensais Diario Geral";
             relator.acao = [] { throw std::runtime_error("disco removido"); };
         },
         ResultadoGeracao::Falhou},
    };
    const std::vector<std::string> antigos = {"ARQ_4.9.3_3_CENTRO_CUSTO_DESPESA.txt",
                                              "ARQ_4.1.1_3_LANC_DIARIO_GERAL.txt",
                                              "ARQ_4.1.2_3_SALDO_MESAL_DIARIO_GERAL.txt",
                                              "ARQ_4.9.2_3_PLANO_DIARIO_GERAL.txt"};
    const std::vector<std::string> alheios = {"ARQ_4.1.2_5_SALDO_MESAL_DIARIO_GERAL.txt",
                                              "ARQ_4.9.2__PLANO_DIARIO_GERAL.txt", "leiame.txt"};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const std::string& nome : antigos)
            EscreverArquivo(saida + nome, "EXECUCAO ANTERIOR\r\n");
        for (const std::string& nome : alheios)
            EscreverArquivo(saida + nome, "OUTRA\r\n");
        c.preparar();
        relator.mensagens.clear();
        const DesfechoGeracao desfecho = GerarArquivos(Conexao, dm, relator, Entrada("3", 0, saida));
        EXPECT_EQ(desfecho.resultado, c.esperado);

        std::set<std::string> esperados(alheios.begin(), alheios.end());
        esperados.insert(antigos[0]);
        esperados.insert(antigos[1]);
        esperados.insert("SHA256SUMS"); // listing the files the run completed
        EXPECT_EQ(ArquivosDaPasta(saida), esperados);
        for (int i = 0; i < 2; ++i)
            EXPECT_NE(LerArquivo(saida + antigos[i]), "EXECUCAO ANTERIOR\r\n") << antigos[i];
        for (const std::string& nome : alheios)
            EXPECT_EQ(LerArquivo(saida + nome), "OUTRA\r\n") << nome;
        // The outcome names what this run wrote (a failure's message names them after its
        // cause), and the run itself has told nothing of how it ended.
        EXPECT_EQ(desfecho.arquivos, (std::vector<std::string>{antigos[0], antigos[1]}));
        if (desfecho.resultado == ResultadoGeracao::Falhou) {
            EXPECT_EQ(desfecho.causa, "disco removido");
        }
        EXPECT_TRUE(relator.mensagens.empty()) << relator.ultimaMensagem();
    }
}

// The folder's SHA256SUMS tells the truth at every step of a run that ends, is cancelled
// or fails: `sha256sum -c` passes when each file is started, at each step and when each
// file is done, as it does after the run; a kill at any of those instants leaves it so.
// The lines of other files stay as they were, one in the binary form of `sha256sum -b`.
TEST_F(ConjuntoInteiro, ReciboConfereEmCadaPassoDaExecucao)
{
    class RelatorQueConfere : public RelatorComGatilho {
    public:
        std::string pasta;
        std::vector<std::string> falhas;
        int conferencias = 0;

        void novaLinhaStatus(const std::string& arquivo) override
        {
            RelatorComGatilho::novaLinhaStatus(arquivo);
            conferir("in\xED"
                     "cio de " +
                     arquivo);
        }
        void completarLinhaStatus(const LinhaStatus& l) override
        {
            RelatorComGatilho::completarLinhaStatus(l);
            conferir("fim de " + linhas.back().arquivo);
        }
        void etapa(const std::string& rotulo) override
        {
            RelatorComGatilho::etapa(rotulo);
            conferir("etapa " + rotulo);
        }

    private:
        void conferir(const std::string& quando)
        {
            ++conferencias;
            if (const std::string falha = ReciboNaoConfere(pasta); !falha.empty())
                falhas.push_back(quando + ": " + falha);
        }
    };
    const auto falhaNaEtapa = [](const std::string& rotulo) {
        return [rotulo](RelatorQueConfere& r) {
            r.etapaGatilho = rotulo;
            r.acao = [] { throw std::runtime_error("disco removido"); };
        };
    };
    const auto cancelaApos = [](int arquivos) {
        return [arquivos](RelatorQueConfere& r) { r.cancelarAposArquivos = arquivos; };
    };
    const struct {
        std::string nome;
        std::function<void(RelatorQueConfere&)> preparar;
        ResultadoGeracao esperado;
    } casos[] = {
        {"inteira", [](RelatorQueConfere&) {}, ResultadoGeracao::ComErros},
        {"cancelada depois do arquivo 1", cancelaApos(1), ResultadoGeracao::Cancelada},
        {"cancelada depois do arquivo 2", cancelaApos(2), ResultadoGeracao::Cancelada},
        {"cancelada depois do arquivo 3", cancelaApos(3), ResultadoGeracao::Cancelada},
        {"falha no arquivo 1", falhaNaEtapa("4.9.3. Centro de Custo/Despesa"), ResultadoGeracao::Falhou},
        {"falha no arquivo 2",
         falhaNaEtapa("4.1.1. Lan\xE7"
                      "amentos Diario Geral"),
         ResultadoGeracao::Falhou},
        {"falha na tabela de trabalho", falhaNaEtapa("4.1.2. Calculando - Saldos Mensais Diario Geral"),
         ResultadoGeracao::Falhou},
        {"falha no arquivo 4", falhaNaEtapa("4.9.2. Plano de Contas Diario Geral"), ResultadoGeracao::Falhou},
    };
    const std::vector<std::string> antigos = {"ARQ_4.9.3_3_CENTRO_CUSTO_DESPESA.txt",
                                              "ARQ_4.1.1_3_LANC_DIARIO_GERAL.txt",
                                              "ARQ_4.1.2_3_SALDO_MESAL_DIARIO_GERAL.txt",
                                              "ARQ_4.9.2_3_PLANO_DIARIO_GERAL.txt"};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const std::string& f : ArquivosDaPasta(saida))
            fs::remove(saida + f);
        std::string lista;
        for (const std::string& nome : antigos) {
            EscreverArquivo(saida + nome, "EXECUCAO ANTERIOR\r\n");
            lista += " " + nome;
        }
        EscreverArquivo(saida + "ARQ_4.9.2_5_PLANO_DIARIO_GERAL.txt", "OUTRA\r\n");
        EscreverArquivo(saida + "leiame.txt", "OUTRO\r\n");
        const ResultadoProcesso feito = ExecutarComando("cd '" + saida + "' && sha256sum" + lista +
                                                        " ARQ_4.9.2_5_PLANO_DIARIO_GERAL.txt > SHA256SUMS && "
                                                        "sha256sum -b leiame.txt >> SHA256SUMS");
        ASSERT_EQ(feito.codigo, 0) << feito.saida;
        const std::string alheias = ExecutarComando("grep -v '_3_' '" + saida + "SHA256SUMS'").saida;
        ASSERT_NE(alheias.find(" *leiame.txt\n"), std::string::npos) << alheias;

        RelatorQueConfere r;
        r.pasta = saida;
        c.preparar(r);
        EXPECT_EQ(GerarArquivos(Conexao, dm, r, Entrada("3", 0, saida)).resultado, c.esperado);
        EXPECT_GE(r.conferencias, 2);
        for (const std::string& f : r.falhas)
            ADD_FAILURE() << f;
        EXPECT_EQ(ReciboNaoConfere(saida), "");
        EXPECT_EQ(ExecutarComando("grep -v '_3_' '" + saida + "SHA256SUMS'").saida, alheias);
        // Each file the run completed is listed as soon as it is there.
        const std::string recibo = LerArquivo(saida + "SHA256SUMS");
        for (const std::string& nome : ArquivosDaPasta(saida)) {
            if (nome.find("_3_") != std::string::npos) {
                EXPECT_NE(recibo.find("  " + nome + "\n"), std::string::npos) << nome << "\n" << recibo;
            }
        }
    }
}

// Entity texts: blank means the consolidated files; a whole number must be an entity
// of TABEMPRESA; a text without any digit is refused (it named consolidated files).
TEST_F(ConjuntoInteiro, TextosDeEntidade)
{
    const std::string invalido = "C\xF3"
                                 "digo de entidade inv\xE1lido: ";
    struct Caso {
        std::string texto;
        ResultadoGeracao esperado;
        std::string mensagem; // the whole first message, or empty for a run
        std::string sufixo;   // the file names' part
    };
    const std::vector<Caso> casos = {
        {"abc", ResultadoGeracao::EntradaInvalida, invalido + "abc", ""},
        {"S\xE3o", ResultadoGeracao::EntradaInvalida, invalido + "S\xE3o", ""},
        {"??", ResultadoGeracao::EntradaInvalida, invalido + "??", ""}, // full-width ０３ as the window passes it
        {"6", ResultadoGeracao::EntradaInvalida, "Entidade 6 n\xE3o cadastrada.", ""},
        {"0", ResultadoGeracao::EntradaInvalida, "Entidade 0 n\xE3o cadastrada.", ""},
        {"-3", ResultadoGeracao::EntradaInvalida, "Entidade -3 n\xE3o cadastrada.", ""},
        {"", ResultadoGeracao::ComErros, "", ""},
        {"   ", ResultadoGeracao::ComErros, "", "   "},
        {"003", ResultadoGeracao::ComErros, "", "003"},
        {" 3 ", ResultadoGeracao::ComErros, "", " 3 "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE("\"" + c.texto + "\"");
        relator.mensagens.clear();
        EXPECT_EQ(GerarComAvisos(Conexao, dm, relator, Entrada(c.texto, 1, saida)).resultado, c.esperado);
        if (c.esperado == ResultadoGeracao::EntradaInvalida) {
            ASSERT_EQ(relator.mensagens.size(), 1u);
            EXPECT_EQ(relator.mensagens[0].texto, c.mensagem);
            EXPECT_EQ(relator.mensagens[0].titulo, ATENCAO);
            EXPECT_TRUE(ArquivosDaPasta(saida).empty());
            EXPECT_FALSE(fs::exists(banco.pastaDados() + "/RARIVIDEZE.ini"));
        } else {
            EXPECT_TRUE(fs::exists(saida + "ARQ_4.1.1_" + c.sufixo + "_LANC_DIARIO_GERAL.txt"));
            for (const std::string& f : ArquivosDaPasta(saida))
                fs::remove(saida + f);
            fs::remove(banco.pastaDados() + "/RARIVIDEZE.ini");
        }
    }
}

// "Cancelar" while a statement waits (here on a row that another transaction holds):
// the statement is stopped, the run ends as cancelled, the work table as it was.
TEST(CancelamentoNaInstrucao, ParaAInstrucaoEmAndamento)
{
    BancoTeste banco("saldos.sql");
    DefinirPastaConfiguracao(banco.pasta());
    const std::string saida = banco.pasta() + "/saida/";
    fs::create_directories(saida);
    banco.executar(
        "INSERT INTO GEDRA_CONDIA (UG, DATAE, BALCO, CREDI, DEBIT) VALUES (3, '2008-01-02', '111111', 1, 0)");
    auto outro = banco.conectar();
    const std::vector<std::string> tabela = Linhas(*outro, "SELECT * FROM GEDRA_CONDIA ORDER BY UG");
    outro->iniciarTransacao();
    outro->executar("UPDATE GEDRA_CONDIA SET CREDI = 2");

    ConexaoBanco Conexao;
    RelatorCancelaNaEspera relator;
    Tdm dm(Conexao, relator);
    ASSERT_TRUE(dm.DataModuleCreate());
    EXPECT_EQ(GerarArquivos(Conexao, dm, relator, Entrada("3", 0, saida)).resultado, ResultadoGeracao::Cancelada);
    EXPECT_GT(relator.esperas, 3);
    EXPECT_GE(relator.fins, 1);
    // The cancel is the front end's to tell: the run has shown nothing of it.
    EXPECT_TRUE(relator.mensagens.empty()) << relator.mensagens.back().texto;
    outro->desfazer();
    EXPECT_EQ(Linhas(Conexao, "SELECT * FROM GEDRA_CONDIA ORDER BY UG"), tabela);
    EXPECT_FALSE(fs::exists(saida + "ARQ_4.1.2_3_SALDO_MESAL_DIARIO_GERAL.txt"));
    DefinirPastaConfiguracao("");
}

// Ctrl-C and SIGTERM to gedra-lote while a statement waits on the server: the cancel
// message and exit status 3, not a lost connection; the files written stay.
TEST(CancelamentoNaInstrucao, SinaisAoLoteDuranteUmaInstrucao)
{
    const std::string motivo = ServidorFirebird::motivoIndisponivel();
    if (!motivo.empty())
        GTEST_SKIP() << motivo;
    ServidorFirebird servidor;
    for (int sinal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(sinal);
        BancoTeste banco("saldos.sql");
        MurtModoServidor(banco.pasta(), servidor.endereco());
        const std::string saida = banco.pasta() + "/saida";
        fs::create_directories(saida);
        banco.executar(
            "INSERT INTO GEDRA_CONDIA (UG, DATAE, BALCO, CREDI, DEBIT) VALUES (3, '2008-01-02', '111111', 1, 0)");
        ParametrosConexao p = banco.parametros();
        p.DataBase = servidor.endereco() + ":" + banco.caminhoBanco();
        ConexaoBanco outro;
        outro.abrir(p);
        outro.iniciarTransacao();
        outro.executar("UPDATE GEDRA_CONDIA SET CREDI = 2");

        ProcessoEmSegundoPlano lote(
            Lote({"--config", banco.pasta(), "--referencia", "TODOS", "--empresa", "5", "--saida", saida}));
        ASSERT_TRUE(lote.esperarSaida("ARQ_4.1.1_5_LANC_DIARIO_GERAL.txt", 60)) << lote.saida() << lote.erros();
        std::this_thread::sleep_for(std::chrono::milliseconds(1500)); // now waiting on the held row
        lote.enviarSinal(sinal);
        EXPECT_EQ(lote.esperar(), 3) << lote.erros();
        const std::string textos = lote.saida() + lote.erros();
        EXPECT_NE(textos.find("Opera\xC3\xA7\xC3\xA3o Cancelada!!"), std::string::npos) << textos;
        EXPECT_EQ(textos.find("conex\xC3\xA3o"), std::string::npos) << textos;
        // This year has no cost centres: the journal is the one file written.
        EXPECT_EQ(ArquivosDaPasta(saida), (std::set<std::string>{"ARQ_4.1.1_5_LANC_DIARIO_GERAL.txt", "SHA256SUMS"}));
        EXPECT_EQ(ReciboNaoConfere(saida), "");
        outro.desfazer();
        outro.fechar();
    }
}

// A server that stops answering during a run (frozen for a while) is waited for, and
// the run goes on when it answers again; the wait is reported after ten seconds.
TEST(ServidorParado, ExecucaoEsperaEContinua)
{
    const std::string motivo = ServidorFirebird::motivoIndisponivel();
    if (!motivo.empty())
        GTEST_SKIP() << motivo;
    ServidorFirebird servidor;
    BancoTeste banco("saldos.sql");
    MurtModoServidor(banco.pasta(), servidor.endereco());
    DefinirPastaConfiguracao(banco.pasta());
    const std::string saida = banco.pasta() + "/saida/";
    fs::create_directories(saida);

    class RelatorEspera : public RelatorComGatilho {
    public:
        int maiorEspera = 0;
        void aguardandoBanco(int ms) override { maiorEspera = std::max(maiorEspera, ms); }
    };
    ConexaoBanco Conexao;
    RelatorEspera relator;
    Tdm dm(Conexao, relator);
    ASSERT_TRUE(dm.DataModuleCreate());
    std::thread retomada;
    relator.etapaGatilho = "4.1.2. Saldos Mensais Diario Geral";
    relator.acao = [&] {
        servidor.congelar();
        retomada = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::seconds(12));
            servidor.descongelar();
        });
    };
    const ResultadoGeracao r = GerarArquivos(Conexao, dm, relator, Entrada("5", 0, saida)).resultado;
    retomada.join();
    EXPECT_TRUE(r == ResultadoGeracao::ComErros || r == ResultadoGeracao::Sucesso)
        << (relator.mensagens.empty() ? "" : relator.mensagens.back().texto);
    EXPECT_GE(relator.maiorEspera, 10000);
    EXPECT_EQ(ArquivosDaPasta(saida).size(), 4u); // no cost centres in this year; the receipt
    EXPECT_EQ(ReciboNaoConfere(saida), "");
    DefinirPastaConfiguracao("");
}

// Two requests to end in a row, as `timeout` sends them (to the program, then to its
// group), while the journal is being written: the second ends the program at once, but
// not before the hidden temporary file of the journal is gone. The finished file stays.
// A kill there leaves the temporary file (nothing can take it away), and in both the
// folder's receipt, made for an earlier set, holds for what is in the folder.
TEST(CancelamentoNaInstrucao, DoisSinaisNoMeioDoDiarioNaoDeixamTemporario)
{
    char modelo[] = "/tmp/gedra-sinais-XXXXXX";
    ASSERT_NE(::mkdtemp(modelo), nullptr);
    const std::string pasta = modelo;
    const ResultadoProcesso demo =
        ExecutarComando(ProgramaCompilado("gedra-demo") + " --out '" + pasta + "/instalacao' --linhas 20000");
    ASSERT_EQ(demo.codigo, 0) << demo.saida;
    const std::string saida = pasta + "/saida";
    fs::create_directories(saida);
    const std::string nomeParcial = ".ARQ_4.1.1__LANC_DIARIO_GERAL.txt.parcial";
    const std::string parcial = saida + "/" + nomeParcial;
    const struct {
        std::string nome;
        std::vector<int> sinais;
        int codigo;
        bool fica; // the temporary file
    } casos[] = {
        {"TERM e INT", {SIGTERM, SIGINT}, 3, false},
        {"KILL", {SIGKILL}, -1, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const std::string& f : ArquivosDaPasta(saida))
            fs::remove(saida + "/" + f);
        for (const char* anterior : {"ARQ_4.9.3__CENTRO_CUSTO_DESPESA.txt", "ARQ_4.1.1__LANC_DIARIO_GERAL.txt",
                                     "ARQ_4.9.2__PLANO_DIARIO_GERAL.txt"})
            EscreverArquivo(saida + "/" + anterior, "ANTERIOR\r\n");
        ASSERT_EQ(ExecutarComando("cd '" + saida + "' && sha256sum ARQ_* > SHA256SUMS").codigo, 0);

        ProcessoEmSegundoPlano lote(
            Lote({"--config", pasta + "/instalacao", "--referencia", "TODOS", "--saida", saida}));
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!fs::exists(parcial) && !lote.terminou() && std::chrono::steady_clock::now() < limite)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // Held still, so that both requests reach it back to back, in the middle of the journal.
        lote.suspender();
        ASSERT_TRUE(fs::exists(parcial)) << lote.saida() << lote.erros();
        for (int sinal : c.sinais)
            lote.enviarSinal(sinal);
        lote.continuar();
        EXPECT_EQ(lote.esperar(), c.codigo) << lote.erros();
        if (c.codigo == 3) {
            EXPECT_NE(lote.saida().find("Opera\xC3\xA7\xC3\xA3o Cancelada!!"), std::string::npos) << lote.saida();
        }
        std::set<std::string> esperados{"ARQ_4.9.3__CENTRO_CUSTO_DESPESA.txt", "SHA256SUMS"};
        if (c.fica)
            esperados.insert(nomeParcial);
        EXPECT_EQ(ArquivosDaPasta(saida), esperados);
        std::string motivo;
        EXPECT_TRUE(ArquivoCompleto(LerArquivo(saida + "/ARQ_4.9.3__CENTRO_CUSTO_DESPESA.txt"), motivo)) << motivo;
        EXPECT_EQ(ReciboNaoConfere(saida), "");
    }
    std::error_code erro;
    fs::remove_all(pasta, erro);
}

// gedra-lote tells a run that an error stopped on standard error, its cause and then the
// files it completed, one a line, and ends with status 3.
TEST(ConjuntoInteiroLote, FalhaContaOsArquivosGravados)
{
    BancoTeste banco("saldos.sql");
    banco.executar("CREATE EXCEPTION E_TESTE 'recusado pelo teste'");
    banco.executar("CREATE TRIGGER TG_TESTE FOR GEDRA_CONDIA BEFORE INSERT AS BEGIN EXCEPTION E_TESTE; END");
    const std::string saida = banco.pasta() + "/saida/";
    fs::create_directories(saida);

    const ResultadoProcesso r =
        ExecutarLote({"--config", banco.pasta(), "--referencia", "TODOS", "--empresa", "5", "--saida", saida});
    EXPECT_EQ(r.codigo, 3) << r.saida;
    const std::string inicio = "gedra-lote: N\xC3\xA3o foi poss\xC3\xADvel gravar ";
    // (the entity has no cost centre: that file is not written)
    const std::string fim = "\n\nArquivos gravados nesta execu\xC3\xA7\xC3\xA3o:\nARQ_4.1.1_5_LANC_DIARIO_GERAL.txt\n";
    const auto p = r.saida.find(inicio);
    ASSERT_NE(p, std::string::npos) << r.saida;
    const auto f = r.saida.find(fim, p);
    ASSERT_NE(f, std::string::npos) << r.saida;
    EXPECT_NE(r.saida.substr(p, f - p).find("recusado pelo teste"), std::string::npos) << r.saida;
}
