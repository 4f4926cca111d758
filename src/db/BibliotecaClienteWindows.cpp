// The client library on Windows: fbclient.dll, loaded with the wide-character loader.
#include "db/BibliotecaCliente.h"

#include <windows.h>

#include "db/ErroBanco.h"
#include "format/Literal1252.h"
#include "format/Plataforma.h"
#include "format/Texto1252.h"

namespace {

// Settings and messages are Windows-1252 text; the loader takes UTF-16.
std::wstring Largo1252(const std::string& texto)
{
    const std::string utf8 = Utf8De1252(texto);
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring largo(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), largo.data(), n);
    return largo;
}

std::string MotivoSistema(DWORD erro)
{
    wchar_t* texto = nullptr;
    const DWORD n =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, erro, 0, reinterpret_cast<wchar_t*>(&texto), 0, nullptr);
    std::string motivo = "erro " + std::to_string(erro);
    if (n > 0 && texto) {
        std::wstring largo(texto, n);
        while (!largo.empty() && (largo.back() == L'\r' || largo.back() == L'\n' || largo.back() == L'.'))
            largo.pop_back();
        const int m =
            WideCharToMultiByte(CP_UTF8, 0, largo.data(), static_cast<int>(largo.size()), nullptr, 0, nullptr, nullptr);
        std::string utf8(static_cast<std::size_t>(m), '\0');
        WideCharToMultiByte(CP_UTF8, 0, largo.data(), static_cast<int>(largo.size()), utf8.data(), m, nullptr, nullptr);
        motivo = Cp1252DeUtf8(utf8) + " (" + motivo + ")";
    }
    if (texto)
        LocalFree(texto);
    return motivo;
}

// Where Firebird 3 for Windows is had, for the messages that send the operator there.
const char* const KIT_FIREBIRD = "https://firebirdsql.org/en/firebird-3-0/";

bool CaminhoComPasta(const std::string& arquivo)
{
    return arquivo.find_first_of("\\/:") != std::string::npos;
}

} // namespace

// The client installed with the program (fbclient.dll beside it, with the embedded
// engine's files) comes first; without it, the system's search finds an installed one.
std::string NomeBibliotecaClientePadrao()
{
    const std::string beside = PastaDoExecutavel() + "\\fbclient.dll";
    if (ExisteEntrada(beside))
        return Cp1252DeUtf8(beside);
    return "fbclient.dll";
}

ModuloCliente AbrirModuloCliente(const std::string& arquivo)
{
    // With a folder in the name, the library's own dependencies (the engine, ICU, the
    // C run time) are looked for beside it first, as an installed client keeps them.
    const DWORD modo = CaminhoComPasta(arquivo) ? LOAD_WITH_ALTERED_SEARCH_PATH : 0;
    // Never freed: the library keeps threads and handlers of its own until exit.
    HMODULE modulo = LoadLibraryExW(Largo1252(arquivo).c_str(), nullptr, modo);
    if (!modulo)
        throw ErroBanco("Não foi possível carregar a biblioteca cliente do banco de dados \""_w1252 + arquivo +
                        "\": " + MotivoSistema(GetLastError()) +
                        ". O Gedra precisa do cliente do Firebird 3 para Windows de 64 bits: o fbclient.dll da pasta "
                        "do programa, o da chave DLL do Murt.ini ou o de um Firebird 3 instalado ("_w1252 +
                        KIT_FIREBIRD + "); veja o LEIAME.txt");
    ModuloCliente m;
    m.mestre = reinterpret_cast<void*>(GetProcAddress(modulo, "fb_get_master_interface"));
    m.codigoSql = reinterpret_cast<void*>(GetProcAddress(modulo, "isc_sqlcode"));
    m.versaoCliente = reinterpret_cast<void*>(GetProcAddress(modulo, "isc_get_client_version"));
    if (!m.mestre)
        throw ErroBanco("A biblioteca \"" + arquivo +
                        "\" n\xE3o \xE9 uma biblioteca cliente do Firebird 3 (falta fb_get_master_interface)");
    return m;
}

std::string FaltaMotorEmbutido()
{
    // Firebird 3's embedded files for 64-bit Windows, as its zip kit has them: the client,
    // the engine plugin, the character sets (WIN1252), ICU, the messages, and the C++
    // run time the kit was built with (also accepted where the system has it installed).
    static const char* const ARQUIVOS[] = {
        "fbclient.dll", "plugins\\engine12.dll", "intl\\fbintl.dll", "intl\\fbintl.conf", "icuuc52.dll",
        "icuin52.dll",  "icudt52.dll",           "firebird.msg",     "msvcr100.dll",      "msvcp100.dll",
    };
    const std::string pasta = PastaDoExecutavel();
    std::string faltam;
    for (const char* arquivo : ARQUIVOS) {
        if (ExisteEntrada(pasta + "\\" + arquivo))
            continue;
        const std::string nome = arquivo;
        if (nome.rfind("msvc", 0) == 0 && SearchPathW(nullptr, Largo1252(nome).c_str(), nullptr, 0, nullptr, nullptr))
            continue;
        faltam += (faltam.empty() ? "" : ", ") + nome;
    }
    if (faltam.empty())
        return {};
    return "faltam na pasta do programa (" + Cp1252DeUtf8(pasta) +
           ") arquivos do Firebird 3 embutido para Windows de 64 bits: " + faltam +
           " (copie-os do kit zip do Firebird 3 para Windows de 64 bits, em " + KIT_FIREBIRD +
           ", ou informe um cliente instalado na chave DLL do Murt.ini; veja o LEIAME.txt)";
}
