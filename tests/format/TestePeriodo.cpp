/*
 * Tests Periodo: a whole year or one month built by doAno and doMes, with its start and end as
 * quoted day.month.year SQL literals, and the periods valido refuses.
 */
#include <gtest/gtest.h>

#include "format/Periodo.h"

TEST(Periodo, MesesAnoELiterais)
{
    const struct {
        Periodo periodo;
        const char* inicio;
        const char* fim;
    } casos[] = {
        {Periodo::doAno(2008), "'01.01.2008'", "'31.12.2008'"},
        {Periodo::doMes(2008, 2), "'01.02.2008'", "'29.02.2008'"},
        {Periodo::doMes(2009, 2), "'01.02.2009'", "'28.02.2009'"},
        {Periodo::doMes(2008, 11), "'01.11.2008'", "'30.11.2008'"},
    };
    for (const auto& c : casos) {
        EXPECT_TRUE(c.periodo.valido());
        EXPECT_EQ(LiteralSQL(c.periodo.inicio), c.inicio);
        EXPECT_EQ(LiteralSQL(c.periodo.fim), c.fim);
    }
    EXPECT_EQ(Periodo::doAno(2008).primeiroMes(), 1);
    EXPECT_EQ(Periodo::doAno(2008).ultimoMes(), 12);
    EXPECT_EQ(TextoSQL(Data{2008, 3, 5}), "05.03.2008");
}

TEST(Periodo, InvalidoSemDiasOuForaDeOrdemOuEntreAnos)
{
    EXPECT_FALSE(Periodo{}.valido());
    // Refused: an end before its start, a span from one year into the next, and a start on 30
    // February, which no year has.
    EXPECT_FALSE((Periodo{Data{2008, 3, 1}, Data{2008, 2, 1}}.valido()));
    EXPECT_FALSE((Periodo{Data{2008, 12, 1}, Data{2009, 1, 31}}.valido()));
    EXPECT_FALSE((Periodo{Data{2008, 2, 30}, Data{2008, 3, 1}}.valido()));
}
