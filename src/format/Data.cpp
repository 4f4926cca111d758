/*
 * Checks, steps and converts calendar dates. valida bounds each field, and DiasNoMes gives
 * February 29 days in leap years. diasDesdeEpoca and deDiasDesdeEpoca map a date to a day count
 * from 1 January 1970 and back. textoCurto and deTextoCurto write and read the dd/mm/yyyy form.
 */
#include "format/Data.h"

#include <cstdio>
#include <stdexcept>

namespace {

bool Bissexto(int a)
{
    return (a % 4 == 0 && a % 100 != 0) || a % 400 == 0;
}

} // namespace

int DiasNoMes(int mes, int ano)
{
    static constexpr int DIAS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return mes == 2 && Bissexto(ano) ? 29 : DIAS[mes - 1];
}

bool Data::valida() const
{
    // The month is tested before DiasNoMes, which indexes its table by mes - 1; && stops at the
    // first failed test.
    return ano >= 1 && ano <= 9999 && mes >= 1 && mes <= 12 && dia >= 1 && dia <= DiasNoMes(mes, ano);
}

// Days from civil (proleptic Gregorian), after H. Hinnant's well-known algorithm.
long Data::diasDesdeEpoca() const
{
    int y = ano - (mes <= 2 ? 1 : 0);
    long era = (y >= 0 ? y : y - 399) / 400;
    unsigned yoe = static_cast<unsigned>(y - era * 400);
    unsigned doy = (153 * (mes + (mes > 2 ? -3 : 9)) + 2) / 5 + dia - 1;
    unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long>(doe) - 719468;
}

Data Data::deDiasDesdeEpoca(long z)
{
    z += 719468;
    long era = (z >= 0 ? z : z - 146096) / 146097;
    unsigned doe = static_cast<unsigned>(z - era * 146097);
    unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long y = static_cast<long>(yoe) + era * 400;
    unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    unsigned mp = (5 * doy + 2) / 153;
    unsigned d = doy - (153 * mp + 2) / 5 + 1;
    unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return Data{static_cast<int>(y + (m <= 2 ? 1 : 0)), static_cast<int>(m), static_cast<int>(d)};
}

std::string Data::textoCurto() const
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", dia, mes, ano);
    return buf;
}

Data Data::deTextoCurto(const std::string& texto)
{
    Data d;
    char resto = 0;
    // A count of 3 means nothing follows the year: "01/02/2024x" also fills resto and gives 4, and
    // is refused. "31/02/2024" scans 3 but fails valida.
    if (std::sscanf(texto.c_str(), "%d/%d/%d%c", &d.dia, &d.mes, &d.ano, &resto) != 3 || !d.valida())
        throw std::invalid_argument("'" + texto + "' is not a valid date");
    return d;
}
