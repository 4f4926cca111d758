/*
 * Converts between Windows-1252 bytes and Unicode: a byte becomes a code point through
 * CodigoDe1252 and comes back through ByteDe1252, both reading the table only for 0x80 to 0x9F.
 * The Converter template decodes UTF-8 or UTF-16 one code point at a time and turns each into one
 * byte, either putting '?' in place of what has no byte or giving up with nullopt.
 */
#include "format/Texto1252.h"

#include <array>
#include <cstdint>
#include <cstdio>

#include "format/Literal1252.h"

namespace {

constexpr const auto& FAIXA_80 = FAIXA_80_1252;

constexpr char32_t INVALIDO = 0xFFFFFFFF;

void AnexarUtf8(std::string& s, char32_t c)
{
    // One to three bytes by size: 0xE9 becomes 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Next character of UTF-8 text; INVALIDO (one byte consumed) for a malformed sequence.
char32_t ProximoUtf8(std::string_view t, std::size_t& i)
{
    const auto b = static_cast<unsigned char>(t[i]);
    // The lead byte gives the length: 0xxxxxxx 1, 110xxxxx 2, 1110xxxx 3, 11110xxx 4; a
    // continuation byte or anything from 0xF8 gives 0, which is malformed.
    const std::size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || i + n > t.size()) {
        // One byte is consumed even for a sequence cut short at the end, so decoding resumes at
        // the next byte.
        ++i;
        return INVALIDO;
    }
    // 0x7F >> n keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four.
    char32_t c = n == 1 ? b : b & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
        const auto d = static_cast<unsigned char>(t[i + k]);
        if ((d & 0xC0) != 0x80) {
            ++i;
            return INVALIDO;
        }
        c = (c << 6) | (d & 0x3F);
    }
    i += n;
    return c;
}

// Next character of UTF-16 text (a surrogate pair is one character).
char32_t ProximoUtf16(std::u16string_view t, std::size_t& i)
{
    const char16_t u = t[i++];
    // A high surrogate joins the low one after it; a lone surrogate is returned as its own value.
    if (u >= 0xD800 && u <= 0xDBFF && i < t.size() && t[i] >= 0xDC00 && t[i] <= 0xDFFF)
        return 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (t[i++] - 0xDC00);
    return u;
}

template <typename Texto, typename Proximo>
std::optional<std::string> Converter(Texto t, Proximo proximo, bool exato)
{
    std::string s;
    // Each decoded character yields exactly one byte and consumes at least one unit, so the input
    // size is enough.
    s.reserve(t.size());
    for (std::size_t i = 0; i < t.size();) {
        const char32_t c = proximo(t, i);
        // A malformed sequence is treated like a character with no byte: '?' or, when exact,
        // failure.
        const std::optional<char> b = c == INVALIDO ? std::nullopt : ByteDe1252(c);
        if (!b && exato)
            return std::nullopt;
        s += b.value_or('?');
    }
    return s;
}

} // namespace

char32_t CodigoDe1252(unsigned char byte)
{
    // Outside 0x80 to 0x9F a byte is its own code point.
    return byte >= 0x80 && byte <= 0x9F ? FAIXA_80[byte - 0x80] : byte;
}

std::optional<char> ByteDe1252(char32_t codigo)
{
    if (codigo < 0x80 || (codigo >= 0xA0 && codigo <= 0xFF))
        return static_cast<char>(codigo);
    // The byte is the table position plus 0x80.
    for (std::size_t i = 0; i < FAIXA_80.size(); ++i)
        if (FAIXA_80[i] == codigo)
            return static_cast<char>(0x80 + i);
    return std::nullopt;
}

std::u16string Utf16De1252(std::string_view cp1252)
{
    std::u16string s;
    s.reserve(cp1252.size());
    for (unsigned char b : cp1252)
        s += static_cast<char16_t>(CodigoDe1252(b));
    return s;
}

std::string Utf8De1252(std::string_view cp1252)
{
    std::string s;
    // The extra eighth is only a capacity guess for characters that take more than one UTF-8 byte.
    s.reserve(cp1252.size() + cp1252.size() / 8);
    for (unsigned char b : cp1252)
        AnexarUtf8(s, CodigoDe1252(b));
    return s;
}

std::string Cp1252DeUtf16(std::u16string_view utf16)
{
    // With exato false Converter always returns a string, so the dereference cannot meet nullopt.
    return *Converter(utf16, ProximoUtf16, false);
}

std::string Cp1252DeUtf8(std::string_view utf8)
{
    return *Converter(utf8, ProximoUtf8, false);
}

std::optional<std::string> Cp1252ExatoDeUtf8(std::string_view utf8)
{
    return Converter(utf8, ProximoUtf8, true);
}

std::string CaracteresForaDe1252(std::string_view utf8)
{
    std::string lista;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t inicio = i;
        const char32_t c = ProximoUtf8(utf8, i);
        char nome[16] = {};
        if (c == INVALIDO)
            std::snprintf(nome, sizeof nome, "0x%02X", static_cast<unsigned char>(utf8[inicio]));
        else if (!ByteDe1252(c))
            std::snprintf(nome, sizeof nome, "U+%04X", static_cast<unsigned>(c));
        // The search on the list itself keeps each name once: three «U+0141» give one entry.
        if (nome[0] != 0 && lista.find(nome) == std::string::npos)
            lista += (lista.empty() ? "" : ", ") + std::string(nome);
    }
    return lista;
}
