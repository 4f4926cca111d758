#include <functional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "db/ConexaoBanco.h"
#include "db/ConjuntoDados.h"
#include "db/Registro.h"
#include "relatorio/TextoQt.h"

TEST(TextoQt, ConverteAsDuasFaixasQueDiferemDoLatin1)
{
    const struct {
        std::string bytes;
        char16_t unicode;
    } casos[] = {
        {"\x80", u'\u20AC'}, {"\x92", u'\u2019'}, {"\x96", u'\u2013'}, {"\x9F", u'\u0178'},
        {"\x81", u'\u0081'}, // unassigned in Windows-1252: kept as its C1 code point
        {"\xA0", u'\u00A0'}, {"\xC7", u'\u00C7'}, {"\xE3", u'\u00E3'}, {"A", u'A'},
    };
    for (const auto& caso : casos) {
        const QString texto = ParaQString(caso.bytes);
        ASSERT_EQ(texto.size(), 1) << caso.bytes;
        EXPECT_EQ(texto.at(0).unicode(), caso.unicode) << int(static_cast<unsigned char>(caso.bytes[0]));
    }
}

TEST(TextoQt, TodoByteVoltaIgual)
{
    std::string todos;
    for (int b = 1; b < 256; ++b)
        todos.push_back(static_cast<char>(b));
    EXPECT_EQ(DeQString(ParaQString(todos)), todos);
}

TEST(TextoQt, CaractereForaDoWindows1252ViraUmaInterrogacao)
{
    // One '?' per character, also for one outside the BMP (two UTF-16 units).
    EXPECT_EQ(DeQString(QString::fromUtf8("a\u4E2Db\U0001F600c\u20AC")), "a?b?c\x80");
}

// What the engine throws reaches the windows and the report through ParaQString: its
// accents must show as written, not as the two characters of a UTF-8 sequence.
TEST(TextoQt, MensagensDoMotorChegamLegiveis)
{
    const struct {
        std::function<void()> provocar;
        const char* esperado; // UTF-8, as the operator must read it
    } casos[] = {
        {[] {
             ConexaoBanco c;
             c.confirmar();
         },
         "N\u00E3o h\u00E1 transa\u00E7\u00E3o em andamento para confirmar"},
        {[] {
             ConexaoBanco c;
             c.iniciarTransacao();
         },
         "A conex\u00E3o com o banco de dados n\u00E3o est\u00E1 aberta"},
        {[] {
             ConjuntoDados d;
             d.primeiro();
         },
         "O conjunto de dados n\u00E3o est\u00E1 aberto"},
        {[] {
             Colunas c;
             (void)c.indiceObrigatorio("CONTA");
         },
         "Campo 'CONTA' n\u00E3o encontrado"},
    };
    for (const auto& c : casos) {
        try {
            c.provocar();
            ADD_FAILURE() << "sem exce\u00E7\u00E3o: " << c.esperado;
        } catch (const std::exception& e) {
            EXPECT_EQ(ParaQString(e.what()).toStdString(), std::string(c.esperado));
        }
    }
}
