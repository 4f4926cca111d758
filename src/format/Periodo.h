#pragma once

#include <string>

#include "format/Data.h"

// The reference period of a run: its first and last day. It is parsed once, from the
// month list, and carried as dates; only a statement turns it into text.
struct Periodo {
    Data inicio;
    Data fim;

    // Both days real dates of one year, the first not after the last.
    bool valido() const;
    int primeiroMes() const { return inicio.mes; }
    int ultimoMes() const { return fim.mes; }

    static Periodo doAno(int ano);
    static Periodo doMes(int ano, int mes);
};

// «dd.mm.yyyy», a date as the statements compare it, and the same between quotes.
std::string TextoSQL(const Data& data);
std::string LiteralSQL(const Data& data);
