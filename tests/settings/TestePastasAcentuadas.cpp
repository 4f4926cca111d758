#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apoio/InstalacaoTeste.h"
#include "format/Plataforma.h"
#include "generation/ArquivoDigital.h"
#include "settings/Configuracao.h"

namespace {

// "Exportação Março": the settings give it in Windows-1252, file names are UTF-8.
const std::string PASTA_1252 = "Exporta\xE7\xE3o Mar\xE7o";
const std::string PASTA_UTF8 = "Exporta\xC3\xA7\xC3\xA3o Mar\xC3\xA7o";

} // namespace

// An accented folder named in the settings is the same folder for every file call:
// created, written into, replaced in, read back, and listed under its own name.
TEST(PastasAcentuadas, ResolvedorPastaArquivoDigitalEIni)
{
    InstalacaoTeste inst;
    const std::string pasta = CaminhoLocal(inst.pasta() + "\\" + PASTA_1252);
    EXPECT_EQ(pasta, inst.pasta() + SeparadorPastaNativo() + PASTA_UTF8);
    ASSERT_EQ(CriarPasta(pasta), 0);
    EXPECT_TRUE(EhPasta(pasta));

    const std::string arquivo = CaminhoLocal(inst.pasta() + "\\" + PASTA_1252 + "\\ARQ_4.9.3.TXT");
    for (const std::string registro : {"PRIMEIRO", "SEGUNDO"}) {
        ArquivoDigital a(arquivo);
        a.abrir();
        a.escreverRegistro(registro);
        a.concluir();
    }
    EXPECT_EQ(LerArquivoInteiro(arquivo).value_or("?"), "SEGUNDO\r\n");

    GravarIni(pasta + "/RARIVIDEZE.ini", "SRP", "Ano", "2008");
    EXPECT_EQ(LerIni(pasta + "/RARIVIDEZE.ini", "SRP", "Ano", ""), "2008");

    // Only the digital file, the receipt that lists it and the settings file: no
    // temporary file left behind, and the folder listed under its own name (not a code
    // page's guess at it).
    std::vector<std::string> nomes;
    for (const auto& entrada : std::filesystem::directory_iterator(CaminhoSistema(inst.pasta()))) {
        const std::u8string nome = entrada.path().filename().u8string();
        nomes.emplace_back(reinterpret_cast<const char*>(nome.data()), nome.size());
    }
    EXPECT_EQ(nomes, std::vector<std::string>{PASTA_UTF8});
    std::vector<std::string> arquivos;
    for (const auto& entrada : std::filesystem::directory_iterator(CaminhoSistema(pasta)))
        arquivos.push_back(entrada.path().filename().string());
    std::sort(arquivos.begin(), arquivos.end());
    EXPECT_EQ(arquivos, (std::vector<std::string>{"ARQ_4.9.3.TXT", "RARIVIDEZE.ini", "SHA256SUMS"}));
}
