#pragma once

#include <map>
#include <string>
#include <vector>

class ConexaoBanco;

// The stages at which a run is cancelled (or its program closed or signalled), for both
// front ends, on the window tests' data (entity 3 moves; "todas" gives its set and the
// consolidated one). A run is held at its stage by the database's own stall, a row that
// another transaction keeps changed, never by time: it cannot get past the stage until
// the test lets the row go, so the request reaches it there or before.
struct EtapaCancelamento {
    const char* nome;
    std::string empresa; // "3", or "todas" for every set
    // Run by another connection in a transaction kept open until the run has ended; empty:
    // nothing is held.
    std::string retencao;
    // The file whose status row, once complete, shows that the run has reached the stage
    // (or is held just after it); empty: the request comes as the run starts.
    std::string gatilho;
};

// antes do início, na leitura do diário, entre dois arquivos, dentro de um mês do
// CONPLA_MES, entre dois conjuntos.
const std::vector<EtapaCancelamento>& EtapasCancelamento();

// What a run leaves behind: the output folder (name -> bytes) and the rows of CONPLA_MES
// that each month's write replaces together: one month of one consolidation type and
// entity ("02 UG 3", "02 CO 0").
struct EstadoExecucao {
    std::map<std::string, std::string> arquivos;
    std::map<std::string, std::vector<std::string>> meses;
};
EstadoExecucao LerEstadoExecucao(const std::string& pasta, ConexaoBanco& conexao);

// Changes the journal so that the next run's files and balances differ from the previous
// run's in every month: an old file or month is then told from a new one.
std::string AlteracaoDoDiario();

// Empty when a cancelled run left what it may: the folder holds the previous set as it was,
// or only whole files of this run (as the next run writes them), and no temporary file;
// each month's write of CONPLA_MES left its old rows or its new ones. Otherwise what is wrong.
std::string ConferirCancelamento(const EstadoExecucao& antes, const EstadoExecucao& depois,
                                 const EstadoExecucao& proxima);
