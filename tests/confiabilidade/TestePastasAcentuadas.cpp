// Folder names with accents, as Brazilian folders have them: the file system gets
// them in its own encoding, and the Windows-1252 text is what is stored and shown.

#include <filesystem>
#include <string>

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
    // The trap: the same name spelt in Windows-1252 bytes, a different folder here.
    fs::create_directories(banco.pasta() + "/" + EXPORTACAO_1252);
    for (const std::string& nome : {EXPORTACAO_UTF8, std::string("Relat\xC3\xB3rios 2008/Mar\xC3\xA7o"), cedilhas}) {
        SCOPED_TRACE(nome);
        const std::string pasta = banco.pasta() + "/" + nome;
        fs::create_directories(pasta);
        const ResultadoProcesso r =
            ExecutarLote({"--config", banco.pasta(), "--referencia", "TODOS", "--empresa", "3", "--saida", pasta});
        EXPECT_EQ(r.codigo, 1) << r.saida;
        EXPECT_EQ(ArquivosDaPasta(pasta).size(), 5u); // and the SHA256SUMS of the four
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

        const ResultadoProcesso r =
            ExecutarLote({"--config", instalacao, "--referencia", "TODOS", "--empresa", "3", "--saida", saida, "--log",
                          relatorios + "/erros.txt", "--relatorio", relatorios + "/erros.pdf"});
        EXPECT_EQ(r.codigo, 1) << r.saida;
        // The four files and the folder's SHA256SUMS of them.
        EXPECT_EQ(ArquivosDaPasta(saida).size(), 5u);
        EXPECT_TRUE(fs::exists(saida + "/SHA256SUMS"));
        EXPECT_TRUE(fs::exists(relatorios + "/erros.txt"));
        EXPECT_TRUE(fs::exists(relatorios + "/erros.pdf"));
        EXPECT_FALSE(fs::exists(banco.pasta() + nome1252));
    }
}
