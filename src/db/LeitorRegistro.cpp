/*
 * Reads rows of a Firebird output message into Valor objects. preparar must run first: it walks
 * the statement's output metadata once, storing each column's type, scale, offsets and length in
 * layout_, its source table and field in origens_, and the column names in one shared Colunas.
 * ler, lerColuna, nulo and textoNoLugar then only index into the raw message with those offsets,
 * checking the null indicator before the value. Blob columns are the one case that goes back to
 * the server: each is opened and read whole within the given attachment and transaction.
 */
#include "db/LeitorRegistro.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Day 0 of the database's dates, 17 November 1858, counted from 1 January 1970.
constexpr long DIA_ZERO_ISC = -40587;

template <class T>
T LerBruto(const unsigned char* p)
{
    // Copies the bytes rather than dereferencing a cast pointer, so no alignment or aliasing is
    // assumed of the message buffer.
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

Valor Numero(int64_t v, int escala)
{
    // A negative scale means a scaled integer: NUMERIC(9,2) holding 123.45 arrives as 12345 with
    // scale -2 and becomes a decimal of 12345 with 2 places; scale zero gives a plain integer.
    return escala < 0 ? Valor::decimal(v, -escala) : Valor::inteiro(v);
}

std::string LerBlob(EstadoFirebird& estado, Firebird::IAttachment* anexo, Firebird::ITransaction* transacao,
                    const ISC_QUAD* id)
{
    Firebird::IBlob* blob =
        estado([&](auto* st) { return anexo->openBlob(st, transacao, const_cast<ISC_QUAD*>(id), 0, nullptr); });
    std::string texto;
    try {
        char pedaco[32768];
        for (;;) {
            unsigned lidos = 0;
            // RESULT_SEGMENT reports a partial segment, when the blob's segment is larger than
            // pedaco, so it is appended and the loop goes on; any other result, such as end of
            // data, stops the reading.
            const int r = estado([&](auto* st) { return blob->getSegment(st, sizeof pedaco, pedaco, &lidos); });
            if (r != Firebird::IStatus::RESULT_OK && r != Firebird::IStatus::RESULT_SEGMENT)
                break;
            texto.append(pedaco, lidos);
        }
    } catch (...) {
        // The blob is closed on both paths; here it is closed before the exception propagates.
        Encerrar(estado, blob, [](auto* b, auto* st) { b->close(st); });
        throw;
    }
    Encerrar(estado, blob, [](auto* b, auto* st) { b->close(st); });
    return texto;
}

std::string TextoHora(ISC_TIME t)
{
    // ISC_TIME counts ten-thousandths of a second since midnight, and the fraction is dropped:
    // 452960000 gives 45296 seconds, printed 12:34:56.
    const unsigned segundos = t / 10000;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02u:%02u:%02u", segundos / 3600, segundos / 60 % 60, segundos % 60);
    return buf;
}

} // namespace

::Data DataDeIsc(int dias)
{
    // Shifts the count from the database's day zero to days since 1970: 40587 gives 0, which is 1
    // January 1970.
    return ::Data::deDiasDesdeEpoca(dias + DIA_ZERO_ISC);
}

int IscDeData(const ::Data& d)
{
    // Inverse of DataDeIsc: 1 January 1970, day 0, gives 0 - (-40587) = 40587.
    return static_cast<int>(d.diasDesdeEpoca() - DIA_ZERO_ISC);
}

void LeitorRegistro::preparar(EstadoFirebird& estado, Firebird::IMessageMetadata* m)
{
    estado([&](auto* st) {
        const unsigned n = m->getCount(st);
        std::vector<std::string> nomes;
        // Both vectors are cleared so a reader can be prepared again for another statement without
        // keeping old columns.
        layout_.clear();
        origens_.clear();
        for (unsigned i = 0; i < n; ++i) {
            std::string nome = m->getAlias(st, i);
            const std::string campo = m->getField(st, i);
            // A column without an alias has an empty alias, and the field name is used instead.
            if (nome.empty())
                nome = campo;
            nomes.push_back(nome);
            origens_.push_back({m->getRelation(st, i), campo});
            // The low bit of a type code marks a nullable column; it is cleared so the switches
            // compare against the bare SQL_ codes, while nullness is read from the null offset.
            layout_.push_back({m->getType(st, i) & ~1u, m->getScale(st, i), m->getOffset(st, i),
                               m->getNullOffset(st, i), m->getLength(st, i)});
        }
        tamanhoMensagem_ = m->getMessageLength(st);
        // One immutable Colunas is shared by every Registro built from this result.
        colunas_ = std::make_shared<const Colunas>(std::move(nomes));
    });
}

