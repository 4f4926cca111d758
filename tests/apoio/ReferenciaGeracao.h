#pragma once

#include <memory>
#include <string>

#include "db/ConexaoBanco.h"
#include "generation/FonteGeracao.h"

// The run's statements executed one by one through our database layer, as a
// straightforward program follows them: the journal grouped by the database with its
// statement (SqlLancamentos), the work table filled row by row from its five-level
// statement (SqlTabelaTrabalho), each month by its statements
// (Tdm::calcularConplaMesNoBanco), and each account of the chart file by its own
// statement (SqlUmaConta). A run given it (EntradaGeracao::fonte) writes its files from
// these rows; the tests check the run's own way against it, and the benchmark times it.
class ReferenciaGeracao : public FonteGeracao {
public:
    void percorrerDiario(ConexaoBanco& Conexao, const std::string& filtroEmpresa, const std::string& dataIni,
                         const std::string& dataFim, const RegistroDiario& registrar) const override;
    // The records come from the statement, never from a read grouped by the program.
    std::shared_ptr<const DiarioAgrupado> lerDiario(ConexaoBanco&, const std::string&, const std::string&,
                                                    const std::string&) const override
    {
        return nullptr;
    }
    // No refill beside the first files: the work-table step fills the table itself.
    std::unique_ptr<PreenchimentoTabelaTrabalho> iniciarPreenchimento(const ParametrosConexao& parametros,
                                                                      const std::string& filtro,
                                                                      const std::string& dataIni,
                                                                      const std::string& dataFim) const override;
    void preencherTabelaTrabalho(ConexaoBanco& Conexao, const std::string& filtro, const std::string& dataIni,
                                 const std::string& dataFim) const override;
    void calcularMes(Tdm& dm, const Periodo& mes, const std::string& tipo, const std::string& entidade) const override;
    BuscaConta contasDoPlano(ConexaoBanco& Conexao, ConjuntoDados& plano) const override;
};

// A run's input asking for the reference.
std::shared_ptr<const FonteGeracao> Referencia();

// Fills GEDRA_CONDIA one movement and level at a time inside the open transaction, a
// negative amount moved to the other side; when the table refuses movements, undoes the
// transaction and throws with their number and the first refusal.
void CopiarTabelaTrabalhoLinhaALinha(ConexaoBanco& Conexao, const std::string& filtro, const std::string& dataIni,
                                     const std::string& dataFim);
