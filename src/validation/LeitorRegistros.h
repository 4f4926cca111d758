#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <vector>

// Reads a digital file record by record without holding more than one record (and a
// block of the file) in memory, so a set of any size can be checked. A record is what
// lies before a line feed; how it ended is reported, not corrected, because a bare line
// feed or a missing last line end is itself what the check looks for.
enum class FimLinha {
    CrLf,   // carriage return and line feed, as the files must end every line
    SoLf,   // a line feed without the carriage return before it
    SemFim, // the file ended in the middle of the line
};

struct RegistroLido {
    long long numero = 0;    // 1-based
    std::size_t tamanho = 0; // bytes before the line end, even past what was kept
    std::string bytes;       // the first MAX_GUARDADO bytes of the record
    FimLinha fim = FimLinha::CrLf;
};

class LeitorRegistros {
public:
    // Longer than any record of the four layouts by far; a longer line (a file without
    // line ends, for one) is measured but not kept.
    static constexpr std::size_t MAX_GUARDADO = 4096;

    explicit LeitorRegistros(std::istream& entrada, std::size_t tamanhoBloco = 1 << 16);

    // The next record; false at the end of the file. A file that ends with a line end
    // yields no empty record after it.
    bool proximo(RegistroLido& registro);

private:
    bool recarregar();

    std::istream& entrada_;
    std::vector<char> bloco_;
    std::size_t inicio_ = 0;
    std::size_t fim_ = 0;
    long long numero_ = 0;
};
