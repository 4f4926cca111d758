// gedra-bench-servidor: a private Firebird server on loopback for the benchmark's server
// rows, started as the tests start theirs (tests/apoio/ServidorFirebird). Writes
// INSTALACAO/Murt.ini in server mode for the year's database under DADOS, prints
// "pronto" and serves until its standard input closes; then it stops the server.
//
//   gedra-bench-servidor INSTALACAO DADOS

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "apoio/ServidorFirebird.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("uso: gedra-bench-servidor INSTALACAO DADOS\n", stderr);
        return 2;
    }
    const std::string instalacao = argv[1];
    const std::string dados = std::filesystem::absolute(argv[2]).string() + "/";
    const std::string motivo = ServidorFirebird::motivoIndisponivel();
    if (!motivo.empty()) {
        std::fprintf(stderr, "gedra-bench-servidor: %s\n", motivo.c_str());
        return 3;
    }
    ServidorFirebird servidor;
    std::filesystem::create_directories(instalacao);
    std::ofstream(instalacao + "/Murt.ini", std::ios::binary | std::ios::trunc)
        << "[MURT]\r\nAno=2008\r\nServidor=" << servidor.endereco()
        << "\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=" << dados << "\r\nDiretorio_Servidor=" << dados << "\r\n";
    std::cout << "pronto " << servidor.endereco() << std::endl;
    for (std::string linha; std::getline(std::cin, linha);) {
    }
    return 0;
}
