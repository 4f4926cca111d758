#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "balances/MovimentosTrabalho.h"
#include "db/ConexaoBanco.h"

// The work table GEDRA_CONDIA emptied and refilled with the daily sums of the period on
// an attachment and a thread of its own, while the run writes its first files on the
// shared connection. The table is emptied at once; its rows are the ones the run's read
// of the journal gives (entregar), or, when it gives none, the database's own grouping
// of the journal. Nothing is committed until the run reaches the work-table step and calls
// concluir(); a run that fails or is cancelled before lets the object go, which stops
// the statement and rolls the refill back. Each attachment is used by one thread only.
class PreenchimentoTabelaTrabalho {
public:
    PreenchimentoTabelaTrabalho(const ParametrosConexao& parametros, std::string filtro, std::string dataIni,
                                std::string dataFim);
    // Stops and rolls back a refill that was not concluded, and waits for its thread.
    ~PreenchimentoTabelaTrabalho();
    PreenchimentoTabelaTrabalho(const PreenchimentoTabelaTrabalho&) = delete;
    PreenchimentoTabelaTrabalho& operator=(const PreenchimentoTabelaTrabalho&) = delete;

    // The rows to write, from the run's read of the journal; none: the database groups
    // the journal itself. Without it, concluir() has the database do so.
    void entregar(std::shared_ptr<const std::vector<LinhaTrabalho>> linhas);
    // Waits for the refill and commits it; throws what made it fail (nothing committed).
    // Gives the table's sums, for the monthly balances.
    std::shared_ptr<const MovimentosTrabalho> concluir();
    // The operator's cancel: stops the statement in progress, if any (the refill then
    // fails with ErroBanco::cancelada()), and any statement still to come; concluir()
    // then commits nothing and throws CancelamentoGeracao. Any thread may call it.
    void cancelarOperacao();

private:
    void executar();
    void encerrar(bool confirmar);

    ParametrosConexao parametros_;
    std::string filtro_, dataIni_, dataFim_;
    ConexaoBanco conexao_;

    std::mutex mutex_;
    std::condition_variable mudou_;
    bool aberta_ = false;   // conexao_ is open and stays so until a decision is taken
    bool entregue_ = false; // the rows are known (linhas_, or none)
    std::shared_ptr<const std::vector<LinhaTrabalho>> linhas_;
    bool preenchida_ = false; // the refill ended, well or not
    bool decidido_ = false;
    bool cancelado_ = false; // the operator cancelled: no further statement, no commit
    bool confirmar_ = false;
    bool terminado_ = false;
    std::exception_ptr erro_;
    std::shared_ptr<const MovimentosTrabalho> movimentos_;
    std::thread thread_;
};

// Fills the emptied GEDRA_CONDIA inside the open transaction with the rows given, or when
// none are given (or the table refuses one of them) as SomarTabelaTrabalho does; gives the
// sums of what it wrote.
std::shared_ptr<const MovimentosTrabalho> PreencherTabelaTrabalho(ConexaoBanco& Conexao,
                                                                  const std::vector<LinhaTrabalho>* linhas,
                                                                  const std::string& filtro, const std::string& dataIni,
                                                                  const std::string& dataFim,
                                                                  const std::function<bool()>& parar = {});

// Fills GEDRA_CONDIA with the daily sums inside the open transaction; when the table
// refuses sums, undoes the transaction and throws with the number of rows per movement
// and level they stand for, and the first refusal.
// `parar`, asked before each statement, throws CancelamentoGeracao when it says so.
void SomarTabelaTrabalho(ConexaoBanco& Conexao, const std::string& filtro, const std::string& dataIni,
                         const std::string& dataFim, const std::function<bool()>& parar = {});
