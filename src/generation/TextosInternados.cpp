/*
 * Gives each distinct text a small number and keeps its first spelling in one arena. A probing
 * hash table, kept at a power-of-two size, maps the text without its trailing blanks to its entry,
 * so spellings that differ only by those blanks share one number. Entries hold arena offsets
 * rather than pointers, so growing the arena never moves them. postos sorts the numbers with the
 * database comparison and inverts the order into ranks.
 */
#include "generation/TextosInternados.h"

#include <algorithm>
#include <numeric>

namespace {

std::string_view VistaSemBrancosFinais(std::string_view t)
{
    while (!t.empty() && t.back() == ' ')
        t.remove_suffix(1);
    return t;
}

uint64_t Espalhar(std::string_view t)
{
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : t)
        h = (h ^ c) * 1099511628211ull;
    // interno and crescer keep only the low bits through the mask, so the high bits are folded
    // into them.
    return h ^ (h >> 29);
}

// Two texts without blanks at the end, compared as the database compares them: the
// shorter one goes on with blanks.
int CompararComoBanco(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]) ? -1 : 1;
    const std::string_view resto = a.size() > n ? a.substr(n) : b.substr(n);
    // The longer text's tail is compared against blanks: "AB" against "AB!" gives 1 when a is the
    // longer, since '!' sorts after a blank, while a tab in that place makes the longer text sort
    // first.
    const int sinal = a.size() > n ? 1 : -1;
    for (unsigned char c : resto)
        if (c != ' ')
            return c < ' ' ? -sinal : sinal;
    return 0;
}

} // namespace

uint32_t TextosInternados::interno(std::string_view texto)
{
    // The table is kept at least twice the number of entries, so probing always meets a free slot
    // and the loop ends; the first call, on an empty table, grows it to 64 slots.
    if ((entradas_.size() + 1) * 2 > tabela_.size())
        crescer();
    const std::string_view procurada = VistaSemBrancosFinais(texto);
    const std::size_t mascara = tabela_.size() - 1;
    for (std::size_t i = Espalhar(procurada) & mascara;; i = (i + 1) & mascara) {
        if (tabela_[i] == 0) {
            entradas_.push_back(
                {arena_.size(), static_cast<uint32_t>(texto.size()), static_cast<uint32_t>(procurada.size())});
            // Appending may reallocate the arena, so views returned earlier by texto may no longer
            // be valid after a new text.
            arena_.append(texto);
            // The slot holds the number plus one, because zero marks a free slot.
            tabela_[i] = static_cast<uint32_t>(entradas_.size());
            return static_cast<uint32_t>(entradas_.size() - 1);
        }
        if (chave(entradas_[tabela_[i] - 1]) == procurada)
            return tabela_[i] - 1;
    }
}

void TextosInternados::crescer()
{
    std::vector<uint32_t> nova(std::max<std::size_t>(64, tabela_.size() * 2), 0);
    const std::size_t mascara = nova.size() - 1;
    for (uint32_t n = 0; n < entradas_.size(); ++n) {
        std::size_t i = Espalhar(chave(entradas_[n])) & mascara;
        while (nova[i] != 0)
            i = (i + 1) & mascara;
        nova[i] = n + 1;
    }
    tabela_.swap(nova);
}

std::string_view TextosInternados::texto(uint32_t numero) const
{
    const Entrada& e = entradas_[numero];
    return std::string_view(arena_).substr(e.inicio, e.tamanho);
}

std::vector<uint32_t> TextosInternados::postos() const
{
    std::vector<uint32_t> ordem(entradas_.size());
    std::iota(ordem.begin(), ordem.end(), 0u);
    std::sort(ordem.begin(), ordem.end(),
              [&](uint32_t a, uint32_t b) { return CompararComoBanco(chave(entradas_[a]), chave(entradas_[b])) < 0; });
    std::vector<uint32_t> posto(entradas_.size());
    // ordem lists numbers by sort position; this inverts it. Texts "B" and "A" as numbers 0 and 1
    // give ordem {1, 0} and posto {1, 0}. Distinct trimmed keys never compare equal, so the ranks
    // are distinct.
    for (uint32_t p = 0; p < ordem.size(); ++p)
        posto[ordem[p]] = p;
    return posto;
}
