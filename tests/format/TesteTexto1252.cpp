/*
 * Tests the conversions between Windows-1252 bytes and UTF-8 or UTF-16. Every byte must survive a
 * round trip, and each unassigned byte maps to its C1 code point. A character with no Windows-1252
 * byte becomes "?" in the approximate conversion, and the exact one gives no value.
 */
#include <string>

#include <gtest/gtest.h>

#include "format/Texto1252.h"

TEST(Texto1252, CadaByteTemUmCaractereEVoltaIgual)
{
    std::string todos;
    // All 256 byte values, so no byte is left out of the round trip.
    for (int b = 0; b < 256; ++b)
        todos.push_back(static_cast<char>(b));
    EXPECT_EQ(Cp1252DeUtf8(Utf8De1252(todos)), todos);
    EXPECT_EQ(Cp1252DeUtf16(Utf16De1252(todos)), todos);
    EXPECT_EQ(Cp1252ExatoDeUtf8(Utf8De1252(todos)), todos);
}

TEST(Texto1252, Utf8DasFaixasQueDiferemDoLatin1)
{
    const struct {
        std::string bytes;
        std::string utf8;
    } casos[] = {
        {"\x80", "\u20AC"},
        {"\x92", "\u2019"},
        {"\x9F", "\u0178"},
        {"\x81", "\xC2\x81"}, // unassigned: its C1 code point
        {"Opera\xE7\xE3o", "Opera\u00E7\u00E3o"},
        {"\xA0", "\u00A0"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(Utf8De1252(c.bytes), c.utf8);
        EXPECT_EQ(Cp1252DeUtf8(c.utf8), c.bytes);
    }
}

TEST(Texto1252, OQueNaoCabeViraInterrogacaoOuNadaNoExato)
{
    const struct {
        std::string utf8;
        std::string aproximado;
    } casos[] = {
        {"\u0141\u00F3d\u017A", "?\xF3"
                                "d?"}, // Łódź: only ó has a byte
        {"a\u4E2Db", "a?b"},
        {"x\U0001F600y", "x?y"}, // outside the BMP: one "?"
        {"a\xC3", "a?"},         // truncated UTF-8
        {"\xFF"
         "b",
         "?b"}, // a byte that starts nothing
    };
    // Each case is checked both ways: the approximate text with its "?" marks, and an empty
    // optional from the exact conversion.
    for (const auto& c : casos) {
        EXPECT_EQ(Cp1252DeUtf8(c.utf8), c.aproximado) << c.utf8;
        EXPECT_FALSE(Cp1252ExatoDeUtf8(c.utf8).has_value()) << c.utf8;
    }
    // From UTF-16 the surrogate pair of one character outside the BMP also gives a single "?".
    EXPECT_EQ(Cp1252DeUtf16(u"x\U0001F600y"), "x?y");
}
