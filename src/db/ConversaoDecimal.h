#pragma once

#include <cstdint>
#include <string>

#include "db/Decimal.h"

// Exact decimal conversions shared by the values and the statement parameters.

// A plain decimal text, blanks around allowed, "." or "," before the decimals.
// False when the text is not such a number or does not fit.
bool LerDecimal(const std::string& texto, Decimal& resultado);

// The value with exactly `casas` decimals, rounding half away from zero when it has
// more. False when it does not fit in 64 bits.
bool Reescalar(Decimal d, int casas, int64_t& resultado);
