#pragma once

#include <string>

#include "generation/Geracao.h"
#include "validation/Recibo.h"

class ConexaoBanco;

// Where a run's set came from, for its receipt: the exercise and period chosen, the
// entity with its name and CODAUDESP (none for the consolidated set), the database the
// connection reads, this program's version, the operator and now.
OrigemRecibo OrigemDaExecucao(ConexaoBanco& Conexao, const EntradaGeracao& entrada, const std::string& operador);
