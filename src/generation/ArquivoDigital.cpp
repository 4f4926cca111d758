#include "generation/ArquivoDigital.h"

#include <cerrno>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

#include "format/Texto1252.h"
#include "settings/GravacaoArquivo.h"

namespace {

std::string nomeSemPasta(const std::string& caminho)
{
    auto p = caminho.find_last_of('/');
    return p == std::string::npos ? caminho : caminho.substr(p + 1);
}

[[noreturn]] void falhar(const std::string& acao, const std::string& caminho, int erro)
{
    // Messages are Windows-1252 bytes; the path comes from the file system as UTF-8.
    throw std::runtime_error("N\xE3o foi poss\xEDvel " + acao + " o arquivo " + Cp1252DeUtf8(caminho) + ": " +
                             MotivoErroArquivo(erro) + ".");
}

std::string nomeTemporario(const std::string& final)
{
    auto p = final.find_last_of('/');
    std::string pasta = p == std::string::npos ? std::string() : final.substr(0, p + 1);
    return pasta + "." + nomeSemPasta(final) + ".parcial";
}

} // namespace

ArquivoDigital::ArquivoDigital(std::string caminhoFinal)
    : final_(std::move(caminhoFinal))
    , temporario_(nomeTemporario(final_))
{
}

void ArquivoDigital::remover(const std::string& caminhoFinal)
{
    struct stat st { };
    for (const std::string& caminho : {caminhoFinal, nomeTemporario(caminhoFinal)})
        if (::lstat(caminho.c_str(), &st) == 0 && std::remove(caminho.c_str()) != 0)
            falhar("apagar", caminho, errno);
}

ArquivoDigital::~ArquivoDigital()
{
    descartar();
}

void ArquivoDigital::abrir()
{
    // A file of an earlier run is replaced, not extended: it goes when this one starts.
    struct stat st { };
    if (::lstat(final_.c_str(), &st) == 0 && std::remove(final_.c_str()) != 0)
        falhar("apagar", final_, errno);
    // The temporary file is created afresh, so that nothing found under its name, not
    // even a symbolic link, can send the records anywhere but into the output folder.
    const int fd = CriarArquivoParcial(temporario_);
    if (fd < 0)
        falhar("criar", final_, errno);
    f_ = ::fdopen(fd, "wb");
    if (!f_) {
        const int erro = errno;
        ::close(fd);
        DescartarArquivoParcial(temporario_);
        falhar("criar", final_, erro);
    }
    registros_ = 0;
}

void ArquivoDigital::escreverRegistro(const std::string& registro)
{
    if (std::fwrite(registro.data(), 1, registro.size(), f_) != registro.size() || std::fwrite("\r\n", 1, 2, f_) != 2)
        falhar("gravar", final_, errno);
    ++registros_;
}

void ArquivoDigital::concluir()
{
    if (!f_)
        return;
    std::FILE* f = f_;
    f_ = nullptr;
    // The cause is the first call that failed: errno is left as it was by the calls that
    // succeed, so it is taken only from a failing one.
    int erro = 0;
    if (std::fflush(f) != 0 || ::fsync(fileno(f)) != 0)
        erro = errno;
    if (std::fclose(f) != 0 && erro == 0)
        erro = errno != 0 ? errno : EIO;
    if (erro != 0) {
        DescartarArquivoParcial(temporario_);
        falhar("gravar", final_, erro);
    }
    if (!ConcluirArquivoParcial(temporario_, final_))
        falhar("gravar", final_, errno);
}

void ArquivoDigital::descartar()
{
    if (f_) {
        std::fclose(f_);
        f_ = nullptr;
        DescartarArquivoParcial(temporario_);
    }
}
