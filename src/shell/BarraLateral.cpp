/*
 * Paints the side bar and keeps the group's body placed under its caption, both working from
 * retanguloGrupo: 5 pixels in from each side, 8 from the top, and alturaGrupo_ high.
 * definirAlturaGrupo changes that height, then calls resizeEvent itself to move the body and asks
 * for a repaint.
 */
#include "shell/BarraLateral.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor TEAL(0, 128, 127);

} // namespace

BarraLateral::BarraLateral(const QString& tituloGrupo, QWidget* pai)
    : QWidget(pai)
    , titulo_(tituloGrupo)
    , corpo_(new QWidget(this))
{
    setObjectName(QStringLiteral("RzGroupBar1"));
    setFixedWidth(152);
    // paintEvent fills the whole rectangle with the gradient, so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QRect BarraLateral::retanguloGrupo() const
{
    return {5, 8, width() - 10, alturaGrupo_};
}

void BarraLateral::definirAlturaGrupo(int altura)
{
    alturaGrupo_ = altura;
    resizeEvent(nullptr);
    update();
}

void BarraLateral::resizeEvent(QResizeEvent*)
{
    const QRect grupo = retanguloGrupo();
    // The body starts below the 23-pixel caption; with the width of 152 and the default height, it
    // is 142 by 90 at (5, 31).
    corpo_->setGeometry(grupo.left(), grupo.top() + ALTURA_TITULO, grupo.width(), grupo.height() - ALTURA_TITULO);
}

void BarraLateral::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient fundo(0, 0, 0, height());
    fundo.setColorAt(0, TEAL.lighter(125));
    fundo.setColorAt(0.35, TEAL);
    fundo.setColorAt(1, TEAL.darker(160));
    p.fillRect(rect(), fundo);

    const QRect grupo = retanguloGrupo();
    const QRectF titulo(grupo.left(), grupo.top(), grupo.width(), ALTURA_TITULO);
    QPainterPath contorno;
    contorno.addRoundedRect(QRectF(grupo).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);

    QLinearGradient corpo(0, grupo.top(), 0, grupo.bottom());
    corpo.setColorAt(0, QColor(0, 150, 149));
    corpo.setColorAt(1, QColor(0, 104, 103));
    p.fillPath(contorno, corpo);

    QPainterPath faixa;
    faixa.addRoundedRect(titulo.adjusted(0.5, 0.5, -0.5, 0), 4, 4);
    // The rounded rectangle rounds the bottom corners too; the plain rectangle over its lower half
    // squares them off, leaving only the top corners round.
    faixa.addRect(titulo.adjusted(0.5, titulo.height() / 2, -0.5, 0));
    QLinearGradient cabeca(0, titulo.top(), 0, titulo.bottom());
    cabeca.setColorAt(0, QColor(232, 246, 246));
    cabeca.setColorAt(1, QColor(150, 206, 205));
    p.fillPath(faixa.simplified(), cabeca);

    p.setPen(QColor(0, 70, 70));
    p.drawPath(contorno);
    p.drawLine(QPointF(titulo.left(), titulo.bottom()), QPointF(titulo.right(), titulo.bottom()));

    QFont fonte(QStringLiteral("Arial"), 8, QFont::Bold);
    p.setFont(fonte);
    p.setPen(QColor(0, 64, 64));
    p.drawText(titulo.adjusted(8, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, titulo_);
}
