// Compiled by ctest alone (-fsyntax-only): each variant must stop the compilation with
// the fault named.
#include "format/Literal1252.h"

#if defined(FORA_DO_WINDOWS_1252)
const char* const TEXTO = "Łódź"_w1252;
#elif defined(ESCAPE_ALTO)
const char* const TEXTO = "n\xE3o"_w1252;
#else
const char* const TEXTO = "não"_w1252; // the control: this one compiles
#endif
