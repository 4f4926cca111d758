#pragma once

#include <string>
#include <vector>

#include "generation/Geracao.h"
#include "generation/GeracaoTodasEntidades.h"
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

// The closing message of a run with data problems, as the window shows it: it points to
// the window's button, which the command line words its own way.
inline constexpr const char* FECHO_COM_ERROS = "Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!";

// The notices that close a run of one set, in the order they are shown: the run itself
// shows none, neither of its end nor of a missing period, a refused input or another run
// under way. `destinoErros` is the command line's: where it wrote the log or the report ("veja
// ARQUIVO"); empty, it tells the problems in short from the outcome's log.
std::vector<AvisoDesfecho> AvisosDesfecho(const DesfechoGeracao& desfecho, const EntradaGeracao& entrada,
                                          FrenteExecucao frente, const std::string& destinoErros = {});

// The command line's words for a set (or every set) written with data problems.
std::string ComProblemasLinhaComando(const std::vector<std::string>& log, const std::string& destinoErros);

// The notices that close a run of every set: its end with the entities without movement,
// or what stopped it (the lock, the entities' list, a set's own outcome) with the sets
// written before, or its cancel with those sets.
std::vector<AvisoDesfecho> AvisosTodas(const ResultadoTodasEntidades& rodada, const EntradaGeracao& entrada,
                                       FrenteExecucao frente, const std::string& destinoErros = {});
