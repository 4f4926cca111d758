// How Windows lists the modules of a process: the loader's module list (the executable
// first) and each module's import table.
#include "windows/ModulosPrograma.h"

#include <windows.h>

#include <psapi.h>

namespace {

std::string Utf8(const wchar_t* largo)
{
    // The first call only measures. n counts the terminating zero, so 0 (failure) and 1 (empty
    // text) both give an empty string.
    const int n = WideCharToMultiByte(CP_UTF8, 0, largo, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1)
        return {};
    std::string utf8(static_cast<std::size_t>(n - 1), '\0');
    // The string holds n - 1 characters, and the terminator written by the second call lands in
    // the slot std::string keeps after them.
    WideCharToMultiByte(CP_UTF8, 0, largo, -1, utf8.data(), n, nullptr, nullptr);
    return utf8;
}

// The DLL names of a loaded module's import table, in stored order.
std::vector<std::string> Requeridos(HMODULE modulo)
{
    std::vector<std::string> nomes;
    const auto* base = reinterpret_cast<const unsigned char*>(modulo);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE)
        return nomes;
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    if (nt->Signature != IMAGE_NT_SIGNATURE)
        return nomes;
    const IMAGE_DATA_DIRECTORY& importacoes = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (importacoes.VirtualAddress == 0 || importacoes.Size == 0)
        return nomes;
    // The descriptor list ends at an entry whose Name is zero. Each Name is an offset from the
    // module's base.
    for (const auto* d = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + importacoes.VirtualAddress);
         d->Name != 0; ++d)
        nomes.emplace_back(reinterpret_cast<const char*>(base + d->Name));
    return nomes;
}

} // namespace

std::vector<InformacaoModulo> ModulosCarregados()
{
    std::vector<HMODULE> lista(256);
    DWORD bytes = 0;
    for (;;) {
        if (!EnumProcessModules(GetCurrentProcess(), lista.data(), static_cast<DWORD>(lista.size() * sizeof(HMODULE)),
                                &bytes))
            return {};
        // A module may load between calls, so the list grows to the reported size and the call
        // repeats until everything fits. Afterwards the list is cut to the modules actually
        // returned.
        if (bytes <= lista.size() * sizeof(HMODULE))
            break;
        lista.resize(bytes / sizeof(HMODULE));
    }
    lista.resize(bytes / sizeof(HMODULE));

    std::vector<InformacaoModulo> modulos;
    for (HMODULE modulo : lista) {
        InformacaoModulo m;
        wchar_t caminho[32768];
        const DWORD n = GetModuleFileNameW(modulo, caminho, static_cast<DWORD>(std::size(caminho)));
        // A result equal to the buffer size means the path was cut short, and the entry then gets
        // an empty file name.
        m.arquivo = n > 0 && n < std::size(caminho) ? Utf8(caminho) : std::string();
        m.requeridos = Requeridos(modulo);
        // Only the first module, the executable, receives the registered units and description.
        if (modulos.empty())
            CompletarExecutavel(m);
        modulos.push_back(std::move(m));
    }
    return modulos;
}
