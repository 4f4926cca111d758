// What a Windows build replaces: the client's file name and the loader calls.
#include "db/BibliotecaCliente.h"

#include <clocale>
#include <cstring>

#include <dlfcn.h>
#include <langinfo.h>

#include "db/ErroBanco.h"
#include "format/Literal1252.h"
#include "format/Texto1252.h"

std::string NomeBibliotecaClientePadrao()
{
    return "libfbclient.so.2";
}

namespace {

bool CodificacaoUtf8()
{
    const char* codificacao = nl_langinfo(CODESET);
    return codificacao && (std::strcmp(codificacao, "UTF-8") == 0 || std::strcmp(codificacao, "utf8") == 0);
}

// The engine converts database file names between UTF-8 and the program's character
// encoding (LC_CTYPE), which is plain ASCII until the program sets a locale: a folder
// with an accent would then fail to convert. File names here are UTF-8.
void NomesDeArquivoEmUtf8()
{
    if (CodificacaoUtf8())
        return;
    if (std::setlocale(LC_CTYPE, "") && CodificacaoUtf8())
        return;
    std::setlocale(LC_CTYPE, "C.UTF-8");
}

} // namespace

ModuloCliente AbrirModuloCliente(const std::string& arquivo)
{
    NomesDeArquivoEmUtf8();
    // Never closed: the library keeps threads and handlers of its own until exit.
    void* modulo = dlopen(arquivo.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!modulo) {
        const char* motivo = dlerror();
        // The file system's names (and so dlerror's text) are UTF-8; messages are Windows-1252.
        throw ErroBanco("Não foi possível carregar a biblioteca cliente do banco de dados \""_w1252 +
                        Cp1252DeUtf8(arquivo) + "\": " + (motivo ? Cp1252DeUtf8(motivo) : "motivo desconhecido"));
    }
    ModuloCliente m;
    m.mestre = dlsym(modulo, "fb_get_master_interface");
    m.codigoSql = dlsym(modulo, "isc_sqlcode");
    m.versaoCliente = dlsym(modulo, "isc_get_client_version");
    if (!m.mestre)
        throw ErroBanco("A biblioteca \"" + Cp1252DeUtf8(arquivo) +
                        "\" não é uma biblioteca cliente do Firebird 3 (falta fb_get_master_interface)"_w1252);
    return m;
}

std::string FaltaMotorEmbutido()
{
    return {};
}
