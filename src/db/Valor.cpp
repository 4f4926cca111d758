/*
 * Implements Valor, a variant of null, integer, scaled decimal, double, date or text whose
 * alternative index is read directly as Tipo. The factories each set one alternative; the como
 * conversions turn any kind into the one asked for, throwing std::invalid_argument when text or a
 * date cannot become it. Decimals are an unscaled int64 with a count of places, printed, rounded
 * and compared exactly through powers of ten; equality compares numbers exactly and other mixed
 * kinds by their text. DecimalExato gives the exact decimal used to write scaled parameters.
 */
#include "db/Valor.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "db/ConversaoDecimal.h"
#include "format/Literal1252.h"
#include "format/TextoAscii.h"

namespace {

const int64_t POTENCIAS[] = {1,
                             10,
                             100,
                             1000,
                             10000,
                             100000,
                             1000000,
                             10000000,
                             100000000,
                             1000000000,
                             10000000000,
                             100000000000,
                             1000000000000,
                             10000000000000,
                             100000000000000,
                             1000000000000000,
                             10000000000000000,
                             100000000000000000,
                             1000000000000000000};

int64_t Potencia10(int casas)
{
    // 10^18 is the largest power of ten an int64 holds, so 18 places is the limit.
    if (casas < 0 || casas > 18)
        throw std::out_of_range("Número de casas decimais fora do intervalo: "_w1252 + std::to_string(casas));
    return POTENCIAS[casas];
}

// Division rounded half away from zero.
int64_t DividirArredondando(int64_t valor, int64_t divisor)
{
    int64_t q = valor / divisor;
    int64_t r = valor % divisor;
    // The divisor is taken as positive, as the powers of ten are: -25/10 gives q=-2 and r=-5, and
    // since 10 >= 10 q moves to -3; 24/10 stays 2.
    if (std::llabs(r) * 2 >= divisor)
        q += valor < 0 ? -1 : 1;
    return q;
}

std::string TextoDecimal(const Valor::Decimal& d)
{
    if (d.casas <= 0)
        return std::to_string(d.semEscala);
    const uint64_t abs =
        d.semEscala < 0 ? static_cast<uint64_t>(-(d.semEscala + 1)) + 1 : static_cast<uint64_t>(d.semEscala);
    const uint64_t escala = static_cast<uint64_t>(Potencia10(d.casas));
    std::string fracao = std::to_string(abs % escala);
    // Left-padded to the place count, then trailing zeros cut: -12050 with 3 places gives fraction
    // '050', then '05', text '-12.05'; -5 with 2 places gives '-0.05', the sign added apart
    // because the integer part is 0.
    fracao.insert(0, static_cast<size_t>(d.casas) - fracao.size(), '0');
    while (!fracao.empty() && fracao.back() == '0')
        fracao.pop_back();
    std::string t;
    if (d.semEscala < 0)
        t.push_back('-');
    t.append(std::to_string(abs / escala));
    if (!fracao.empty()) {
        t.push_back('.');
        t.append(fracao);
    }
    return t;
}

// Shortest text that reads back as the same double; plain notation in the usual range.
std::string TextoDuplo(double v)
{
    if (v == 0)
        return "0";
    char buf[400];
    const double a = std::fabs(v);
    // Without a precision, to_chars gives the shortest form that reads back exactly; fixed
    // notation is used from 1e-5 to below 1e15, the general form outside.
    const auto formato = (a >= 1e-5 && a < 1e15) ? std::chars_format::fixed : std::chars_format::general;
    auto r = std::to_chars(buf, buf + sizeof buf, v, formato);
    return std::string(buf, r.ptr);
}

bool Numerico(Valor::Tipo t)
{
    return t == Valor::Tipo::Inteiro || t == Valor::Tipo::Decimal;
}

// Both as exact decimals, compared at the larger scale.
bool DecimaisIguais(Valor::Decimal a, Valor::Decimal b)
{
    while (a.casas < b.casas) {
        // The side with fewer places is scaled up by tens; an overflow is reported as unequal.
        // Integer 2 against (200,2): 2 becomes 20, then 200, equal.
        if (__builtin_mul_overflow(a.semEscala, 10, &a.semEscala))
            return false;
        ++a.casas;
    }
    while (b.casas < a.casas) {
        if (__builtin_mul_overflow(b.semEscala, 10, &b.semEscala))
            return false;
        ++b.casas;
    }
    return a.semEscala == b.semEscala;
}

} // namespace

Valor Valor::inteiro(int64_t v)
{
    Valor r;
    r.v_ = v;
    return r;
}

Valor Valor::decimal(int64_t semEscala, int casas)
{
    Valor r;
    r.v_ = Decimal{semEscala, casas};
    return r;
}

Valor Valor::duplo(double v)
{
    Valor r;
    r.v_ = v;
    return r;
}

Valor Valor::data(::Data d)
{
    Valor r;
    r.v_ = d;
    return r;
}

Valor Valor::texto(std::string t)
{
    Valor r;
    r.v_ = std::move(t);
    return r;
}

Valor::Tipo Valor::tipo() const
{
    // Relies on the variant's alternatives being in the same order as Tipo.
    return static_cast<Tipo>(v_.index());
}

