#pragma once

#include <string>
#include <string_view>

// Blanks and letter case of the ASCII range only: codes, keys, field values and
// statements, whatever bytes beyond ASCII they hold stay as they are. (The upper-casing
// is MAIUSCULAS_AZ, in funcoes_tce.h.)

// Without the blanks around it; `brancos` are the bytes that count as blank.
std::string Aparar(std::string_view texto, std::string_view brancos = " ");
// Without the blanks after it, as the database compares a CHAR key.
std::string SemBrancosFinais(std::string_view texto);
