#include "format/GravacaoArquivo.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <stdexcept>

#include "format/Literal1252.h"
#include "format/Plataforma.h"
#include "format/Texto1252.h"

namespace {

// Taken around every creation, rename and removal of a temporary file, so that the
// thread that ends the program sees each file either still temporary or done.
std::mutex& Trava()
{
    static std::mutex m;
    return m;
}

std::set<std::string>& Abertos()
{
    static std::set<std::string> s;
    return s;
}

bool encerrando = false;

} // namespace

std::string MotivoErroArquivo(int erro)
{
    switch (erro) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return "n\xE3o h\xE1 espa\xE7o livre no disco";
    case EROFS: return "a pasta est\xE1 num disco somente para leitura";
    case EACCES:
    case EPERM: return "sem permissão de gravação na pasta"_w1252;
    case ENAMETOOLONG: return "o nome do arquivo é longo demais"_w1252;
    case EIO: return "erro de leitura ou gravação no disco"_w1252;
    case ENOENT:
    case ENOTDIR: return "a pasta não existe"_w1252;
    case EISDIR: return "há uma pasta com esse nome"_w1252;
    default: return Cp1252DeUtf8(std::strerror(erro));
    }
}

std::FILE* CriarArquivoParcial(const std::string& temporario, int& erro)
{
    const std::lock_guard<std::mutex> fecho(Trava());
    if (encerrando) {
        erro = EINTR;
        return nullptr;
    }
    // A temporary file left by a program that died is stale; what is under its name
    // goes (a link itself, never what it points to) and the file is made anew.
    if (ExisteEntrada(temporario) && !EhPasta(temporario))
        RemoverArquivo(temporario);
    erro = 0;
    std::FILE* f = CriarArquivoNovo(temporario, erro);
    if (f)
        Abertos().insert(temporario);
    return f;
}

int ConcluirArquivoParcial(const std::string& temporario, const std::string& final)
{
    const std::lock_guard<std::mutex> fecho(Trava());
    Abertos().erase(temporario);
    const int erro = encerrando ? EINTR : SubstituirArquivo(temporario, final);
    if (erro != 0)
        RemoverArquivo(temporario);
    return erro;
}

void DescartarArquivoParcial(const std::string& temporario)
{
    const std::lock_guard<std::mutex> fecho(Trava());
    Abertos().erase(temporario);
    RemoverArquivo(temporario);
}

void DescartarParciaisAoEncerrar()
{
    const std::lock_guard<std::mutex> fecho(Trava());
    encerrando = true;
    for (const std::string& temporario : Abertos())
        RemoverArquivo(temporario);
    Abertos().clear();
}

int GravarInteiro(const std::string& caminho, const std::string& conteudo)
{
    const std::string temporario = caminho + ".tmp";
    int erro = 0;
    std::FILE* f = CriarArquivoParcial(temporario, erro);
    if (!f)
        return erro;
    if (std::fwrite(conteudo.data(), 1, conteudo.size(), f) != conteudo.size())
        erro = errno ? errno : EIO;
    if (erro == 0)
        erro = GravarNoDisco(f);
    // The reason of a failing close is its own, not a stale errno of an earlier call.
    errno = 0;
    if (std::fclose(f) != 0 && erro == 0)
        erro = errno ? errno : EIO;
    if (erro != 0) {
        DescartarArquivoParcial(temporario);
        return erro;
    }
    return ConcluirArquivoParcial(temporario, caminho);
}

void GravarArquivoInteiro(const std::string& caminho, const std::string& conteudo)
{
    if (const int erro = GravarInteiro(caminho, conteudo); erro != 0)
        throw std::runtime_error("Não foi possível gravar o arquivo "_w1252 + Cp1252DeUtf8(caminho) + ": " +
                                 MotivoErroArquivo(erro) + ".");
}
