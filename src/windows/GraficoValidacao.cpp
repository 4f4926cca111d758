/*
 * A Qt widget that keeps a copy of a set's control totals and paints them through the shared
 * monthly-chart routine whenever it repaints.
 */
#include "windows/GraficoValidacao.h"

#include <QPainter>

#include "relatorio/GraficoMensal.h"

GraficoValidacao::GraficoValidacao(QWidget* pai)
    : QWidget(pai)
{
    setObjectName(QStringLiteral("grafico"));
    setMinimumHeight(180);
    // The white palette together with auto-fill gives the chart a white background under the
    // painted area.
    setAutoFillBackground(true);
    QPalette branco = palette();
    branco.setColor(QPalette::Window, Qt::white);
    setPalette(branco);
}

void GraficoValidacao::definirTotais(const TotaisControle& totais)
{
    totais_ = totais;
    // update() schedules a repaint instead of painting at once, so several calls in a row cost one
    // paint.
    update();
}

void GraficoValidacao::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    const Escala escala(*this);
    // The drawing rectangle is the widget inset by 6 pixels on each side and 4 at the top and
    // bottom.
    PintarGraficoMensal(pintor, escala, QRectF(rect()).adjusted(6, 4, -6, -4), totais_);
}
