/*
 * Checks and builds reference periods and writes a date as the «dd.mm.yyyy» text that statements
 * compare, bare or between quotes.
 */
#include "format/Periodo.h"

#include <cstdio>

#include "format/funcoes_tce.h"

bool Periodo::valido() const
{
    return inicio.valida() && fim.valida() && inicio.ano == fim.ano && inicio <= fim;
}

Periodo Periodo::doAno(int ano)
{
    return {Data{ano, 1, 1}, Data{ano, 12, 31}};
}

Periodo Periodo::doMes(int ano, int mes)
{
    // ULTIMO_DIA_MES throws std::invalid_argument for a month outside 1..12 or a year outside
    // 1..9998.
    return {Data{ano, mes, 1}, Data{ano, mes, ULTIMO_DIA_MES(mes, ano)}};
}

std::string TextoSQL(const Data& data)
{
    char texto[16];
    // Each modulo keeps a field within its width, so 16 bytes always suffice; a year of 12345
    // would print as 2345.
    std::snprintf(texto, sizeof texto, "%02d.%02d.%04d", data.dia % 100, data.mes % 100, data.ano % 10000);
    return texto;
}

std::string LiteralSQL(const Data& data)
{
    return "'" + TextoSQL(data) + "'";
}
