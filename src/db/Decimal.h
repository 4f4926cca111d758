#pragma once

#include <cstdint>

// An exact decimal as the database keeps NUMERIC/DECIMAL: its scaled integer and how
// many of its digits are decimals.
struct Decimal {
    int64_t semEscala = 0; // 12345 with casas 4 is 1.2345
    int casas = 0;
    bool operator==(const Decimal&) const = default;
};
