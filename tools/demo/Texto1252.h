#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "format/Texto1252.h"

// The demo texts are written in UTF-8 in the source, for legibility, and stored as
// Windows-1252 bytes, like everything the database holds. A character that
// Windows-1252 has not is a fault of the demo's own tables.
inline std::string cp1252(std::string_view utf8)
{
    if (auto bytes = Cp1252ExatoDeUtf8(utf8))
        return *bytes;
    throw std::invalid_argument("caractere sem correspondente em Windows-1252");
}
