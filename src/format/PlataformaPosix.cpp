/*
 * POSIX versions of the platform calls: names pass to the system as their UTF-8 bytes, every
 * failure comes back as errno (0 for success), and the settings folders are the user's XDG or HOME
 * folder followed by /etc/gedra.
 */
#include "format/Plataforma.h"

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

std::filesystem::path CaminhoSistema(const std::string& utf8)
{
    return std::filesystem::path(utf8);
}

bool SeparadorPasta(char c)
{
    return c == '/';
}

char SeparadorPastaNativo()
{
    return '/';
}

std::tm HoraLocal(std::time_t instante)
{
    std::tm tm{};
    // The result goes into this call's own tm rather than a shared static one; if the conversion
    // fails, the zeroed tm is returned.
    localtime_r(&instante, &tm);
    return tm;
}

bool ExisteEntrada(const std::string& caminho)
{
    struct stat st { };
    // lstat does not follow links, so a dangling symbolic link still counts as existing.
    return ::lstat(caminho.c_str(), &st) == 0;
}

bool EhPasta(const std::string& caminho)
{
    struct stat st { };
    // stat follows links, so a link to a folder counts as a folder and a dangling one as nothing.
    return ::stat(caminho.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int CriarPasta(const std::string& caminho)
{
    // The mode 0777 is further narrowed by the process umask.
    return ::mkdir(caminho.c_str(), 0777) == 0 ? 0 : errno;
}

int RemoverArquivo(const std::string& caminho)
{
    return std::remove(caminho.c_str()) == 0 ? 0 : errno;
}

std::FILE* CriarArquivoNovo(const std::string& caminho, int& erro)
{
    // O_EXCL: nothing found under the name, not even a symbolic link, is written through.
    const int fd = ::open(caminho.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0) {
        erro = errno;
        return nullptr;
    }
    // If the stream cannot be made, errno is kept before close and remove can change it, and the
    // empty file just created is removed so the name is free again.
    std::FILE* f = ::fdopen(fd, "wb");
    if (!f) {
        erro = errno;
        ::close(fd);
        std::remove(caminho.c_str());
    }
    return f;
}

int GravarNoDisco(std::FILE* f)
{
    if (std::fflush(f) != 0 || ::fsync(fileno(f)) != 0)
        return errno ? errno : EIO;
    return 0;
}

int IniciarGravacaoNoDisco(std::FILE* f)
{
    if (std::fflush(f) != 0)
        return errno ? errno : EIO;
#ifdef __linux__
    // Only a hint: a system that refuses it writes the file at GravarNoDisco all the same.
    ::sync_file_range(fileno(f), 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
    return 0;
}

int SubstituirArquivo(const std::string& origem, const std::string& destino)
{
    // rename replaces an existing destino in one step when both names are on the same file system.
    return std::rename(origem.c_str(), destino.c_str()) == 0 ? 0 : errno;
}

std::string PastaDoExecutavel()
{
    std::error_code erro;
    // If /proc/self/exe cannot be read, the current folder "." is returned.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", erro);
    return erro ? std::string(".") : exe.parent_path().string();
}

namespace {

std::string SemBarraFinal(std::string pasta)
{
    // The size check keeps a lone "/" as the root: "/home/u//" becomes "/home/u", "/" stays "/".
    while (pasta.size() > 1 && pasta.back() == '/')
        pasta.pop_back();
    return pasta;
}

} // namespace

std::vector<std::string> PastasConfiguracaoUsuario()
{
    std::vector<std::string> pastas;
    // XDG_CONFIG_HOME counts only when absolute; otherwise HOME gives ~/.config/gedra, and with
    // neither only /etc/gedra is listed. For XDG_CONFIG_HOME="/x/" the list is "/x/gedra",
    // "/etc/gedra".
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        pastas.push_back(SemBarraFinal(xdg) + "/gedra");
    else if (const char* casa = std::getenv("HOME"); casa && *casa)
        pastas.push_back(SemBarraFinal(casa) + "/.config/gedra");
    pastas.push_back("/etc/gedra");
    return pastas;
}

std::vector<std::string> ArgumentosUtf8(int argc, char** argv)
{
    // The arguments are taken byte for byte as the system passed them.
    return std::vector<std::string>(argv, argv + argc);
}

int PastaGravavel(const std::string& pasta)
{
    // Creating a file needs both write and search permission on the folder.
    return ::access(pasta.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

bool ErrosNoTerminal()
{
    return ::isatty(STDERR_FILENO);
}

int LarguraTerminalErros()
{
    winsize tamanho{};
    // The ioctl fails when standard error is not a terminal, which gives 0.
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &tamanho) == 0)
        return tamanho.ws_col;
    return 0;
}

int ErroPasta(const std::string& caminho)
{
    struct stat st { };
    if (::stat(caminho.c_str(), &st) != 0)
        return errno;
    // A missing name gives stat's own errno (such as ENOENT); ENOTDIR only when something that is
    // not a folder is found.
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

void PrepararConsole()
{
    // Terminals here take the bytes as they come.
}
