// referencia: what the database alone costs for a run when the statements of the run
// are executed as the files write them, one after another, through our database layer,
// with every row fetched and dropped: the cost centres, the journal, the emptying and
// the five-level read of the work table with one INSERT ... SELECT that fills it on the
// server with a row per movement and level, per month the delete and the two passes of the balance computation, the chart,
// and the one-account statement per used account. The journal and the accounts are read
// as the reference run that the tests compare the program with reads them
// (tests/apoio/ReferenciaGeracao.h). It is a floor for any program that follows those
// statements one by one.
//
//   referencia --config DIR --referencia TODOS|1..12 [--empresa E]
//
// Prints the wall seconds of each step on stderr and the total, alone, on stdout.

#include <chrono>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "apoio/ReferenciaGeracao.h"
#include "balances/uDataModulo.h"
#include "db/ConexaoBanco.h"
#include "format/funcoes_tce.h"
#include "generation/ContasUsadas.h"
#include "generation/Geracao.h"
#include "generation/SqlGeracao.h"
#include "settings/Configuracao.h"

namespace {

class MensageiroErro : public Mensageiro {
public:
    void mostrar(const std::string& texto, const std::string&, Icone) override
    {
        std::fprintf(stderr, "referencia: %s\n", texto.c_str());
    }
};

using Relogio = std::chrono::steady_clock;

double Segundos(Relogio::time_point desde)
{
    return std::chrono::duration<double>(Relogio::now() - desde).count();
}

// Fetches every row; gives each to `linha` when asked.
long long Ler(ConexaoBanco& conexao, const std::string& sql, const std::function<void(const Registro&)>& linha = {})
{
    long long n = 0;
    for (Cursor c = conexao.abrirCursor(sql); c.proximo(); ++n)
        if (linha)
            linha(c.atual());
    return n;
}

// The rows of the work table per movement and level, filled on the server: what a
// program that follows the five-level statement of the table pays at the least.
std::string SqlPreencheTabelaPorMovimento(const std::string& filtro, const std::string& dataIni,
                                          const std::string& dataFim)
{
    return "INSERT INTO GEDRA_CONDIA (UG, DATAE, BALCO, CREDI, DEBIT) "
           "SELECT CASE L.N WHEN 5 THEN COALESCE(CAST(B.EMPRESA AS INTEGER),0) ELSE CAST(0 AS INTEGER) END, "
           "B.DATAE, "
           "CASE L.N "
           "WHEN 1 THEN CAST(SUBSTRING(B.BALCO FROM 1 FOR 1)||'00000' AS VARCHAR(6)) "
           "WHEN 2 THEN CAST(SUBSTRING(B.BALCO FROM 1 FOR 2)||'0000' AS VARCHAR(6)) "
           "WHEN 3 THEN CAST(SUBSTRING(B.BALCO FROM 1 FOR 3)||'000' AS VARCHAR(6)) "
           "WHEN 4 THEN CAST(SUBSTRING(B.BALCO FROM 1 FOR 4)||'00' AS VARCHAR(6)) "
           "ELSE CAST(B.BALCO AS VARCHAR(6)) END, "
           "CASE WHEN B.CREDI > 0 THEN B.CREDI ELSE 0 END + CASE WHEN B.DEBIT < 0 THEN -B.DEBIT ELSE 0 END, "
           "CASE WHEN B.DEBIT > 0 THEN B.DEBIT ELSE 0 END + CASE WHEN B.CREDI < 0 THEN -B.CREDI ELSE 0 END "
           "FROM CONDIA B LEFT JOIN (SELECT 1 N FROM RDB$DATABASE UNION ALL SELECT 2 FROM RDB$DATABASE "
           "UNION ALL SELECT 3 FROM RDB$DATABASE UNION ALL SELECT 4 FROM RDB$DATABASE "
           "UNION ALL SELECT 5 FROM RDB$DATABASE) L ON 1 = 1 "
           "WHERE " +
           filtro + "B.DATAE>=" + dataIni + " AND B.DATAE<=" + dataFim + " AND B.BALCO IS NOT NULL";
}

int Uso()
{
    std::fputs("uso: referencia --config DIR --referencia TODOS|1..12 [--empresa E]\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::map<std::string, std::string> op;
    for (int i = 1; i + 1 < argc; i += 2)
        op[argv[i]] = argv[i + 1];
    if (!op.count("--config") || !op.count("--referencia"))
        return Uso();
    int indice = op["--referencia"] == "TODOS" ? 0 : std::atoi(op["--referencia"].c_str());
    if (indice < 0 || indice > 12)
        return Uso();
    const EntidadeValidada entidade = ValidarEntidade(op.count("--empresa") ? op["--empresa"] : std::string());
    if (!entidade.valida)
        return Uso();

    DefinirPastaConfiguracao(op["--config"]);
    MensageiroErro mensageiro;
    int saida = 0;
    {
        ConexaoBanco Conexao;
        Tdm dm(Conexao, mensageiro);
        try {
            if (!dm.DataModuleCreate())
                return 3;
            const std::string exercicio = LerCliente(Conexao).Exercicio;
            const Periodo periodo = EntradaDaLista(indice, exercicio).periodo;
            const std::string DataIniSQL = LiteralSQL(periodo.inicio);
            const std::string DataFimSQL = LiteralSQL(periodo.fim);
            const bool porEntidade = entidade.numero.has_value();
            const std::string codigo = porEntidade ? std::to_string(*entidade.numero) : std::string();
            const std::string filtroDiario =
                porEntidade ? "   AND (A.EMPRESA = " + codigo + " OR A.EMPRESA IS NULL) " : "";
            const std::string filtroTrabalho = porEntidade ? "B.EMPRESA= " + codigo + " AND " : "";
            const std::string tipo = porEntidade ? "UG" : "CO";

            const auto inicio = Relogio::now();
            auto passo = Relogio::now();
            auto marcar = [&](const char* nome) {
                std::fprintf(stderr, "  %-34s %8.2f s\n", nome, Segundos(passo));
                passo = Relogio::now();
            };
            ContasUsadas usadas;
            const ReferenciaGeracao referencia;

            Ler(Conexao, SqlCentroCusto());
            marcar("centros de custo");

            referencia.percorrerDiario(Conexao, filtroDiario, DataIniSQL, DataFimSQL,
                                       [&](const GrupoDiario& g, const std::string&, const std::string&, Moeda, bool) {
                                           usadas.registrar(ContaComEmpresa(g.conta, g.empresa), g.conta);
                                       });
            marcar("lancamentos");

            std::set<std::string> plano;
            Ler(Conexao, SqlPlanoContas(), [&](const Registro& r) { plano.insert(r["CODIGO_CONTA"].comoTexto()); });
            marcar("plano de contas");

            Conexao.executar("DELETE FROM GEDRA_CONDIA");
            Ler(Conexao, SqlTabelaTrabalho(filtroTrabalho, DataIniSQL, DataFimSQL));
            Conexao.executar(SqlPreencheTabelaPorMovimento(filtroTrabalho, DataIniSQL, DataFimSQL));
            marcar("tabela de trabalho");

            const std::string restricao = RestricaoSaldos(tipo, codigo);
            for (int mes = periodo.primeiroMes(); mes <= periodo.ultimoMes(); ++mes) {
                const Periodo doMes = Periodo::doMes(periodo.inicio.ano, mes);
                const std::string s = TextoSQL(doMes.inicio);
                const std::string e = TextoSQL(doMes.fim);
                const std::string M = std::to_string(mes);
                Conexao.executar(SqlExclusaoSaldos(M, tipo, codigo));
                Ler(Conexao, SqlBufferSaldos(M, tipo, codigo));
                auto usada = [&](const Registro& r) {
                    const std::string balco = r["BALCO"].comoTexto();
                    if (balco.size() >= 6 && balco.compare(4, 2, "00") != 0 && plano.count(balco)) {
                        const long long ug = porEntidade ? *entidade.numero : r["UG"].comoInteiro();
                        usadas.registrar(ContaComEmpresa(balco, ug), balco);
                    }
                };
                Ler(Conexao, SqlSaldos(PassoSaldos::Anterior, restricao, s, e), usada);
                Ler(Conexao, SqlSaldos(PassoSaldos::Mes, restricao, s, e), usada);
                marcar(("saldos do mes " + M).c_str());
            }

            Ler(Conexao, SqlContasSinteticas(), [&](const Registro& r) {
                const std::string balco = r["BALCO"].comoTexto();
                usadas.registrar(ContaComEmpresa(balco, 0), balco);
            });
            ConjuntoDados semPlano;
            const FonteGeracao::BuscaConta buscar = referencia.contasDoPlano(Conexao, semPlano);
            for (const ContaUsada& usada : usadas.emOrdem())
                buscar(usada.balco);
            marcar("uma instrucao por conta usada");

            std::fprintf(stderr, "  %-34s %8.2f s\n", "total", Segundos(inicio));
            std::printf("%.2f\n", Segundos(inicio));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "referencia: %s\n", e.what());
            saida = 3;
        }
    }
    EncerrarBibliotecasCliente();
    return saida;
}
