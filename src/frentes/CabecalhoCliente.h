#pragma once

#include <string>

#include "generation/Geracao.h"
#include "relatorio/CabecalhoRelatorio.h"

// The reports' header of the installation, as the window and gedra-lote print it: the
// client's name, address and CGC (CADCLI) and the exercise year.
CabecalhoRelatorio CabecalhoDoCliente(const DadosCliente& cliente, const std::string& exercicio);
