/*
 * Parses the fixed-width date and amount fields of a record and formats bytes, quoted values and
 * cent amounts for the findings. The parsers return nullopt on any malformed input, so callers
 * never see a partial value. The formatters work on Windows-1252 bytes and send every byte through
 * the same printability table that the record checks use.
 */
#include "validation/ValoresValidacao.h"

#include <array>
#include <cstdio>

#include "format/Data.h"
#include "format/Inteiro.h"
#include "format/Literal1252.h"

std::optional<DataCampo> LerData(std::string_view texto)
{
    // The length and digit check come first, so each slice read below is known to be all digits.
    // Example: "05032024" gives day 5, month 3 and year 2024.
    if (texto.size() != 8 || !SoDigitos(texto))
        return std::nullopt;
    const auto numero = [&](std::size_t inicio, std::size_t n) {
        return static_cast<int>(*LerDigitos(texto.substr(inicio, n)));
    };
    const DataCampo d{numero(0, 2), numero(2, 2), numero(4, 4)};
    // A year of 0000 is rejected here, as is any day beyond the month's length in that year.
    if (d.ano < 1 || d.mes < 1 || d.mes > 12 || d.dia < 1 || d.dia > DiasNoMes(d.mes, d.ano))
        return std::nullopt;
    return d;
}

std::optional<std::int64_t> LerValor17(std::string_view texto)
{
    // Any length other than 17 is rejected before the digits are read; reading the digits is left
    // to LerDigitos.
    return texto.size() == 17 ? LerDigitos(texto) : std::nullopt;
}

bool ByteImprimivel(unsigned char byte)
{
    // Every byte of every record passes here: one look-up instead of six comparisons.
    static const auto TABELA = [] {
        std::array<bool, 256> t{};
        for (int b = 0x20; b < 0x100; ++b)
            t[b] = b != 0x7F && b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D;
        return t;
    }();
    return TABELA[byte];
}

std::string CodigoByte(unsigned char byte)
{
    char texto[8];
    // The buffer of 8 holds "0x", two hex digits and the terminator.
    std::snprintf(texto, sizeof texto, "0x%02X", byte);
    return texto;
}

std::string Citar(std::string_view valor)
{
    constexpr std::size_t MAXIMO = 40;
    std::string saida = "«"_w1252;
    // At most 40 bytes are copied, so a 45-byte value shows its first 40 followed by "...".
    for (std::size_t i = 0; i < valor.size() && i < MAXIMO; ++i) {
        const auto byte = static_cast<unsigned char>(valor[i]);
        saida.push_back(ByteImprimivel(byte) ? static_cast<char>(byte) : '?');
    }
    if (valor.size() > MAXIMO)
        saida += "...";
    return saida + "»"_w1252;
}

std::string Centavos(std::int64_t centavos)
{
    const bool negativo = centavos < 0;
    // The magnitude as unsigned, so even the most negative value has one.
    const std::uint64_t absoluto =
        negativo ? 0 - static_cast<std::uint64_t>(centavos) : static_cast<std::uint64_t>(centavos);
    const std::string inteiro = std::to_string(absoluto / 100);
    std::string agrupado;
    for (std::size_t i = 0; i < inteiro.size(); ++i) {
        // A dot goes before every digit that has a multiple of three digits after it. Example:
        // -123456 gives "1234", grouped as "1.234", then ",56", so the result is "-1.234,56".
        if (i > 0 && (inteiro.size() - i) % 3 == 0)
            agrupado.push_back('.');
        agrupado.push_back(inteiro[i]);
    }
    return (negativo ? "-" : "") + agrupado + "," + DoisDigitos(static_cast<int>(absoluto % 100));
}
