#include "settings/Configuracao.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

// Values are Windows-1252 bytes: no conversion, no UTF-8 validation. The reader is
// compiled in here (header-only use) rather than linked from the packaged library.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include "format/GravacaoArquivo.h"
#include "format/Plataforma.h"
#include "format/Texto1252.h"

namespace {

std::string& PastaDefinida()
{
    static std::string pasta;
    return pasta;
}

std::string SemSeparadorFinal(std::string pasta)
{
    // Either separator on Windows, so the name joined to it never doubles one.
    while (pasta.size() > 1 && SeparadorPasta(pasta.back()))
        pasta.pop_back();
    return pasta;
}

} // namespace

std::string PastaExecutavel()
{
    return SemSeparadorFinal(PastaDoExecutavel());
}

std::vector<std::string> LugaresConfiguracao()
{
    if (!PastaDefinida().empty())
        return {PastaDefinida()};
    if (const char* ambiente = std::getenv("GEDRA_CONFIG"); ambiente && *ambiente)
        return {SemSeparadorFinal(ambiente)};
    std::vector<std::string> lugares = {PastaExecutavel()};
    for (const std::string& pasta : PastasConfiguracaoUsuario())
        lugares.push_back(pasta);
    return lugares;
}

std::optional<std::string> LocalizarPastaConfiguracao()
{
    std::error_code erro;
    for (const std::string& pasta : LugaresConfiguracao())
        if (std::filesystem::is_regular_file(CaminhoSistema(pasta + "/Murt.ini"), erro))
            return pasta;
    return std::nullopt;
}

std::string PastaConfiguracao()
{
    if (const auto encontrada = LocalizarPastaConfiguracao())
        return *encontrada;
    return LugaresConfiguracao().front();
}

void DefinirPastaConfiguracao(const std::string& pasta)
{
    PastaDefinida() = pasta.empty() ? std::string() : SemSeparadorFinal(pasta);
}

std::string ArquivoMurtIni()
{
    // Also shown to the operator: in the separators of the folders it is joined to.
    return PastaConfiguracao() + SeparadorPastaNativo() + "Murt.ini";
}

std::string LerIni(const std::string& arquivo, const std::string& secao, const std::string& chave,
                   const std::string& padrao)
{
    if (!ProblemaTamanhoIni(arquivo).empty())
        return padrao;
    CSimpleIniA ini;
    const auto texto = LerArquivoInteiro(arquivo);
    if (!texto || ini.LoadData(*texto) < 0)
        return padrao;
    const char* valor = ini.GetValue(secao.c_str(), chave.c_str(), nullptr);
    return valor ? std::string(valor) : padrao;
}

std::string ProblemaTamanhoIni(const std::string& arquivo)
{
    std::error_code erro;
    const std::uintmax_t tamanho = std::filesystem::file_size(CaminhoSistema(arquivo), erro);
    if (erro || tamanho <= TAMANHO_MAXIMO_INI)
        return {};
    return "tem " + std::to_string(tamanho) + " bytes, mais do que um arquivo de configura\xE7\xE3o pode ter (" +
           std::to_string(TAMANHO_MAXIMO_INI >> 20) + " MB): um valor longo demais?";
}

std::string TextoIni(const std::string& bruto)
{
    const bool soAscii =
        std::all_of(bruto.begin(), bruto.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (soAscii)
        return bruto;
    return Cp1252ExatoDeUtf8(bruto).value_or(bruto);
}

std::string CortarParaMensagem(const std::string& texto, size_t limite)
{
    if (texto.size() <= limite)
        return texto;
    return texto.substr(0, limite) + "\x85";
}

void GravarIni(const std::string& arquivo, const std::string& secao, const std::string& chave, const std::string& valor)
{
    const std::string erroGravacao = "N\xE3o foi poss\xEDvel gravar o arquivo " + Cp1252DeUtf8(arquivo);

    CSimpleIniA ini;
    ini.SetSpaces(false); // key=value, as the other programs of the suite write them
    std::error_code erro;
    if (std::filesystem::exists(CaminhoSistema(arquivo), erro)) {
        const auto texto = LerArquivoInteiro(arquivo);
        if (!texto || ini.LoadData(*texto) < 0)
            throw std::runtime_error(erroGravacao);
    }
    if (ini.SetValue(secao.c_str(), chave.c_str(), valor.c_str()) < 0)
        throw std::runtime_error(erroGravacao);

    std::string conteudo;
    if (ini.Save(conteudo) < 0)
        throw std::runtime_error(erroGravacao);

    // Beside the file and renamed over it: a failed write never leaves a half-written
    // settings file, and nothing planted under the temporary name is written through.
    GravarArquivoInteiro(arquivo, conteudo);
}

// On Windows the backslashes are the system's own separators and stay.
std::string CaminhoLocal(const std::string& textoResolvedor)
{
    // Windows-1252 text; the file system here names files in UTF-8 (what
    // QFile::encodeName gives), so "Exporta\xE7\xE3o" must reach it as UTF-8 or it
    // names another folder.
    std::string caminho = Utf8De1252(textoResolvedor);
    for (char& c : caminho)
        if (c == '\\')
            c = SeparadorPastaNativo();
    return caminho;
}
