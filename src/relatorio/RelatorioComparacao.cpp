/*
 * Builds and paints the comparison report. PaginarComparacao turns each compared set into
 * elements: a title, a summary, a chart when the balances differ, and the wrapped difference
 * texts. PaginadorElementos assigns their pages and tops, and GravarRelatorioComparacaoPdf paints
 * those pages. Each element keeps its set's index, which is how painting finds the
 * ComparacaoConjunto behind it.
 */
#include "relatorio/RelatorioComparacao.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <QFontMetricsF>

#include "relatorio/FontesRelatorio.h"
#include "relatorio/GeometriaRelatorio.h"
#include "relatorio/PaginacaoRelatorio.h"
#include "relatorio/Paleta.h"
#include "relatorio/RelatorioPdf.h"
#include "relatorio/TextoQt.h"
#include "validation/SaidaComparacao.h"
#include "validation/SaidaValidacao.h"
#include "validation/ValoresValidacao.h"

namespace G = GeometriaRelatorio;

namespace {

using Tipo = ElementoComparacao::Tipo;

// Element heights in millimetres, reserved by the paginator; painting stays inside them.
constexpr double ALTURA_CONJUNTO = 8.0;
constexpr double ALTURA_RESUMO = 12.0;
constexpr double ALTURA_GRAFICO = 70.0;
constexpr std::size_t RECUO = 4;

const QColor COR_DEBITO(46, 109, 180);
const QColor COR_CREDITO(224, 138, 30);

using Paginador = PaginadorElementos<ElementoComparacao>;

bool TemSaldosDiferentes(const ComparacaoConjunto& c)
{
    for (int m = 0; m < 12; ++m)
        if (c.diferencaDebitos[m] != Moeda() || c.diferencaCreditos[m] != Moeda())
            return true;
    // A set differs in balances when any month's debit or credit difference is nonzero, or when
    // contasSaldos is positive even though every month matches.
    return c.contasSaldos > 0;
}

QString Reais(Moeda valor)
{
    // The scaled value is divided by 100, truncating toward zero, and passed to Centavos for its
    // text.
    return ParaQString(Centavos(valor.escalado() / 100));
}

} // namespace

std::vector<PaginaComparacao> PaginarComparacao(const std::vector<ComparacaoConjunto>& comparacoes)
{
    Paginador p;
    for (std::size_t i = 0; i < comparacoes.size(); ++i) {
        const ComparacaoConjunto& c = comparacoes[i];
        // Every set after the first asks for a page of its own; topo stays 0 here because colocar
        // assigns it.
        p.colocar({Tipo::Conjunto,
                   i,
                   0,
                   ALTURA_CONJUNTO,
                   {c.empresa.empty() ? std::string("Conjunto consolidado") : "Entidade " + c.empresa}},
                  i > 0);
        p.colocar({Tipo::Resumo, i, 0, ALTURA_RESUMO, {LinhaResumoComparacao(c)}});
        // A chart is placed only for a set found in both deliveries that has some balance
        // difference.
        if (c.noAtual && c.noAnterior && TemSaldosDiferentes(c))
            p.colocar({Tipo::Grafico, i, 0, ALTURA_GRAFICO, {}});
        for (const std::string& texto : LinhasComparacao(c)) {
            // Each difference text is one element, so its wrapped lines stay together and move as
            // a whole to the next page when they don't fit; an empty text gives a zero-height
            // element.
            std::vector<std::string> linhas = QuebrarTexto(texto, RECUO);
            const double altura = static_cast<double>(linhas.size()) * G::ALTURA_LINHA;
            p.colocar({Tipo::Linha, i, 0, altura, std::move(linhas)});
        }
    }
    return std::move(p).paginas();
}

