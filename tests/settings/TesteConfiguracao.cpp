#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

#include <gtest/gtest.h>

#include "apoio/InstalacaoTeste.h"
#include "format/Plataforma.h"
#include "settings/Configuracao.h"

namespace {

std::string conteudo(const std::string& arquivo)
{
    std::ifstream entrada(arquivo, std::ios::binary);
    std::stringstream s;
    s << entrada.rdbuf();
    return s.str();
}

// Asked of the system otherwise than the program asks it.
std::string pastaDesteExecutavel()
{
#ifdef _WIN32
    wchar_t programa[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, programa, MAX_PATH);
    const std::u8string pasta = std::filesystem::path(programa).parent_path().u8string();
    return std::string(reinterpret_cast<const char*>(pasta.data()), pasta.size());
#else
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
#endif
}

TEST(Configuracao, PastaPadraoEhADoExecutavel)
{
    const std::string exe = pastaDesteExecutavel();
    EXPECT_EQ(PastaExecutavel(), exe);
    EXPECT_EQ(PastaConfiguracao(), exe);
    // Joined in the platform's own separator: the name is also shown to the operator.
    EXPECT_EQ(ArquivoMurtIni(), exe + SeparadorPastaNativo() + "Murt.ini");
}

TEST(Configuracao, PastaDefinidaValeAteSerDesfeita)
{
#ifdef _WIN32
    DefinirPastaConfiguracao("C:\\outra\\pasta\\");
    EXPECT_EQ(ArquivoMurtIni(), "C:\\outra\\pasta\\Murt.ini");
#else
    DefinirPastaConfiguracao("/outra/pasta/");
    EXPECT_EQ(ArquivoMurtIni(), "/outra/pasta/Murt.ini");
#endif
    DefinirPastaConfiguracao("");
    EXPECT_EQ(PastaConfiguracao(), PastaExecutavel());
}

TEST(Configuracao, LerIniSemDiferencaDeCaixaEComValoresCrus)
{
    InstalacaoTeste inst;
    inst.murtBruto("; comentario\r\n[murt]\r\nANO=2008\r\nCaminho_Base_Dados=C:\\MURT_8\\DADOS\\\r\n"
                   "Nome=Jo\xE3o\r\n");
    const std::string ini = inst.arquivoMurtIni();
    EXPECT_EQ(LerIni(ini, "MURT", "ano"), "2008");
    EXPECT_EQ(LerIni(ini, "Murt", "Ano"), "2008");
    EXPECT_EQ(LerIni(ini, "MURT", "caminho_base_dados"), "C:\\MURT_8\\DADOS\\");
    EXPECT_EQ(LerIni(ini, "MURT", "Nome"), "Jo\xE3o");
    EXPECT_EQ(LerIni(ini, "MURT", "Servidor", "padrao"), "padrao");
    EXPECT_EQ(LerIni(ini, "OUTRA", "Ano", "x"), "x");
    EXPECT_EQ(LerIni(inst.pasta() + "/naoexiste.ini", "MURT", "Ano", "x"), "x");
}

TEST(Configuracao, GravarIniPreservaORestoDoArquivo)
{
    InstalacaoTeste inst;
    const std::string arquivo = inst.pasta() + "/RARIVIDEZE.ini";
    std::ofstream(arquivo) << "[OUTRA]\nChave=C:\\x\\\n\n[srp]\nEmpresa=3\n";

    GravarIni(arquivo, "SRP", "Pasta", "C:\\SAIDA\\");
    GravarIni(arquivo, "SRP", "empresa", "5");

    EXPECT_EQ(LerIni(arquivo, "OUTRA", "Chave"), "C:\\x\\");
    EXPECT_EQ(LerIni(arquivo, "SRP", "Pasta"), "C:\\SAIDA\\");
    EXPECT_EQ(LerIni(arquivo, "SRP", "Empresa"), "5");
    // The existing section and key keep their own spelling.
    EXPECT_NE(conteudo(arquivo).find("[srp]"), std::string::npos);
    EXPECT_EQ(conteudo(arquivo).find("[SRP]"), std::string::npos);
}

TEST(Configuracao, GravarIniCriaOArquivo)
{
    InstalacaoTeste inst;
    const std::string arquivo = inst.pasta() + "/novo.ini";
    GravarIni(arquivo, "SRP", "Mes", "TODOS");
    EXPECT_EQ(LerIni(arquivo, "SRP", "Mes"), "TODOS");
}

TEST(Configuracao, GravarIniQueNaoPodeGravarFalhaDizendoOArquivo)
{
    InstalacaoTeste inst;
    const std::string arquivo = inst.pasta() + "/falta/RARIVIDEZE.ini";
    try {
        GravarIni(arquivo, "SRP", "Mes", "1");
        FAIL() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "N\xE3o foi poss\xEDvel gravar o arquivo " + arquivo + ": a pasta n\xE3o existe.");
    }
    EXPECT_FALSE(std::filesystem::exists(inst.pasta() + "/falta"));
}

