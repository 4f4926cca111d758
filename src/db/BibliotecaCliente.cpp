#include "db/BibliotecaCliente.h"

#include <cstdlib>
#include <map>
#include <mutex>

#include "db/ErroBanco.h"
#include "format/Literal1252.h"
#include "format/Texto1252.h"

namespace {

struct Cache {
    std::mutex trava;
    std::map<std::string, BibliotecaCliente> carregadas;
    bool encerrada = false;
};

Cache& Bibliotecas()
{
    static Cache c;
    return c;
}

} // namespace

const BibliotecaCliente& CarregarBibliotecaCliente(const std::string& arquivo)
{
    const std::string nome = arquivo.empty() ? NomeBibliotecaClientePadrao() : arquivo;
    Cache& c = Bibliotecas();
    std::lock_guard<std::mutex> guarda(c.trava);
    if (c.encerrada)
        throw ErroBanco("A biblioteca cliente do banco de dados já foi encerrada"_w1252);
    auto it = c.carregadas.find(nome);
    if (it != c.carregadas.end())
        return it->second;

    ModuloCliente modulo = AbrirModuloCliente(nome);
    // A program that forgets EncerrarBibliotecasCliente() still stops the engine at
    // exit. Registered after the library was loaded, so that it runs before the
    // library's own destructors (exit handlers run in reverse order).
    std::atexit(EncerrarBibliotecasCarregadas);
    BibliotecaCliente b;
    b.mestre = reinterpret_cast<Firebird::IMaster* (*)()>(modulo.mestre)();
    if (!b.mestre)
        throw ErroBanco("A biblioteca \"" + Cp1252DeUtf8(nome) +
                        "\" não forneceu a interface principal do Firebird"_w1252);
    b.util = b.mestre->getUtilInterface();
    b.codigoSql = reinterpret_cast<long (*)(const intptr_t*)>(modulo.codigoSql);
    b.versaoCliente = reinterpret_cast<void (*)(char*)>(modulo.versaoCliente);
    return c.carregadas.emplace(nome, b).first->second;
}

std::string VersaoBibliotecaCliente(const std::string& arquivo)
{
    const BibliotecaCliente& b = CarregarBibliotecaCliente(arquivo);
    const unsigned v = b.util->getClientVersion();
    std::string versao = std::to_string(v >> 8) + "." + std::to_string(v & 0xFF);
    if (!b.versaoCliente)
        return versao;
    // "LI-V6.3.11.33637 Firebird 3.0": the first two numbers are the old InterBase-style
    // ones; the release and the build follow them.
    char texto[256] = {}; // the client writes at most a short line
    b.versaoCliente(texto);
    const std::string completo = texto;
    const size_t inicio = completo.find("-V");
    const size_t fim = completo.find(' ', inicio);
    if (inicio == std::string::npos)
        return versao;
    const std::string numeros = completo.substr(inicio + 2, fim == std::string::npos ? fim : fim - inicio - 2);
    const size_t segundo = numeros.find('.', numeros.find('.') + 1);
    if (segundo != std::string::npos)
        versao += numeros.substr(segundo);
    return versao + " (" + completo.substr(0, fim) + ")";
}

bool BibliotecasClienteEncerradas()
{
    Cache& c = Bibliotecas();
    std::lock_guard<std::mutex> guarda(c.trava);
    return c.encerrada;
}

void EncerrarBibliotecasCarregadas()
{
    Cache& c = Bibliotecas();
    std::lock_guard<std::mutex> guarda(c.trava);
    if (c.encerrada)
        return;
    c.encerrada = true;
    for (auto& [nome, b] : c.carregadas) {
        Firebird::IStatus* st = b.mestre->getStatus();
        Firebird::CheckStatusWrapper estado(st);
        Firebird::IProvider* despachante = b.mestre->getDispatcher();
        // Ten seconds at most: a program at its end must not hang on a stuck server.
        despachante->shutdown(&estado, 10000, fb_shutrsn_app_stopped);
        despachante->release();
        st->dispose();
    }
}
