/*
 * Windows versions of the platform calls: each UTF-8 name is widened by Largo and handed to the
 * wide-character calls, text coming back is narrowed by Utf8, and system error codes become errno
 * values through ErroC, so the messages built from errno serve both platforms. PrepararConsole
 * binds the standard streams to a parent console and sets its code page to UTF-8.
 */
#include "format/Plataforma.h"

#include <cerrno>
#include <cwchar>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <shellapi.h>

namespace {

std::wstring Largo(const std::string& utf8)
{
    // An empty input returns at once, without calling the conversion.
    if (utf8.empty())
        return {};
    // The first call, with no buffer, only measures how many wide characters are needed; the
    // second writes exactly that many.
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring largo(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), largo.data(), n);
    return largo;
}

std::string Utf8(const std::wstring& largo)
{
    if (largo.empty())
        return {};
    // The same two steps as Largo: measure the bytes needed, then write them.
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, largo.data(), static_cast<int>(largo.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, largo.data(), static_cast<int>(largo.size()), utf8.data(), n, nullptr, nullptr);
    return utf8;
}

// The system's error codes as the errno values the messages know.
int ErroC(DWORD erro)
{
    // Any code not listed becomes EIO, so every failure still gives a nonzero errno.
    switch (erro) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return EACCES;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return ENOENT;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    default: return EIO;
    }
}

} // namespace

std::filesystem::path CaminhoSistema(const std::string& utf8)
{
    return std::filesystem::path(Largo(utf8));
}

bool SeparadorPasta(char c)
{
    // Windows accepts either slash in a path, so both separate folders here.
    return c == '/' || c == '\\';
}

char SeparadorPastaNativo()
{
    return '\\';
}

std::tm HoraLocal(std::time_t instante)
{
    std::tm tm{};
    localtime_s(&tm, &instante);
    return tm;
}

bool ExisteEntrada(const std::string& caminho)
{
    // Any failure, including a denied look, counts as nothing under the name.
    return GetFileAttributesW(Largo(caminho).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool EhPasta(const std::string& caminho)
{
    const DWORD atributos = GetFileAttributesW(Largo(caminho).c_str());
    return atributos != INVALID_FILE_ATTRIBUTES && (atributos & FILE_ATTRIBUTE_DIRECTORY);
}

int CriarPasta(const std::string& caminho)
{
    // Only the last folder is made; a missing parent gives ERROR_PATH_NOT_FOUND, which becomes
    // ENOENT.
    return CreateDirectoryW(Largo(caminho).c_str(), nullptr) ? 0 : ErroC(GetLastError());
}

int RemoverArquivo(const std::string& caminho)
{
    return DeleteFileW(Largo(caminho).c_str()) ? 0 : ErroC(GetLastError());
}

std::FILE* CriarArquivoNovo(const std::string& caminho, int& erro)
{
    // _O_EXCL makes an existing name fail with EEXIST, _O_BINARY stops line-end translation, and
    // _S_IREAD | _S_IWRITE leaves the new file writable.
    const int fd = _wopen(Largo(caminho).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) {
        erro = errno;
        return nullptr;
    }
    std::FILE* f = _fdopen(fd, "wb");
    if (!f) {
        erro = errno;
        _close(fd);
        // As on POSIX: errno is kept first and the empty file just created is removed.
        DeleteFileW(Largo(caminho).c_str());
    }
    return f;
}

int IniciarGravacaoNoDisco(std::FILE* f)
{
    // Only the C buffer is handed to the system here; the wait for the disk happens in
    // GravarNoDisco.
    return std::fflush(f) != 0 ? (errno ? errno : EIO) : 0;
}

int GravarNoDisco(std::FILE* f)
{
    if (std::fflush(f) != 0)
        return errno ? errno : EIO;
    // FlushFileBuffers needs the system handle behind the C stream, which _get_osfhandle gives.
    const auto arquivo = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(f)));
    if (arquivo == INVALID_HANDLE_VALUE || !FlushFileBuffers(arquivo))
        return ErroC(GetLastError());
    return 0;
}

