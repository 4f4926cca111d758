/*
 * Test helpers that fill the work table GEDRA_CONDIA in two ways, by the database's own summing
 * and from the program's grouped journal. Each result is taken as sorted text so a test can
 * compare the two. A generator also produces journal rows with awkward values.
 */
#include "apoio/TabelaTrabalhoTeste.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "db/ConexaoBanco.h"
#include "generation/DiarioAgrupado.h"
#include "generation/LinhasTrabalho.h"
#include "generation/PreenchimentoTabelaTrabalho.h"

namespace {

std::vector<std::string> Tabela(ConexaoBanco& Conexao)
{
    std::vector<std::string> linhas;
    // Each row becomes one line. Doubles get 17 significant digits so any difference in a bit
    // shows, and the account appears in brackets with its byte length so padding shows. Sorting
    // makes the comparison ignore row order.
    for (const Registro& r : Conexao.consultar("SELECT UG, DATAE, BALCO, OCTET_LENGTH(BALCO), CREDI, DEBIT FROM "
                                               "GEDRA_CONDIA")) {
        char duplos[80];
        std::snprintf(duplos, sizeof duplos, "%.17g %.17g", r[4].comoDuplo(), r[5].comoDuplo());
        linhas.push_back(r[0].comoTexto() + " " + r[1].comoData().textoCurto() + " [" + r[2].comoTexto() + "] " +
                         r[3].comoTexto() + " " + duplos);
    }
    std::sort(linhas.begin(), linhas.end());
    return linhas;
}

} // namespace

std::string LinhasDificeisDoDiario(int primeiro, int quantas)
{
    static const char* const CONTAS[] = {"211100", "100", "21", "411101", "110000", "211203", "3111"};
    static const char* const EMPRESAS[] = {"NULL", "0", "3", "5", "3", "NULL"};
    static const char* const VALORES[] = {"12.3456", "-7.0001", "0", "NULL", "1000000.5", "-0.0050"};
    std::string sql;
    // Accounts cycle every 7 rows, debits every 6, credits every 36 and companies every 42, so the
    // combinations vary. For example, i = 7 gives account 211100, debit -7.0001, credit -7.0001,
    // company 0, seven days after the start date.
    for (int i = 0; i < quantas; ++i) {
        const int id = primeiro + i;
        sql += "INSERT INTO CONDIA (ID, DATAE, BALCO, DEBIT, CREDI, SEQUENCIA, IE, DISCRI, EMPRESA) VALUES (" +
               std::to_string(id) + ", DATEADD(" + std::to_string(i % 40) + " DAY TO DATE '2008-01-20'), '" +
               CONTAS[i % 7] + "', " + VALORES[i % 6] + ", " + VALORES[(i / 6) % 6] + ", " + std::to_string(i) +
               ", 7, 'x', " + EMPRESAS[(i / 7) % 6] + ");\n";
    }
    return sql;
}

TabelasTrabalho EncherTabelaTrabalhoDasDuasFormas(ConexaoBanco& Conexao, const std::string& empresa)
{
    const std::string inicio = "'01.01.2008'", fim = "'31.12.2008'";
    // An empty company means no filter; otherwise the journal filter also admits rows that have no
    // company.
    const std::string filtroDiario =
        empresa.empty() ? "" : "   AND (A.EMPRESA = " + empresa + " OR A.EMPRESA IS NULL) ";
    const std::string filtroTrabalho = empresa.empty() ? "" : "B.EMPRESA= " + empresa + " AND ";
    TabelasTrabalho t;

    Conexao.iniciarTransacao();
    Conexao.executar("DELETE FROM GEDRA_CONDIA");
    SomarTabelaTrabalho(Conexao, filtroTrabalho, inicio, fim);
    Conexao.confirmar();
    t.doBanco = Tabela(Conexao);

    const DiarioAgrupado diario = DiarioAgrupado::ler(Conexao, filtroDiario, inicio, fim);
    const auto linhas =
        LinhasTabelaTrabalho(diario, FiltroEntidade{empresa.empty() ? std::nullopt
                                                                    : std::optional<int64_t>(std::stoll(empresa))});
    // When the program yields no lines, doPrograma is left empty and only the database's table is
    // returned.
    if (!linhas)
        return t;
    Conexao.iniciarTransacao();
    Conexao.executar("DELETE FROM GEDRA_CONDIA");
    GravarLinhasTrabalho(Conexao, *linhas);
    Conexao.confirmar();
    t.doPrograma = Tabela(Conexao);
    return t;
}
