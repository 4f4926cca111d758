/*
 * Converts Valor parameters into the input message of a prepared Firebird statement. preparar
 * takes the statement's input metadata, turns every CHAR parameter into a VARCHAR of the same
 * length and reads the result into base_, which holds the field layout and a zeroed buffer. Each
 * preencher call checks the count, switches to a widened copy, largo_, when some text exceeds its
 * VARCHAR length, and has escrever write null indicators and converted values into the chosen
 * buffer. The caller executes with the returned metadata and dados(), both taken from the same
 * Formato until the next preencher.
 */
#include "db/MensagemEntrada.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "db/ConversaoDecimal.h"
#include "db/ErroBanco.h"
#include "db/LeitorRegistro.h"
#include "format/Literal1252.h"

namespace {

template <class T>
void EscreverBruto(unsigned char* p, T v)
{
    std::memcpy(p, &v, sizeof v);
}

template <class T>
T InteiroNoIntervalo(int64_t v, int posicao)
{
    // Guards the narrowing cast: 40000 for a SQL_SHORT parameter throws instead of wrapping to a
    // negative number.
    if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max())
        throw ErroBanco("Valor " + std::to_string(v) + " fora do intervalo do parâmetro "_w1252 +
                        std::to_string(posicao));
    return static_cast<T>(v);
}

int64_t Escalado(const Valor& v, int escala, int posicao)
{
    int64_t r = 0;
    // The value becomes an exact decimal, then the integer for -escala places, which for scale -2
    // is the amount in hundredths; a failure of Reescalar is reported with the 1-based parameter
    // position.
    if (!Reescalar(DecimalExato(v), -escala, r))
        throw ErroBanco("Valor '" + v.comoTexto() + "' fora do intervalo do parâmetro "_w1252 +
                        std::to_string(posicao));
    return r;
}

ISC_DATE DataIsc(const Valor& v)
{
    const ::Data d = v.comoData();
    // An invalid date throws std::invalid_argument, which escrever turns into an ErroBanco naming
    // the parameter.
    if (!d.valida())
        throw std::invalid_argument("'" + v.comoTexto() + "' is not a valid date");
    return IscDeData(d);
}

ISC_TIME HoraIsc(const Valor& v)
{
    unsigned h = 0, m = 0, s = 0;
    // Hours and minutes are required and seconds are optional: '08:30' fills two fields and gives
    // (8*3600 + 30*60) * 10000 = 306000000 ten-thousandths of a second.
    if (std::sscanf(v.comoTexto().c_str(), "%u:%u:%u", &h, &m, &s) < 2 || h > 23 || m > 59 || s > 59)
        throw std::invalid_argument("'" + v.comoTexto() + "' is not a valid time");
    return (h * 3600 + m * 60 + s) * 10000;
}

ISC_QUAD CriarBlob(EstadoFirebird& estado, Firebird::IAttachment* anexo, Firebird::ITransaction* transacao,
                   const std::string& texto)
{
    ISC_QUAD id{};
    Firebird::IBlob* blob = estado([&](auto* st) { return anexo->createBlob(st, transacao, &id, 0, nullptr); });
    try {
        // Written in pieces of at most 32768 bytes: 70000 bytes go as 32768, 32768 and 4464, while
        // an empty text writes no segment and yields an empty blob.
        for (size_t i = 0; i < texto.size(); i += 32768) {
            const size_t n = std::min<size_t>(32768, texto.size() - i);
            estado([&](auto* st) { blob->putSegment(st, static_cast<unsigned>(n), texto.data() + i); });
        }
        estado([&](auto* st) { blob->close(st); });
    } catch (...) {
        // On failure the blob is cancelled rather than closed, so the statement gets no partly
        // written blob.
        Encerrar(estado, blob, [](auto* b, auto* st) { b->cancel(st); });
        throw;
    }
    return id;
}

} // namespace

MensagemEntrada::~MensagemEntrada()
{
    Liberar(base_.metadados);
    Liberar(largo_.metadados);
}

