#pragma once

#include <optional>
#include <string_view>

// A whole number as the operator types it or a statement carries it: an optional sign
// and one to nine digits (so always within an int), nothing else, no blanks.
std::optional<int> LerInteiro(std::string_view texto);
