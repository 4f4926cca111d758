#include "validation/ValoresValidacao.h"

#include <array>
#include <cstdio>

namespace {

bool SoDigitos(std::string_view texto)
{
    for (char c : texto)
        if (c < '0' || c > '9')
            return false;
    return true;
}

int Numero(std::string_view digitos)
{
    int n = 0;
    for (char c : digitos)
        n = n * 10 + (c - '0');
    return n;
}

int DiasDoMes(int mes, int ano)
{
    static constexpr int DIAS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool bissexto = (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0;
    return mes == 2 && bissexto ? 29 : DIAS[mes - 1];
}

} // namespace

std::optional<DataCampo> LerData(std::string_view texto)
{
    if (texto.size() != 8 || !SoDigitos(texto))
        return std::nullopt;
    const DataCampo d{Numero(texto.substr(0, 2)), Numero(texto.substr(2, 2)), Numero(texto.substr(4, 4))};
    if (d.ano < 1 || d.mes < 1 || d.mes > 12 || d.dia < 1 || d.dia > DiasDoMes(d.mes, d.ano))
        return std::nullopt;
    return d;
}

std::optional<std::int64_t> LerValor17(std::string_view texto)
{
    if (texto.size() != 17 || !SoDigitos(texto))
        return std::nullopt;
    std::int64_t v = 0;
    for (char c : texto)
        v = v * 10 + (c - '0'); // 17 digits stay far below the int64 limit
    return v;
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
    std::snprintf(texto, sizeof texto, "0x%02X", byte);
    return texto;
}

std::string Aparar(std::string_view campo)
{
    const auto inicio = campo.find_first_not_of(' ');
    if (inicio == std::string_view::npos)
        return {};
    const auto fim = campo.find_last_not_of(' ');
    return std::string(campo.substr(inicio, fim - inicio + 1));
}

std::string Citar(std::string_view valor)
{
    constexpr std::size_t MAXIMO = 40;
    std::string saida = "\xAB";
    for (std::size_t i = 0; i < valor.size() && i < MAXIMO; ++i) {
        const auto byte = static_cast<unsigned char>(valor[i]);
        saida.push_back(ByteImprimivel(byte) ? static_cast<char>(byte) : '?');
    }
    if (valor.size() > MAXIMO)
        saida += "...";
    return saida + "\xBB";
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
        if (i > 0 && (inteiro.size() - i) % 3 == 0)
            agrupado.push_back('.');
        agrupado.push_back(inteiro[i]);
    }
    return (negativo ? "-" : "") + agrupado + "," + DoisDigitos(static_cast<int>(absoluto % 100));
}

std::string DoisDigitos(int numero)
{
    std::string texto = std::to_string(numero);
    return texto.size() < 2 ? "0" + texto : texto;
}