void LeitorRegistro::ler(const unsigned char* msg, std::vector<Valor>& valores, EstadoFirebird& estado,
                         Firebird::IAttachment* anexo, Firebird::ITransaction* transacao) const
{
    // Reusing the caller's vector lets one buffer serve every row; each slot is overwritten.
    valores.resize(layout_.size());
    for (size_t i = 0; i < layout_.size(); ++i)
        valores[i] = lerColuna(msg, i, estado, anexo, transacao);
}

bool LeitorRegistro::nulo(const unsigned char* msg, std::size_t coluna) const
{
    // The null indicator is a short at its own offset and any nonzero value means null; at()
    // throws std::out_of_range for a column past the layout.
    return LerBruto<ISC_SHORT>(msg + layout_.at(coluna).deslocamentoNulo) != 0;
}

bool LeitorRegistro::textoNoLugar(const unsigned char* msg, std::size_t coluna, std::string_view& texto) const
{
    const Coluna& c = layout_.at(coluna);
    if (LerBruto<ISC_SHORT>(msg + c.deslocamentoNulo) != 0)
        return false;
    const char* p = reinterpret_cast<const char*>(msg + c.deslocamento);
    switch (c.tipo) {
    // The view points into msg and is valid only while that buffer still holds this row.
    case SQL_TEXT: texto = std::string_view(p, c.tamanho); return true;
    // A VARYING value is a 16-bit length followed by that many bytes.
    case SQL_VARYING: texto = std::string_view(p + 2, LerBruto<uint16_t>(msg + c.deslocamento)); return true;
    default: return false;
    }
}

Valor LeitorRegistro::lerColuna(const unsigned char* msg, std::size_t coluna, EstadoFirebird& estado,
                                Firebird::IAttachment* anexo, Firebird::ITransaction* transacao) const
{
    const Coluna& c = layout_.at(coluna);
    if (LerBruto<ISC_SHORT>(msg + c.deslocamentoNulo) != 0)
        return Valor();
    const unsigned char* p = msg + c.deslocamento;
    switch (c.tipo) {
    case SQL_SHORT: return Numero(LerBruto<ISC_SHORT>(p), c.escala);
    case SQL_LONG: return Numero(LerBruto<ISC_LONG>(p), c.escala);
    case SQL_INT64: return Numero(LerBruto<ISC_INT64>(p), c.escala);
    case SQL_FLOAT: return Valor::duplo(LerBruto<float>(p));
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return Valor::duplo(LerBruto<double>(p));
    case SQL_TYPE_DATE: return Valor::data(DataDeIsc(LerBruto<ISC_DATE>(p)));
    // Only the date part of a timestamp is kept; its time of day is dropped.
    case SQL_TIMESTAMP: return Valor::data(DataDeIsc(LerBruto<ISC_TIMESTAMP>(p).timestamp_date));
    // Times come back as HH:MM:SS text, not as a Data.
    case SQL_TYPE_TIME: return Valor::texto(TextoHora(LerBruto<ISC_TIME>(p)));
    case SQL_TEXT: return Valor::texto(std::string(reinterpret_cast<const char*>(p), c.tamanho));
    case SQL_VARYING: return Valor::texto(std::string(reinterpret_cast<const char*>(p) + 2, LerBruto<uint16_t>(p)));
    case SQL_BOOLEAN: return Valor::inteiro(*p ? 1 : 0);
    case SQL_BLOB: {
        // The message holds only the blob id; its content is fetched with separate calls for each
        // row, whatever the blob's subtype, and returned as text.
        const ISC_QUAD id = LerBruto<ISC_QUAD>(p);
        return Valor::texto(LerBlob(estado, anexo, transacao, &id));
    }
    default: // SQL_NULL and anything this layer does not know
        return Valor();
    }
}
