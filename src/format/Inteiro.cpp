/*
 * Parses and formats small whole numbers. LerInteiro strips one sign and hands the rest to
 * LerDigitos, which refuses any character that is not a digit.
 */
#include "format/Inteiro.h"

std::optional<int> LerInteiro(std::string_view texto)
{
    const bool negativo = !texto.empty() && texto[0] == '-';
    if (!texto.empty() && (texto[0] == '-' || texto[0] == '+'))
        texto.remove_prefix(1);
    // Nine digits at most keep the value below 10^9, inside int, so the cast cannot overflow. A
    // lone "-" leaves an empty text, which LerDigitos refuses.
    if (texto.size() > 9)
        return std::nullopt;
    const std::optional<std::int64_t> valor = LerDigitos(texto);
    if (!valor)
        return std::nullopt;
    return static_cast<int>(negativo ? -*valor : *valor);
}

std::optional<std::int64_t> LerDigitos(std::string_view texto)
{
    if (texto.empty() || texto.size() > 18)
        return std::nullopt;
    std::int64_t valor = 0;
    for (char c : texto) {
        if (c < '0' || c > '9')
            return std::nullopt;
        valor = valor * 10 + (c - '0');
    }
    return valor;
}

bool SoDigitos(std::string_view texto)
{
    return !texto.empty() && texto.find_first_not_of("0123456789") == std::string_view::npos;
}

std::string DoisDigitos(int numero)
{
    std::string texto = std::to_string(numero);
    return texto.size() < 2 ? "0" + texto : texto;
}
