#pragma once

#include <string>
#include <vector>

#include "validation/Validacao.h"

// The findings and the control totals of every set validated, as UTF-8 JSON. Amounts
// are whole cents, so no reader has to guess a decimal separator.
std::string JsonValidacao(const std::vector<ResultadoValidacao>& resultados);

// A Windows-1252 text as a JSON string (quoted, escaped, UTF-8).
std::string TextoJson(const std::string& cp1252);
