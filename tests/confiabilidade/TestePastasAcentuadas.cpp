// Folder names with accents, as Brazilian folders have them: the file system gets
// them in its own encoding, the Windows-1252 text is what is stored and shown, and a
// name that Windows-1252 cannot hold is refused by name.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apoio/BancoTeste.h"
#include "confiabilidade/ApoioConfiabilidade.h"

namespace fs = std::filesystem;

namespace {

const std::string EXPORTACAO_UTF8 = "Exporta\xC3\xA7\xC3\xA3o";
const std::string EXPORTACAO_1252 = "Exporta\xE7\xE3o";

} // namespace

// gedra-lote with --saida typed in UTF-8 (the terminal's text): the four files land in
// the folder named, never in the folder of the same name spelt in Latin-1 bytes.
TEST(PastasAcentuadas, ArquivosNaPastaQueOOperadorNomeou)
{
    BancoTeste banco("diario.sql");
    std::string cedilhas;
    while (cedilhas.size() < 250)
        cedilhas += "\xC3\xA7";
    struct Caso {
        std::string pasta; // relative to the installation, UTF-8
        int codigo;
        std::string mensagem; // a piece of the terminal's text when refused
    };
    const std::vector<Caso> casos = {
        {EXPORTACAO_UTF8, 1, ""},
        {"Relat\xC3\xB3rios 2008/Mar\xC3\xA7o", 1, ""},
        {cedilhas, 1, ""},
        {"\xC5\x81\xC3\xB3"
         "d\xC5\xBA",
         2, "caracteres que n\xC3\xA3o existem no Windows-1252 (U+0141, U+017A)"},
    };
    // The trap: the same name spelt in Windows-1252 bytes, a different folder here.
    fs::create_directories(banco.pasta() + "/" + EXPORTACAO_1252);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pasta);
        const std::string pasta = banco.pasta() + "/" + c.pasta;
        fs::create_directories(pasta);
        const ExecucaoLote r =
            ExecutarLote({"--config", banco.pasta(), "--referencia", "TODOS", "--empresa", "3", "--saida", pasta});
        EXPECT_EQ(r.codigo, c.codigo) << r.texto;
        if (c.codigo == 2) {
            EXPECT_NE(r.texto.find(c.mensagem), std::string::npos) << r.texto;
            // Named as far as Windows-1252 can: the other letters stay.
            EXPECT_NE(r.texto.find("?\xC3\xB3"
                                   "d?"),
                      std::string::npos)
                << r.texto;
            EXPECT_TRUE(fs::is_empty(pasta));
        } else {
            EXPECT_EQ(ArquivosDaPasta(pasta).size(), 5u); // and the SHA256SUMS of the four
        }
    }
    EXPECT_TRUE(fs::is_empty(banco.pasta() + "/" + EXPORTACAO_1252));
}

// The installation itself under accented folders: Murt.ini's Caminho_Base_Dados in
// Windows-1252 (as the suite writes it) or in UTF-8 (as a Linux editor writes it), in
// local mode; --config, --log and --relatorio in UTF-8.
TEST(PastasAcentuadas, InstalacaoLogERelatorioEmPastasAcentuadas)
{
    const std::string nomeUtf8 = "/Instala\xC3\xA7\xC3\xA3o Cont\xC3\xA1"
                                 "bil";
    const std::string nome1252 = "/Instala\xE7\xE3o Cont\xE1"
                                 "bil";
    for (const std::string& murtIni : {nome1252, nomeUtf8}) {
        SCOPED_TRACE(murtIni == nomeUtf8 ? "UTF-8" : "Windows-1252");
        BancoTeste banco("diario.sql");
        const std::string instalacao = banco.pasta() + nomeUtf8;
        fs::create_directories(instalacao);
        fs::copy(banco.pastaDados(), instalacao + "/ARQ2008", fs::copy_options::recursive);
        EscreverArquivo(instalacao + "/Murt.ini",
                        "[MURT]\r\nAno=2008\r\nCaminho_Base_Dados=" + banco.pasta() + murtIni + "/\r\n");
        const std::string saida = instalacao + "/" + EXPORTACAO_UTF8;
        const std::string relatorios = instalacao + "/Relat\xC3\xB3rios";
        fs::create_directories(saida);
        fs::create_directories(relatorios);

        const ExecucaoLote r =
            ExecutarLote({"--config", instalacao, "--referencia", "TODOS", "--empresa", "3", "--saida", saida, "--log",
                          relatorios + "/erros.txt", "--relatorio", relatorios + "/erros.pdf"});
        EXPECT_EQ(r.codigo, 1) << r.texto;
        // The four files and the folder's SHA256SUMS of them.
        EXPECT_EQ(ArquivosDaPasta(saida).size(), 5u);
        EXPECT_TRUE(fs::exists(saida + "/SHA256SUMS"));
        EXPECT_TRUE(fs::exists(relatorios + "/erros.txt"));
        EXPECT_TRUE(fs::exists(relatorios + "/erros.pdf"));
        EXPECT_FALSE(fs::exists(banco.pasta() + nome1252));
    }
}
