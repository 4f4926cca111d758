/*
 * Builds each report font from a family, a point size and a style hint; the hint picks the nearest
 * typewriter, serif or sans-serif face when that family is absent.
 */
#include "relatorio/FontesRelatorio.h"

#include "relatorio/GeometriaRelatorio.h"

namespace {

QFont Fonte(const QString& familia, double pontos, QFont::StyleHint dica)
{
    QFont fonte(familia);
    fonte.setStyleHint(dica);
    fonte.setPointSizeF(pontos);
    return fonte;
}

} // namespace

QFont FonteDraft(double pontos)
{
    QFont fonte = Fonte(QStringLiteral("Draft 10cpi"), pontos, QFont::TypeWriter);
    fonte.setFixedPitch(true);
    fonte.setBold(true);
    return fonte;
}

QFont FonteRoman()
{
    return Fonte(QStringLiteral("Roman 20cpi"), 8.0, QFont::Serif);
}

QFont FonteSans(double pontos, bool negrito)
{
    QFont fonte = Fonte(QStringLiteral("Sans Serif"), pontos, QFont::SansSerif);
    fonte.setBold(negrito);
    return fonte;
}

QFont FonteDetalhe()
{
    // Sized from GeometriaRelatorio, so the detail pitch computed there matches this font.
    QFont fonte = Fonte(QStringLiteral("Courier New"), GeometriaRelatorio::PONTOS_FONTE_DETALHE, QFont::TypeWriter);
    fonte.setFixedPitch(true);
    return fonte;
}
