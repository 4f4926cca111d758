#pragma once

#include <array>
#include <cstddef>

// Engine literals written as they read, "débitos"_w1252 rather than "d\xE9" "bitos": the
// UTF-8 of the source becomes Windows-1252 bytes while compiling, and a character that
// Windows-1252 cannot hold (or a malformed byte, such as a \xNN escape above 0x7F inside
// the literal) stops the compilation. The result is a `const char*` to a constant array,
// usable wherever a plain literal is: `std::string + "não"_w1252`, a `const char*`
// parameter, a `std::string_view`.

// 0x80..0x9F, the only range where Windows-1252 departs from Latin-1. The five bytes it
// leaves unassigned keep their C1 code points, as Windows maps them.
inline constexpr std::array<char16_t, 32> FAIXA_80_1252 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

namespace literal1252 {

// The source literal as a template argument.
template <std::size_t N>
struct Utf8 {
    char bytes[N]{};
    consteval Utf8(const char (&texto)[N])
    {
        for (std::size_t i = 0; i < N; ++i)
            bytes[i] = texto[i];
    }
};

// Not constexpr on purpose: a literal that reaches one of them does not compile, and the
// compiler's message names the fault.
void CaractereForaDoWindows1252();
void Utf8Malformado();

// The next character of the literal, from byte i on.
consteval char32_t Proximo(const char* t, std::size_t n, std::size_t& i)
{
    const auto b = static_cast<unsigned char>(t[i]);
    const std::size_t k = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (k == 0 || i + k > n)
        Utf8Malformado();
    char32_t c = k == 1 ? b : b & (0x7F >> k);
    for (std::size_t j = 1; j < k; ++j) {
        const auto d = static_cast<unsigned char>(t[i + j]);
        if ((d & 0xC0) != 0x80)
            Utf8Malformado();
        c = (c << 6) | (d & 0x3F);
    }
    i += k;
    return c;
}

consteval char Byte(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (std::size_t i = 0; i < FAIXA_80_1252.size(); ++i)
        if (FAIXA_80_1252[i] == c)
            return static_cast<char>(0x80 + i);
    CaractereForaDoWindows1252();
    return '?';
}

// Characters of the literal, without its closing zero.
consteval std::size_t Contar(const char* t, std::size_t n)
{
    std::size_t total = 0;
    for (std::size_t i = 0; i < n;) {
        Proximo(t, n, i);
        ++total;
    }
    return total;
}

template <Utf8 L>
consteval auto Converter()
{
    constexpr std::size_t TAMANHO = sizeof(L.bytes) - 1;
    std::array<char, Contar(L.bytes, TAMANHO) + 1> saida{};
    std::size_t o = 0;
    for (std::size_t i = 0; i < TAMANHO;)
        saida[o++] = Byte(Proximo(L.bytes, TAMANHO, i));
    return saida;
}

template <Utf8 L>
inline constexpr auto CONVERTIDO = Converter<L>();

} // namespace literal1252

template <literal1252::Utf8 L>
consteval const char* operator""_w1252()
{
    return literal1252::CONVERTIDO<L>.data();
}
