#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "format/Literal1252.h"
#include "format/Texto1252.h"

// The literal is converted while compiling: these comparisons are checked by the
// compiler, and again at run time for the report.
static_assert(std::string_view("débitos"_w1252) == "d\xE9"
                                                   "bitos");
static_assert(std::string_view("«D»"_w1252) == "\xAB"
                                               "D\xBB");
static_assert(std::string_view("CAUSÕES\r\n"_w1252) == "CAUS\xD5"
                                                       "ES\r\n");
static_assert(std::string_view("the run "
                               "não"_w1252) == "the run n\xE3o");
static_assert(std::string_view(""_w1252).empty());

TEST(Literal1252, TodoCaractereDoWindows1252ViraOSeuByte)
{
    // Every character Windows-1252 has beyond ASCII, in byte order (the five unassigned
    // bytes by their C1 code points), against the run-time codec.
    const std::string_view todos = "€\u0081‚ƒ„…†‡ˆ‰Š‹Œ\u008DŽ\u008F\u0090‘’“”•–—˜™š›œ\u009DžŸ"
                                   "\u00A0¡¢£¤¥¦§¨©ª«¬\u00AD®¯°±²³´µ¶·¸¹º»¼½¾¿"
                                   "ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞßàáâãäåæçèéêëìíîïðñòóôõö÷øùúûüýþÿ"_w1252;
    ASSERT_EQ(todos.size(), 128u);
    for (std::size_t i = 0; i < todos.size(); ++i)
        EXPECT_EQ(static_cast<unsigned char>(todos[i]), 0x80 + i) << i;
    EXPECT_EQ(std::string(todos), Cp1252DeUtf8(Utf8De1252(todos)));
}

TEST(Literal1252, UsavelOndeUmLiteralComumEra)
{
    const char* const constante = "DIÁRIO RAZÃO"_w1252;
    EXPECT_EQ(std::string("conta ") + "não"_w1252 + "!", "conta n\xE3o!");
    EXPECT_STREQ(constante, "DI\xC1RIO RAZ\xC3O");
    EXPECT_EQ(Utf8De1252("Atenção"_w1252), "Atenção");
}
