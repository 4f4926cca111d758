/*
 * Paints what every report page shares and drives the page loop. PintarPaginas lays the device out
 * as A4 and starts a painter. It builds the millimetre Escala and the fitted detail font once,
 * then for each page paints the header and hands the painter to the caller's callback. Header
 * labels go in boxes far wider than their text, so they neither wrap nor clip.
 */
#include "relatorio/PinturaRelatorio.h"

#include <cmath>
#include <stdexcept>

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>

#include "relatorio/FontesRelatorio.h"
#include "relatorio/GeometriaRelatorio.h"
#include "relatorio/PaginacaoRelatorio.h"
#include "relatorio/TextoQt.h"

namespace G = GeometriaRelatorio;

namespace {

// Labels size themselves to their text, so nothing is clipped: the box only fixes
// where the text starts (or, right-justified, where it ends).
constexpr int ROTULO = Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
// In millimetres and far wider than a page, so a label's box never limits its text.
constexpr double SEM_LIMITE = 1000.0;

void Rotulo(QPainter& pintor, const Escala& e, const G::Posicao& p, const QString& texto)
{
    const QRectF caixa(e.x(p.esquerda), e.y(p.topo), e.x(SEM_LIMITE), e.y(p.altura));
    pintor.drawText(caixa, ROTULO | Qt::AlignLeft, texto);
}

void RotuloADireita(QPainter& pintor, const Escala& e, const G::Posicao& p, double largura, const QString& texto)
{
    const double direita = e.x(p.esquerda + largura);
    // The box ends at the given right edge and reaches SEM_LIMITE to its left, so right alignment
    // puts the text's end at that edge.
    const QRectF caixa(direita - e.x(SEM_LIMITE), e.y(p.topo), e.x(SEM_LIMITE), e.y(p.altura));
    pintor.drawText(caixa, ROTULO | Qt::AlignRight, texto);
}

} // namespace

void PintarCabecalho(QPainter& pintor, const Escala& e, const CabecalhoRelatorio& c, const QString& titulo, int pagina,
                     int totalPaginas, const G::Posicao& exercicio)
{
    pintor.setPen(Qt::black);
    // Each label takes the font set last: the name is in the larger draft face, the address, CGC,
    // exercise and page number in roman, and the title in the smaller draft face.
    pintor.setFont(FonteDraft(12.0));
    Rotulo(pintor, e, G::NOME, ParaQString(c.nome));
    pintor.setFont(FonteRoman());
    Rotulo(pintor, e, G::ENDERECO, ParaQString(c.endereco));
    Rotulo(pintor, e, G::CGC, ParaQString(c.cgc));
    Rotulo(pintor, e, exercicio, QStringLiteral("Exercício: ") + ParaQString(c.exercicio));
    RotuloADireita(pintor, e, G::PAGINA, G::LARGURA_PAGINA,
                   QStringLiteral("Página %1 de %2").arg(pagina).arg(totalPaginas));
    pintor.setFont(FonteDraft(10.0));
    Rotulo(pintor, e, G::TITULO, titulo);
}

// The page layout counts on the Courier pitch; a face that runs wider is narrowed
// so a full line still fits in the band.
QFont FonteDetalheAjustada(const QPaintDevice& dispositivo, const Escala& e)
{
    QFont fonte = FonteDetalhe();
    const double avanco = QFontMetricsF(fonte, &dispositivo).horizontalAdvance(QLatin1Char('M'));
    const double necessario = avanco * MetricasPadrao().caracteresPorLinha;
    const double disponivel = e.x(G::DETALHE_LARGURA);
    // This only narrows the face and never widens it: with 110 device units needed and 100
    // available, the stretch becomes 90 percent; a face that fits keeps its width.
    if (necessario > disponivel)
        fonte.setStretch(static_cast<int>(std::floor(100.0 * disponivel / necessario)));
    return fonte;
}

void ConfigurarPagina(QPagedPaintDevice& dispositivo)
{
    const QMarginsF margens(G::MARGEM, G::MARGEM, G::MARGEM, G::MARGEM);
    dispositivo.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, margens, QPageLayout::Millimeter));
}

void PintarPaginas(QPagedPaintDevice& dispositivo, const CabecalhoRelatorio& cabecalho, const QString& titulo,
                   int totalPaginas,
                   const std::function<void(QPainter&, const Escala&, const QFont& detalhe, int pagina)>& pintarPagina,
                   const G::Posicao& exercicio)
{
    // The layout goes in before begin, as ConfigurarPagina requires.
    ConfigurarPagina(dispositivo);
    QPainter pintor;
    if (!pintor.begin(&dispositivo))
        throw std::runtime_error("N\xE3o foi poss\xEDvel iniciar a impress\xE3o do relat\xF3rio.");
    const Escala escala(dispositivo);
    const QFont detalhe = FonteDetalheAjustada(dispositivo, escala);
    for (int i = 0; i < totalPaginas; ++i) {
        // newPage is called only between pages, so the device's open first page is used and no
        // blank page trails. The header shows the page 1-based, while the callback gets it
        // 0-based.
        if (i > 0)
            dispositivo.newPage();
        PintarCabecalho(pintor, escala, cabecalho, titulo, i + 1, totalPaginas, exercicio);
        pintarPagina(pintor, escala, detalhe, i);
    }
    pintor.end();
}
