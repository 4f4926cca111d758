#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Each distinct text stored once, in one arena, and known by a small number. Texts are
// told apart as the database tells apart the values of a text column: blanks at the
// end do not count, so "AB" and "AB  " are one text (the spelling met first is kept).
class TextosInternados {
public:
    // The number of `texto`, a new one when it was not met before.
    uint32_t interno(std::string_view texto);
    // The text of a number, as first met.
    std::string_view texto(uint32_t numero) const;
    std::size_t tamanho() const { return entradas_.size(); }
    // Each number's place when the texts are sorted as the database sorts them
    // (byte by byte, the shorter one filled with blanks).
    std::vector<uint32_t> postos() const;

private:
    struct Entrada {
        std::size_t inicio;
        uint32_t tamanho;
        uint32_t aparado; // without the blanks at the end
    };
    std::string_view chave(const Entrada& e) const { return std::string_view(arena_).substr(e.inicio, e.aparado); }
    void crescer();

    std::string arena_;
    std::vector<Entrada> entradas_;
    std::vector<uint32_t> tabela_; // open addressing: number + 1, 0 when free
};
