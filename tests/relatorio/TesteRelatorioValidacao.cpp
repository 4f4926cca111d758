// The validation report's layout: what goes on which page, checked without painting.

#include <gtest/gtest.h>

#include "relatorio/GeometriaRelatorio.h"
#include "relatorio/RelatorioValidacao.h"

namespace {

using Tipo = ElementoValidacao::Tipo;

// Builds one set with regras × gruposPorRegra finding groups. Groups take the rules in turn
// (regra-0, regra-1, … then back to regra-0), and their severity alternates between Erro and
// Aviso. ComAchados(0, 0) yields a set with no groups at all.
ResultadoValidacao ComAchados(int regras, int gruposPorRegra)
{
    ResultadoValidacao r;
    r.conjunto.empresa = "3";
    r.ano = 2008;
    for (int g = 0; g < regras * gruposPorRegra; ++g) {
        GrupoAchados grupo;
        grupo.nomeArquivo = "ARQ_4.1.1_3_LANC_DIARIO_GERAL.txt";
        grupo.linha = g + 1;
        grupo.regra = "regra-" + std::to_string(g % regras);
        grupo.gravidade = g % 2 ? Gravidade::Aviso : Gravidade::Erro;
        // The account number differs from one group to the next, and the message is long enough
        // that each finding wraps onto a second line, as the test below checks.
        grupo.mensagem =
            "conta \xAB" + std::to_string(11110100 + g) +
            "\xBB n\xE3o est\xE1 no arquivo do plano de contas, uma mensagem longa o bastante para quebrar";
        grupo.ocorrencias = 1;
        r.grupos.push_back(grupo);
    }
    return r;
}

} // namespace

TEST(RelatorioValidacao, ConjuntoSemAchadosCabeNumaPagina)
{
    // A set without findings fits on one page, with its elements in this fixed order: set header,
    // summary, chart, totals, then the no-findings marker.
    const auto paginas = PaginarValidacao({ComAchados(0, 0)});
    ASSERT_EQ(paginas.size(), 1u);
    std::vector<Tipo> tipos;
    for (const auto& e : paginas[0])
        tipos.push_back(e.tipo);
    EXPECT_EQ(tipos, (std::vector<Tipo>{Tipo::Conjunto, Tipo::Resumo, Tipo::Grafico, Tipo::Totais, Tipo::SemAchados}));
}

TEST(RelatorioValidacao, AchadosCorremPelasPaginasSemTituloSozinhoNoPe)
{
    // The two sets hold 3 × 60 + 1 = 181 findings, which spill over more than three pages. The
    // second set must open a new page, and it must be the last page.
    const auto paginas = PaginarValidacao({ComAchados(3, 60), ComAchados(1, 1)});
    ASSERT_GT(paginas.size(), 3u);
    int achados = 0;
    std::size_t paginaDoSegundo = 0;
    for (std::size_t p = 0; p < paginas.size(); ++p) {
        const auto& pagina = paginas[p];
        ASSERT_FALSE(pagina.empty()) << "p\xE1gina " << p + 1;
        for (std::size_t i = 0; i < pagina.size(); ++i) {
            const ElementoValidacao& e = pagina[i];
            // Every element must lie between the header's height and the usable height; the 1e-9
            // allows for floating-point rounding in the summed positions.
            EXPECT_GE(e.topo, GeometriaRelatorio::ALTURA_CABECALHO) << "p\xE1gina " << p + 1;
            EXPECT_LE(e.topo + e.altura, GeometriaRelatorio::ALTURA_UTIL + 1e-9) << "p\xE1gina " << p + 1;
            // A rule title must be followed on the same page by a finding, so a title never ends a
            // page on its own.
            if (e.tipo == Tipo::Regra) {
                ASSERT_LT(i + 1, pagina.size()) << "t\xEDtulo de regra sozinho no p\xE9 da p\xE1gina " << p + 1;
                EXPECT_EQ(pagina[i + 1].tipo, Tipo::Achado);
            }
            if (e.tipo == Tipo::Achado) {
                ++achados;
                EXPECT_EQ(e.linhas.size(), 2u); // the long message wraps once
            }
            if (e.tipo == Tipo::Conjunto && e.conjunto == 1) {
                paginaDoSegundo = p;
                EXPECT_EQ(i, 0u) << "o segundo conjunto come\xE7"
                                    "a numa p\xE1gina nova";
            }
        }
    }
    EXPECT_EQ(achados, 181);
    EXPECT_EQ(paginaDoSegundo, paginas.size() - 1);
}

// A report of several sets opens with a page of their verdicts, one row per set and the
// total; each set then starts a page of its own.
TEST(RelatorioValidacao, VariosConjuntosComecamPeloResumo)
{
    // One set with a single error and one consolidated set, marked by its empty empresa and having
    // no findings.
    ResultadoValidacao recusado = ComAchados(1, 1);
    recusado.erros = 1;
    ResultadoValidacao consolidado = ComAchados(0, 0);
    consolidado.conjunto.empresa.clear();
    const auto paginas = PaginarValidacao({recusado, consolidado});
    ASSERT_GE(paginas.size(), 2u);
    std::vector<Tipo> tipos;
    for (const auto& e : paginas[0])
        tipos.push_back(e.tipo);
    // The first page holds the set header, then one summary row per set, then a total row: two
    // sets give three Sumario elements.
    EXPECT_EQ(tipos, (std::vector<Tipo>{Tipo::Conjunto, Tipo::Sumario, Tipo::Sumario, Tipo::Sumario}));
    EXPECT_EQ(paginas[0][1].gravidade, Gravidade::Erro);
    EXPECT_EQ(paginas[0][2].gravidade, Gravidade::Aviso);
    EXPECT_NE(paginas[0][2].linhas.front().find("conjunto consolidado"), std::string::npos);
    EXPECT_EQ(paginas[0][3].linhas.front(), "2 conjuntos, 1 pode ser entregue");
    // After the summary page, set 0 starts page 2 with its own set header.
    EXPECT_EQ(paginas[1].front().tipo, Tipo::Conjunto);
    EXPECT_EQ(paginas[1].front().conjunto, 0u);
}
