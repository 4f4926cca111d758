/*
 * Returns a copy of a text without the given blank bytes at both ends, or without trailing spaces
 * only; a text made only of blanks gives an empty string.
 */
#include "format/TextoAscii.h"

std::string Aparar(std::string_view texto, std::string_view brancos)
{
    const auto inicio = texto.find_first_not_of(brancos);
    if (inicio == std::string_view::npos)
        return {};
    const auto fim = texto.find_last_not_of(brancos);
    return std::string(texto.substr(inicio, fim - inicio + 1));
}

std::string SemBrancosFinais(std::string_view texto)
{
    const auto fim = texto.find_last_not_of(' ');
    return fim == std::string_view::npos ? std::string() : std::string(texto.substr(0, fim + 1));
}
