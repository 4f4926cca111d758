/*
 * Platform-neutral helpers over std::filesystem: reading a whole file, a path as UTF-8 text, and
 * classifying a name without opening it, each reaching the file system through CaminhoSistema.
 */
#include "format/Plataforma.h"

#include <fstream>
#include <iterator>

std::optional<std::string> LerArquivoInteiro(const std::string& caminho)
{
    std::ifstream f(CaminhoSistema(caminho), std::ios::binary);
    if (!f)
        return std::nullopt;
    std::string conteudo((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // An empty file gives an empty string, not nullopt; only a stream error counts as failure.
    if (f.bad())
        return std::nullopt;
    return conteudo;
}

std::string TextoCaminho(const std::filesystem::path& caminho)
{
    const std::u8string utf8 = caminho.u8string();
    return std::string(reinterpret_cast<const char*>(utf8.data()), utf8.size());
}

EntradaArquivo ExaminarEntrada(const std::string& caminho)
{
    namespace fs = std::filesystem;
    EntradaArquivo e;
    const fs::file_status proprio = fs::symlink_status(CaminhoSistema(caminho), e.erro);
    e.tipo = proprio.type();
    // Only a link has its target looked at; a dangling link keeps link true and puts the error in
    // erro.
    if (e.erro || !fs::is_symlink(proprio))
        return e;
    e.link = true;
    e.tipo = fs::status(CaminhoSistema(caminho), e.erro).type();
    return e;
}
