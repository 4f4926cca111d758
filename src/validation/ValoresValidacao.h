#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Reading and showing the fields of a record. Texts are Windows-1252 bytes.

struct DataCampo {
    int dia;
    int mes;
    int ano;
};

// A real calendar date written ddmmaaaa; nullopt for anything else.
std::optional<DataCampo> LerData(std::string_view texto);

// An amount field: exactly 17 digits, in cents; nullopt otherwise.
std::optional<std::int64_t> LerValor17(std::string_view texto);

// Printable Windows-1252: no control character, no DEL, none of the five undefined codes.
bool ByteImprimivel(unsigned char byte);
// A byte as the findings name it: 0x09.
std::string CodigoByte(unsigned char byte);

// A value between « and », with bytes that would not print shown as "?" and long values
// cut, so a finding stays one readable line.
std::string Citar(std::string_view valor);
// Cents as the operator reads money: 1.234,56 and -0,05.
std::string Centavos(std::int64_t centavos);
