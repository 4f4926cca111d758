#include "format/Inteiro.h"

std::optional<int> LerInteiro(std::string_view texto)
{
    const bool negativo = !texto.empty() && texto[0] == '-';
    if (!texto.empty() && (texto[0] == '-' || texto[0] == '+'))
        texto.remove_prefix(1);
    if (texto.empty() || texto.size() > 9)
        return std::nullopt;
    int valor = 0;
    for (char c : texto) {
        if (c < '0' || c > '9')
            return std::nullopt;
        valor = valor * 10 + (c - '0');
    }
    return negativo ? -valor : valor;
}
