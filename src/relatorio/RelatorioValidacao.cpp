/*
 * Lays out and paints the validation report. PaginarValidacao turns each ResultadoValidacao into a
 * run of typed elements with heights in millimetres and hands them to the paginator; they are
 * built with a zero top, and their place on the page comes from there. RelatorioValidacao works
 * out the pages once, in its constructor, and pintar passes each page's elements to
 * PintarElemento, which switches on the type and finds the set through the element's conjunto
 * index. The heights given here decide where pages break before anything is drawn, so each must
 * agree with what its painter draws.
 */
#include "relatorio/RelatorioValidacao.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include <QFontMetricsF>

#include "relatorio/FontesRelatorio.h"
#include "relatorio/GeometriaRelatorio.h"
#include "relatorio/GraficoMensal.h"
#include "relatorio/PaginacaoRelatorio.h"
#include "relatorio/Paleta.h"
#include "relatorio/PinturaRelatorio.h"
#include "relatorio/ReciboRelatorio.h"
#include "relatorio/RelatorioErros.h"
#include "relatorio/RelatorioPdf.h"
#include "relatorio/TextoQt.h"
#include "validation/RegrasValidacao.h"
#include "validation/SaidaValidacao.h"
#include "validation/ValoresValidacao.h"

namespace G = GeometriaRelatorio;

namespace {

using Tipo = ElementoValidacao::Tipo;

// Heights of the parts, in millimetres.
constexpr double ESPACO = 3.0;
constexpr double ALTURA_CONJUNTO = 8.0;
constexpr double ALTURA_RESUMO = 30.0;
constexpr double ALTURA_GRAFICO = 75.0;
constexpr double ALTURA_LINHA_TOTAIS = 4.4;
constexpr int LINHAS_TOTAIS = 15; // heading, twelve months, the year
constexpr double ALTURA_REGRA = 7.0;
constexpr std::size_t RECUO_CONTINUACAO = 4; // characters a wrapped finding is indented by

using Paginador = PaginadorElementos<ElementoValidacao>;

// Example: one error and two warnings give "<title> [X]: 1 erro, 2 avisos"; with both counts zero
// the text ends at ": ".
std::string TituloRegra(const std::string& codigo, long long erros, long long avisos)
{
    std::string t = regra::Titulo(codigo) + " [" + codigo + "]: ";
    if (erros > 0)
        t += std::to_string(erros) + (erros == 1 ? " erro" : " erros");
    if (erros > 0 && avisos > 0)
        t += ", ";
    if (avisos > 0)
        t += std::to_string(avisos) + (avisos == 1 ? " aviso" : " avisos");
    return t;
}

} // namespace

