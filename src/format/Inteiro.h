#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A whole number as the operator types it or a statement carries it: an optional sign
// and one to nine digits (so always within an int), nothing else, no blanks.
std::optional<int> LerInteiro(std::string_view texto);

// Digits only, one to eighteen of them (so always within an int64): a field of a
// record, a year, a count.
std::optional<std::int64_t> LerDigitos(std::string_view texto);

// At least one character, and every one a digit 0 to 9.
bool SoDigitos(std::string_view texto);

// «07», «12», «123»: a month or a day as the files and the messages write it.
std::string DoisDigitos(int numero);