void PintarGraficoDiferencas(QPainter& p, const Escala& e, const QRectF& area, const ComparacaoConjunto& c)
{
    static const char* const MESES[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                        "jul", "ago", "set", "out", "nov", "dez"};
    const auto absoluto = [](Moeda v) { return v < Moeda() ? -v.escalado() : v.escalado(); };
    // Starting at 1 keeps the divisor above zero when every month is equal.
    std::int64_t maior = 1;
    for (int m = 0; m < 12; ++m)
        maior = std::max({maior, absoluto(c.diferencaDebitos[m]), absoluto(c.diferencaCreditos[m])});
    p.save();
    p.setFont(FonteSans(7.0));
    const double rotulo = QFontMetricsF(p.font(), p.device()).height();
    const double legenda = rotulo * 1.6;
    // This leaves a legend band 1.6 label rows tall at the top and two label rows at the bottom
    // for the month names.
    const QRectF grafico(area.left() + e.x(2), area.top() + legenda, area.width() - e.x(4),
                         area.height() - legenda - 2 * rotulo);
    const double zero = grafico.center().y();
    const double meia = grafico.height() / 2 - rotulo;
    p.setPen(QPen(QColor(210, 210, 210), e.y(0.2)));
    p.drawRect(grafico);
    p.setPen(QPen(Qt::black, e.y(0.3)));
    p.drawLine(QPointF(grafico.left(), zero), QPointF(grafico.right(), zero));
    const double coluna = grafico.width() / 12;
    const double barra = coluna * 0.32;
    const auto pintarBarra = [&](double x, Moeda valor, const QColor& cor) {
        if (valor == Moeda())
            return;
        // Heights scale to the largest absolute difference of both series: if that is 500, a
        // difference of 250 reaches half of meia, which stops one label row short of the frame.
        const double altura = meia * static_cast<double>(absoluto(valor)) / static_cast<double>(maior);
        // Positive bars rise from the zero line and negative ones hang below it. Any nonzero value
        // is at least 0.3 mm thick so it stays visible, and a zero draws neither a bar nor a
        // label.
        const QRectF r(x, valor > Moeda() ? zero - altura : zero, barra, std::max(altura, e.y(0.3)));
        p.fillRect(r, cor);
        p.setPen(Qt::black);
        const QRectF texto(x - coluna / 2, valor > Moeda() ? r.top() - rotulo : r.bottom(), coluna + barra, rotulo);
        p.drawText(texto, Qt::AlignCenter | Qt::TextDontClip, Reais(valor));
    };
    for (int m = 0; m < 12; ++m) {
        // Within each month's column, the debit bar starts at 16 percent, a 4 percent gap follows,
        // then the credit bar: 16 + 32 + 4 + 32 = 84 percent of the column.
        const double x = grafico.left() + m * coluna + coluna * 0.16;
        pintarBarra(x, c.diferencaDebitos[m], COR_DEBITO);
        pintarBarra(x + barra + coluna * 0.04, c.diferencaCreditos[m], COR_CREDITO);
        p.setPen(Qt::black);
        p.drawText(QRectF(grafico.left() + m * coluna, grafico.bottom(), coluna, rotulo * 1.5), Qt::AlignCenter,
                   QString::fromLatin1(MESES[m]));
    }
    double x = area.left();
    for (const auto& [cor, texto] : {std::pair{COR_DEBITO, QStringLiteral("d\u00E9bitos (atual \u2212 anterior)")},
                                     std::pair{COR_CREDITO, QStringLiteral("cr\u00E9ditos (atual \u2212 anterior)")}}) {
        p.fillRect(QRectF(x, area.top() + rotulo * 0.2, e.x(3), rotulo * 0.8), cor);
        p.setPen(Qt::black);
        const QRectF t(x + e.x(4), area.top(), e.x(60), rotulo);
        p.drawText(t, Qt::AlignLeft | Qt::AlignVCenter, texto);
        x += e.x(65);
    }
    // save and restore hand the painter back with the caller's font and pen.
    p.restore();
}