std::vector<PaginaRelatorioValidacao> PaginarValidacao(const std::vector<ResultadoValidacao>& resultados)
{
    Paginador p;
    // Several sets (a run of all entities): a first page with each set's verdict.
    const bool sumario = resultados.size() > 1;
    // The summary heading and one row per set come first, then the count of deliverable sets.
    if (sumario) {
        p.colocar({Tipo::Conjunto, 0, 0, ALTURA_CONJUNTO, {"Resumo dos conjuntos"}});
        int entregaveis = 0;
        // Each set's line is wrapped with an indent, and its height is the wrapped line count
        // times ALTURA_LINHA; the severity only picks the colour, Aviso painting green and Erro
        // red.
        for (std::size_t i = 0; i < resultados.size(); ++i) {
            std::vector<std::string> linhas = QuebrarTexto(LinhaResumoConjunto(resultados[i]), RECUO_CONTINUACAO);
            const double altura = static_cast<double>(linhas.size()) * G::ALTURA_LINHA;
            entregaveis += resultados[i].entregavel() ? 1 : 0;
            p.colocar({Tipo::Sumario, i, 0, altura, std::move(linhas),
                       resultados[i].entregavel() ? Gravidade::Aviso : Gravidade::Erro});
        }
        p.espaco(ESPACO);
        const std::size_t total = resultados.size();
        // Example: 3 sets with 2 deliverable give "3 conjuntos, 2 podem ser entregues", painted
        // red because not every set can be delivered.
        p.colocar({Tipo::Sumario,
                   0,
                   0,
                   G::ALTURA_LINHA,
                   {std::to_string(total) + " conjuntos, " + std::to_string(entregaveis) +
                    (entregaveis == 1 ? " pode ser entregue" : " podem ser entregues")},
                   entregaveis == static_cast<int>(total) ? Gravidade::Aviso : Gravidade::Erro});
    }
    for (std::size_t i = 0; i < resultados.size(); ++i) {
        const ResultadoValidacao& r = resultados[i];
        // A set with an empty entity is the consolidated one; a nonzero year is appended to the
        // title.
        std::string titulo = r.conjunto.empresa.empty() ? std::string("Conjunto consolidado")
                                                        : "Conjunto da entidade " + r.conjunto.empresa;
        if (r.ano != 0)
            titulo += " \x96 exerc\xED"
                      "cio " +
                      std::to_string(r.ano);
        // The second argument is false only for the first set of a report that has no summary.
        p.colocar({Tipo::Conjunto, i, 0, ALTURA_CONJUNTO, {titulo}}, i > 0 || sumario);
        p.colocar({Tipo::Resumo, i, 0, ALTURA_RESUMO, {}});
        p.espaco(ESPACO);
        // The receipt part exists only when the result carries one, and its height comes from the
        // receipt itself.
        if (r.recibo) {
            p.colocar({Tipo::Recibo, i, 0, AlturaRecibo(*r.recibo), {}});
            p.espaco(ESPACO);
        }
        p.colocar({Tipo::Grafico, i, 0, ALTURA_GRAFICO, {}});
        p.espaco(ESPACO);
        // Fifteen rows of 4.4 mm reserve 66 mm for the table.
        p.colocar({Tipo::Totais, i, 0, ALTURA_LINHA_TOTAIS * LINHAS_TOTAIS, {}});
        p.espaco(ESPACO);

        // With no groups the set ends with the green "no findings" line, and the rule headings are
        // skipped.
        if (r.grupos.empty()) {
            p.colocar({Tipo::SemAchados, i, 0, ALTURA_REGRA, {"Nenhum achado: o conjunto pode ser entregue."}});
            continue;
        }
        // Rules in the order their first finding appears; within a rule, the groups in
        // file and line order.
        std::vector<std::string> ordem;
        // The map sorts by code, so `ordem` is what keeps the order in which each rule first
        // appears; each rule's list keeps the groups in the order of r.grupos.
        std::map<std::string, std::vector<const GrupoAchados*>> porRegra;
        for (const GrupoAchados& g : r.grupos) {
            auto& lista = porRegra[g.regra];
            if (lista.empty())
                ordem.push_back(g.regra);
            lista.push_back(&g);
        }
        for (const std::string& codigo : ordem) {
            // Occurrences are added up separately for errors and warnings, and they feed both the
            // heading text and its colour.
            long long erros = 0, avisos = 0;
            for (const GrupoAchados* g : porRegra[codigo])
                (g->gravidade == Gravidade::Erro ? erros : avisos) += g->ocorrencias;
            // A heading never ends a page alone: it goes with the first finding.
            const std::vector<std::string> primeira =
                QuebrarTexto(LinhaDiagnostico(*porRegra[codigo].front()), RECUO_CONTINUACAO);
            // Example: a first finding that wraps to two lines makes the heading need 7 mm plus
            // two line heights, so it moves to the next page whenever that finding would not fit
            // under it.
            const double juntos = ALTURA_REGRA + static_cast<double>(primeira.size()) * G::ALTURA_LINHA;
            p.colocar({Tipo::Regra,
                       i,
                       0,
                       juntos,
                       {TituloRegra(codigo, erros, avisos)},
                       erros > 0 ? Gravidade::Erro : Gravidade::Aviso});
            // The heading's element reserved room for the first finding; hand it back.
            p.espaco(-(juntos - ALTURA_REGRA));
            // Remedies are kept in the order they first appear, and a linear search drops repeats,
            // so a remedy shared by several groups is printed once.
            std::vector<std::string> solucoes; // the rule's remedies, each once
            for (const GrupoAchados* g : porRegra[codigo]) {
                std::vector<std::string> linhas = QuebrarTexto(LinhaDiagnostico(*g), RECUO_CONTINUACAO);
                const double altura = static_cast<double>(linhas.size()) * G::ALTURA_LINHA;
                p.colocar({Tipo::Achado, i, 0, altura, std::move(linhas), g->gravidade});
                const std::string solucao = "Solu\xE7\xE3o: " + regra::Solucao(*g);
                if (std::find(solucoes.begin(), solucoes.end(), solucao) == solucoes.end())
                    solucoes.push_back(solucao);
            }
            for (const std::string& solucao : solucoes) {
                std::vector<std::string> linhas = QuebrarTexto(solucao, RECUO_CONTINUACAO);
                const double altura = static_cast<double>(linhas.size()) * G::ALTURA_LINHA;
                p.colocar({Tipo::Solucao, i, 0, altura, std::move(linhas)});
            }
            // A 1.5 mm gap separates one rule from the next.
            p.espaco(1.5);
        }
    }
    // The paginator is handed over as an rvalue to give up its pages.
    return std::move(p).paginas();
}

