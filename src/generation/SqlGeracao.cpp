#include "generation/SqlGeracao.h"

#include <array>

#include "format/Literal1252.h"

namespace {

const char* const CABECA_DEBITO =
    "SELECT A.DATAE AS DATA_LANCAMENTO,   A.BALCO AS CODIGO_CONTA,   COALESCE(A.VINGRUPO||A.VINCODIGO, '001001') AS "
    "CODIGO_CENTRO_CUSTO,   CAST(SUM(A.DEBIT) AS NUMERIC(18,2)) AS VALOR,   'D' AS INDICADOR_DEBITO_CREDITO,   "
    "A.SEQUENCIA AS NUMERO_ARQUIVAMENTO,   A.SEQUENCIA AS NUMERO_LANCAMENTO, A.IE,   SUBSTRING(A.DISCRI FROM 1 FOR "
    "149) AS HISTORICO, COALESCE(A.EMPRESA,0) AS \"EMPRESA\" FROM CONDIA A   WHERE A.BALCO IS NOT NULL ";
const char* const AGRUPAMENTO =
    "GROUP BY A.BALCO, A.DATAE, A.VINGRUPO, A.VINCODIGO, A.SEQUENCIA, A.IE, SUBSTRING(A.DISCRI FROM 1 FOR 149), "
    "A.EMPRESA  ";

const char* const SQL_CENTRO_CUSTO =
    "SELECT ('01/01/'||(SELECT CADCLI.MEXER FROM CADCLI)) AS DATA_ATUALIZACAO, A.VINGRUPO||A.VINCODIGO AS "
    "CODIGO_CENTRO_CUSTO, A.VINCODIGONOME AS DESCRICAO FROM VINCODIGO A ";

// The columns of an account of the chart, shared by the chart statement and the
// one-account statement of the chart file.
const std::string COLUNAS_PLANO =
    "SELECT  DISTINCT   ('01/01/'||(SELECT CADCLI.MEXER FROM CADCLI)) AS DATA_ATUALIZACAO,"
    "   A.BALCO AS CODIGO_CONTA,"
    "   CASE      WHEN SUBSTRING(A.BALCO FROM 5 FOR 2) = '00' THEN 'S'   ELSE 'A' END AS TIPO_CONTA,"
    "   CASE"
    "   WHEN SUBSTRING(A.BALCO FROM 5 FOR 2) <> '00' THEN SUBSTRING(A.BALCO FROM 1 FOR 4)||'00'"
    "   WHEN (SUBSTRING(A.BALCO FROM 5 FOR 2) = '00') AND (SUBSTRING(A.BALCO FROM 4 FOR 1) <> '0') THEN "
    "SUBSTRING(A.BALCO FROM 1 FOR 3)||'000'"
    "   WHEN (SUBSTRING(A.BALCO FROM 5 FOR 2) = '00') AND (SUBSTRING(A.BALCO FROM 3 FOR 1) <> '0') THEN "
    "SUBSTRING(A.BALCO FROM 1 FOR 2)||'0000'"
    "   WHEN (SUBSTRING(A.BALCO FROM 5 FOR 2) = '00') AND (SUBSTRING(A.BALCO FROM 2 FOR 1) <> '0') THEN "
    "SUBSTRING(A.BALCO FROM 1 FOR 1)||'00000'"
    "   ELSE NULL END AS CONTA_TOTALIZADORA,"
    "   COALESCE(A.TITCO, 'CONTA NÃO INFORMADA') AS DESCRICAO_CONTA"_w1252;

// The chart of accounts; this file needs only the nature D_C of an account.
const std::string SQL_PLANO = COLUNAS_PLANO + ", A.D_C FROM CONPLA A";

const char* const SQL_SINTETICAS =
    "SELECT  ('01/01/'||(SELECT CADCLI.MEXER FROM CADCLI)) AS DATA_ATUALIZACAO, BALCO  FROM CONPLA A "
    "WHERE SUBSTRING(A.BALCO FROM 5 FOR 2) = '00'";

// A code from the database inside a quoted literal: a quote in it stays a character.
std::string Literal(const std::string& texto)
{
    std::string r;
    for (char c : texto) {
        r += c;
        if (c == '\'')
            r += '\'';
    }
    return r;
}

// Each movement once per level of its account: the four synthetic levels with entity
// 0, then the whole code with the movement's entity.
const std::array<const char*, 5> CABECA = {
    "SELECT CAST(0 AS INTEGER) UG, B.DATAE, CAST(SUBSTRING(B.BALCO FROM 1 FOR 1)||'00000' AS VARCHAR(6))BALCO, "
    "B.CREDI, B.DEBIT FROM CONDIA B  WHERE ",
    "SELECT CAST(0 AS INTEGER), B.DATAE, CAST(SUBSTRING(B.BALCO FROM 1 FOR 2)||'0000' AS VARCHAR(6))BALCO, "
    "B.CREDI, B.DEBIT "
    "FROM CONDIA B "
    " WHERE ",
    "SELECT CAST(0 AS INTEGER), B.DATAE, CAST(SUBSTRING(B.BALCO FROM 1 FOR 3)||'000' AS VARCHAR(6))BALCO, "
    "B.CREDI, B.DEBIT "
    "FROM CONDIA B "
    " WHERE  ",
    "SELECT CAST(0 AS INTEGER), B.DATAE, CAST(SUBSTRING(B.BALCO FROM 1 FOR 4)||'00' AS VARCHAR(6))BALCO, "
    "B.CREDI, B.DEBIT "
    "FROM CONDIA B "
    " WHERE ",
    "SELECT COALESCE(CAST(EMPRESA AS INTEGER),0), B.DATAE, CAST(B.BALCO AS VARCHAR(6))BALCO, B.CREDI, B.DEBIT "
    "FROM CONDIA B "
    "WHERE ",
};
const std::array<const char*, 5> CAUDA = {
    "  AND B.BALCO IS NOT NULL ", " AND B.BALCO IS NOT NULL  ", " AND B.BALCO IS NOT NULL ",
    "  AND B.BALCO IS NOT NULL ", " AND B.BALCO IS NOT NULL",
};

} // namespace

