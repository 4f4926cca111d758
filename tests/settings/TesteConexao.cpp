/*
 * Tests the opening of the year's database by ConexaoBeforeConnect and the helpers around it.
 * ConexaoBeforeConnect resolves the database file from Murt.ini, opens the connection, and on
 * failure sends exactly one message through the Mensageiro and asks it to end the program.
 * PastaConfiguracaoTeste points the Murt.ini lookup at a test folder for its lifetime, so it must
 * be created before any connection call. The other tests cover the lock-folder diagnosis,
 * TESTA_CONEXAO, the DLL key, the wording of each failure, port checking, and the parameters
 * derived from a database name.
 */
#include <cerrno>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <pwd.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "apoio/BancoTeste.h"
#include "apoio/InstalacaoTeste.h"
#include "apoio/MensageiroGravador.h"
#include "settings/Conexao.h"
#include "settings/Configuracao.h"

namespace {

// The first lines of the two failure messages: one for a database file that does not exist, one
// for a file that exists but could not be opened.
const std::string BASE_NAO_ENCONTRADA = "Base de Dados do sistema n\xE3o encontrada !!! O Sistema ser\xE1 finalizado.";
const std::string BASE_NAO_ABERTA =
    "N\xE3o foi poss\xEDvel abrir a Base de Dados do sistema !!! O Sistema ser\xE1 finalizado.";

// Makes a test installation's folder the one where Murt.ini is looked for.
class PastaConfiguracaoTeste {
public:
    // Setting the folder to an empty string restores the default lookup, so the destructor undoes
    // the constructor even when a test fails partway.
    explicit PastaConfiguracaoTeste(const std::string& pasta) { DefinirPastaConfiguracao(pasta); }
    ~PastaConfiguracaoTeste() { DefinirPastaConfiguracao(""); }
};

// The message names the cause after its first line: the database tried, then why.
void esperarFinalizacao(const MensageiroGravador& m, const std::string& primeira, const std::string& banco,
                        const std::string& motivo)
{
    // ASSERT returns early, so mensagens[0] is never read from an empty vector.
    ASSERT_EQ(m.mensagens.size(), 1u);
    const std::string& texto = m.mensagens[0].texto;
    // rfind with a start position of 0 only matches at the beginning, so this is a prefix test
    // that leaves room for the engine's own text after the reason.
    EXPECT_EQ(texto.rfind(primeira + "\r\rBanco de dados: " + banco + "\rMotivo: " + motivo + ".", 0), 0u) << texto;
    EXPECT_EQ(m.mensagens[0].titulo, "Erro na Base de Dados");
    EXPECT_EQ(m.mensagens[0].icone, Mensageiro::Icone::Erro);
    EXPECT_TRUE(m.encerrou);
}

// BancoTeste provides a database for Ano 2008. The inserted row is read back to show that the open
// connection points at that file and not just at any database.
TEST(Conexao, AbreABaseDoAnoEmModoLocal)
{
    BancoTeste banco;
    banco.executar("INSERT INTO CADCLI (MEXER, CLNT1) VALUES ('2008', 'PREFEITURA')");
    PastaConfiguracaoTeste pasta(banco.pasta());

    MensageiroGravador mensageiro;
    ConexaoBanco Conexao;
    ASSERT_TRUE(ConexaoBeforeConnect(Conexao, mensageiro));
    EXPECT_TRUE(mensageiro.mensagens.empty());
    EXPECT_FALSE(mensageiro.encerrou);
    // ASSERT stops the test here so the query below never runs on a closed connection.
    ASSERT_TRUE(Conexao.aberta());
    EXPECT_EQ(Conexao.parametros().DataBase, banco.caminhoBanco());
    EXPECT_EQ(Conexao.parametros().User_Name, "IYRVEJQ2");
    EXPECT_EQ(Conexao.consultar("SELECT CLNT1 FROM CADCLI")[0]["CLNT1"].comoTexto(), "PREFEITURA");
}

TEST(Conexao, BaseAusenteAvisaEEncerraSemAbrirNada)
{
    BancoTeste banco;
    PastaConfiguracaoTeste pasta(banco.pasta());
    // Ano 2009 names a year folder that BancoTeste does not have, so the resolved file is missing.
    EscreverArquivo(banco.arquivoMurtIni(),
                    "[MURT]\r\nAno=2009\r\nCaminho_Base_Dados=" + banco.pastaResolvedor() + "\r\n");

    MensageiroGravador mensageiro;
    ConexaoBanco Conexao;
    EXPECT_FALSE(ConexaoBeforeConnect(Conexao, mensageiro));
    esperarFinalizacao(mensageiro, BASE_NAO_ENCONTRADA, banco.pasta() + "/ARQ2009/MURT2009.FDB",
                       "o arquivo n\xE3o existe");
    // The engine's own words close the message.
    EXPECT_NE(mensageiro.mensagens[0].texto.find("\r\rI/O error during \"open\""), std::string::npos);
    EXPECT_FALSE(Conexao.aberta());
    // A failed open creates neither the year folder nor the file.
    EXPECT_FALSE(std::filesystem::exists(banco.pasta() + "/ARQ2009"));
}

TEST(Conexao, SemMurtIniAvisaEEncerra)
{
    InstalacaoTeste inst; // no Murt.ini: the name becomes ARQ\MURT.FDB
    MensageiroGravador mensageiro;
    ConexaoBanco Conexao;
    EXPECT_FALSE(ConexaoBeforeConnect(Conexao, mensageiro));
    // No database to name and no engine English: where it was looked for and how to make one.
    ASSERT_EQ(mensageiro.mensagens.size(), 1u);
    const std::string& texto = mensageiro.mensagens[0].texto;
    // The whole text is compared, because with no Murt.ini the message lists where the file was
    // looked for instead of naming a database and a reason.
    EXPECT_EQ(texto,
              BASE_NAO_ABERTA + "\r\rMurt.ini: arquivo n\xE3o encontrado; procurado em:\r  " + inst.pasta() +
                  "/Murt.ini\r\rPara criar um, copie o exemplo comentado\r  /usr/share/doc/gedra/examples/Murt.ini\r"
                  "para ~/.config/gedra/Murt.ini (ou /etc/gedra/Murt.ini, para todos os usu\xE1rios) e "
                  "ajuste-o.\rPara experimentar com dados de demonstra\xE7\xE3o:\r  gedra-demo --out "
                  "~/gedra-demo\r  GEDRA_CONFIG=~/gedra-demo GedraMURT8");
    EXPECT_TRUE(mensageiro.encerrou);
    EXPECT_FALSE(Conexao.aberta());
}

// The engine could not use its lock folder (the Firebird server package keeps it for its
// group): the folder, this user and the remedy, and nothing else is taken for it.
TEST(Conexao, PastaDeTravasSemPermissaoDizOQueFazer)
{
    // The effective user's login name, or an empty string when the system has no account entry for
    // it. The remedy text must name this user.
    const std::string usuario = [] {
        const passwd* conta = ::getpwuid(::geteuid());
        return std::string(conta ? conta->pw_name : "");
    }();
    // Only failures on files directly inside this folder count. A name that merely starts with the
    // folder's path, such as travas + "x", does not.
    const std::string travas = PastaTravasFirebird();
    // Each case gives an engine error text, the system error number, and whether FalhaPastaTravas
    // should recognise it. A permission denial inside the lock folder counts whatever the errno
    // is, while a full disk in that folder, a denial on the database file, and a login failure do
    // not.
    const struct {
        std::string texto;
        int erroSistema;
        bool daPasta;
    } casos[] = {
        {"I/O error during \"open\" operation for file \"" + travas +
             "/fb_init\"\n-Error while trying to open file\n-Permission denied",
         EACCES, true},
        {"I/O error during \"open\" operation for file \"" + travas + "/fb_init\"\n-Permission denied", 0, true},
        // The folder itself closed to this user.
        {"operating system directive access failed\n-Permission denied\n-" + travas + "/", 0, true},
        {"I/O error during \"open\" operation for file \"" + travas + "/fb_lock_x\"\n-No space left on device", ENOSPC,
         false},
        {"I/O error during \"open\" operation for file \"/dados/ARQ2008/MURT2008.FDB\"\n-Permission denied", EACCES,
         false},
        {"I/O error during \"open\" operation for file \"" + travas + "x/fb_init\"\n-Permission denied", EACCES, false},
        {"Your user name and password are not defined", 0, false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto);
        // Every case uses the same code and status vector, so only the text and the system error
        // decide the outcome.
        const auto mensagem = FalhaPastaTravas(ErroBanco(caso.texto, -902, {335544344L}, caso.erroSistema));
        ASSERT_EQ(mensagem.has_value(), caso.daPasta);
        if (!mensagem)
            continue;
        // A recognised failure names the lock folder, the user, and the command that adds the user
        // to the firebird group.
        EXPECT_NE(mensagem->find("a pasta de travas do Firebird embutido, " + travas + ","), std::string::npos);
        EXPECT_NE(mensagem->find("ao usu\xE1rio " + usuario + " "), std::string::npos) << *mensagem;
        EXPECT_NE(mensagem->find("\"sudo adduser " + usuario + " firebird\" e entre de novo na sess\xE3o"),
                  std::string::npos)
            << *mensagem;
    }
}

TEST(Conexao, AnoNaoNumericoSoFalhaNoTeste)
{
    // "D" becomes "B", which takes the year as written: no conversion, the test fails.
    InstalacaoTeste inst;
    // Ano is not a number, and the default code D resolves through B, which copies the year as
    // written. The path becomes ARQ20x8 and the failure is a missing file, not a conversion error.
    inst.murt({{"Ano", "20x8"}, {"Caminho_Base_Dados", inst.pasta() + "/"}});
    MensageiroGravador mensageiro;
    ConexaoBanco Conexao;
    EXPECT_FALSE(ConexaoBeforeConnect(Conexao, mensageiro));
    esperarFinalizacao(mensageiro, BASE_NAO_ENCONTRADA, inst.pasta() + "/ARQ20x8/MURT20x8.FDB",
                       "o arquivo n\xE3o existe");
}

// TESTA_CONEXAO returns false when the file under the resolved folder cannot be opened, and lets
// the resolver's std::invalid_argument propagate for a code with a non-numeric offset.
TEST(Conexao, TestaConexaoDeixaPassarAFalhaDoResolvedor)
{
    BancoTeste banco;
    PastaConfiguracaoTeste pasta(banco.pasta());
    EXPECT_TRUE(TESTA_CONEXAO("MURT2008.FDB", "D"));
    EXPECT_TRUE(TESTA_CONEXAO("MURT2008.FDB", "B"));
    EXPECT_FALSE(TESTA_CONEXAO("MURT2007.FDB", "D"));
    EXPECT_FALSE(TESTA_CONEXAO("MURT2008.FDB", "DA")); // ARQ2007 does not exist
    EXPECT_THROW(TESTA_CONEXAO("MURT2008.FDB", "DAx"), std::invalid_argument);
}

// The DLL key becomes the client library that is loaded. A working library connects, while a
// missing one makes TESTA_CONEXAO false and makes ConexaoBeforeConnect report the not-opened
// message with the library's name in it.
TEST(Conexao, BibliotecaClienteDaChaveDll)
{
    BancoTeste banco;
    PastaConfiguracaoTeste pasta(banco.pasta());
    const std::string murt = "[MURT]\r\nAno=2008\r\nCaminho_Base_Dados=" + banco.pastaResolvedor() + "\r\n";

    EscreverArquivo(banco.arquivoMurtIni(), murt + "DLL=libfbclient.so.2\r\n");
    EXPECT_EQ(ParametrosPara("x").bibliotecaCliente, "libfbclient.so.2");
    EXPECT_TRUE(TESTA_CONEXAO("MURT2008.FDB", "D"));

    EscreverArquivo(banco.arquivoMurtIni(), murt + "DLL=gds32_inexistente.so\r\n");
    EXPECT_FALSE(TESTA_CONEXAO("MURT2008.FDB", "D"));
    MensageiroGravador mensageiro;
    ConexaoBanco Conexao;
    EXPECT_FALSE(ConexaoBeforeConnect(Conexao, mensageiro));
    ASSERT_EQ(mensageiro.mensagens.size(), 1u);
    EXPECT_NE(mensageiro.mensagens[0].texto.find("gds32_inexistente.so"), std::string::npos);
    EXPECT_EQ(mensageiro.mensagens[0].texto.rfind(BASE_NAO_ABERTA, 0), 0u);
}

// A file that is there but cannot be used is not "not found": the message says what it is.
TEST(Conexao, FalhasDeAberturaDizemACausa)
{
    // preparar may damage the database file and returns extra Murt.ini lines appended after the
    // base keys, so each case builds its own database and its own file.
    struct Caso {
        std::string nome;
        std::function<std::string(BancoTeste&)> preparar; // gives the extra lines of Murt.ini
        std::string motivo;
    };
    const std::vector<Caso> casos = {
        {"arquivo danificado",
         [](BancoTeste& b) {
             // 16384 bytes of 'x' replace the database file, so the file exists but is not a
             // usable database.
             EscreverArquivo(b.caminhoBanco(), std::string(16384, 'x'));
             return std::string();
         },
         "o arquivo do banco de dados est\xE1 danificado"},
        {"servidor que n\xE3o atende", [](BancoTeste&) { return std::string("Servidor=localhost/1\r\n"); },
         "o servidor localhost/1 n\xE3o responde"},
        {"porta fora da faixa", [](BancoTeste&) { return std::string("Servidor=localhost/99999\r\n"); },
         "o servidor localhost/99999 (chave Servidor do Murt.ini) tem n\xFAmero de porta inv\xE1lido: 99999 (use de 1 "
         "a 65535)"},
    };
    // Each case names its reason after Motivo, ends it with a period and a blank line, and uses
    // the not-opened first line, since in each of them the file exists.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        BancoTeste banco;
        PastaConfiguracaoTeste pasta(banco.pasta());
        EscreverArquivo(banco.arquivoMurtIni(), "[MURT]\r\nAno=2008\r\nCaminho_Base_Dados=" + banco.pastaResolvedor() +
                                                    "\r\n" + c.preparar(banco));
        MensageiroGravador mensageiro;
        ConexaoBanco Conexao;
        EXPECT_FALSE(ConexaoBeforeConnect(Conexao, mensageiro));
        ASSERT_EQ(mensageiro.mensagens.size(), 1u);
        const std::string& texto = mensageiro.mensagens[0].texto;
        EXPECT_EQ(texto.rfind(BASE_NAO_ABERTA + "\r\rBanco de dados: ", 0), 0u) << texto;
        EXPECT_NE(texto.find("\rMotivo: " + c.motivo + ".\r\r"), std::string::npos) << texto;
        EXPECT_TRUE(mensageiro.encerrou);
    }
}

