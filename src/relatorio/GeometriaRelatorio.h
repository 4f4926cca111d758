#pragma once

// The report's page, in millimetres. Positions inside a band are measured from the
// band's top left, and the bands start at the page margins.
namespace GeometriaRelatorio {

// A4 portrait, the same margin on the four sides.
constexpr double LARGURA_PAPEL = 210.0;
constexpr double ALTURA_PAPEL = 297.0;
constexpr double MARGEM = 6.35;
constexpr double ALTURA_UTIL = ALTURA_PAPEL - 2 * MARGEM;

// The header band (bndCacecalho), printed at the top of every page.
constexpr double ALTURA_CABECALHO = 32.808;

struct Posicao {
    double esquerda;
    double topo;
    double altura;
};
constexpr Posicao NOME{14.023, 10.319, 5.027};
constexpr Posicao ENDERECO{14.023, 15.610, 3.969};
constexpr Posicao CGC{14.023, 20.108, 3.440};
constexpr Posicao EXERCICIO{55.563, 19.050, 4.233};
// The validation report's own header keeps the exercise on the CGC's line.
constexpr Posicao EXERCICIO_NA_LINHA_DO_CGC{EXERCICIO.esquerda, CGC.topo, CGC.altura};
constexpr Posicao TITULO{14.023, 24.606, 4.233};
// The page number is right-justified: its box's right edge stays put and the text
// grows to the left.
constexpr Posicao PAGINA{175.684, 23.813, 4.233};
constexpr double LARGURA_PAGINA = 10.054;

// The detail band (bndDetalhe): the log in a monospaced font. The pitch is that of
// Courier New 10 pt: 0.6 em per character (6 pt) and 1.1328 em per line (its ascent
// plus descent), so the page layout does not depend on the fonts of the machine.
constexpr double DETALHE_ESQUERDA = 10.054;
constexpr double DETALHE_TOPO = 0.529;
constexpr double DETALHE_LARGURA = 178.594;
constexpr double MM_POR_PONTO = 25.4 / 72.0;
constexpr double PONTOS_FONTE_DETALHE = 10.0;
constexpr double LARGURA_CARACTERE = 0.6 * PONTOS_FONTE_DETALHE * MM_POR_PONTO;
constexpr double ALTURA_LINHA = 1.1328 * PONTOS_FONTE_DETALHE * MM_POR_PONTO;
constexpr double DETALHE_ALTURA = ALTURA_UTIL - ALTURA_CABECALHO - DETALHE_TOPO;

} // namespace GeometriaRelatorio