namespace {

void PintarElemento(QPainter& p, const Escala& e, const QFont& detalhe, const ElementoComparacao& el,
                    const ComparacaoConjunto& c)
{
    switch (el.tipo) {
    case Tipo::Conjunto:
        p.setFont(FonteSans(11.0, true));
        p.setPen(Qt::black);
        p.drawText(e.caixa(G::DETALHE_ESQUERDA, el.topo, G::DETALHE_LARGURA, el.altura - 1),
                   Qt::AlignLeft | Qt::AlignVCenter, ParaQString(el.linhas.front()));
        break;
    case Tipo::Resumo: {
        // The box gets a green frame and fill when the deliveries are equal, otherwise an orange
        // frame on a light orange fill, and the verdict is appended to the summary text.
        const bool igual = c.igual();
        const QRectF caixa = e.caixa(G::DETALHE_ESQUERDA, el.topo, G::DETALHE_LARGURA, el.altura - 2);
        p.setPen(QPen(igual ? VERDE : LARANJA, e.y(0.5)));
        p.setBrush(igual ? FUNDO_VERDE : QColor(255, 243, 224));
        p.drawRect(caixa);
        p.setBrush(Qt::NoBrush);
        p.setPen(Qt::black);
        p.setFont(FonteSans(8.5, true));
        p.drawText(caixa.adjusted(e.x(2), 0, -e.x(2), 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                   ParaQString(el.linhas.front()) + (igual ? QStringLiteral(" \u2014 ENTREGAS IGUAIS")
                                                           : QStringLiteral(" \u2014 ENTREGAS DIFEREM")));
        break;
    }
    case Tipo::Grafico:
        p.setFont(FonteSans(9.0, true));
        p.setPen(Qt::black);
        p.drawText(e.caixa(G::DETALHE_ESQUERDA, el.topo, G::DETALHE_LARGURA, 5), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Saldos mensais: diferen\u00E7a dos d\u00E9bitos e dos cr\u00E9ditos por m\u00EAs"));
        // Under a 5 mm heading and a 1 mm gap, the chart ends 2 mm above the element's bottom.
        PintarGraficoDiferencas(p, e, e.caixa(G::DETALHE_ESQUERDA, el.topo + 6, G::DETALHE_LARGURA, el.altura - 8), c);
        break;
    case Tipo::Linha: {
        p.setFont(detalhe);
        p.setPen(Qt::black);
        const double ascendente = QFontMetricsF(detalhe, p.device()).ascent();
        for (std::size_t i = 0; i < el.linhas.size(); ++i)
            p.drawText(QPointF(e.x(G::DETALHE_ESQUERDA),
                               e.y(el.topo + static_cast<double>(i) * G::ALTURA_LINHA) + ascendente),
                       ParaQString(el.linhas[i]));
        break;
    }
    }
}

} // namespace

void GravarRelatorioComparacaoPdf(const std::string& caminhoPdf, const CabecalhoRelatorio& cabecalho,
                                  const std::vector<ComparacaoConjunto>& comparacoes)
{
    // Paginating first gives the header the page count it prints on every page.
    const std::vector<PaginaComparacao> paginas = PaginarComparacao(comparacoes);
    GravarPdf(caminhoPdf, QStringLiteral("Compara\u00E7\u00E3o de Entregas"), [&](QPagedPaintDevice& dispositivo) {
        PintarPaginas(
            dispositivo, cabecalho, QStringLiteral("COMPARA\u00C7\u00C3O DE DUAS ENTREGAS DOS ARQUIVOS DIGITAIS"),
            static_cast<int>(paginas.size()),
            [&](QPainter& pintor, const Escala& escala, const QFont& detalhe, int pagina) {
                for (const ElementoComparacao& el : paginas[static_cast<std::size_t>(pagina)])
                    PintarElemento(pintor, escala, detalhe, el, comparacoes[el.conjunto]);
            },
            G::EXERCICIO_NA_LINHA_DO_CGC);
    });
}
