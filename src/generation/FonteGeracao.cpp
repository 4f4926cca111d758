/*
 * Implements the run's own row source: the journal is read once into a DiarioAgrupado and its
 * groups are replayed as debit and credit records, while the work table and monthly balances are
 * handed to their own routines and the cost centres, chart and synthetic accounts are read with
 * one statement each. percorrerDiario goes through the virtual lerDiario and walks the result with
 * percorrerLido. contasDoPlano indexes the chart that lerPlano opened, so lerPlano must run first
 * on the same ConjuntoDados. FonteDe picks this source unless the input names another.
 */
#include "generation/FonteGeracao.h"

#include <optional>
#include <unordered_map>

#include "balances/uDataModulo.h"
#include "db/ConjuntoDados.h"
#include "format/TextoAscii.h"
#include "generation/Geracao.h"
#include "generation/PreenchimentoTabelaTrabalho.h"
#include "generation/SqlGeracao.h"

void FonteGeracao::percorrerDiario(ConexaoBanco& Conexao, const std::string& filtroEmpresa, const std::string& dataIni,
                                   const std::string& dataFim, const RegistroDiario& registrar) const
{
    // The shared_ptr returned by lerDiario lives until the end of this full expression, so the
    // walk runs on a live object; an empty FiltroEntidade is passed.
    percorrerLido(*lerDiario(Conexao, filtroEmpresa, dataIni, dataFim), {}, registrar);
}

std::shared_ptr<const DiarioAgrupado> FonteGeracao::lerDiario(ConexaoBanco& Conexao, const std::string& filtroEmpresa,
                                                              const std::string& dataIni,
                                                              const std::string& dataFim) const
{
    // The grouped journal is built once and held as const behind a shared_ptr, so several callers
    // can share one read.
    return std::make_shared<const DiarioAgrupado>(DiarioAgrupado::ler(Conexao, filtroEmpresa, dataIni, dataFim));
}

void FonteGeracao::percorrerLido(const DiarioAgrupado& diario, const FiltroEntidade& filtro,
                                 const RegistroDiario& registrar)
{
    // A half keeps a group whose sum, rounded to cents, is not zero (a null sum neither).
    auto temValor = [](const std::optional<Moeda>& v) { return v && *v != Moeda(); };
    // Each group gives at most two records, debit before credit, both with the group's sequence as
    // filing and entry number; a group whose credit is null gives only its debit record.
    diario.percorrer(filtro, [&](const GrupoDiario& g) {
        if (temValor(g.debito))
            registrar(g, g.sequencia, g.sequencia, *g.debito, true);
        if (temValor(g.credito))
            registrar(g, g.sequencia, g.sequencia, *g.credito, false);
    });
}

std::unique_ptr<PreenchimentoTabelaTrabalho> FonteGeracao::iniciarPreenchimento(const ParametrosConexao& parametros,
                                                                                const std::string& filtro,
                                                                                const std::string& dataIni,
                                                                                const std::string& dataFim) const
{
    // This default always returns a filler built from the connection parameters and the period; a
    // source that returns none leaves the filling to preencherTabelaTrabalho.
    return std::make_unique<PreenchimentoTabelaTrabalho>(parametros, filtro, dataIni, dataFim);
}

void FonteGeracao::preencherTabelaTrabalho(ConexaoBanco& Conexao, const std::string& filtro, const std::string& dataIni,
                                           const std::string& dataFim) const
{
    // Runs on the caller's connection, so the rows go into whatever transaction that connection
    // holds.
    SomarTabelaTrabalho(Conexao, filtro, dataIni, dataFim);
}

void FonteGeracao::calcularMes(Tdm& dm, const Periodo& mes, const std::string& tipo, const std::string& entidade) const
{
    dm.CALCULA_CONPLA_MES(mes, tipo, entidade);
}

std::vector<CentroCusto> FonteGeracao::centrosCusto(ConexaoBanco& Conexao) const
{
    ConjuntoDados cdsAux;
    cdsAux.abrir(Conexao, SqlCentroCusto());
    std::vector<CentroCusto> centros;
    // contar() sizes the vector up front; each row becomes one CentroCusto, in cursor order,
    // holding the update date, code and description.
    centros.reserve(static_cast<std::size_t>(cdsAux.contar()));
    for (cdsAux.primeiro(); !cdsAux.fim(); cdsAux.proximo())
        centros.push_back({cdsAux.campo("DATA_ATUALIZACAO").comoTexto(),
                           cdsAux.campo("CODIGO_CENTRO_CUSTO").comoTexto(), cdsAux.campo("DESCRICAO").comoTexto()});
    return centros;
}

void FonteGeracao::lerPlano(ConexaoBanco& Conexao, ConjuntoDados& plano) const
{
    // Closing first lets the same ConjuntoDados be reopened on a later call.
    plano.fechar();
    plano.abrir(Conexao, SqlPlanoContas());
}

std::vector<std::string> FonteGeracao::contasSinteticas(ConexaoBanco& Conexao) const
{
    std::vector<std::string> contas;
    // Only column BALCO of each row is kept, as text, in the statement's order.
    for (const Registro& r : Conexao.consultar(SqlContasSinteticas()))
        contas.push_back(r["BALCO"].comoTexto());
    return contas;
}

FonteGeracao::BuscaConta FonteGeracao::contasDoPlano(ConexaoBanco&, ConjuntoDados& plano) const
{
    // One look-up per used account in the chart that the balances file loaded, rather than
    // a statement each: the same rows, read once, by the code as the database compares it
    // (trailing blanks do not count). A chart without a key may list an account twice:
    // the statement sorts its distinct rows and the first one is used, so the least one
    // is kept here.
    auto contas = std::make_shared<std::unordered_map<std::string, ContaDoPlano>>();
    for (plano.primeiro(); !plano.fim(); plano.proximo()) {
        ContaDoPlano c{plano.campo("DATA_ATUALIZACAO").comoTexto(), plano.campo("CODIGO_CONTA").comoTexto(),
                       plano.campo("TIPO_CONTA").comoTexto(), plano.campo("CONTA_TOTALIZADORA").comoTexto(),
                       plano.campo("DESCRICAO_CONTA").comoTexto()};
        // Keyed by the code without trailing blanks, so "A1 " and "A1" share one entry; on a
        // duplicate, chave() compares code, then type, total account and description, and the
        // lower row replaces the stored one, e.g. type "C" wins over "D" for the same code.
        auto [onde, nova] = contas->try_emplace(SemBrancosFinais(c.codigo), c);
        if (!nova && c.chave() < onde->second.chave())
            onde->second = std::move(c);
    }
    // The lambda holds its own copy of the shared_ptr, so the map lives as long as the returned
    // function; the searched code is stripped the same way, so a blank-padded BALCO still matches.
    return [contas](const std::string& balco) -> const ContaDoPlano* {
        const auto achada = contas->find(SemBrancosFinais(balco));
        return achada == contas->end() ? nullptr : &achada->second;
    };
}

const FonteGeracao& FonteDe(const EntradaGeracao& entrada)
{
    // Built on first use and returned whenever the input carries no fonte; a named fonte is
    // borrowed through the input's shared_ptr, so the reference lasts only while that input holds
    // it.
    static const FonteGeracao PROPRIA;
    return entrada.fonte ? *entrada.fonte : PROPRIA;
}
