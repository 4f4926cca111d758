/*
 * Gives a three-way order (-1, 0, 1) and a hash for Valor. A null sorts before any other value and
 * equals another null. Integers and exact decimals are compared exactly as scaled integers, any
 * pair involving a Duplo is compared as double, two dates by date, and every other pair by the
 * bytes of its text.
 */
#include "db/ComparacaoValor.h"

#include <functional>
#include <string>

namespace {

bool Exato(Valor::Tipo t)
{
    return t == Valor::Tipo::Inteiro || t == Valor::Tipo::Decimal;
}

bool Numerico(Valor::Tipo t)
{
    return Exato(t) || t == Valor::Tipo::Duplo;
}

// An Inteiro becomes a decimal with no places. A Decimal is rebuilt from its text: "-12.50" gives
// the digits 1250, two places after the point, and then the sign, so semEscala is -1250 and casas
// is 2.
Valor::Decimal ComoDecimal(const Valor& v)
{
    if (v.tipo() == Valor::Tipo::Inteiro)
        return {v.comoInteiro(), 0};
    // An exact decimal's text holds all its digits; read them back.
    const std::string t = v.comoTexto();
    Valor::Decimal d{0, 0};
    bool negativo = false, depois = false;
    for (char c : t) {
        if (c == '-')
            negativo = true;
        else if (c == '.')
            depois = true;
        else {
            d.semEscala = d.semEscala * 10 + (c - '0');
            d.casas += depois ? 1 : 0;
        }
    }
    if (negativo)
        d.semEscala = -d.semEscala;
    return d;
}

int CompararExatos(const Valor& a, const Valor& b)
{
    // The value with fewer places is scaled up to the other's places before the comparison.
    // Comparing 1.5 (15, 1 place) with 1.25 (125, 2 places) turns 15 into 150, and 150 > 125 gives
    // 1. Using __int128 leaves room above 64 bits for those multiplications by ten.
    Valor::Decimal x = ComoDecimal(a), y = ComoDecimal(b);
    __int128 vx = x.semEscala, vy = y.semEscala;
    for (int c = x.casas; c < y.casas; ++c)
        vx *= 10;
    for (int c = y.casas; c < x.casas; ++c)
        vy *= 10;
    return vx < vy ? -1 : vx > vy ? 1 : 0;
}

template <class T>
int Tres(const T& a, const T& b)
{
    return a < b ? -1 : b < a ? 1 : 0;
}

} // namespace

int CompararValores(const Valor& a, const Valor& b)
{
    const Valor::Tipo ta = a.tipo(), tb = b.tipo();
    if (ta == Valor::Tipo::Nulo || tb == Valor::Tipo::Nulo)
        return Tres(ta != Valor::Tipo::Nulo, tb != Valor::Tipo::Nulo);
    if (Exato(ta) && Exato(tb))
        return CompararExatos(a, b);
    if (Numerico(ta) && Numerico(tb))
        return Tres(a.comoDuplo(), b.comoDuplo());
    if (ta == Valor::Tipo::Data && tb == Valor::Tipo::Data)
        return Tres(a.comoData(), b.comoData());
    // Texts, and mixed kinds, by their bytes (std::string compares them unsigned).
    const int r = a.comoTexto().compare(b.comoTexto());
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

size_t HashValor(const Valor& v)
{
    // Every null gets the same fixed hash; any other value hashes its text.
    if (v.nulo())
        return 0x9e3779b97f4a7c15ull;
    return std::hash<std::string>()(v.comoTexto());
}
