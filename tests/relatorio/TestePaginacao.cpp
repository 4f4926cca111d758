/*
 * Checks PaginarRelatorio, which cuts the log into pages of detail lines sized by MetricasDetalhe
 * (characters per line, lines per page). Long lines are wrapped by character, embedded line breaks
 * are split and tabs are expanded, and no line may be lost or repeated. Achatar joins the pages
 * back into one sequence so that the whole output can be compared with the expected printed lines.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ApoioRelatorio.h"
#include "relatorio/PaginacaoRelatorio.h"

namespace {

std::vector<std::string> Achatar(const std::vector<PaginaRelatorio>& paginas)
{
    std::vector<std::string> linhas;
    for (const auto& pagina : paginas)
        linhas.insert(linhas.end(), pagina.begin(), pagina.end());
    return linhas;
}

} // namespace

TEST(PaginacaoRelatorio, CapacidadeDaFaixaDeDetalheNoA4)
{
    // 178.594 mm at 6 pt per character; 250.963 mm at 11.328 pt per line.
    const MetricasDetalhe m = MetricasPadrao();
    EXPECT_EQ(m.caracteresPorLinha, 84);
    EXPECT_EQ(m.linhasPorPagina, 62);
}

// Even an empty log yields exactly one page, which has no detail lines.
TEST(PaginacaoRelatorio, LogVazioDaUmaPaginaSemDetalhe)
{
    const auto paginas = PaginarRelatorio({});
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_TRUE(paginas[0].empty());
}

TEST(PaginacaoRelatorio, LogCurtoCabeEmUmaPaginaComoEsta)
{
    const auto log = LogComProblemas(2);
    const auto paginas = PaginarRelatorio(log);
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_EQ(paginas[0], log);
}

TEST(PaginacaoRelatorio, LogLongoContinuaEmPaginasSemPerderNemRepetirLinhas)
{
    // The inserted line is 84 + 84 + 3 characters long and wraps into 3 printed lines, so the 132
    // log lines print as 134: 62 + 62 + 10.
    std::vector<std::string> log = LogComProblemas(21); // 131 lines
    const std::string longa = std::string(84, 'A') + std::string(84, 'B') + "FIM";
    log.insert(log.begin() + 70, longa);

    const auto paginas = PaginarRelatorio(log);
    ASSERT_EQ(paginas.size(), 3u);
    EXPECT_EQ(paginas[0].size(), 62u);
    EXPECT_EQ(paginas[1].size(), 62u);
    EXPECT_EQ(paginas[2].size(), 131u + 3 - 124);

    std::vector<std::string> esperado = log;
    esperado.erase(esperado.begin() + 70);
    esperado.insert(esperado.begin() + 70, {std::string(84, 'A'), std::string(84, 'B'), "FIM"});
    EXPECT_EQ(Achatar(paginas), esperado);
}

TEST(PaginacaoRelatorio, QuebraPorCaractereQuebrasEmbutidasETabulacoes)
{
    // Ten characters per line and a hundred lines per page, so every case below fits on a single
    // page.
    const MetricasDetalhe estreita{10, 100};
    const struct {
        std::string linha;
        std::vector<std::string> impressas;
    } casos[] = {
        {"", {""}},
        {"0123456789", {"0123456789"}},
        {"0123456789X", {"0123456789", "X"}},
        {"AB CD EF GH IJ", {"AB CD EF G", "H IJ"}}, // by character, not by word
        {"UM\r\nDOIS\nTRES\rQUATRO", {"UM", "DOIS", "TRES", "QUATRO"}},
        {"FIM\r\n", {"FIM", ""}},
        {"A\tB", {"A       B"}},
        {"ABCDEFGHI\tZ", {"ABCDEFGHI ", "      Z"}},
        {"\xC7\xC3O\xC7\xC3O\xC7\xC3O\xC7\xC3", {"\xC7\xC3O\xC7\xC3O\xC7\xC3O\xC7", "\xC3"}},
    };
    // Tab stops fall every 8 columns: "A\tB" puts B at column 8. In "ABCDEFGHI\tZ" the tab at
    // column 9 runs to column 16, so after the break at 10 the continuation still carries 6 spaces
    // before Z. Each non-ASCII byte counts as one column.
    for (const auto& caso : casos)
        EXPECT_EQ(Achatar(PaginarRelatorio({caso.linha}, estreita)), caso.impressas) << caso.linha;
}

TEST(PaginacaoRelatorio, PaginaCheiaNaoDeixaPaginaVaziaNoFim)
{
    // 124 lines fill exactly two pages of 62 without adding an empty third page, while 125 lines
    // spill one line onto a third.
    const std::vector<std::string> log(124, "X");
    EXPECT_EQ(PaginarRelatorio(log).size(), 2u);
    EXPECT_EQ(PaginarRelatorio(std::vector<std::string>(125, "X")).size(), 3u);
}
