#pragma once

#include <string>

#include <firebird/Interface.h>

// The Firebird client library, loaded by file name when first needed and kept
// loaded until EncerrarBibliotecasCarregadas().
struct BibliotecaCliente {
    Firebird::IMaster* mestre = nullptr;
    Firebird::IUtil* util = nullptr;
    // isc_sqlcode of the same library, for ErroBanco::codigoSql(); may be null.
    long (*codigoSql)(const intptr_t*) = nullptr;
    // isc_get_client_version of the same library ("LI-V3.0.11.33637 Firebird 3.0"); may be null.
    void (*versaoCliente)(char*) = nullptr;
};

// Loads (once) the library named by `arquivo`; empty means the system's client.
// Throws ErroBanco when the library or its entry point is missing.
const BibliotecaCliente& CarregarBibliotecaCliente(const std::string& arquivo);

// The version of that library: "3.0.11.33637 (LI-V6.3.11.33637)", or "3.0" from a
// library that only tells the interface's number. Throws as above.
std::string VersaoBibliotecaCliente(const std::string& arquivo);

// Stops every library loaded here (IProvider::shutdown), once; what
// EncerrarBibliotecasCliente() (ConexaoBanco.h) does for the programs.
void EncerrarBibliotecasCarregadas();

// True once EncerrarBibliotecasCarregadas() ran: interfaces left over (a connection
// that outlives it) are then dropped without calling into the stopped library.
bool BibliotecasClienteEncerradas();

// The platform-specific part, one small file per platform.
std::string NomeBibliotecaClientePadrao();
// Opens the module and gives its entry point "fb_get_master_interface" and, when it
// has one, "isc_sqlcode". Throws ErroBanco with the loader's reason.
struct ModuloCliente {
    void* mestre = nullptr;
    void* codigoSql = nullptr;
    void* versaoCliente = nullptr;
};
ModuloCliente AbrirModuloCliente(const std::string& arquivo);

// The files of the embedded engine that the platform expects beside the program and
// that are missing there, as a sentence for the operator ("faltam na pasta do
// programa ..."); empty when none are (always, where the system's packages install the
// engine).
std::string FaltaMotorEmbutido();
