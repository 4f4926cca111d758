// Conversions and comparison of typed values, as the dataset fields gave them.

#include <stdexcept>

#include <gtest/gtest.h>

#include "db/Valor.h"

// comoTexto gives an empty text for null and drops trailing decimal zeros, using '.' as separator.
// Negative zero loses its sign, dates come out as dd/mm/yyyy and text bytes are kept as they are.
TEST(DbValor, TextoDeCadaTipo)
{
    struct Caso {
        Valor valor;
        const char* texto;
    };
    const Caso casos[] = {
        {Valor(), ""},
        {Valor::inteiro(-42), "-42"},
        {Valor::decimal(125000, 4), "12.5"},
        {Valor::decimal(15000, 2), "150"},
        {Valor::decimal(12345, 4), "1.2345"},
        {Valor::decimal(-5, 4), "-0.0005"},
        {Valor::decimal(0, 4), "0"},
        {Valor::duplo(0.1), "0.1"},
        {Valor::duplo(100000.0), "100000"},
        {Valor::duplo(-2.5), "-2.5"},
        {Valor::duplo(-0.0), "0"},
        {Valor::data(Data{2008, 3, 5}), "05/03/2008"},
        {Valor::texto("A\xC7\xC3O "), "A\xC7\xC3O "},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(c.valor.comoTexto(), c.texto);
}

TEST(DbValor, ConversoesNumericas)
{
    // Blanks around the digits are accepted.
    EXPECT_EQ(Valor::texto(" 12 ").comoInteiro(), 12);
    EXPECT_EQ(Valor::texto("-7").comoInteiro(), -7);
    // 2.5 rounds half away from zero to 3, and -2.5 goes to -3.
    EXPECT_EQ(Valor::decimal(25, 1).comoInteiro(), 3); // half away from zero
    EXPECT_EQ(Valor::decimal(-25, 1).comoInteiro(), -3);
    // A null value reads as 0, not as an error.
    EXPECT_EQ(Valor().comoInteiro(), 0);
    // Each malformed text throws invalid_argument, and the message quotes the input.
    for (const char* ruim : {"", "x", "1.5", "12a", "1 2"}) {
        try {
            Valor::texto(ruim).comoInteiro();
            ADD_FAILURE() << "aceitou '" << ruim << "'";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), "'" + std::string(ruim) + "' is not a valid integer value");
        }
    }
    EXPECT_EQ(Valor::decimal(12345, 4).comoMoeda().escalado(), 12345);
    EXPECT_EQ(Valor::decimal(150, 2).comoMoeda().escalado(), 15000);
    // Money carries four decimal places: 0.1 becomes 1000 and the integer 3 becomes 30000.
    EXPECT_EQ(Valor::duplo(0.1).comoMoeda().escalado(), 1000);
    EXPECT_EQ(Valor::inteiro(3).comoMoeda().escalado(), 30000);
    // A comma is read as the decimal separator: "80,50" is 80.5, which scales to 805000.
    EXPECT_EQ(Valor::texto("80,50").comoMoeda().escalado(), 805000);
    EXPECT_DOUBLE_EQ(Valor::decimal(12345, 4).comoDuplo(), 1.2345);
    EXPECT_EQ(Valor::texto("31/12/2008").comoData(), (Data{2008, 12, 31}));
    EXPECT_FALSE(Valor().comoData().valida());
}

TEST(DbValor, Igualdade)
{
    // Numbers of any kind compare by value, regardless of scale.
    EXPECT_EQ(Valor::inteiro(3), Valor::decimal(30000, 4)); // numerically
    EXPECT_EQ(Valor::decimal(30, 1), Valor::decimal(3000, 3));
    // An integer and a text compare by their text.
    EXPECT_EQ(Valor::inteiro(0), Valor::texto("0")); // by text
    EXPECT_EQ(Valor::texto("211203"), Valor::texto("211203"));
    EXPECT_EQ(Valor(), Valor());
    // Two texts must match byte for byte, so "03" differs from "3".
    EXPECT_FALSE(Valor::texto("03") == Valor::texto("3"));
    EXPECT_FALSE(Valor::texto("3") == Valor::inteiro(4));
    // Null equals only null, never the empty text.
    EXPECT_FALSE(Valor() == Valor::texto(""));
    EXPECT_FALSE(Valor::decimal(12345, 4) == Valor::decimal(12346, 4));
}
