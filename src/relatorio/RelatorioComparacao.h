#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <QPagedPaintDevice>
#include <QPainter>
#include <QRectF>

#include "relatorio/CabecalhoRelatorio.h"
#include "relatorio/PinturaRelatorio.h"
#include "validation/ComparacaoEntregas.h"

// The report of a comparison of two deliveries: per set its summary, the balances'
// differences by month as a chart, and the list of differences; every page with the
// reports' header. Which part goes where is worked out apart from painting.
struct ElementoComparacao {
    enum class Tipo { Conjunto, Resumo, Grafico, Linha };
    Tipo tipo;
    std::size_t conjunto;
    double topo; // millimetres from the top of the printable area
    double altura;
    std::vector<std::string> linhas; // Windows-1252
};
using PaginaComparacao = std::vector<ElementoComparacao>;

std::vector<PaginaComparacao> PaginarComparacao(const std::vector<ComparacaoConjunto>& comparacoes);

// The report as a PDF, with the error report's guarantees (see GravarPdf).
void GravarRelatorioComparacaoPdf(const std::string& caminhoPdf, const CabecalhoRelatorio& cabecalho,
                                  const std::vector<ComparacaoConjunto>& comparacoes);

// The differences of the balances by month (debits and credits, current minus earlier)
// as bars above and below a zero line: painted on the report and on the window's page.
void PintarGraficoDiferencas(QPainter& pintor, const Escala& escala, const QRectF& area,
                             const ComparacaoConjunto& comparacao);