// "host", "host/port" or "host/service": only a number outside the ports is wrong.
TEST(Conexao, PortaDoServidor)
{
    // The text after the slash is only checked when it is all digits. An empty value, a host with
    // no slash, a service name and a leading zero all pass, and a bracketed IPv6 host is split at
    // its last slash.
    for (const char* certo : {"", "srv", "srv/3050", "srv/1", "srv/65535", "srv/03050", "srv/gds_db", "[::1]/3050"})
        EXPECT_EQ(ProblemaPortaServidor(certo), "") << certo;
    EXPECT_EQ(ProblemaPortaServidor("srv/0"), "n\xFAmero de porta inv\xE1lido: 0 (use de 1 a 65535)");
    EXPECT_EQ(ProblemaPortaServidor("srv/65536"), "n\xFAmero de porta inv\xE1lido: 65536 (use de 1 a 65535)");
    EXPECT_EQ(ProblemaPortaServidor("srv/30a"), "n\xFAmero de porta inv\xE1lido: 30a (use de 1 a 65535)");
    EXPECT_EQ(ProblemaPortaServidor("srv/"), "falta o n\xFAmero da porta depois da barra");
    // A long value is cut to its first 80 characters plus one marker byte, so the message stays
    // short.
    EXPECT_EQ(ProblemaPortaServidor("srv/" + std::string(200, '9')),
              "n\xFAmero de porta inv\xE1lido: " + std::string(80, '9') + "\x85 (use de 1 a 65535)");
}

