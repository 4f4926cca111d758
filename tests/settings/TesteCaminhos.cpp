/*
 * Tests PEGA_CAMINHO, which turns a short code into a folder path built from the keys of a
 * Murt.ini written into a temporary test installation. conferir writes one set of keys, then
 * checks each code against the path it should give. The cases cover the local and server layouts,
 * year offsets written after the code, how the installation root is derived, the separate TABDEF
 * server keys, the defaults when no file exists, and failing year conversions. The fixture at the
 * end checks that some codes also create their folder on disk, one level deep.
 */
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apoio/InstalacaoTeste.h"
#include "settings/Caminhos.h"

namespace {

using Chaves = std::map<std::string, std::string>;

// One code and the exact path PEGA_CAMINHO must return for it.
struct Caso {
    std::string codigo;
    std::string esperado;
};

// Every code in casos is checked against the same installation, so all of them read one Murt.ini.
void conferir(const Chaves& chaves, const std::vector<Caso>& casos)
{
    // The installation must exist before murt writes into its folder, and it must outlive the
    // calls below.
    InstalacaoTeste inst;
    inst.murt(chaves);
    for (const auto& c : casos)
        EXPECT_EQ(PEGA_CAMINHO(c.codigo), c.esperado) << "codigo '" << c.codigo << "'";
}

// Local layout: without a Servidor key, every code is built from Caminho_Base_Dados.
const Chaves LOCAL = {
    {"Ano", "2008"},
    {"Caminho_Base_Dados", R"(C:\MURT_8\DADOS\)"},
};

// Server layout: codes that go to the engine are prefixed with Servidor and a colon, while codes
// for files the workstation opens use Diretorio_Servidor.
const Chaves SERVIDOR = {
    {"Ano", "2008"},
    {"Servidor", "srv/3050"},
    {"SO_Servidor", "LINUX"},
    {"Caminho_Base_Dados", "/dados/"},
    {"Diretorio_Servidor", R"(Z:\DADOS\)"},
};

// Year codes add ARQ plus the year, and the code's letters are matched without regard to case.
// Digits after DA or BA are subtracted from Ano: DA alone is one year back (2007), DA2 gives 2008
// - 2 = 2006, and DA-1 gives 2009. Unknown and empty codes fall back to the TABDEF folder under
// the root.
TEST(PegaCaminho, ModoLocal)
{
    conferir(LOCAL, {
                        {"D", R"(C:\MURT_8\DADOS\ARQ2008\)"},
                        {"B", R"(C:\MURT_8\DADOS\ARQ2008\)"},
                        {"BK", R"(C:\MURT_8\DADOS\ARQ2008\)"},
                        {"d", R"(C:\MURT_8\DADOS\ARQ2008\)"},
                        {"Bk", R"(C:\MURT_8\DADOS\ARQ2008\)"},
                        {"DA", R"(C:\MURT_8\DADOS\ARQ2007\)"},
                        {"DA1", R"(C:\MURT_8\DADOS\ARQ2007\)"},
                        {"DA2", R"(C:\MURT_8\DADOS\ARQ2006\)"},
                        {"DA-1", R"(C:\MURT_8\DADOS\ARQ2009\)"},
                        {"ba3", R"(C:\MURT_8\DADOS\ARQ2005\)"},
                        {"AP", R"(C:\MURT_8\DADOS\)"},
                        {"EXE", R"(C:\MURT_8\)"},
                        {"TB", R"(C:\MURT_8\TABDEF\)"},
                        {"TD", R"(C:\MURT_8\TABDEF\)"},
                        {"XYZ", R"(C:\MURT_8\TABDEF\)"},
                        {"", R"(C:\MURT_8\TABDEF\)"},
                    });
}

// Here B and BA keep forward slashes because SO_Servidor is LINUX, BK gives the server-side path
// without the server prefix, and unknown or empty codes give an empty string.
TEST(PegaCaminho, ModoServidor)
{
    conferir(SERVIDOR, {
                           {"B", "srv/3050:/dados/ARQ2008/"},
                           {"D", R"(Z:\DADOS\ARQ2008\)"},
                           {"DA", R"(Z:\DADOS\ARQ2007\)"},
                           {"DA2", R"(Z:\DADOS\ARQ2006\)"},
                           {"DA-1", R"(Z:\DADOS\ARQ2009\)"},
                           {"BA", "srv/3050:/dados/ARQ2007/"},
                           {"BA2", "srv/3050:/dados/ARQ2006/"},
                           {"bk", "/dados/ARQ2008/"},
                           {"AP", R"(Z:\DADOS\)"},
                           {"TD", R"(Z:\DADOS\TABDEF\)"},      // no MURT_8: the root is the whole value
                           {"TB", "srv/3050:/dados//TABDEF/"}, // "/dados/" does not end with a backslash
                           {"EXE", R"(Z:\DADOS\)"},
                           {"XYZ", ""},
                           {"", ""},
                       });
}

// Only the exact text LINUX switches to the forward slash before the year folder's trailing
// separator. Lower-case linux, or no SO_Servidor key at all, keeps the backslash.
TEST(PegaCaminho, SoLinuxEmMaiusculasUsaABarra)
{
    Chaves chaves = SERVIDOR;
    chaves["SO_Servidor"] = "linux";
    conferir(chaves, {{"B", "srv/3050:/dados/ARQ2008\\"}, {"BK", "/dados/ARQ2008\\"}});
    chaves.erase("SO_Servidor");
    conferir(chaves, {{"B", "srv/3050:/dados/ARQ2008\\"}});
}

TEST(PegaCaminho, RaizMurt8)
{
    conferir({{"Ano", "2008"}, {"Caminho_Base_Dados", R"(c:\sis\murt_8\dados\)"}},
             {
                 {"EXE", R"(c:\sis\MURT_8\)"},
                 {"TB", R"(c:\sis\MURT_8\TABDEF\)"},
             });
    // A root that already ends with a backslash gets none added.
    conferir({{"Ano", "2008"}, {"Caminho_Base_Dados", R"(D:\SIS\)"}}, {
                                                                          {"EXE", R"(D:\SIS\)"},
                                                                          {"TD", R"(D:\SIS\TABDEF\)"},
                                                                      });
    // Without MURT_8 the whole value is the root, and a trailing backslash is added when it is
    // missing.
    conferir({{"Ano", "2008"}, {"Caminho_Base_Dados", R"(D:\SIS)"}}, {{"EXE", R"(D:\SIS\)"}});
    // With a server, EXE and TD take their root from Diretorio_Servidor, while TB takes it from
    // Caminho_Base_Dados behind the server prefix.
    conferir({{"Ano", "2008"},
              {"Servidor", "srv"},
              {"Caminho_Base_Dados", R"(C:\Murt_8\Dados\)"},
              {"Diretorio_Servidor", R"(\\srv\murt_8\dados\)"}},
             {
                 {"EXE", R"(\\srv\MURT_8\)"},
                 {"TD", R"(\\srv\MURT_8\TABDEF\)"},
                 {"TB", R"(srv:C:\MURT_8\TABDEF\)"},
             });
}

// TB normally reuses Servidor and the Caminho_Base_Dados root. ServidorTABDEF and
// Caminho_Base_Dados_TABDEF replace both parts, and a trailing backslash is added to the second
// one when it is missing.
TEST(PegaCaminho, TabdefNoServidor)
{
    Chaves chaves = {
        {"Ano", "2008"},
        {"Servidor", "srv/3050"},
        {"Caminho_Base_Dados", R"(C:\MURT_8\DADOS\)"},
        {"Diretorio_Servidor", R"(Z:\MURT_8\DADOS\)"},
    };
    conferir(chaves, {{"TB", R"(srv/3050:C:\MURT_8\TABDEF\)"}, {"TD", R"(Z:\MURT_8\TABDEF\)"}});
    chaves["ServidorTABDEF"] = "tab";
    chaves["Caminho_Base_Dados_TABDEF"] = R"(E:\TAB\)";
    conferir(chaves, {{"TB", R"(tab:E:\TAB\TABDEF\)"}});
    chaves["Caminho_Base_Dados_TABDEF"] = R"(E:\TAB)";
    conferir(chaves, {{"TB", R"(tab:E:\TAB\TABDEF\)"}});
}

// With no Murt.ini, the base and the year are empty, so the year codes give only ARQ plus a
// separator.
TEST(PegaCaminho, SemArquivoValemOsPadroes)
{
    InstalacaoTeste inst;
    EXPECT_EQ(PEGA_CAMINHO("D"), "ARQ\\");
    EXPECT_EQ(PEGA_CAMINHO("B"), "ARQ\\");
    EXPECT_EQ(PEGA_CAMINHO("EXE"), "\\");
}

// Section and key names match in any case, and the file is read again on each call, so the second
// write changes the result without a new installation.
TEST(PegaCaminho, SecaoEChavesSemDiferencaDeCaixaELidasACadaChamada)
{
    InstalacaoTeste inst;
    inst.murtBruto("[murt]\r\nano=2008\r\ncaminho_base_dados=C:\\D\\\r\n");
    EXPECT_EQ(PEGA_CAMINHO("D"), "C:\\D\\ARQ2008\\");
    inst.murtBruto("[MURT]\r\nAno=2009\r\nServidor=s\r\nCaminho_Base_Dados=/b/\r\n");
    EXPECT_EQ(PEGA_CAMINHO("B"), "s:/b/ARQ2009\\");
}

// Year codes convert Ano and the digits after the two letters with integer parsing, and
// std::invalid_argument quotes the text that failed. The DAX case shows that the offset is the
// text after DA.
TEST(PegaCaminho, AnoOuDeslocamentoNaoNumericoFalha)
{
    struct CasoErro {
        std::string ano;
        std::string codigo;
        std::string mensagem;
    };
    const std::vector<CasoErro> casos = {
        {"20x8", "DA", "'20x8' is not a valid integer value"},
        {"", "BA", "'' is not a valid integer value"},
        {"2008", "DAX", "'X' is not a valid integer value"},
    };
    // A fresh installation for each case keeps the keys of one case out of the next.
    for (const auto& c : casos) {
        InstalacaoTeste inst;
        inst.murt({{"Ano", c.ano}, {"Caminho_Base_Dados", "C:\\"}});
        try {
            PEGA_CAMINHO(c.codigo);
            ADD_FAILURE() << c.codigo << " did not fail";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), c.mensagem);
        }
    }
    // Codes that do not compute a year take the year as it is written.
    InstalacaoTeste inst;
    inst.murt({{"Ano", "20x8"}, {"Caminho_Base_Dados", "C:\\"}});
    EXPECT_EQ(PEGA_CAMINHO("D"), "C:\\ARQ20x8\\");
}

