#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "balances/MovimentosTrabalho.h"
#include "db/MarcaEspera.h"
#include "format/Periodo.h"

class ConexaoBanco;
class ConjuntoDados;
class FonteGeracao;
class PreenchimentoTabelaTrabalho;
class RegistroExecucao;
class Relator;
class Tdm;
struct ContextoGeracao;

// The balances of a run: the daily balance work table GEDRA_CONDIA, refilled for the
// period (emptied beside the first files on an attachment of its own, filled with the
// journal read's daily sums and committed at the work-table step), and each month's
// balances computed from those sums by the data module. A set of a run of all sets that
// is not the last keeps the table as it is when its months need nothing of it
// (EntradaGeracao::gravarTabelaTrabalho).
class EtapaSaldos {
public:
    EtapaSaldos(ConexaoBanco& Conexao, Tdm& dm, Relator& relator, const FonteGeracao& fonte);
    // Stops and rolls back a refill still going on.
    ~EtapaSaldos();
    EtapaSaldos(const EtapaSaldos&) = delete;
    EtapaSaldos& operator=(const EtapaSaldos&) = delete;

    // Starts the refill beside the first files, where the source does it so.
    void iniciarTabelaTrabalho(const ContextoGeracao& contexto);
    // The rows of the table from the run's read of the journal (none: the database
    // groups the journal itself), once the journal is read.
    void usarLinhas(std::shared_ptr<const std::vector<LinhaTrabalho>> linhas);
    // The work table rebuilt for the period (its refill committed, or made here in one
    // transaction) and read for the months; a table held by another workstation stops
    // the run with what to do.
    void recriarTabelaTrabalho(const ContextoGeracao& contexto, RegistroExecucao& registroExecucao);
    // Rewrites the month's rows of CONPLA_MES and gives them (Tdm::cdsBalancete).
    ConjuntoDados& calcularMes(const Periodo& mes, const ContextoGeracao& contexto);
    // Lets go of the work table's sums read for the months.
    void liberarTabelaTrabalho();
    // Stops (unless concluded) and lets go of the refill; the watcher may be reaching it.
    void liberarPreenchimento();

    // For the run's watcher, from its thread: how long the run has waited for the refill,
    // and the operator's cancel passed on to it.
    std::chrono::milliseconds esperaAtual() const;
    void cancelarOperacao();

private:
    void refazerTabelaTrabalho(const ContextoGeracao& contexto, RegistroExecucao& registroExecucao);

    ConexaoBanco& conexao_;
    Tdm& dm_;
    Relator& relator_;
    const FonteGeracao& fonte_;
    std::unique_ptr<PreenchimentoTabelaTrabalho> preenchimento_; // set and let go under the mutex
    std::shared_ptr<const std::vector<LinhaTrabalho>> linhas_;
    std::mutex mutex_;
    InicioEspera espera_; // the run waiting for the refill to end
};