void MensagemEntrada::Formato::ler(EstadoFirebird& estado, Firebird::IMessageMetadata* m)
{
    // The Formato owns its metadata: the previous one is released before m is taken, and the
    // destructor releases what is left.
    Liberar(metadados);
    metadados = m;
    estado([&](auto* st) {
        campos.clear();
        const unsigned n = m->getCount(st);
        for (unsigned i = 0; i < n; ++i)
            campos.push_back({m->getType(st, i) & ~1u, m->getScale(st, i), m->getOffset(st, i), m->getNullOffset(st, i),
                              m->getLength(st, i)});
        // A zeroed buffer the size of the whole message, reused for every execution.
        buffer.assign(m->getMessageLength(st), 0);
    });
}

void MensagemEntrada::preparar(EstadoFirebird& estado, Firebird::IStatement* comando)
{
    Firebird::IMessageMetadata* original = estado([&](auto* st) { return comando->getInputMetadata(st); });
    Firebird::IMetadataBuilder* construtor = nullptr;
    try {
        // CHAR parameters go as VARCHAR of the same size: no blank padding to do here.
        construtor = estado([&](auto* st) { return original->getBuilder(st); });
        estado([&](auto* st) {
            const unsigned n = original->getCount(st);
            for (unsigned i = 0; i < n; ++i) {
                const unsigned tipo = original->getType(st, i);
                // The low bit marks nullability and is kept when the type becomes SQL_VARYING.
                if ((tipo & ~1u) == SQL_TEXT)
                    construtor->setType(st, i, SQL_VARYING | (tipo & 1u));
            }
        });
        Firebird::IMessageMetadata* m = estado([&](auto* st) { return construtor->getMetadata(st); });
        // The builder and the original metadata are released once the new metadata exists; if a
        // step fails first, the catch releases them instead.
        Liberar(construtor);
        Liberar(original);
        base_.ler(estado, m);
    } catch (...) {
        Liberar(construtor);
        Liberar(original);
        throw;
    }
    // Execution starts from the unwidened format after each preparation.
    atual_ = &base_;
}

bool MensagemEntrada::cabe(const std::vector<Valor>& valores) const
{
    for (size_t i = 0; i < base_.campos.size(); ++i)
        if (base_.campos[i].tipo == SQL_VARYING && valores[i].tipo() == Valor::Tipo::Texto &&
            valores[i].comoTexto().size() > base_.campos[i].tamanho)
            return false;
    return true;
}

void MensagemEntrada::alargar(const std::vector<Valor>& valores, EstadoFirebird& estado)
{
    // The builder starts from base_, so largo_ differs only in the lengths of the texts that did
    // not fit.
    Firebird::IMetadataBuilder* construtor = estado([&](auto* st) { return base_.metadados->getBuilder(st); });
    try {
        estado([&](auto* st) {
            for (size_t i = 0; i < base_.campos.size(); ++i)
                if (base_.campos[i].tipo == SQL_VARYING && valores[i].tipo() == Valor::Tipo::Texto) {
                    const size_t n = valores[i].comoTexto().size();
                    if (n > base_.campos[i].tamanho)
                        construtor->setLength(st, static_cast<unsigned>(i),
                                              static_cast<unsigned>(std::min<size_t>(n, 32765)));
                }
        });
        Firebird::IMessageMetadata* m = estado([&](auto* st) { return construtor->getMetadata(st); });
        Liberar(construtor);
        largo_.ler(estado, m);
    } catch (...) {
        Liberar(construtor);
        throw;
    }
}

Firebird::IMessageMetadata* MensagemEntrada::preencher(const std::vector<Valor>& valores, EstadoFirebird& estado,
                                                       Firebird::IAttachment* anexo, Firebird::ITransaction* transacao)
{
    // Checked before cabe and alargar, which index valores by base_'s fields.
    if (valores.size() != base_.campos.size())
        throw ErroBanco("O comando espera " + std::to_string(base_.campos.size()) +
                        " parâmetro(s); foram dados "_w1252 + std::to_string(valores.size()));
    // Reset on each call, so a widened format serves only the execution whose texts needed it.
    atual_ = &base_;
    if (!cabe(valores)) {
        alargar(valores, estado);
        atual_ = &largo_;
    }
    escrever(*atual_, valores, estado, anexo, transacao);
    return atual_->metadados;
}

