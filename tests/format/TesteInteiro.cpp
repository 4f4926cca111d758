/*
 * Checks LerInteiro against a table of texts: an optional sign and up to nine digits give a value,
 * and anything else gives no value, including blanks, a second sign, a letter or a tenth digit.
 */
#include <optional>

#include <gtest/gtest.h>

#include "format/Inteiro.h"

TEST(Inteiro, SinalEAteNoveDigitosSemMaisNada)
{
    const struct {
        const char* texto;
        std::optional<int> valor;
    } casos[] = {
        {"3", 3},
        {"-3", -3},
        {"+12", 12},
        {"003", 3},
        {"999999999", 999999999},
        {"-999999999", -999999999},
        {"1000000000", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {" 3", std::nullopt},
        {"3 ", std::nullopt},
        {"3a", std::nullopt},
        {"--3", std::nullopt},
        {"\xB3", std::nullopt}, // superscript three of Windows-1252
    };
    // The text follows any failure, so the case that broke is named.
    for (const auto& c : casos)
        EXPECT_EQ(LerInteiro(c.texto), c.valor) << c.texto;
}
