/*
 * Writes a whole file through a ".tmp" sibling that is created exclusively, written in full,
 * fsynced, closed and then renamed over the target. One mutex guards both the set of open
 * temporaries and the closing flag, so DescartarParciaisAoEncerrar can delete unfinished
 * temporaries and make later creations and renames fail with EINTR. MotivoErroArquivo turns errno
 * into the operator's words.
 */
#include "settings/GravacaoArquivo.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "format/Literal1252.h"
#include "format/Texto1252.h"

namespace {

// Taken around every creation, rename and removal of a temporary file, so that the
// thread that ends the program sees each file either still temporary or done.
std::mutex& trava()
{
    static std::mutex m;
    return m;
}

// Temporaries created and not yet renamed or discarded; read and changed only while trava() is
// held.
std::set<std::string>& abertos()
{
    static std::set<std::string> s;
    return s;
}

// Set only by DescartarParciaisAoEncerrar and never cleared, so from then on every creation and
// conclusion fails with EINTR.
bool encerrando = false;

} // namespace

std::string MotivoErroArquivo(int erro)
{
    switch (erro) {
    case ENOSPC:
    case EDQUOT: return "não há espaço livre no disco"_w1252;
    case EROFS: return "a pasta está num disco somente para leitura"_w1252;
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

int CriarArquivoParcial(const std::string& temporario)
{
    const std::lock_guard<std::mutex> fecho(trava());
    if (encerrando) {
        errno = EINTR;
        return -1;
    }
    // A temporary file left by a program that died is stale; what is under its name
    // goes (a link itself, never what it points to) and the file is made anew.
    struct stat st { };
    if (::lstat(temporario.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
        ::unlink(temporario.c_str());
    // O_EXCL makes open fail if something reappeared under the name after the unlink, instead of
    // writing through it.
    const int fd = ::open(temporario.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0)
        abertos().insert(temporario);
    return fd;
}

bool ConcluirArquivoParcial(const std::string& temporario, const std::string& final)
{
    const std::lock_guard<std::mutex> fecho(trava());
    // Removed from the set before renaming, so a file already in its final place is never unlinked
    // at shutdown.
    abertos().erase(temporario);
    if (encerrando || std::rename(temporario.c_str(), final.c_str()) != 0) {
        // errno is saved before the unlink, which may change it, because the caller reads errno
        // after a false return.
        const int erro = encerrando ? EINTR : errno;
        ::unlink(temporario.c_str());
        errno = erro;
        return false;
    }
    return true;
}

void DescartarArquivoParcial(const std::string& temporario)
{
    const std::lock_guard<std::mutex> fecho(trava());
    abertos().erase(temporario);
    ::unlink(temporario.c_str());
}

void DescartarParciaisAoEncerrar()
{
    const std::lock_guard<std::mutex> fecho(trava());
    encerrando = true;
    for (const std::string& temporario : abertos())
        ::unlink(temporario.c_str());
    abertos().clear();
}

void GravarArquivoInteiro(const std::string& caminho, const std::string& conteudo)
{
    const std::string temporario = caminho + ".tmp";
    auto falhar = [&](int erro) {
        throw std::runtime_error("Não foi possível gravar o arquivo "_w1252 + Cp1252DeUtf8(caminho) + ": " +
                                 MotivoErroArquivo(erro) + ".");
    };
    const int fd = CriarArquivoParcial(temporario);
    if (fd < 0)
        falhar(errno);
    const char* p = conteudo.data();
    size_t falta = conteudo.size();
    int erro = 0;
    // write may take fewer bytes than asked: for 10 bytes, a first write of 4 leaves p advanced by
    // 4 and falta at 6. EINTR is retried, and a zero return counts as EIO so the loop cannot spin.
    while (falta > 0 && erro == 0) {
        const ssize_t n = ::write(fd, p, falta);
        if (n > 0) {
            p += n;
            falta -= static_cast<size_t>(n);
        } else if (n == 0 || errno != EINTR) {
            erro = n == 0 ? EIO : errno;
        }
    }
    // Syncing before the rename means the renamed file already holds its data on disk.
    if (erro == 0 && ::fsync(fd) != 0)
        erro = errno;
    // A close error is kept only when nothing earlier failed, so the first cause is the one
    // reported.
    if (::close(fd) != 0 && erro == 0)
        erro = errno;
    if (erro != 0) {
        DescartarArquivoParcial(temporario);
        falhar(erro);
    }
    if (!ConcluirArquivoParcial(temporario, caminho))
        falhar(errno);
}