// Each test gets its own temporary folder. base ends with a slash, and the resolver adds backslash
// parts after it.
class PegaCaminhoPastas : public ::testing::Test {
protected:
    InstalacaoTeste inst;
    std::string base = inst.pasta() + "/"; // resolver texts then read base + "ARQ2008\\BCK\\"
};

// ARQ2008 is created by the test because only the last level of each path is made. The backup,
// temp, export and import codes create their subfolder under ARQ2008, and RTM creates its folder
// directly under the root.
TEST_F(PegaCaminhoPastas, CriaUmNivelNoModoLocal)
{
    std::filesystem::create_directory(base + "ARQ2008");
    inst.murt({{"Ano", "2008"}, {"Caminho_Base_Dados", base}});
    const std::vector<Caso> casos = {
        {"BKAD", base + "ARQ2008\\BCK\\"},   {"BKAB", base + "ARQ2008\\BCK\\"}, // exists now: no second creation
        {"TPD", base + "ARQ2008\\TEMP\\"},   {"DE", base + "ARQ2008\\EXPORTA\\"},
        {"DI", base + "ARQ2008\\IMPORTA\\"}, {"RTM", base + "RTM\\"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(PEGA_CAMINHO(c.codigo), c.esperado);
        // The returned path uses backslashes, so they are turned into slashes before the folder is
        // checked with std::filesystem on a POSIX system.
        std::string local = c.esperado;
        for (char& ch : local)
            if (ch == '\\')
                ch = '/';
        EXPECT_TRUE(std::filesystem::is_directory(local)) << local;
    }
}

// When ARQ2008 is missing, TEMP cannot be made under it. The call throws std::runtime_error naming
// the full path, and nothing is left on disk.
TEST_F(PegaCaminhoPastas, PaiAusenteNaoEhCriado)
{
    inst.murt({{"Ano", "2008"}, {"Caminho_Base_Dados", base}});
    try {
        PEGA_CAMINHO("TPB");
        FAIL() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "N\xE3o \xE9 poss\xEDvel criar o diret\xF3rio: " + base + "ARQ2008\\TEMP\\");
    }
    EXPECT_FALSE(std::filesystem::exists(base + "ARQ2008"));
}