int SubstituirArquivo(const std::string& origem, const std::string& destino)
{
    // MOVEFILE_REPLACE_EXISTING lets destino be replaced, and MOVEFILE_WRITE_THROUGH makes the
    // call return only after the move has reached the disk.
    if (MoveFileExW(Largo(origem).c_str(), Largo(destino).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 0;
    return ErroC(GetLastError());
}

std::string PastaDoExecutavel()
{
    std::wstring caminho(MAX_PATH, L'\0');
    for (;;) {
        // A result equal to the buffer size means the name was cut short, so the buffer doubles
        // and the call repeats: 260, 520, 1040... A result of 0 is failure and gives ".".
        const DWORD n = GetModuleFileNameW(nullptr, caminho.data(), static_cast<DWORD>(caminho.size()));
        if (n == 0)
            return ".";
        if (n < caminho.size()) {
            caminho.resize(n);
            break;
        }
        caminho.resize(caminho.size() * 2);
    }
    // The folder is what comes before the last slash of either kind; a name without one gives ".".
    const auto barra = caminho.find_last_of(L"\\/");
    return barra == std::wstring::npos ? std::string(".") : Utf8(caminho.substr(0, barra));
}

std::vector<std::string> PastasConfiguracaoUsuario()
{
    // %APPDATA%\Gedra, the roaming profile's folder of the program.
    const wchar_t* dados = _wgetenv(L"APPDATA");
    // Without APPDATA the list is empty; unlike POSIX there is no system-wide folder after it.
    if (!dados || !*dados)
        return {};
    return {Utf8(dados) + "\\Gedra"};
}

std::vector<std::string> ArgumentosUtf8(int argc, char** argv)
{
    int n = 0;
    // The wide command line is split by the system; argv is used only when that fails, and the
    // array it returns is released with LocalFree.
    wchar_t** largos = CommandLineToArgvW(GetCommandLineW(), &n);
    if (!largos)
        return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> argumentos;
    for (int i = 0; i < n; ++i)
        argumentos.push_back(Utf8(largos[i]));
    LocalFree(largos);
    return argumentos;
}

int PastaGravavel(const std::string& pasta)
{
    // The access rights are the file system's to judge: try to create a file there.
    const std::wstring prova = Largo(pasta) + L"\\.gedra-prova-" + std::to_wstring(GetCurrentProcessId()) + L".tmp";
    HANDLE arquivo = CreateFileW(prova.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (arquivo == INVALID_HANDLE_VALUE)
        return ErroC(GetLastError());
    CloseHandle(arquivo);
    return 0;
}

bool ErrosNoTerminal()
{
    DWORD modo = 0;
    // GetConsoleMode fails for a file or a pipe, so only a console answers true.
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &modo) != 0;
}

int LarguraTerminalErros()
{
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &info))
        return 0;
    // The visible window's width, not the buffer's; Right and Left are both inclusive, so Left 0
    // and Right 119 give 120 columns.
    return info.srWindow.Right - info.srWindow.Left + 1;
}

int ErroPasta(const std::string& caminho)
{
    const DWORD atributos = GetFileAttributesW(Largo(caminho).c_str());
    if (atributos == INVALID_FILE_ATTRIBUTES)
        return ErroC(GetLastError());
    return (atributos & FILE_ATTRIBUTE_DIRECTORY) ? 0 : ENOTDIR;
}

void PrepararConsole()
{
    // A window program has no console of its own: started from one, without its output
    // redirected, it writes into its parent's.
    const HANDLE saida = GetStdHandle(STD_OUTPUT_HANDLE);
    // With no output handle there is no inherited console; only then is the parent's attached, and
    // if the parent has none, AttachConsole fails and the streams stay as they are.
    if ((saida == nullptr || saida == INVALID_HANDLE_VALUE) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        std::freopen("CONOUT$", "w", stdout);
        std::freopen("CONOUT$", "w", stderr);
    }
    // Set in every case, so UTF-8 bytes written to a console show as the characters they encode.
    SetConsoleOutputCP(CP_UTF8);
}
