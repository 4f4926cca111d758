/*
 * Implements the reference source: each step runs its own statement through the database layer and
 * passes the rows on as they arrive. The journal is streamed from a cursor to the caller's
 * callback. The work table is copied row by row, with negative amounts moved to the other side.
 * Each month is computed by the data module's own statements. Each chart account is fetched by a
 * lookup that reuses one shared record. Referencia hands out a single instance.
 */
#include "apoio/ReferenciaGeracao.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "balances/uDataModulo.h"
#include "db/ErroBanco.h"
#include "generation/PreenchimentoTabelaTrabalho.h"
#include "generation/SqlGeracao.h"

void ReferenciaGeracao::percorrerDiario(ConexaoBanco& Conexao, const std::string& filtroEmpresa,
                                        const std::string& dataIni, const std::string& dataFim,
                                        const RegistroDiario& registrar) const
{
    // A large city's year has a million groups: the rows are streamed.
    Cursor cursor = Conexao.abrirCursor(SqlLancamentos(filtroEmpresa, dataIni, dataFim));
    // Column positions are resolved once, before the loop, so each row is then read by index
    // rather than by name.
    const Colunas& col = cursor.colunas();
    const int cData = col.indiceObrigatorio("DATA_LANCAMENTO");
    const int cConta = col.indiceObrigatorio("CODIGO_CONTA");
    const int cCentro = col.indiceObrigatorio("CODIGO_CENTRO_CUSTO");
    const int cValor = col.indiceObrigatorio("VALOR");
    const int cIndicador = col.indiceObrigatorio("INDICADOR_DEBITO_CREDITO");
    const int cArquivamento = col.indiceObrigatorio("NUMERO_ARQUIVAMENTO");
    const int cLancamento = col.indiceObrigatorio("NUMERO_LANCAMENTO");
    const int cIe = col.indiceObrigatorio("IE");
    const int cHistorico = col.indiceObrigatorio("HISTORICO");
    const int cEmpresa = col.indiceObrigatorio("EMPRESA");
    // One group is reused for every row; the six fields set below are overwritten for each row, so
    // a callback that wants to keep the group must copy it.
    GrupoDiario g;
    while (cursor.proximo()) {
        const Registro& r = cursor.atual();
        g.data = r[cData].comoData();
        g.conta = r[cConta].comoTexto();
        g.centro = r[cCentro].comoTexto();
        g.ie = r[cIe].comoTexto();
        g.historico = r[cHistorico].comoTexto();
        g.empresa = r[cEmpresa].comoInteiro();
        // Only an indicator of exactly "D" marks a debit; any other text, empty included, is
        // passed as a credit.
        registrar(g, r[cArquivamento].comoTexto(), r[cLancamento].comoTexto(), r[cValor].comoMoeda(),
                  r[cIndicador].comoTexto() == "D");
    }
}

std::unique_ptr<PreenchimentoTabelaTrabalho> ReferenciaGeracao::iniciarPreenchimento(const ParametrosConexao&,
                                                                                     const std::string&,
                                                                                     const std::string&,
                                                                                     const std::string&) const
{
    return nullptr;
}

void ReferenciaGeracao::preencherTabelaTrabalho(ConexaoBanco& Conexao, const std::string& filtro,
                                                const std::string& dataIni, const std::string& dataFim) const
{
    CopiarTabelaTrabalhoLinhaALinha(Conexao, filtro, dataIni, dataFim);
}

void ReferenciaGeracao::calcularMes(Tdm& dm, const Periodo& mes, const std::string& tipo,
                                    const std::string& entidade) const
{
    dm.calcularConplaMesNoBanco(mes, tipo, entidade);
}

FonteGeracao::BuscaConta ReferenciaGeracao::contasDoPlano(ConexaoBanco& Conexao, ConjuntoDados&) const
{
    // The lambda shares ownership of this record, so it lives as long as the returned lookup.
    // Every successful call overwrites it and returns its address, so a pointer from an earlier
    // call then shows the latest account. The connection is captured by reference and must outlive
    // the lookup.
    auto lida = std::make_shared<ContaDoPlano>();
    return [&Conexao, lida](const std::string& balco) -> const ContaDoPlano* {
        const std::vector<Registro> linhas = Conexao.consultar(SqlUmaConta(balco));
        // An account the statement does not find yields nullptr and leaves the record from the
        // previous lookup untouched.
        if (linhas.empty())
            return nullptr;
        const Registro& r = linhas.front();
        *lida = {r["DATA_ATUALIZACAO"].comoTexto(), r["CODIGO_CONTA"].comoTexto(), r["TIPO_CONTA"].comoTexto(),
                 r["CONTA_TOTALIZADORA"].comoTexto(), r["DESCRICAO_CONTA"].comoTexto()};
        return lida.get();
    };
}

std::shared_ptr<const FonteGeracao> Referencia()
{
    // Built on the first call (a local static's initialisation is thread-safe), and the same
    // object is returned to every caller.
    static const auto referencia = std::make_shared<const ReferenciaGeracao>();
    return referencia;
}

void CopiarTabelaTrabalhoLinhaALinha(ConexaoBanco& Conexao, const std::string& filtro, const std::string& dataIni,
                                     const std::string& dataFim)
{
    Comando inserir = Conexao.preparar(SqlInsereTabelaTrabalho());
    Cursor cursor = Conexao.abrirCursor(SqlTabelaTrabalho(filtro, dataIni, dataFim));
    const Colunas& col = cursor.colunas();
    const int cUg = col.indiceObrigatorio("UG");
    const int cData = col.indiceObrigatorio("DATAE");
    const int cBalco = col.indiceObrigatorio("BALCO");
    const int cCredito = col.indiceObrigatorio("CREDI");
    const int cDebito = col.indiceObrigatorio("DEBIT");

    int recusados = 0;
    std::string primeiraMensagem;
    while (cursor.proximo()) {
        const Registro& r = cursor.atual();
        // A negative amount belongs on the other side; both sides of a mixed movement are
        // kept, so the movement's balance (debit minus credit) is never altered.
        const Moeda zero, origemCredito = r[cCredito].comoMoeda(), origemDebito = r[cDebito].comoMoeda();
        // Example: credit -5 and debit 3 give credit 0 and debit 3 + 5 = 8, and the balance stays
        // 3 - (-5) = 8 - 0. Credit 4 and debit -2 give credit 6 and debit 0, with both balances
        // -6.
        const Moeda credito = std::max(origemCredito, zero) + std::max(-origemDebito, zero);
        const Moeda debito = std::max(origemDebito, zero) + std::max(-origemCredito, zero);
        try {
            inserir.executar(
                {r[cUg], r[cData], r[cBalco], Valor::duplo(credito.comoDuplo()), Valor::duplo(debito.comoDuplo())});
        } catch (const ErroBanco& e) {
            // A failure of the database itself ends the copy at once, without undoing anything
            // here. Any other refusal is counted, only its first message is kept, and the copy
            // goes on.
            if (e.falhaDoBanco())
                throw;
            if (recusados++ == 0)
                primeiraMensagem = e.what();
        }
    }
    if (recusados > 0) {
        // Undoing the transaction also drops the rows accepted before the refusals.
        Conexao.desfazer();
        throw std::runtime_error("N\xE3o foi poss\xEDvel gravar " + std::to_string(recusados) +
                                 " movimento(s) na tabela de trabalho GEDRA_CONDIA.\r" + primeiraMensagem);
    }
}
