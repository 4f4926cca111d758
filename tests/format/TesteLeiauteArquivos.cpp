/*
 * Tests the layout constants of the four digital files and the text helpers their fields rely on.
 * Each layout builds its file name from an entity text and fixes a record width that verificar
 * enforces by throwing logic_error; its fields cut a record by position.
 */
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "format/Data.h"
#include "format/Inteiro.h"
#include "format/LeiauteArquivos.h"
#include "format/TextoAscii.h"

TEST(LeiauteArquivos, NomesTamanhosECampos)
{
    EXPECT_EQ(LEIAUTE_LANCAMENTOS.nomeArquivo("1"), "ARQ_4.1.1_1_LANC_DIARIO_GERAL.txt");
    EXPECT_EQ(LEIAUTE_SALDO_MENSAL.nomeArquivo(""), "ARQ_4.1.2__SALDO_MESAL_DIARIO_GERAL.txt");
    EXPECT_EQ(LEIAUTE_CENTRO_CUSTO.nomeArquivo("02"), "ARQ_4.9.3_02_CENTRO_CUSTO_DESPESA.txt");
    EXPECT_EQ(LEIAUTE_PLANO_CONTAS.nomeArquivo("7"), "ARQ_4.9.2_7_PLANO_DIARIO_GERAL.txt");
    EXPECT_EQ(LEIAUTE_CENTRO_CUSTO.tamanho, 81);
    EXPECT_EQ(LEIAUTE_LANCAMENTOS.tamanho, 284);
    EXPECT_EQ(LEIAUTE_SALDO_MENSAL.tamanho, 106);
    EXPECT_EQ(LEIAUTE_PLANO_CONTAS.tamanho, 110);

    // The record is 8 date characters, 28 filler characters, then 17 digits and D, so the fields
    // read below sit at offsets 0, 36 and 53.
    const std::string registro = "01022024" + std::string(28, 'c') + "00000000000012345D";
    EXPECT_EQ(LeiauteSaldoMensal::DATA.em(registro), "01022024");
    EXPECT_EQ(LeiauteSaldoMensal::SALDO_INICIAL.em(registro), "00000000000012345");
    EXPECT_EQ(LeiauteSaldoMensal::INDICADOR_INICIAL.em(registro), "D");
    EXPECT_EQ(LeiauteSaldoMensal::DEBITOS.em(registro), ""); // past the record's end
    EXPECT_EQ(CampoValor(Moeda::deDecimal(12345, 2)), "00000000000012345");
}

TEST(LeiauteArquivos, RegistroDeOutroTamanhoNaoPassa)
{
    EXPECT_NO_THROW(LEIAUTE_CENTRO_CUSTO.verificar(std::string(81, ' ')));
    EXPECT_THROW(LEIAUTE_CENTRO_CUSTO.verificar(std::string(80, ' ')), std::logic_error);
    EXPECT_THROW(LEIAUTE_LANCAMENTOS.verificar(std::string(285, ' ')), std::logic_error);
}

TEST(AjudantesDeTexto, DigitosAparoEDiasDoMes)
{
    EXPECT_EQ(LerDigitos("00000000000012345"), 12345);
    // Eighteen nines still fit; nineteen digits, a sign or an empty text give no value.
    EXPECT_EQ(LerDigitos("999999999999999999"), 999999999999999999LL);
    EXPECT_EQ(LerDigitos("1234567890123456789"), std::nullopt);
    EXPECT_EQ(LerDigitos("-1"), std::nullopt);
    EXPECT_EQ(LerDigitos(""), std::nullopt);
    EXPECT_TRUE(SoDigitos("2024"));
    EXPECT_FALSE(SoDigitos(""));
    EXPECT_FALSE(SoDigitos("20 4"));
    EXPECT_EQ(DoisDigitos(7), "07");
    EXPECT_EQ(DoisDigitos(12), "12");
    EXPECT_EQ(Aparar("  a b  "), "a b");
    EXPECT_EQ(Aparar("   "), "");
    // Without a set of its own only spaces are trimmed, so the tab stays; a set passed in trims
    // any of its characters.
    EXPECT_EQ(Aparar(" \t "), "\t");
    EXPECT_EQ(Aparar("\t1,5\r\n", " \t\r\n"), "1,5");
    EXPECT_EQ(SemBrancosFinais(" 1100  "), " 1100");
    EXPECT_EQ(DiasNoMes(2, 2024), 29);
    // 1900 divides by 100 but not by 400, so its February has 28 days; 2000 divides by 400 and has
    // 29.
    EXPECT_EQ(DiasNoMes(2, 1900), 28);
    EXPECT_EQ(DiasNoMes(2, 2000), 29);
    EXPECT_EQ(DiasNoMes(4, 2023), 30);
}
