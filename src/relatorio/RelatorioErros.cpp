/*
 * Paints the error report: the log is paginated once when the object is built, and each page's
 * lines are drawn under the shared header in the fitted monospaced font.
 */
#include "relatorio/RelatorioErros.h"

#include <stdexcept>

#include <QFontMetricsF>
#include <QPainter>

#include "relatorio/FontesRelatorio.h"
#include "relatorio/GeometriaRelatorio.h"
#include "relatorio/PinturaRelatorio.h"
#include "relatorio/TextoQt.h"

namespace G = GeometriaRelatorio;

namespace {

void PintarDetalhe(QPainter& pintor, const Escala& e, const QFont& fonte, const PaginaRelatorio& linhas)
{
    pintor.setFont(fonte);
    const double ascendente = QFontMetricsF(fonte, pintor.device()).ascent();
    // The detail starts DETALHE_TOPO below the header band, at one ALTURA_LINHA per line, and each
    // line's top plus the ascent gives its baseline.
    const double topo = G::ALTURA_CABECALHO + G::DETALHE_TOPO;
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        const double linhaTopo = topo + static_cast<double>(i) * G::ALTURA_LINHA;
        pintor.drawText(QPointF(e.x(G::DETALHE_ESQUERDA), e.y(linhaTopo) + ascendente), ParaQString(linhas[i]));
    }
}

} // namespace

RelatorioErros::RelatorioErros(CabecalhoRelatorio cabecalho, const std::vector<std::string>& linhas)
    : cabecalho_(std::move(cabecalho))
    , paginas_(PaginarRelatorio(linhas))
{
}

void RelatorioErros::pintar(QPagedPaintDevice& dispositivo) const
{
    PintarPaginas(dispositivo, cabecalho_, QStringLiteral("RELATORIO DE ERROS EXPORTAÇÃO GEDRA"),
                  static_cast<int>(paginas_.size()),
                  [this](QPainter& pintor, const Escala& escala, const QFont& detalhe, int pagina) {
                      // The page index from PintarPaginas selects the matching stored page.
                      PintarDetalhe(pintor, escala, detalhe, paginas_[static_cast<std::size_t>(pagina)]);
                  });
}
