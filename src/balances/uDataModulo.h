#pragma once

#include <memory>
#include <string>

#include "balances/MovimentosTrabalho.h"
#include "db/ConjuntoDados.h"
#include "format/Periodo.h"
#include "settings/Mensageiro.h"

class ConexaoBanco;

// The data module: the datasets of the monthly balances and the work table on the
// shared connection, and the monthly balance computation.
class Tdm {
public:
    Tdm(ConexaoBanco& Conexao, Mensageiro& mensageiro);

    // Opens qrCliente; when the shared connection is closed, ConexaoBeforeConnect runs
    // first. Returns false when the database could not be opened (the operator was told
    // and the program asked to end).
    bool DataModuleCreate();

    // Raised for each row that the database refuses while cdsBalancete is applied.
    void cdsBalanceteReconcileError(const std::string& mensagem);

    // Rebuilds the month's rows of CONPLA_MES of the type ("UG" or "CO") and leaves them
    // in cdsBalancete, ordered by BALCO, UG. entidade: the validated entity number for
    // "UG", empty for "CO".
    void CALCULA_CONPLA_MES(const Periodo& mes, const std::string& tipo, const std::string& entidade);

    // The same computation by the database's statements: the delete, the two passes read
    // from GEDRA_CONDIA by the balance statement, the buffer written after each.
    // CALCULA_CONPLA_MES takes this way for what it cannot sum in memory as the
    // statements would (see MovimentosTrabalho::fiel); its sums are checked against it.
    void calcularConplaMesNoBanco(const Periodo& mes, const std::string& tipo, const std::string& entidade);

    // Reads GEDRA_CONDIA once for the months that follow, which CALCULA_CONPLA_MES then
    // sums in memory; without it each call reads the table for itself. Release it when
    // the table may change.
    void lerTabelaTrabalho();
    // The same sums, already read (on the attachment that filled the table).
    void usarTabelaTrabalho(std::shared_ptr<const MovimentosTrabalho> lidos);
    void liberarTabelaTrabalho();

    ConexaoBanco& Conexao;
    Mensageiro& mensageiro;

    ConjuntoDados qrCliente;       // SELECT * FROM CADCLI
    ConjuntoDados cdsBalancete;    // buffer of the monthly balances
    ConjuntoDados qrGedra;         // the five-level union of the work table
    ConjuntoDados cdsGEDRA_CONDIA; // buffer of the new rows of GEDRA_CONDIA

    // The transaction descriptor: identifier 1, read committed.
    struct DescritorTransacao {
        int identificador = 0;
        bool leituraConfirmada = false;
    } descritorTransacao;

private:
    std::shared_ptr<const MovimentosTrabalho> movimentos_;
};

// What the run says when a month's rows of CONPLA_MES are held by another workstation.
std::string SaldosBloqueados(int mes);

// The statements of the computation, as calcularConplaMesNoBanco runs them (the
// benchmark runs them alone too). inicio and fim without their quotes.
std::string SqlSaldos(PassoSaldos passo, const std::string& restricao, const std::string& inicio,
                      const std::string& fim);
std::string SqlExclusaoSaldos(const std::string& mes, const std::string& tipo, const std::string& entidade);
std::string SqlBufferSaldos(const std::string& mes, const std::string& tipo, const std::string& entidade);
// The work-table rows that the balance statement of the type reads: "B.UG= n AND " for
// "UG"; for "CO" the rows that are not level rows.
std::string RestricaoSaldos(const std::string& tipo, const std::string& entidade);
