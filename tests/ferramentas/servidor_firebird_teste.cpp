// servidor-firebird-teste: the tests' private Firebird server (ServidorFirebird) for the
// test scripts, such as the Windows programs' run under wine. Prints
//   ENDERECO=localhost/<port>
//   DADOS=<the folder where the server keeps database files>
// then keeps the server up until its standard input ends, and stops it and removes its
// folder. Exit status 77 when no server can run here.
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

#include "apoio/ServidorFirebird.h"

int main()
{
    if (const std::string motivo = ServidorFirebird::motivoIndisponivel(); !motivo.empty()) {
        std::cerr << "servidor-firebird-teste: " << motivo << '\n';
        return 77;
    }
    try {
        ServidorFirebird servidor;
        std::cout << "ENDERECO=" << servidor.endereco() << "\nDADOS=" << servidor.pastaDados() << std::endl;
        std::string linha;
        while (std::getline(std::cin, linha)) {
        }
    } catch (const std::exception& e) {
        std::cerr << "servidor-firebird-teste: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
