/*
 * Fixture that points the configuration folder at a fresh temporary folder and gives the previous
 * choice back when destroyed. murt and murtBruto write the INI file there, either from key/value
 * pairs or from raw text.
 */
#include "apoio/InstalacaoTeste.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

#include "format/Plataforma.h"
#include "settings/Configuracao.h"

namespace {

// The folder chosen before, so that nested fixtures give it back; empty means
// "the executable's folder", which is also the default.
std::string pastaEscolhida()
{
    const std::string atual = PastaConfiguracao();
    return atual == PastaExecutavel() ? std::string() : atual;
}

} // namespace

InstalacaoTeste::InstalacaoTeste()
{
    namespace fs = std::filesystem;
    const fs::path base = fs::temp_directory_path();
    std::random_device aleatorio;
    // Up to 100 random names. create_directory returns false when the name already exists, so a
    // clash simply draws again.
    for (int tentativa = 0; tentativa < 100 && pasta_.empty(); ++tentativa) {
        const fs::path pasta = base / ("gedra-instalacao-" + std::to_string(aleatorio()));
        std::error_code erro;
        if (fs::create_directory(pasta, erro)) {
            // The path is stored as its UTF-8 bytes, whatever the platform's native encoding.
            const std::u8string utf8 = pasta.u8string();
            pasta_.assign(reinterpret_cast<const char*>(utf8.data()), utf8.size());
        }
    }
    if (pasta_.empty())
        throw std::runtime_error("cannot create a temporary folder in " + base.string());
    // Saved before switching, so nested fixtures restore each other in turn.
    pastaAnterior_ = pastaEscolhida();
    DefinirPastaConfiguracao(pasta_);
}

InstalacaoTeste::~InstalacaoTeste()
{
    // The choice is restored before the folder is removed.
    DefinirPastaConfiguracao(pastaAnterior_);
    std::error_code erro;
    std::filesystem::remove_all(CaminhoSistema(pasta_), erro);
}

void InstalacaoTeste::murt(const std::map<std::string, std::string>& chaves) const
{
    // Keys come out in the map's sorted order, each line ending in CRLF.
    std::string conteudo = "[MURT]\r\n";
    for (const auto& [chave, valor] : chaves)
        conteudo += chave + "=" + valor + "\r\n";
    murtBruto(conteudo);
}

void InstalacaoTeste::murtBruto(const std::string& conteudo) const
{
    std::ofstream saida(CaminhoSistema(arquivoMurtIni()), std::ios::binary | std::ios::trunc);
    saida << conteudo;
    if (!saida)
        throw std::runtime_error("cannot write " + arquivoMurtIni());
}
