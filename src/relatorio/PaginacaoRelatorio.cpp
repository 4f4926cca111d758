/*
 * Turns log lines into pages of fixed-width printed lines. Each line is split at embedded line
 * ends, each piece has its tabs expanded and is cut into band-width slices, and all slices go into
 * one flat list that is then cut into pages of equal length. A page-break marker pads that list to
 * the next page boundary instead of printing. QuebrarTexto is separate: it wraps prose at blanks
 * for the comparison report, at the width MetricasPadrao gives.
 */
#include "relatorio/PaginacaoRelatorio.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "relatorio/GeometriaRelatorio.h"

namespace {

constexpr std::size_t PARADA_TABULACAO = 8;

// A tab has no width of its own on paper; stops every eight columns keep the
// columns of the log where the window shows them.
std::string ExpandirTabulacoes(const std::string& linha)
{
    if (linha.find('\t') == std::string::npos)
        return linha;
    std::string saida;
    for (char c : linha) {
        if (c == '\t')
            saida.append(PARADA_TABULACAO - saida.size() % PARADA_TABULACAO, ' ');
        else
            saida.push_back(c);
    }
    return saida;
}

// A log text may itself carry line breaks (CR LF, LF or CR); the memo shows each
// piece on a line of its own, and so does the paper.
void SepararQuebras(const std::string& linha, std::vector<std::string>& saida)
{
    std::size_t inicio = 0;
    for (std::size_t i = 0; i < linha.size(); ++i) {
        if (linha[i] != '\r' && linha[i] != '\n')
            continue;
        saida.push_back(linha.substr(inicio, i - inicio));
        // A CR directly followed by LF is one break, so "a\r\nb" gives "a" and "b"; a trailing
        // break leaves an empty last piece, so "a\n" gives "a" and "".
        if (linha[i] == '\r' && i + 1 < linha.size() && linha[i + 1] == '\n')
            ++i;
        inicio = i + 1;
    }
    saida.push_back(linha.substr(inicio));
}

void QuebrarPorCaractere(const std::string& linha, std::size_t largura, std::vector<std::string>& saida)
{
    // An empty piece still takes one printed line, so blank log lines keep their height on paper.
    if (linha.empty()) {
        saida.emplace_back();
        return;
    }
    // With a width of 84, a 200-character line becomes slices of 84, 84 and 32.
    for (std::size_t inicio = 0; inicio < linha.size(); inicio += largura)
        saida.push_back(linha.substr(inicio, largura));
}

} // namespace

MetricasDetalhe MetricasPadrao()
{
    using namespace GeometriaRelatorio;
    return {static_cast<int>(std::floor(DETALHE_LARGURA / LARGURA_CARACTERE)),
            static_cast<int>(std::floor(DETALHE_ALTURA / ALTURA_LINHA))};
}

std::vector<PaginaRelatorio> PaginarRelatorio(const std::vector<std::string>& linhas, const MetricasDetalhe& metricas)
{
    if (metricas.caracteresPorLinha <= 0 || metricas.linhasPorPagina <= 0)
        throw std::invalid_argument("M\xE9tricas de p\xE1gina inv\xE1lidas para o relat\xF3rio.");
    const auto largura = static_cast<std::size_t>(metricas.caracteresPorLinha);
    const auto porPagina = static_cast<std::size_t>(metricas.linhasPorPagina);

    std::vector<std::string> impressas;
    std::vector<std::string> pedacos;
    for (const std::string& linha : linhas) {
        if (linha == QUEBRA_PAGINA_RELATORIO) {
            // Pads only a partly filled page. With 62 lines a page, 70 lines followed by the
            // marker add 54 blanks, while a marker at the start or right after a full page adds
            // nothing, so no empty page appears.
            while (impressas.size() % porPagina != 0)
                impressas.emplace_back();
            continue;
        }
        pedacos.clear();
        SepararQuebras(linha, pedacos);
        for (const std::string& pedaco : pedacos)
            QuebrarPorCaractere(ExpandirTabulacoes(pedaco), largura, impressas);
    }

    std::vector<PaginaRelatorio> paginas;
    for (std::size_t inicio = 0; inicio < impressas.size(); inicio += porPagina) {
        const std::size_t fim = std::min(impressas.size(), inicio + porPagina);
        paginas.emplace_back(impressas.begin() + static_cast<std::ptrdiff_t>(inicio),
                             impressas.begin() + static_cast<std::ptrdiff_t>(fim));
    }
    if (paginas.empty())
        paginas.emplace_back();
    return paginas;
}

std::vector<std::string> QuebrarTexto(const std::string& texto, std::size_t recuo)
{
    const auto largura = static_cast<std::size_t>(MetricasPadrao().caracteresPorLinha);
    std::vector<std::string> linhas;
    std::string resto = texto;
    bool primeira = true;
    while (!resto.empty()) {
        // With a width of 84 and recuo 4, the first line holds 84 characters and each continuation
        // holds 80 after its four blanks.
        const std::size_t cabe = largura - (primeira ? 0 : recuo);
        // rfind from cabe finds the last blank at or before that position, so the kept text never
        // exceeds cabe; with no blank, or only one at position 0, the cut is hard at cabe.
        std::size_t corte = resto.size() <= cabe ? resto.size() : resto.rfind(' ', cabe);
        if (corte == std::string::npos || corte == 0)
            corte = std::min(cabe, resto.size());
        linhas.push_back((primeira ? "" : std::string(recuo, ' ')) + resto.substr(0, corte));
        resto.erase(0, corte);
        // Only the one blank at the cut is dropped; an empty text yields no lines at all.
        if (!resto.empty() && resto[0] == ' ')
            resto.erase(0, 1);
        primeira = false;
    }
    return linhas;
}
