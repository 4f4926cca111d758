/*
 * Draws a progress gauge as a row of boxes. The setters keep the progress clamped inside a range
 * that is never inverted, and repaint when something changes. paintEvent turns the progress into a
 * whole percentage, then into a count of lit boxes filled from the left, and centres the
 * percentage text over the widget.
 */
#include "windows/MedidorSegmentado.h"

#include <algorithm>

#include <QPainter>

MedidorSegmentado::MedidorSegmentado(QWidget* pai)
    : QWidget(pai)
    , corBarra_(0, 128, 128)
    , corFundo_(palette().color(QPalette::Button))
    , corTexto_(Qt::black)
    , fonteTexto_(QStringLiteral("Tahoma"), 8, QFont::Bold)
{
    // paintEvent fills the whole rectangle with the background first, so Qt need not erase the
    // widget before each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int MedidorSegmentado::percentual() const
{
    // Widened to long long so that a wide range, and the multiplication by 100 below, cannot
    // overflow. A range of zero gives 0 instead of a division by zero. Example: 0 to 200 with
    // progress 50 gives 50 * 100 / 200 = 25.
    const long long faixa = static_cast<long long>(maximo_) - minimo_;
    if (faixa <= 0)
        return 0;
    return static_cast<int>((static_cast<long long>(progresso_) - minimo_) * 100 / faixa);
}

QString MedidorSegmentado::textoPercentual() const
{
    return QString::number(percentual()) + QLatin1Char('%');
}

int MedidorSegmentado::caixasAcesas() const
{
    // Rounds down: 47% of 20 boxes is 940 / 100 = 9 lit boxes.
    return percentual() * caixas_ / 100;
}

void MedidorSegmentado::definirFaixa(int minimo, int maximo)
{
    minimo_ = minimo;
    // The maximum never falls below the minimum, and setting the progress again clamps it into the
    // new range.
    maximo_ = std::max(minimo, maximo);
    definirProgresso(progresso_);
}

void MedidorSegmentado::definirMaximo(int maximo)
{
    definirFaixa(minimo_, maximo);
}

void MedidorSegmentado::definirProgresso(int progresso)
{
    const int novo = std::clamp(progresso, minimo_, maximo_);
    if (novo == progresso_)
        return;
    progresso_ = novo;
    update();
}

void MedidorSegmentado::avancar(int passo)
{
    definirProgresso(progresso_ + passo);
}

void MedidorSegmentado::definirCores(const QColor& barra, const QColor& fundo, const QColor& texto)
{
    corBarra_ = barra;
    corFundo_ = fundo;
    corTexto_ = texto;
    update();
}

QSize MedidorSegmentado::sizeHint() const
{
    return {200, 17};
}

void MedidorSegmentado::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QRect area = rect();
    p.fillRect(area, corFundo_);
    if (baixoRelevo_) {
        // Dark on the top and left, light on the bottom and right: a lowered bevel.
        p.setPen(palette().color(QPalette::Dark));
        p.drawLine(area.topLeft(), area.topRight());
        p.drawLine(area.topLeft(), area.bottomLeft());
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(area.bottomLeft(), area.bottomRight());
        p.drawLine(area.topRight(), area.bottomRight());
        area.adjust(1, 1, -1, -1);
    }
    // One pixel of margin around the boxes and one pixel between them; the boxes
    // share the remaining width, the spare pixels going to the first ones.
    const QRect caixas = area.adjusted(1, 1, -1, -1);
    const int quantidade = std::max(1, caixas_);
    // Example: a width of 200, less the bevel and the margins, leaves 196. Twenty boxes need 19
    // gaps, leaving 177 = 20 * 8 + 17, so the first 17 boxes are 9 pixels wide and the last 3 are
    // 8.
    const int util = caixas.width() - (quantidade - 1);
    const int acesas = caixasAcesas();
    int x = caixas.left();
    for (int i = 0; i < quantidade && i < acesas; ++i) {
        const int largura = util / quantidade + (i < util % quantidade ? 1 : 0);
        p.fillRect(QRect(x, caixas.top(), largura, caixas.height()), corBarra_);
        x += largura + 1;
    }
    p.setPen(corTexto_);
    p.setFont(fonteTexto_);
    p.drawText(area, Qt::AlignCenter, textoPercentual());
}
