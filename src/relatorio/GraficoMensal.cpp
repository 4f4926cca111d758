/*
 * Paints a twelve-month bar chart of a TotaisControle inside the given rectangle, with a legend
 * row on top, amounts on the left and month names below. Each month shows its debit and credit
 * totals as side-by-side bars. When the month has balance records, short black marks cross those
 * bars at the balance totals. Months that MesDivergente flags get a tinted background and a bold
 * red name ending in "!". One rounded scale serves all four totals, so bars and marks compare
 * directly.
 */
#include "relatorio/GraficoMensal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <QFontMetricsF>
#include <QPainterPath>

#include "relatorio/FontesRelatorio.h"
#include "relatorio/Paleta.h"

namespace {

const QColor COR_DEBITO(46, 109, 180);
const QColor COR_CREDITO(224, 138, 30);
const QColor COR_MARCADOR(20, 20, 20);
const QColor& COR_DIVERGENTE = VERMELHO;
const QColor FUNDO_DIVERGENTE(253, 226, 226);
const QColor COR_GRADE(210, 210, 210);

const char* const MESES[] = {"jan", "fev", "mar", "abr", "mai", "jun", "jul", "ago", "set", "out", "nov", "dez"};

// A step of 1, 2 or 5 times a power of ten that splits the largest value into at most
// five divisions.
double PassoDaEscala(double maximo)
{
    // Example: maximo 7300 gives bruto 1460 and potencia 1000; 1000 falls short, so the step is
    // 2000.
    const double bruto = maximo / 5.0;
    const double potencia = std::pow(10.0, std::floor(std::log10(bruto)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * potencia >= bruto)
            return m * potencia;
    return 10.0 * potencia;
}

// Reais, short enough for the axis: 950, 1,5 mil, 12 mi, 800 tri.
QString RotuloEixo(double centavos)
{
    const double reais = centavos / 100.0;
    const auto curto = [](double v, const char* sufixo) {
        // Only values under 10 with a fraction keep one decimal. 150000 centavos is 1500 reais,
        // which gives "1,5 mil"; 1200000000 centavos gives "12 mi".
        QString t = QString::number(v, 'f', v < 10 && std::fmod(v, 1.0) != 0 ? 1 : 0);
        t.replace(QLatin1Char('.'), QLatin1Char(','));
        return t + QString::fromLatin1(sufixo);
    };
    if (reais >= 1e12)
        return curto(reais / 1e12, " tri");
    if (reais >= 1e9)
        return curto(reais / 1e9, " bi");
    if (reais >= 1e6)
        return curto(reais / 1e6, " mi");
    if (reais >= 1e3)
        return curto(reais / 1e3, " mil");
    return curto(reais, "");
}

void Legenda(QPainter& p, const Escala& e, QPointF onde, const QColor& cor, bool marcador, const QString& texto)
{
    // The sample is 3 by 2.4 Escala units, centred vertically on onde. A marker item draws a line
    // like the balance marks instead of a filled box.
    const QRectF amostra(onde.x(), onde.y() - e.y(1.2), e.x(3.0), e.y(2.4));
    if (marcador) {
        p.setPen(QPen(COR_MARCADOR, e.y(0.5)));
        p.drawLine(QPointF(amostra.left(), amostra.center().y()), QPointF(amostra.right(), amostra.center().y()));
    } else {
        p.fillRect(amostra, cor);
    }
    p.setPen(Qt::black);
    p.drawText(QPointF(amostra.right() + e.x(1.2), onde.y() + QFontMetricsF(p.font()).ascent() / 2.8), texto);
}

} // namespace

void PintarGraficoMensal(QPainter& p, const Escala& e, const QRectF& area, const TotaisControle& totais)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setFont(FonteSans(7.0));
    // Measured on the paint device, so text widths match the device that draws them.
    const QFontMetricsF metricas(p.font(), p.device());

    // Legend on top, month names below, amounts on the left.
    const double alturaLegenda = e.y(6.0);
    const double alturaMeses = metricas.height() * 1.6;
    // Reserves room for the widest label the axis is expected to show, plus a gap.
    const double larguraEixo = metricas.horizontalAdvance(QStringLiteral("000,0 mil")) + e.x(2.0);
    const QRectF plot(area.left() + larguraEixo, area.top() + alturaLegenda, area.width() - larguraEixo - e.x(1.0),
                      area.height() - alturaLegenda - alturaMeses);

