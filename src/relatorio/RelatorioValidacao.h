#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <QPagedPaintDevice>

#include "relatorio/CabecalhoRelatorio.h"
#include "validation/Validacao.h"

// The validation report: per file set a summary box (green when the set can be
// delivered, red when not), the monthly chart, the control totals and then the findings
// grouped by rule, each rule's remedies after its findings; every page with the error report's header. Which part goes where is
// worked out here, apart from painting, so it can be checked without a printer.
struct ElementoValidacao {
    enum class Tipo { Conjunto, Resumo, Recibo, Grafico, Totais, Regra, Achado, SemAchados, Solucao, Sumario };
    Tipo tipo;
    std::size_t conjunto; // index of the set in the report
    double topo;          // millimetres from the top of the printable area
    double altura;
    std::vector<std::string> linhas; // Windows-1252 text of headings and findings
    Gravidade gravidade = Gravidade::Erro;
};
using PaginaRelatorioValidacao = std::vector<ElementoValidacao>;

std::vector<PaginaRelatorioValidacao> PaginarValidacao(const std::vector<ResultadoValidacao>& resultados);

class RelatorioValidacao {
public:
    RelatorioValidacao(CabecalhoRelatorio cabecalho, std::vector<ResultadoValidacao> resultados);

    const std::vector<PaginaRelatorioValidacao>& paginas() const { return paginas_; }

    // A4 portrait with the report's margins, every page. Throws std::runtime_error when
    // the device refuses to start painting.
    void pintar(QPagedPaintDevice& dispositivo) const;

private:
    CabecalhoRelatorio cabecalho_;
    std::vector<ResultadoValidacao> resultados_;
    std::vector<PaginaRelatorioValidacao> paginas_;
};

// The report as a PDF, with the error report's guarantees (see GravarPdf).
void GravarRelatorioValidacaoPdf(const std::string& caminhoPdf, const CabecalhoRelatorio& cabecalho,
                                 const std::vector<ResultadoValidacao>& resultados);