#ifndef _WIN32
// Whatever is found under the temporary name, a link to another file planted there
// included, is replaced and never written through.
TEST(Configuracao, GravarIniNaoSegueLinkNoNomeTemporario)
{
    InstalacaoTeste inst;
    const std::string arquivo = inst.pasta() + "/RARIVIDEZE.ini";
    const std::string vitima = inst.pasta() + "/vitima.txt";
    std::ofstream(vitima) << "intocado";
    std::filesystem::create_symlink(vitima, arquivo + ".tmp");

    GravarIni(arquivo, "SRP", "EMPRESA", "3");
    EXPECT_EQ(conteudo(vitima), "intocado");
    EXPECT_EQ(LerIni(arquivo, "SRP", "EMPRESA"), "3");
    EXPECT_FALSE(std::filesystem::is_symlink(arquivo));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(arquivo + ".tmp")));
}
#endif

// Murt.ini values in Windows-1252, as the suite writes them, or in UTF-8, as an editor
// on Linux writes them; both come back in Windows-1252. A file the program writes
// itself is read back byte for byte.
TEST(Configuracao, MurtIniAceitaValoresEmUtf8)
{
    InstalacaoTeste inst;
    const struct {
        std::string gravado;
        std::string lido;
    } casos[] = {
        {"C:\\Exporta\xC3\xA7\xC3\xA3o\\", "C:\\Exporta\xE7\xE3o\\"},
        {"C:\\Exporta\xE7\xE3o\\", "C:\\Exporta\xE7\xE3o\\"},
        {"\xE2\x82\xAC 5", "\x80 5"},
        {"sem acento", "sem acento"},
        // Valid UTF-8, but not a text Windows-1252 holds: kept as it is.
        {"\xC5\x81\xC3\xB3"
         "d\xC5\xBA",
         "\xC5\x81\xC3\xB3"
         "d\xC5\xBA"},
        // Windows-1252 whose bytes happen to start a UTF-8 sequence.
        {"\xC3\xA7\xE3", "\xC3\xA7\xE3"},
    };
    for (const auto& c : casos) {
        inst.murtBruto("[MURT]\r\nPasta=" + c.gravado + "\r\n");
        EXPECT_EQ(TextoIni(LerIni(inst.arquivoMurtIni(), "MURT", "Pasta")), c.lido) << c.gravado;
    }
    // An editor's UTF-8 signature does not hide the first section.
    inst.murtBruto("\xEF\xBB\xBF[MURT]\r\nAno=2008\r\nPasta=Exporta\xC3\xA7\xC3\xA3o\r\n");
    EXPECT_EQ(LerIni(inst.arquivoMurtIni(), "MURT", "Ano"), "2008");
    EXPECT_EQ(TextoIni(LerIni(inst.arquivoMurtIni(), "MURT", "Pasta")), "Exporta\xE7\xE3o");

    const std::string parametros = inst.pasta() + "/RARIVIDEZE.ini";
    GravarIni(parametros, "SRP", "CAMINHO", "Exporta\xC3\xA7\xC3\xA3o");
    EXPECT_EQ(LerIni(parametros, "SRP", "CAMINHO"), "Exporta\xC3\xA7\xC3\xA3o");
}

#ifdef _WIN32
TEST(Configuracao, CaminhoLocalMantemAsBarrasInvertidas)
{
    EXPECT_EQ(CaminhoLocal("C:\\MURT_8\\DADOS\\ARQ2008\\"), "C:\\MURT_8\\DADOS\\ARQ2008\\");
    EXPECT_EQ(CaminhoLocal("C:\\Exporta\xE7\xE3o\\"), "C:\\Exporta\xC3\xA7\xC3\xA3o\\");
    EXPECT_EQ(CaminhoLocal("sem"), "sem");
}
#else
TEST(Configuracao, CaminhoLocalTrocaCadaBarraInvertida)
{
    EXPECT_EQ(CaminhoLocal("C:\\MURT_8\\DADOS\\ARQ2008\\"), "C:/MURT_8/DADOS/ARQ2008/");
    EXPECT_EQ(CaminhoLocal("/tmp/x/ARQ2008\\BCK\\"), "/tmp/x/ARQ2008/BCK/");
    EXPECT_EQ(CaminhoLocal("sem"), "sem");
}
#endif

} // namespace
