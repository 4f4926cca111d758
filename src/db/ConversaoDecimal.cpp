/*
 * Parses decimal text into a scaled 64-bit integer plus its count of decimals, and moves such a
 * value to another count of decimals. Both functions fail instead of dropping digits when the
 * result would overflow.
 */
#include "db/ConversaoDecimal.h"

#include <cstdlib>

bool LerDecimal(const std::string& texto, Decimal& d)
{
    const auto ini = texto.find_first_not_of(" \t\r\n");
    if (ini == std::string::npos)
        return false;
    const auto fim = texto.find_last_not_of(" \t\r\n") + 1;
    size_t i = ini;
    bool negativo = false;
    if (texto[i] == '-' || texto[i] == '+')
        negativo = texto[i++] == '-';
    int64_t valor = 0;
    int casas = 0;
    bool separador = false, algarismo = false;
    for (; i < fim; ++i) {
        const char c = texto[i];
        if (c == '.' || c == ',') {
            if (separador)
                return false;
            separador = true;
        } else if (c >= '0' && c <= '9') {
            // Up to the last value of 64 bits: NUMERIC(18,4) holds 922337203685477.5807.
            if (casas >= 18 || __builtin_mul_overflow(valor, int64_t{10}, &valor) ||
                __builtin_add_overflow(valor, int64_t{c - '0'}, &valor))
                return false;
            // Each digit is appended to the integer and counts as a decimal once a separator has
            // been seen: " -12,50 " gives 1250 with 2 decimals, stored as {-1250, 2}; "1.2.3", "-"
            // and "." are all rejected.
            casas += separador ? 1 : 0;
            algarismo = true;
        } else {
            return false;
        }
    }
    if (!algarismo)
        return false;
    d = {negativo ? -valor : valor, casas};
    return true;
}

bool Reescalar(Decimal d, int casas, int64_t& resultado)
{
    int64_t v = d.semEscala;
    for (int c = d.casas; c < casas; ++c)
        if (__builtin_mul_overflow(v, 10, &v))
            return false;
    if (d.casas > casas) {
        int64_t divisor = 1;
        for (int c = casas; c < d.casas; ++c)
            divisor *= 10;
        int64_t q = v / divisor;
        const int64_t r = v % divisor;
        // Rounds half away from zero on the magnitude: {12355, 4} to 2 decimals gives q 123 and r
        // 55, and 110 >= 100 makes it 124; -12355 likewise gives -124.
        if (std::llabs(r) * 2 >= divisor)
            q += v < 0 ? -1 : 1;
        v = q;
    }
    resultado = v;
    return true;
}