int64_t Valor::comoInteiro() const
{
    switch (tipo()) {
    case Tipo::Nulo: return 0;
    case Tipo::Inteiro: return std::get<int64_t>(v_);
    case Tipo::Decimal: {
        const Decimal& d = std::get<Decimal>(v_);
        // Places are rounded half away from zero: 12.5, stored as (125,1), gives 13.
        return d.casas <= 0 ? d.semEscala : DividirArredondando(d.semEscala, Potencia10(d.casas));
    }
    case Tipo::Duplo: return std::llround(std::get<double>(v_));
    case Tipo::Data: throw std::invalid_argument("'" + comoTexto() + "' is not a valid integer value");
    case Tipo::Texto: {
        const std::string t = Aparar(std::get<std::string>(v_), " \t\r\n");
        int64_t v = 0;
        const char* ini = t.data();
        // from_chars rejects a leading '+', so it is skipped; the rest must be consumed whole, so
        // '12.5' or '12abc' throw.
        if (!t.empty() && t[0] == '+')
            ++ini;
        auto r = std::from_chars(ini, t.data() + t.size(), v);
        if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size())
            throw std::invalid_argument("'" + std::get<std::string>(v_) + "' is not a valid integer value");
        return v;
    }
    }
    return 0;
}

Moeda Valor::comoMoeda() const
{
    switch (tipo()) {
    case Tipo::Nulo: return Moeda();
    case Tipo::Inteiro: return Moeda::deInteiro(std::get<int64_t>(v_));
    case Tipo::Decimal: {
        const Decimal& d = std::get<Decimal>(v_);
        return Moeda::deDecimal(d.semEscala, d.casas);
    }
    case Tipo::Duplo: return Moeda::deDuplo(std::get<double>(v_));
    case Tipo::Data: break;
    case Tipo::Texto: {
        Decimal d;
        // Text goes through LerDecimal; text it rejects, and dates, fall to the throw below.
        if (LerDecimal(std::get<std::string>(v_), d))
            return Moeda::deDecimal(d.semEscala, d.casas);
        break;
    }
    }
    throw std::invalid_argument("'" + comoTexto() + "' is not a valid floating point value");
}

double Valor::comoDuplo() const
{
    switch (tipo()) {
    case Tipo::Nulo: return 0.0;
    case Tipo::Inteiro: return static_cast<double>(std::get<int64_t>(v_));
    case Tipo::Decimal: {
        // Through the text, so that 1.2345 gives the double nearest to 1.2345.
        return std::strtod(TextoDecimal(std::get<Decimal>(v_)).c_str(), nullptr);
    }
    case Tipo::Duplo: return std::get<double>(v_);
    case Tipo::Data: break;
    case Tipo::Texto: {
        std::string t = Aparar(std::get<std::string>(v_), " \t\r\n");
        // A decimal comma is accepted: '1,5' becomes '1.5' and parses as 1.5.
        for (char& c : t)
            if (c == ',')
                c = '.';
        double v = 0;
        auto r = std::from_chars(t.data(), t.data() + t.size(), v);
        if (!t.empty() && r.ec == std::errc() && r.ptr == t.data() + t.size())
            return v;
        break;
    }
    }
    throw std::invalid_argument("'" + comoTexto() + "' is not a valid floating point value");
}

::Data Valor::comoData() const
{
    switch (tipo()) {
    case Tipo::Nulo: return ::Data{};
    case Tipo::Data: return std::get<::Data>(v_);
    // Text is trimmed and read by Data::deTextoCurto; its validity is checked by callers such as
    // the parameter writer.
    case Tipo::Texto: return ::Data::deTextoCurto(Aparar(std::get<std::string>(v_), " \t\r\n"));
    default: throw std::invalid_argument("'" + comoTexto() + "' is not a valid date");
    }
}

std::string Valor::comoTexto() const
{
    switch (tipo()) {
    case Tipo::Nulo: return {};
    case Tipo::Inteiro: return std::to_string(std::get<int64_t>(v_));
    case Tipo::Decimal: return TextoDecimal(std::get<Decimal>(v_));
    case Tipo::Duplo: return TextoDuplo(std::get<double>(v_));
    case Tipo::Data: return std::get<::Data>(v_).textoCurto();
    case Tipo::Texto: return std::get<std::string>(v_);
    }
    return {};
}

bool Valor::operator==(const Valor& o) const
{
    const Tipo a = tipo(), b = o.tipo();
    // A null matches only a null, as a dataset's locate treats it.
    if (a == Tipo::Nulo || b == Tipo::Nulo)
        return a == b;
    // Integers and decimals compare exactly at a common scale, so 2 equals 2.00.
    if (Numerico(a) && Numerico(b)) {
        auto comoDecimal = [](const Valor& v) {
            return v.tipo() == Tipo::Inteiro ? Decimal{std::get<int64_t>(v.v_), 0} : std::get<Decimal>(v.v_);
        };
        return DecimaisIguais(comoDecimal(*this), comoDecimal(o));
    }
    if (a == b)
        return v_ == o.v_;
    // Other mixed kinds compare as text: Texto '5' equals Inteiro 5, and Duplo 5.0, printed '5',
    // equals both.
    return comoTexto() == o.comoTexto();
}

Decimal DecimalExato(const Valor& v)
{
    Decimal d;
    switch (v.tipo()) {
    case Valor::Tipo::Inteiro: return {v.comoInteiro(), 0};
    case Valor::Tipo::Decimal:
        // comoTexto keeps every decimal; read back it is the same number.
        if (LerDecimal(v.comoTexto(), d))
            return d;
        break;
    case Valor::Tipo::Duplo:
    case Valor::Tipo::Texto:
        if (LerDecimal(v.comoTexto(), d))
            return d;
        // A double whose text LerDecimal rejects falls back to the nearest integer, only when
        // finite and under 9e18 in magnitude so llround stays within int64.
        if (v.tipo() == Valor::Tipo::Duplo && std::isfinite(v.comoDuplo()) && std::fabs(v.comoDuplo()) < 9e18)
            return {std::llround(v.comoDuplo()), 0};
        break;
    default: break;
    }
    throw std::invalid_argument("'" + v.comoTexto() + "' is not a valid floating point value");
}