    double x = plot.left();
    const double y = area.top() + alturaLegenda / 2.0;
    const auto item = [&](const QColor& cor, bool marcador, const QString& texto) {
        Legenda(p, e, QPointF(x, y), cor, marcador, texto);
        // Moves x past this item's sample, gaps and text, so the next item starts after it.
        x += e.x(5.0) + metricas.horizontalAdvance(texto) + e.x(5.0);
    };
    item(COR_DEBITO, false, QStringLiteral("Débitos dos lançamentos"));
    item(COR_CREDITO, false, QStringLiteral("Créditos dos lançamentos"));
    item(COR_MARCADOR, true, QStringLiteral("Saldos mensais (débitos e créditos)"));

    std::int64_t maximo = 0;
    for (const TotaisMes& m : totais.meses)
        maximo = std::max({maximo, m.debitosDiario, m.creditosDiario, m.debitosSaldos, m.creditosSaldos});
    const double passo = maximo > 0 ? PassoDaEscala(static_cast<double>(maximo)) : 1.0;
    // Example: maximo 7300 with step 2000 gives topo 8000, that is, grid lines at 0, 2000, 4000,
    // 6000 and 8000. With no amounts, topo 5 keeps altura from dividing by zero.
    const double topo = maximo > 0 ? passo * std::ceil(static_cast<double>(maximo) / passo) : 5.0;
    // Maps an amount to a y: 0 lands on the plot's bottom and topo lands on its top.
    const auto altura = [&](std::int64_t v) { return plot.bottom() - plot.height() * static_cast<double>(v) / topo; };

    const double fatia = plot.width() / 12.0;
    // Drawn first, so the grid and bars paint over the tint.
    for (int m = 0; m < 12; ++m)
        if (MesDivergente(totais.meses[m]))
            p.fillRect(QRectF(plot.left() + m * fatia, plot.top(), fatia, plot.height()), FUNDO_DIVERGENTE);

    // Grid and the amounts of its lines.
    p.setPen(QPen(COR_GRADE, e.y(0.15)));
    // The half-step slack keeps the top line despite floating-point drift. With maximo 0 only the
    // "0" line is drawn.
    for (double v = 0; v <= topo + passo / 2; v += passo) {
        const double linha = altura(static_cast<std::int64_t>(v));
        p.setPen(QPen(COR_GRADE, e.y(0.15)));
        p.drawLine(QPointF(plot.left(), linha), QPointF(plot.right(), linha));
        p.setPen(Qt::black);
        p.drawText(QRectF(area.left(), linha - metricas.height() / 2, larguraEixo - e.x(1.5), metricas.height()),
                   Qt::AlignRight | Qt::AlignVCenter, maximo > 0 ? RotuloEixo(v) : QStringLiteral("0"));
        if (maximo == 0)
            break;
    }

    for (int m = 0; m < 12; ++m) {
        const TotaisMes& t = totais.meses[m];
        const double centro = plot.left() + (m + 0.5) * fatia;
        // Each bar takes 32% of the month's slice. Debit sits left of centre and credit right,
        // with a 2% gap on each side of the centre.
        const double largura = fatia * 0.32;
        const QRectF debito(centro - largura - fatia * 0.02, altura(t.debitosDiario), largura,
                            plot.bottom() - altura(t.debitosDiario));
        const QRectF credito(centro + fatia * 0.02, altura(t.creditosDiario), largura,
                             plot.bottom() - altura(t.creditosDiario));
        p.fillRect(debito, COR_DEBITO);
        p.fillRect(credito, COR_CREDITO);
        if (t.registrosSaldos > 0) {
            p.setPen(QPen(COR_MARCADOR, e.y(0.6), Qt::SolidLine, Qt::FlatCap));
            for (const auto& [barra, valor] :
                 {std::pair{debito, t.debitosSaldos}, std::pair{credito, t.creditosSaldos}}) {
                const double h = altura(valor);
                // Each mark overhangs its bar by 15% of the bar width, so it stays visible above
                // or inside the bar.
                p.drawLine(QPointF(barra.left() - largura * 0.15, h), QPointF(barra.right() + largura * 0.15, h));
            }
        }
        const bool divergente = MesDivergente(t);
        p.setFont(FonteSans(7.0, divergente));
        p.setPen(divergente ? COR_DIVERGENTE : Qt::black);
        p.drawText(QRectF(centro - fatia / 2, plot.bottom() + e.y(0.5), fatia, alturaMeses),
                   Qt::AlignHCenter | Qt::AlignTop, QString::fromLatin1(MESES[m]) + (divergente ? "!" : ""));
        // Resets to the regular face, because the bold one was set only for a divergent month's
        // name.
        p.setFont(FonteSans(7.0));
    }
    // The axes are drawn last, so they sit over the bars' bases.
    p.setPen(QPen(Qt::black, e.y(0.25)));
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    p.drawLine(plot.bottomLeft(), plot.topLeft());
    p.restore();
}