// A local name has its backslashes turned into slashes, while a server name is passed on
// unchanged. The user, password, dialect 3, the WIN1252 character set and an empty client library
// apply when no DLL key is set.
TEST(Conexao, ParametrosDoNomeDaBase)
{
    InstalacaoTeste inst;
    inst.murt({{"Ano", "2008"}});
    ParametrosConexao local = ParametrosPara("C:\\DADOS\\ARQ2008\\MURT2008.FDB");
    EXPECT_EQ(local.DataBase, "C:/DADOS/ARQ2008/MURT2008.FDB");
    EXPECT_EQ(local.User_Name, USUARIO_BANCO);
    EXPECT_EQ(local.Password, SENHA_BANCO);
    EXPECT_EQ(local.SQLDialect, 3);
    EXPECT_EQ(local.ServerCharSet, "WIN1252");
    EXPECT_EQ(local.bibliotecaCliente, "");
    EXPECT_EQ(NomeArquivoBanco(), "MURT2008.FDB");

    // Server mode: the name goes to the server as the resolver wrote it.
    inst.murt({{"Ano", "2008"}, {"Servidor", "srv/3050"}});
    EXPECT_EQ(ParametrosPara("srv/3050:C:\\DADOS\\ARQ2008\\MURT2008.FDB").DataBase,
              "srv/3050:C:\\DADOS\\ARQ2008\\MURT2008.FDB");
}

} // namespace