void MensagemEntrada::escrever(Formato& f, const std::vector<Valor>& valores, EstadoFirebird& estado,
                               Firebird::IAttachment* anexo, Firebird::ITransaction* transacao)
{
    unsigned char* msg = f.buffer.data();
    for (size_t i = 0; i < f.campos.size(); ++i) {
        const Campo& c = f.campos[i];
        const Valor& v = valores[i];
        // Error messages number parameters from 1.
        const int posicao = static_cast<int>(i) + 1;
        // The indicator is written for every field, -1 for null and 0 otherwise; a null skips the
        // value bytes, leaving whatever the previous execution put there.
        EscreverBruto<ISC_SHORT>(msg + c.deslocamentoNulo, v.nulo() ? -1 : 0);
        if (v.nulo())
            continue;
        unsigned char* p = msg + c.deslocamento;
        try {
            switch (c.tipo) {
            case SQL_SHORT:
                EscreverBruto(p, InteiroNoIntervalo<ISC_SHORT>(Escalado(v, c.escala, posicao), posicao));
                break;
            case SQL_LONG:
                EscreverBruto(p, InteiroNoIntervalo<ISC_LONG>(Escalado(v, c.escala, posicao), posicao));
                break;
            // INT64 needs no range check beyond the one Escalado already makes.
            case SQL_INT64: EscreverBruto<ISC_INT64>(p, Escalado(v, c.escala, posicao)); break;
            case SQL_FLOAT: EscreverBruto(p, static_cast<float>(v.comoDuplo())); break;
            case SQL_DOUBLE:
            case SQL_D_FLOAT: EscreverBruto(p, v.comoDuplo()); break;
            case SQL_TYPE_DATE: EscreverBruto<ISC_DATE>(p, DataIsc(v)); break;
            // A timestamp parameter gets the date with a time of zero, midnight.
            case SQL_TIMESTAMP: EscreverBruto(p, ISC_TIMESTAMP{DataIsc(v), 0}); break;
            case SQL_TYPE_TIME: EscreverBruto<ISC_TIME>(p, HoraIsc(v)); break;
            case SQL_VARYING: {
                const std::string t = v.comoTexto();
                // Reached for a text longer than the field even in largo_, beyond its 32765 cap.
                if (t.size() > c.tamanho)
                    throw ErroBanco("Texto de " + std::to_string(t.size()) +
                                    " bytes grande demais para o parâmetro "_w1252 + std::to_string(posicao));
                const size_t n = t.size();
                EscreverBruto<uint16_t>(p, static_cast<uint16_t>(n));
                // A VARCHAR parameter is its length and its bytes, without a terminator.
                std::memcpy(p + 2, t.data(), n); // NOLINT(bugprone-not-null-terminated-result)
                break;
            }
            // A boolean is one byte: 1 for any nonzero integer, else 0.
            case SQL_BOOLEAN: *p = v.comoInteiro() != 0 ? 1 : 0; break;
            // Each execution creates a new blob in the transaction and stores its id in the
            // message.
            case SQL_BLOB: EscreverBruto(p, CriarBlob(estado, anexo, transacao, v.comoTexto())); break;
            default: // SQL_NULL: only the indicator travels
                break;
            }
        } catch (const std::invalid_argument& e) {
            // Conversion errors raised as std::invalid_argument, by Valor or the date and time
            // helpers, come back as ErroBanco with the parameter position; other exceptions pass
            // through unchanged.
            throw ErroBanco(std::string(e.what()) + " (parâmetro "_w1252 + std::to_string(posicao) + ")");
        }
    }
}
