#pragma once

#include <functional>

#include <QFont>
#include <QPagedPaintDevice>
#include <QPaintDevice>
#include <QPainter>
#include <QRectF>
#include <QString>

#include "relatorio/CabecalhoRelatorio.h"
#include "relatorio/GeometriaRelatorio.h"

// What every report page shares: millimetres to device units and the page header.

// Millimetres to device units, from the top left of the printable area (where the
// bands start). Fonts are given in points and the device scales them by itself, so
// the painter keeps the device's own coordinates.
class Escala {
public:
    explicit Escala(const QPaintDevice& dispositivo)
        : x_(dispositivo.logicalDpiX() / 25.4)
        , y_(dispositivo.logicalDpiY() / 25.4)
    {
    }
    double x(double mm) const { return mm * x_; }
    double y(double mm) const { return mm * y_; }
    QRectF caixa(double esquerda, double topo, double largura, double altura) const
    {
        return QRectF(x(esquerda), y(topo), x(largura), y(altura));
    }

private:
    double x_;
    double y_;
};

// The header band: the installation's name, address and CGC, the exercise (at
// `exercicio`), the page number and the report's title.
void PintarCabecalho(QPainter& pintor, const Escala& e, const CabecalhoRelatorio& c, const QString& titulo, int pagina,
                     int totalPaginas, const GeometriaRelatorio::Posicao& exercicio = GeometriaRelatorio::EXERCICIO);

// The detail font, narrowed where the machine's face runs wider than the Courier pitch
// the page layout counts on, so a full line still fits in the band.
QFont FonteDetalheAjustada(const QPaintDevice& dispositivo, const Escala& e);

// A report's page: A4 portrait, 6.35 mm on every side. Call before painting starts; the
// preview's printer takes it before the dialog opens.
void ConfigurarPagina(QPagedPaintDevice& dispositivo);

// Paints the pages of a report on an A4 device: the page set up, the header band with
// `titulo` on each page, then `pintarPagina` (0-based page) for the detail. Throws
// std::runtime_error when the device cannot be painted on.
void PintarPaginas(QPagedPaintDevice& dispositivo, const CabecalhoRelatorio& cabecalho, const QString& titulo,
                   int totalPaginas,
                   const std::function<void(QPainter&, const Escala&, const QFont& detalhe, int pagina)>& pintarPagina,
                   const GeometriaRelatorio::Posicao& exercicio = GeometriaRelatorio::EXERCICIO);
