#pragma once

#include <cstddef>
#include <memory>
#include <string>

// The SHA-256 of bytes given piece by piece, as 64 lowercase hexadecimal digits, the form
// sha256sum prints.
class Sha256 {
public:
    Sha256(); // throws std::runtime_error when the library has no SHA-256
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void acrescentar(const char* dados, std::size_t tamanho);
    // The digest of everything given; nothing may be given after it.
    std::string hex();

private:
    struct Estado;
    std::unique_ptr<Estado> estado_;
};

// The SHA-256 of a file's bytes. Throws std::runtime_error (Windows-1252 text) when the
// file cannot be read.
std::string Sha256Arquivo(const std::string& caminho);