namespace {

// The box is green or red by deliverability; the left column lists each file type's name and
// record count (a negative count reads "ausente"), and the right side holds the verdict and the
// summary line.
void PintarResumo(QPainter& p, const Escala& e, const ElementoValidacao& el, const ResultadoValidacao& r)
{
    const bool entregavel = r.entregavel();
    const QRectF caixa = e.caixa(G::DETALHE_ESQUERDA, el.topo, G::DETALHE_LARGURA, el.altura);
    p.setPen(QPen(entregavel ? VERDE : VERMELHO, e.y(0.5)));
    p.setBrush(entregavel ? FUNDO_VERDE : FUNDO_VERMELHO);
    p.drawRect(caixa);
    p.setBrush(Qt::NoBrush);

    p.setFont(FonteSans(8.0));
    p.setPen(Qt::black);
    const double linha = 5.2;
    for (int i = 0; i < TIPOS_ARQUIVO; ++i) {
        const long long n = r.totais.registros[i];
        const QString registros =
            n < 0 ? QStringLiteral("ausente") : QStringLiteral("%1 %2").arg(n).arg(n == 1 ? "registro" : "registros");
        const QRectF texto = e.caixa(G::DETALHE_ESQUERDA + 3, el.topo + 3 + i * linha, 100, linha);
        p.drawText(texto, Qt::AlignLeft | Qt::AlignVCenter, ParaQString(r.conjunto.arquivos[i].nome));
        p.drawText(texto, Qt::AlignRight | Qt::AlignVCenter, registros);
    }
    // The file column starts 3 mm into the box and is 100 mm wide, so it ends at 103 mm and the
    // verdict starts at 108 mm.
    const double esquerda = 108;
    const QRectF direita = e.caixa(G::DETALHE_ESQUERDA + esquerda, el.topo + 3, G::DETALHE_LARGURA - esquerda - 3, 12);
    p.setPen(entregavel ? VERDE : VERMELHO);
    p.setFont(FonteSans(11.0, true));
    p.drawText(direita, Qt::AlignCenter | Qt::TextDontClip,
               entregavel ? QStringLiteral("PODE SER ENTREGUE") : QStringLiteral("NÃO PODE SER ENTREGUE"));
    p.setFont(FonteSans(9.0));
    p.setPen(Qt::black);
    p.drawText(e.caixa(G::DETALHE_ESQUERDA + esquerda, el.topo + 15, G::DETALHE_LARGURA - esquerda - 3, 10),
               Qt::AlignCenter, ParaQString(LinhaResumo(r)));
}

// The widest amount a record of the layout holds: 17 digits with their separators.
const QString MAIOR_VALOR = QStringLiteral("999.999.999.999.999,99");

void PintarTotais(QPainter& p, const Escala& e, const ElementoValidacao& el, const ResultadoValidacao& r)
{
    static const char* const MESES[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                        "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    // Month, then the journal's records, debits and credits, then the balances file's.
    // The four amount columns share what the month and the counts leave.
    constexpr double MES = 22;
    constexpr double CONTAGEM = 14;
    // The month column and the two count columns are taken off the detail width, and the four
    // amount columns share the rest equally.
    constexpr double VALOR = (G::DETALHE_LARGURA - MES - 2 * CONTAGEM) / 4;
    constexpr double MARGEM_CELULA = 1;
    const double larguras[] = {MES, CONTAGEM, VALOR, VALOR, CONTAGEM, VALOR, VALOR};
    const QString cabecalhos[] = {QStringLiteral("Mês"),
                                  QStringLiteral("Lanç."),
                                  QStringLiteral("Débitos lanç."),
                                  QStringLiteral("Créditos lanç."),
                                  QStringLiteral("Saldos"),
                                  QStringLiteral("Débitos saldos"),
                                  QStringLiteral("Créditos saldos")};
    // The table's size is the one at which the widest amount, in bold, fits its column
    // on this device's fonts; a cell wider still (a year's sum can pass the record's
    // limit) is narrowed on its own. A cut amount would be a wrong amount.
    double pontos = 7.5;
    {
        // Example: if the widest amount takes 120 device units where 100 fit, 7.5 points becomes
        // floor(7.5 × 100 / 120 × 10) / 10 = 6.2. Rounding down keeps the text within the column.
        const double cabe = e.x(VALOR - 2 * MARGEM_CELULA);
        const double ocupa = QFontMetricsF(FonteSans(pontos, true), p.device()).horizontalAdvance(MAIOR_VALOR);
        if (ocupa > cabe)
            pontos = std::floor(pontos * cabe / ocupa * 10) / 10;
    }
    // Paints one row of seven cells from left to right. The month is aligned left and the numbers
    // right, each cell is inset by its margin, and the row's top is its index times the row
    // height.
    const auto celulas = [&](int linha, const QString(&textos)[7], bool negrito, const QColor& cor) {
        double x = G::DETALHE_ESQUERDA;
        p.setPen(cor);
        for (int c = 0; c < 7; ++c) {
            const QRectF celula = e.caixa(x + MARGEM_CELULA, el.topo + linha * ALTURA_LINHA_TOTAIS,
                                          larguras[c] - 2 * MARGEM_CELULA, ALTURA_LINHA_TOTAIS);
            QFont fonte = FonteSans(pontos, negrito);
            const double ocupa = QFontMetricsF(fonte, p.device()).horizontalAdvance(textos[c]);
            // A text still too wide is narrowed by horizontal stretch instead of being cut: a
            // 110-unit text in a 100-unit cell gets stretch 90, and the stretch never goes below
            // 1.
            if (ocupa > celula.width())
                fonte.setStretch(std::max(1, static_cast<int>(std::floor(100.0 * celula.width() / ocupa))));
            p.setFont(fonte);
            p.drawText(celula, (c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter | Qt::TextDontClip,
                       textos[c]);
            x += larguras[c];
        }
    };
    // Only the heading row, row 0, gets the grey background.
    p.fillRect(e.caixa(G::DETALHE_ESQUERDA, el.topo, G::DETALHE_LARGURA, ALTURA_LINHA_TOTAIS), QColor(230, 230, 230));
    celulas(0, cabecalhos, true, Qt::black);
    // The year's totals are built up month by month with the same values that are printed.
    TotaisMes ano;
    const auto valor = [](std::int64_t c) { return ParaQString(Centavos(c)); };
    for (int m = 0; m < 12; ++m) {
        const TotaisMes& t = r.totais.meses[m];
        ano += t;
        const QString textos[7] = {QString::fromUtf8(MESES[m]) +
                                       (MesDivergente(t) ? QStringLiteral(" (!)") : QString()),
                                   QString::number(t.registrosDiario),
                                   valor(t.debitosDiario),
                                   valor(t.creditosDiario),
                                   QString::number(t.registrosSaldos),
                                   valor(t.debitosSaldos),
                                   valor(t.creditosSaldos)};
        // Odd months (February, April and so on) fall on even rows, m + 1, and are shaded.
        if (m % 2 == 1)
            p.fillRect(e.caixa(G::DETALHE_ESQUERDA, el.topo + (m + 1) * ALTURA_LINHA_TOTAIS, G::DETALHE_LARGURA,
                               ALTURA_LINHA_TOTAIS),
                       QColor(246, 246, 246));
        // A divergent month is painted red and also gets the " (!)" mark, so it stays visible
        // without colour.
        celulas(m + 1, textos, false, MesDivergente(t) ? VERMELHO : QColor(Qt::black));
    }
    const QString total[7] = {QStringLiteral("Ano"),     QString::number(ano.registrosDiario), valor(ano.debitosDiario),
                              valor(ano.creditosDiario), QString::number(ano.registrosSaldos), valor(ano.debitosSaldos),
                              valor(ano.creditosSaldos)};
    // The year's row is row 13, right after December.
    celulas(13, total, true, Qt::black);
    p.setPen(QPen(Qt::black, e.y(0.2)));
    // Rules are drawn above and below the heading and above and below the year's row.
    for (int l : {0, 1, 13, 14}) {
        const double y = e.y(el.topo + l * ALTURA_LINHA_TOTAIS);
        p.drawLine(QPointF(e.x(G::DETALHE_ESQUERDA), y), QPointF(e.x(G::DETALHE_ESQUERDA + G::DETALHE_LARGURA), y));
    }
}

// Each element is painted inside its own top and height. Headings and single-line parts draw their
// first line, and multi-line parts draw every line on its own baseline.
void PintarElemento(QPainter& p, const Escala& e, const QFont& detalhe, const ElementoValidacao& el,
                    const ResultadoValidacao& r)
{
    switch (el.tipo) {
    case Tipo::Conjunto:
        p.setFont(FonteSans(11.0, true));
        p.setPen(Qt::black);
        p.drawText(e.caixa(G::DETALHE_ESQUERDA, el.topo, G::DETALHE_LARGURA, el.altura - 1),
                   Qt::AlignLeft | Qt::AlignVCenter, ParaQString(el.linhas.front()));
        break;
    case Tipo::Resumo: PintarResumo(p, e, el, r); break;
    case Tipo::Recibo: PintarRecibo(p, e, el.topo, *r.recibo, r.entregavel()); break;
    // The chart's caption takes the first 5 mm, and the chart fills the rest below a 1 mm gap.
    case Tipo::Grafico:
        p.setFont(FonteSans(9.0, true));
        p.setPen(Qt::black);
        p.drawText(e.caixa(G::DETALHE_ESQUERDA, el.topo, G::DETALHE_LARGURA, 5), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Movimento por mês: lançamentos (barras) e saldos mensais (marcas)"));
        PintarGraficoMensal(p, e, e.caixa(G::DETALHE_ESQUERDA, el.topo + 6, G::DETALHE_LARGURA, el.altura - 6),
                            r.totais);
        break;
    case Tipo::Totais: PintarTotais(p, e, el, r); break;
    // Rule headings draw only in the first ALTURA_REGRA millimetres, although their element was
    // placed with room for the first finding. The colour is red for a rule with errors, orange for
    // warnings only, and green for no findings.
    case Tipo::Regra:
    case Tipo::SemAchados:
        p.setFont(FonteSans(9.0, true));
        p.setPen(el.tipo == Tipo::SemAchados ? VERDE : el.gravidade == Gravidade::Erro ? VERMELHO : LARANJA);
        p.drawText(e.caixa(G::DETALHE_ESQUERDA, el.topo + 1, G::DETALHE_LARGURA, ALTURA_REGRA - 1),
                   Qt::AlignLeft | Qt::AlignVCenter, ParaQString(el.linhas.front()));
        break;
    case Tipo::Achado:
    case Tipo::Solucao:
    // Each line is drawn at its baseline: the element's top plus i line heights, plus the font's
    // ascent on this device. Remedies are italic and blue.
    case Tipo::Sumario: {
        QFont fonte = detalhe;
        fonte.setItalic(el.tipo == Tipo::Solucao);
        p.setFont(fonte);
        // A summary row: the set's verdict in its colour (the severity carries it).
        p.setPen(el.tipo == Tipo::Solucao   ? QColor(0, 70, 140)
                 : el.tipo == Tipo::Sumario ? (el.gravidade == Gravidade::Erro ? VERMELHO : VERDE)
                                            : QColor(Qt::black));
        const double ascendente = QFontMetricsF(fonte, p.device()).ascent();
        for (std::size_t i = 0; i < el.linhas.size(); ++i)
            p.drawText(QPointF(e.x(G::DETALHE_ESQUERDA),
                               e.y(el.topo + static_cast<double>(i) * G::ALTURA_LINHA) + ascendente),
                       ParaQString(el.linhas[i]));
        break;
    }
    }
}

} // namespace

// paginas_ is computed from the member resultados_ after the move, which works only because
// resultados_ is declared before paginas_ in the class.
RelatorioValidacao::RelatorioValidacao(CabecalhoRelatorio cabecalho, std::vector<ResultadoValidacao> resultados)
    : cabecalho_(std::move(cabecalho))
    , resultados_(std::move(resultados))
    , paginas_(PaginarValidacao(resultados_))
{
}

// The page count goes to the shared page painter, and for each page the callback paints that
// page's elements against their own set's result.
void RelatorioValidacao::pintar(QPagedPaintDevice& dispositivo) const
{
    PintarPaginas(
        dispositivo, cabecalho_, QStringLiteral("RELATÓRIO DE VALIDAÇÃO DOS ARQUIVOS DIGITAIS"),
        static_cast<int>(paginas_.size()),
        [this](QPainter& pintor, const Escala& escala, const QFont& detalhe, int pagina) {
            for (const ElementoValidacao& el : paginas_[static_cast<std::size_t>(pagina)])
                PintarElemento(pintor, escala, detalhe, el, resultados_[el.conjunto]);
        },
        G::EXERCICIO_NA_LINHA_DO_CGC);
}

// The report object takes its own copy of the results through its by-value constructor, and the
// painting callback refers to that object only while GravarPdf runs.
void GravarRelatorioValidacaoPdf(const std::string& caminhoPdf, const CabecalhoRelatorio& cabecalho,
                                 const std::vector<ResultadoValidacao>& resultados)
{
    const RelatorioValidacao relatorio(cabecalho, resultados);
    GravarPdf(caminhoPdf, TITULO_VALIDACAO_PDF,
              [&relatorio](QPagedPaintDevice& dispositivo) { relatorio.pintar(dispositivo); });
}
