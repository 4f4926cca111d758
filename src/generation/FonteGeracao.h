#pragma once

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "db/ConexaoBanco.h"
#include "format/Moeda.h"
#include "format/Periodo.h"
#include "generation/ArquivoCentroCusto.h"
#include "generation/DiarioAgrupado.h"

class ConjuntoDados;
class PreenchimentoTabelaTrabalho;
class Tdm;
struct EntradaGeracao;

// What the chart of accounts gives for an account of the chart file.
struct ContaDoPlano {
    std::string data;
    std::string codigo;
    std::string tipo;
    std::string totalizadora;
    std::string descricao;

    auto chave() const { return std::tie(codigo, tipo, totalizadora, descricao); }
};

// Where a run's rows come from and how its tables are filled: the only reader of the
// database in a run: the journal's groups, the
// work table, each month's balances and the chart's accounts. The files are written from
// them in one way whatever gives them. This class is the run's own way, which reads each
// table once and sums in memory; a run given another (EntradaGeracao::fonte) writes the
// same files from it, which is how the run is checked against the statements executed
// one by one.
class FonteGeracao {
public:
    virtual ~FonteGeracao() = default;

    // One record of the journal file: its group, the filing and entry numbers, the
    // half's amount as summed (its sign not yet turned into the letter) and its side.
    using RegistroDiario = std::function<void(const GrupoDiario& grupo, const std::string& arquivamento,
                                              const std::string& lancamento, Moeda valor, bool debito)>;
    // The journal's records of the period in the file's order: by date and account, the
    // debit of a group before its credit, a half whose sum rounds to zero (or is null) left
    // out.
    virtual void percorrerDiario(ConexaoBanco& Conexao, const std::string& filtroEmpresa, const std::string& dataIni,
                                 const std::string& dataFim, const RegistroDiario& registrar) const;
    // The journal's lines of the period read once and grouped, with the work table's daily
    // sums; none when this way gives its records only through percorrerDiario.
    virtual std::shared_ptr<const DiarioAgrupado> lerDiario(ConexaoBanco& Conexao, const std::string& filtroEmpresa,
                                                            const std::string& dataIni,
                                                            const std::string& dataFim) const;
    // The records of a read in the file's order, of one set (percorrerDiario's rule).
    static void percorrerLido(const DiarioAgrupado& diario, const FiltroEntidade& filtro,
                              const RegistroDiario& registrar);

    // Starts the refill of the work table beside the run's first files, on an attachment
    // of its own; none: the work-table step fills it itself (preencherTabelaTrabalho).
    virtual std::unique_ptr<PreenchimentoTabelaTrabalho> iniciarPreenchimento(const ParametrosConexao& parametros,
                                                                              const std::string& filtro,
                                                                              const std::string& dataIni,
                                                                              const std::string& dataFim) const;
    // Fills the emptied work table inside the open transaction; when the table refuses
    // rows, undoes the transaction and throws.
    virtual void preencherTabelaTrabalho(ConexaoBanco& Conexao, const std::string& filtro, const std::string& dataIni,
                                         const std::string& dataFim) const;

    // Rebuilds the month's rows of CONPLA_MES and leaves them in dm.cdsBalancete
    // (Tdm::CALCULA_CONPLA_MES).
    virtual void calcularMes(Tdm& dm, const Periodo& mes, const std::string& tipo, const std::string& entidade) const;

    // The cost centres, the chart of accounts (into `plano`, with each account's nature
    // D_C) and the codes of the chart's synthetic accounts. Read as they are by every way.
    std::vector<CentroCusto> centrosCusto(ConexaoBanco& Conexao) const;
    void lerPlano(ConexaoBanco& Conexao, ConjuntoDados& plano) const;
    std::vector<std::string> contasSinteticas(ConexaoBanco& Conexao) const;

    // Finds an account of the chart by its code, for the chart file; `plano` is the chart
    // already loaded (SqlPlanoContas). The account found stays valid until the next call.
    using BuscaConta = std::function<const ContaDoPlano*(const std::string& balco)>;
    virtual BuscaConta contasDoPlano(ConexaoBanco& Conexao, ConjuntoDados& plano) const;
};

// The way a run's input asks for: its own unless it names another.
const FonteGeracao& FonteDe(const EntradaGeracao& entrada);
