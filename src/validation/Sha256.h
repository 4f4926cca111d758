#pragma once

#include <string>

// The SHA-256 of a file's bytes as 64 lowercase hexadecimal digits, the form sha256sum
// prints. Throws std::runtime_error (Windows-1252 text) when the file cannot be read.
std::string Sha256Arquivo(const std::string& caminho);
