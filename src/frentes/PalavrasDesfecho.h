#pragma once

#include <string>
#include <vector>

#include "generation/Geracao.h"
#include "settings/Mensageiro.h"

// Who tells the operator how a run ended. The window points to its "Visualizar Erros"
// button; the command line has no button and says where the problems are instead.
enum class FrenteExecucao { Janela, LinhaComando };

// One notice to the operator: a message box of the window, a line of the terminal.
struct AvisoDesfecho {
    std::string texto; // Windows-1252, "\r" between lines
    std::string titulo;
    Mensageiro::Icone icone = Mensageiro::Icone::Nenhum;
};

// The notices that close a run of one set, in the order they are shown: none for an
// outcome the run has told itself (no period, input refused, another run under way).
// `destinoErros` is the command line's: where it wrote the log or the report ("veja
// ARQUIVO"); empty, it tells the problems in short from the outcome's log.
std::vector<AvisoDesfecho> AvisosDesfecho(const DesfechoGeracao& desfecho, const EntradaGeracao& entrada,
                                          FrenteExecucao frente, const std::string& destinoErros = {});

// The command line's words for a set (or every set) written with data problems.
std::string ComProblemasLinhaComando(const std::vector<std::string>& log, const std::string& destinoErros);

// The closing notice of a run of every set, as the command line says it: the run words it
// for the window, whose button it names; the command line puts its own words in place of
// that part and keeps the rest. Any other notice goes unchanged.
std::string FechoTodasLinhaComando(const std::string& texto, const std::vector<std::string>& log,
                                   const std::string& destinoErros);