std::string SqlLancamentos(const std::string& filtroEmpresa, const std::string& dataIni, const std::string& dataFim)
{
    std::string periodo = "   AND (A.DATAE >= " + dataIni + " AND A.DATAE <= " + dataFim + ") ";
    return std::string(CABECA_DEBITO) + filtroEmpresa + periodo + AGRUPAMENTO +
           "HAVING CAST(SUM(A.DEBIT) AS NUMERIC(18,2)) <> 0 " + " " + "UNION ALL " + " " +
           "SELECT A.DATAE AS DATA_LANCAMENTO, " + "  A.BALCO AS CODIGO_CONTA, " +
           "  COALESCE(A.VINGRUPO||A.VINCODIGO, '001001') AS CODIGO_CENTRO_CUSTO, " +
           "  CAST(SUM(A.CREDI) AS NUMERIC(18,2)) AS VALOR, " + "  'C' AS INDICADOR_DEBITO_CREDITO, " +
           "  A.SEQUENCIA AS NUMERO_ARQUIVAMENTO, " + "  A.SEQUENCIA AS NUMERO_LANCAMENTO, A.IE, " +
           "  SUBSTRING(A.DISCRI FROM 1 FOR 149) AS HISTORICO, COALESCE(A.EMPRESA,0) AS \"EMPRESA\" " +
           "FROM CONDIA A " + "  WHERE A.BALCO IS NOT NULL " + filtroEmpresa + periodo + AGRUPAMENTO +
           "HAVING CAST(SUM(A.CREDI) AS NUMERIC(18,2)) <> 0 " + "ORDER BY 1,2";
}

std::string SqlCentroCusto()
{
    return SQL_CENTRO_CUSTO;
}

std::string SqlPlanoContas()
{
    return SQL_PLANO;
}

std::string SqlColunasPlano()
{
    return COLUNAS_PLANO;
}

std::string SqlContasSinteticas()
{
    return SQL_SINTETICAS;
}

std::string SqlUmaConta(const std::string& balco)
{
    return SqlColunasPlano() + " FROM CONPLA A WHERE A.BALCO = '" + Literal(balco) + "'";
}

