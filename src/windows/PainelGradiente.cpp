/*
 * Fills the whole widget with a linear gradient from the first colour to the second, across or
 * downward. definirCores swaps the colours and schedules a repaint.
 */
#include "windows/PainelGradiente.h"

#include <QLinearGradient>
#include <QPainter>

PainelGradiente::PainelGradiente(const QColor& inicio, const QColor& fim, Qt::Orientation direcao, QWidget* pai)
    : QWidget(pai)
    , inicio_(inicio)
    , fim_(fim)
    , direcao_(direcao)
{
    // The gradient covers every pixel, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PainelGradiente::definirCores(const QColor& inicio, const QColor& fim)
{
    inicio_ = inicio;
    fim_ = fim;
    update();
}

void PainelGradiente::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRectF r = rect();
    // The end point shares one coordinate with the start, so the colour varies along a single axis
    // only.
    QLinearGradient g(r.topLeft(), direcao_ == Qt::Horizontal ? r.topRight() : r.bottomLeft());
    g.setColorAt(0, inicio_);
    g.setColorAt(1, fim_);
    p.fillRect(r, g);
}
