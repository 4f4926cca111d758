#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "relatorio/GeometriaRelatorio.h"

// Which log lines go on which page, worked out apart from any painting so that it
// can be checked without a printer. Lines are Windows-1252 bytes: one byte, one
// character, one column of the monospaced detail.
struct MetricasDetalhe {
    int caracteresPorLinha;
    int linhasPorPagina;
};

// The detail band's capacity on an A4 page at the Courier 10 pt pitch (84 × 62).
MetricasDetalhe MetricasPadrao();

using PaginaRelatorio = std::vector<std::string>;

// A log line that is only this starts a new page (a report of several sets starts each
// set on a page of its own); it is not printed.
inline constexpr const char* QUEBRA_PAGINA_RELATORIO = "\f";

// Breaks embedded line ends, expands tabs, wraps lines wider than the band by
// character, and fills the pages in order. There is always at least one page, even
// for an empty log, because the header prints anyway.
std::vector<PaginaRelatorio> PaginarRelatorio(const std::vector<std::string>& linhas,
                                              const MetricasDetalhe& metricas = MetricasPadrao());

// A text wrapped at the detail band's width, at a blank where there is one, each
// continuation line indented by `recuo` characters.
std::vector<std::string> QuebrarTexto(const std::string& texto, std::size_t recuo);

// The parts of a report placed down its pages: a part that does not fit under the
// header goes to the next page (unless it is the page's first), and a part may ask for
// a page of its own. Elemento has `topo` and `altura` in millimetres.
template <typename Elemento>
class PaginadorElementos {
public:
    static constexpr double TOPO_CORPO = GeometriaRelatorio::ALTURA_CABECALHO + 2.0;
    static constexpr double FIM_CORPO = GeometriaRelatorio::ALTURA_UTIL;

    void colocar(Elemento elemento, bool novaPagina = false)
    {
        if (paginas_.empty() || novaPagina || (topo_ + elemento.altura > FIM_CORPO && topo_ > TOPO_CORPO)) {
            paginas_.emplace_back();
            topo_ = TOPO_CORPO;
        }
        elemento.topo = topo_;
        topo_ += elemento.altura;
        paginas_.back().push_back(std::move(elemento));
    }
    void espaco(double mm) { topo_ += mm; }
    // There is always a page: the header prints anyway.
    std::vector<std::vector<Elemento>> paginas() &&
    {
        if (paginas_.empty())
            paginas_.emplace_back();
        return std::move(paginas_);
    }

private:
    std::vector<std::vector<Elemento>> paginas_;
    double topo_ = TOPO_CORPO;
};
