/*
 * Splits a stream into records at each line feed, holding one fixed block at a time. recarregar
 * refills the block and resets the window [inicio_, fim_). proximo consumes that window, searching
 * it with memchr, and carries one record across as many refills as it takes until it meets a line
 * feed or the end of the stream.
 */
#include "validation/LeitorRegistros.h"

#include <cstring>

LeitorRegistros::LeitorRegistros(std::istream& entrada, std::size_t tamanhoBloco)
    : entrada_(entrada)
    , bloco_(tamanhoBloco < 1 ? 1 : tamanhoBloco)
{
}

bool LeitorRegistros::recarregar()
{
    inicio_ = 0;
    fim_ = 0;
    if (!entrada_)
        return false;
    entrada_.read(bloco_.data(), static_cast<std::streamsize>(bloco_.size()));
    fim_ = static_cast<std::size_t>(entrada_.gcount());
    return fim_ > 0;
}

bool LeitorRegistros::proximo(RegistroLido& registro)
{
    registro.bytes.clear();
    registro.tamanho = 0;
    // The carriage return that may close the line is only known once the line feed is
    // seen, possibly a block later, so the last byte is carried along.
    bool ultimoCr = false;
    bool leuAlgo = false;
    for (;;) {
        if (inicio_ == fim_ && !recarregar()) {
            if (!leuAlgo)
                return false;
            registro.fim = FimLinha::SemFim;
            break;
        }
        leuAlgo = true;
        const char* base = bloco_.data() + inicio_;
        const std::size_t disponivel = fim_ - inicio_;
        const void* achado = std::memchr(base, '\n', disponivel);
        const std::size_t trecho =
            achado ? static_cast<std::size_t>(static_cast<const char*>(achado) - base) : disponivel;
        if (trecho > 0) {
            if (registro.bytes.size() < MAX_GUARDADO)
                registro.bytes.append(base, std::min(trecho, MAX_GUARDADO - registro.bytes.size()));
            registro.tamanho += trecho;
            ultimoCr = base[trecho - 1] == '\r';
        }
        if (achado) {
            inicio_ += trecho + 1;
            registro.fim = ultimoCr ? FimLinha::CrLf : FimLinha::SoLf;
            // Suppose "AB\r" closes one block and "\n" opens the next. The first pass counts 3
            // bytes and sees the CR, and the second pass finds the LF at once. The CR then comes
            // off, leaving tamanho 2 and bytes "AB". A record cut at MAX_GUARDADO never kept its
            // CR, so only the count drops.
            if (ultimoCr) {
                if (registro.bytes.size() == registro.tamanho)
                    registro.bytes.pop_back();
                --registro.tamanho;
            }
            break;
        }
        inicio_ = fim_;
    }
    registro.numero = ++numero_;
    return true;
}