// In server mode the returned path is the one the server sees, under /dados/. The folder itself is
// created through Diretorio_Servidor, the path the workstation sees, which here is base.
TEST_F(PegaCaminhoPastas, NoServidorCriaPelaVisaoDaEstacao)
{
    std::filesystem::create_directory(base + "ARQ2008");
    inst.murt({{"Ano", "2008"},
               {"Servidor", "srv"},
               {"SO_Servidor", "LINUX"},
               {"Caminho_Base_Dados", "/dados/"},
               {"Diretorio_Servidor", base}});
    EXPECT_EQ(PEGA_CAMINHO("BKAB"), "/dados/ARQ2008/BCK/");
    EXPECT_TRUE(std::filesystem::is_directory(base + "ARQ2008/BCK"));
    EXPECT_EQ(PEGA_CAMINHO("TPB"), "/dados/ARQ2008/TEMP/");
    EXPECT_TRUE(std::filesystem::is_directory(base + "ARQ2008/TEMP"));
    EXPECT_EQ(PEGA_CAMINHO("BKAD"), base + "ARQ2008\\BCK\\");
    EXPECT_EQ(PEGA_CAMINHO("RTM"), base + "RTM\\");
    EXPECT_TRUE(std::filesystem::is_directory(base + "RTM"));
}

// A regular file named BCK stands where the folder should be, so creating the folder fails with
// std::runtime_error.
TEST_F(PegaCaminhoPastas, UmArquivoNoLugarDaPastaFalha)
{
    std::filesystem::create_directory(base + "ARQ2008");
    std::ofstream(base + "ARQ2008/BCK") << "x";
    inst.murt({{"Ano", "2008"}, {"Caminho_Base_Dados", base}});
    EXPECT_THROW(PEGA_CAMINHO("BKAD"), std::runtime_error);
}

} // namespace