std::string SqlTabelaTrabalho(const std::string& filtro, const std::string& dataIni, const std::string& dataFim)
{
    std::string sql;
    for (std::size_t i = 0; i < CABECA.size(); ++i) {
        if (i > 0)
            sql += "UNION ALL ";
        sql += CABECA[i];
        sql += filtro;
        sql += "B.DATAE>=" + dataIni + " AND B.DATAE<=" + dataFim;
        sql += CAUDA[i];
    }
    return sql;
}

// The daily sums of those rows, with the sign rule applied to each movement (a negative
// amount belongs on the other side; both sides of a mixed movement are kept, so its
// balance is never altered) in the exact NUMERIC(18,4) of the journal (a null amount counts as zero),
// inserted into GEDRA_CONDIA on the server by these statements in one transaction. First
// the whole codes per entity and day, from one grouping of the journal; entity 0 (or
// none) is held as a null entity meanwhile, since its rows may share a key with the
// level rows. Then the four levels, each day's whole-code rows rolled up in one
// grouping (the doubles just stored turned back into the exact amounts they stand for),
// together with those entity-0 rows whose code is a level code, which they replace. A
// code keeps its own bytes: codes that differ only in trailing blanks, which the
// database compares as equal, are summed apart, as the rows per movement kept them.
std::vector<std::string> SqlPreencheTabelaTrabalho(const std::string& filtro, const std::string& dataIni,
                                                   const std::string& dataFim)
{
    std::string niveis;
    for (int n = 1; n <= 4; ++n)
        niveis += "SELECT B.DATAE, CAST(SUBSTRING(B.BALCO FROM 1 FOR " + std::to_string(n) + ")||'" +
                  std::string(6 - n, '0') + "' AS VARCHAR(6)) BALCO, B.CREDI, B.DEBIT FROM GEDRA_CONDIA B UNION ALL ";
    const std::string semEntidadeNoNivel = "B.UG IS NULL AND B.BALCO LIKE '%00'";
    return {
        "INSERT INTO GEDRA_CONDIA (UG, DATAE, BALCO, CREDI, DEBIT) "
        "SELECT NULLIF(COALESCE(CAST(B.EMPRESA AS INTEGER),0),0), B.DATAE, CAST(B.BALCO AS VARCHAR(6)), "
        "SUM(CASE WHEN B.CREDI > 0 THEN B.CREDI ELSE 0 END + CASE WHEN B.DEBIT < 0 THEN -B.DEBIT ELSE 0 END), "
        "SUM(CASE WHEN B.DEBIT > 0 THEN B.DEBIT ELSE 0 END + CASE WHEN B.CREDI < 0 THEN -B.CREDI ELSE 0 END) "
        "FROM CONDIA B WHERE " +
            filtro + "B.DATAE>=" + dataIni + " AND B.DATAE<=" + dataFim +
            " AND B.BALCO IS NOT NULL "
            "GROUP BY NULLIF(COALESCE(CAST(B.EMPRESA AS INTEGER),0),0), B.DATAE, B.BALCO, OCTET_LENGTH(B.BALCO)",
        "INSERT INTO GEDRA_CONDIA (UG, DATAE, BALCO, CREDI, DEBIT) "
        "SELECT CAST(0 AS INTEGER), X.DATAE, X.BALCO, SUM(CAST(X.CREDI AS NUMERIC(18,4))), "
        "SUM(CAST(X.DEBIT AS NUMERIC(18,4))) FROM (" +
            niveis + "SELECT B.DATAE, B.BALCO, B.CREDI, B.DEBIT FROM GEDRA_CONDIA B WHERE " + semEntidadeNoNivel +
            ") X GROUP BY X.DATAE, X.BALCO, OCTET_LENGTH(X.BALCO)",
        "DELETE FROM GEDRA_CONDIA B WHERE " + semEntidadeNoNivel,
        "UPDATE GEDRA_CONDIA SET UG = 0 WHERE UG IS NULL",
    };
}

std::string SqlInsereTabelaTrabalho()
{
    return "INSERT INTO GEDRA_CONDIA (UG, DATAE, BALCO, CREDI, DEBIT) VALUES (?, ?, ?, ?, ?)";
}

std::string SqlInsereLinhaTrabalho()
{
    return "INSERT INTO GEDRA_CONDIA (UG, DATAE, BALCO, CREDI, DEBIT) VALUES (?, ?, ?, CAST(? AS NUMERIC(18,4)), "
           "CAST(? AS NUMERIC(18,4)))";
}
