// What a Windows user reads names Windows' own places and habits: no Linux folder or
// command, no path that mixes the two separators. Run under wine in the cross build.
#include <cstdlib>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

#include "apoio/InstalacaoTeste.h"
#include "apoio/MensageiroGravador.h"
#include "db/ConexaoBanco.h"
#include "format/Plataforma.h"
#include "format/Texto1252.h"
#include "linhacomando/LinhaComando.h"
#include "settings/Conexao.h"
#include "settings/Configuracao.h"
#include "windows/LicencasSobre.h"

namespace {

// What in a text would send a Windows user to a Linux place, or spell a path both ways.
std::vector<std::string> FalasDeLinux(const std::string& texto)
{
    std::vector<std::string> achados;
    for (const char* linux : {"/usr/", "/etc/", "~/", ".config/", "gedra-demo", "/tmp/"})
        if (texto.find(linux) != std::string::npos)
            achados.push_back(linux);
    std::string palavra;
    for (const char c : texto + " ") {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '"' || c == '(' || c == ')' || c == ',') {
            // A server's database ("srv/3050:C:\\MURT_8\\...") names the server and its port
            // before the colon, not a folder.
            const std::size_t servidor = palavra.find('/');
            const std::size_t doisPontos = palavra.find(':', servidor == std::string::npos ? 0 : servidor);
            const bool nomeNoServidor = servidor != std::string::npos && doisPontos != std::string::npos &&
                                        palavra.find_first_not_of("0123456789", servidor + 1) == doisPontos;
            const std::string caminho = nomeNoServidor ? palavra.substr(doisPontos + 1) : palavra;
            if (caminho.find('/') != std::string::npos && caminho.find('\\') != std::string::npos)
                achados.push_back(palavra);
            palavra.clear();
        } else {
            palavra += c;
        }
    }
    return achados;
}

// The message box GedraMURT8 shows when it cannot open the year's database.
std::string MensagemAoConectar()
{
    ConexaoBanco conexao;
    MensageiroGravador mensageiro;
    EXPECT_FALSE(ConexaoBeforeConnect(conexao, mensageiro));
    EXPECT_TRUE(mensageiro.encerrou);
    return mensageiro.mensagens.empty() ? std::string() : Utf8De1252(mensageiro.mensagens.front().texto);
}

class TextosWindows : public ::testing::Test {
protected:
    void SetUp() override { _putenv("GEDRA_CONFIG="); }
    void TearDown() override { DefinirPastaConfiguracao(""); }
};

} // namespace

// Every text of the first start, with and without a Murt.ini, and of the help: each is
// checked, and each also says what a Windows user does next.
TEST_F(TextosWindows, PrimeiroInicioFalaDoWindows)
{
    int argc = 1;
    char nome[] = "testes";
    char* argv[] = {nome, nullptr};
    QCoreApplication aplicacao(argc, argv);
    const std::string pastaPrograma = PastaDoExecutavel();

    struct Caso {
        const char* situacao;
        std::string texto;
        std::vector<std::string> diz; // what the text must name
    };
    std::vector<Caso> casos;

    // No Murt.ini in the program's folder nor in %APPDATA%\Gedra.
    DefinirPastaConfiguracao("");
    ASSERT_FALSE(LocalizarPastaConfiguracao()) << "um Murt.ini em " << PastaConfiguracao();
    casos.push_back({"como criar o Murt.ini",
                     Utf8De1252(ComoCriarMurtIni()),
                     {pastaPrograma + "\\Murt-exemplo.ini", "%APPDATA%\\Gedra", "LEIAME.txt"}});
    casos.push_back({"Murt.ini não encontrado (linha de comando)",
                     LinhaComando::murtIniNaoEncontrado().value_or(QString()).toStdString(),
                     {pastaPrograma + "\\Murt.ini", "\\Gedra\\Murt.ini"}});
    casos.push_back({"Murt.ini não encontrado (janela)", MensagemAoConectar(), {pastaPrograma + "\\Murt.ini"}});
    casos.push_back({"seção Configurações do --help",
                     LinhaComando::secaoConfiguracoes().toStdString(),
                     {"%APPDATA%\\Gedra\\Murt.ini", "Bloco de Notas"}});
    casos.push_back(
        {"exemplo do --help",
         LinhaComando::exemploDaPlataforma(QStringLiteral("~/srp"), QStringLiteral("C:\\SRP")).toStdString(),
         {"C:\\SRP"}});

    // Local mode without the embedded engine's files beside the program.
    InstalacaoTeste inst;
    inst.murt({{"Ano", "2008"}, {"Caminho_Base_Dados", "C:\\GedraTeste\\DADOS\\"}});
    casos.push_back({"modo local sem o Firebird embutido",
                     MensagemAoConectar(),
                     {"C:\\GedraTeste\\DADOS\\ARQ2008\\MURT2008.FDB", "plugins\\engine12.dll", "firebird.msg",
                      "https://firebirdsql.org/en/firebird-3-0/", "LEIAME.txt"}});
    inst.murt({{"Servidor", "srv/3050"}});
    casos.push_back({"arquivo de configuração sem o ano", MensagemAoConectar(), {"Murt.ini não informa o exercício"}});
    // A client library that is not there (the DLL setting names one).
    inst.murt({{"Ano", "2008"},
               {"Servidor", "127.0.0.1/3050"},
               {"Caminho_Base_Dados", "C:\\MURT_8\\"},
               {"DLL", "C:\\Firebird ausente\\fbclient.dll"}});
    casos.push_back({"cliente Firebird que não carrega",
                     MensagemAoConectar(),
                     {"C:\\Firebird ausente\\fbclient.dll", "https://firebirdsql.org/en/firebird-3-0/", "LEIAME.txt"}});

    casos.push_back({"licenças do Sobre",
                     TextoLicencasSobre().toStdString(),
                     {"libgcrypt-20.dll", "fbclient.dll", "LICENCA.txt", "licencas",
                      QDir::toNativeSeparators(QCoreApplication::applicationDirPath()).toStdString()}});

    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.situacao);
        ASSERT_FALSE(caso.texto.empty());
        EXPECT_EQ(FalasDeLinux(caso.texto), std::vector<std::string>{}) << caso.texto;
        for (const std::string& parte : caso.diz)
            EXPECT_NE(caso.texto.find(parte), std::string::npos) << "falta \"" << parte << "\" em:\n" << caso.texto;
    }
}
