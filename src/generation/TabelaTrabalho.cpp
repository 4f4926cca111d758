#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>

#include "balances/uDataModulo.h"
#include "db/ConexaoBanco.h"
#include "db/ErroBanco.h"
#include "generation/TGeracao.h"

namespace {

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
    "  AND B.BALCO IS NOT NULL ",
    " AND B.BALCO IS NOT NULL  ",
    " AND B.BALCO IS NOT NULL ",
    "  AND B.BALCO IS NOT NULL ",
    " AND B.BALCO IS NOT NULL",
};

// A negative amount belongs on the other side; both sides of a mixed movement are
// kept, so the movement's balance (debit minus credit) is never altered.
void MoverSinais(Moeda origemCredito, Moeda origemDebito, Moeda& credito, Moeda& debito)
{
    const Moeda zero;
    credito = std::max(origemCredito, zero) + std::max(-origemDebito, zero);
    debito = std::max(origemDebito, zero) + std::max(-origemCredito, zero);
}

// Undoes the transaction unless it was committed; the wait window goes in every case.
class GuardaEtapa {
public:
    GuardaEtapa(ConexaoBanco& conexao, Relator& relator)
        : conexao_(conexao)
        , relator_(relator)
    {
    }
    ~GuardaEtapa()
    {
        try {
            fimEtapaLonga();
        } catch (...) {
        }
        if (conexao_.emTransacao()) {
            try {
                conexao_.desfazer();
            } catch (...) {
            }
        }
    }
    void inicioEtapaLonga(const std::string& legenda)
    {
        relator_.inicioEtapaLonga(legenda);
        longa_ = true;
    }
    void fimEtapaLonga()
    {
        if (longa_)
            relator_.fimEtapaLonga();
        longa_ = false;
    }
    GuardaEtapa(const GuardaEtapa&) = delete;
    GuardaEtapa& operator=(const GuardaEtapa&) = delete;

private:
    ConexaoBanco& conexao_;
    Relator& relator_;
    bool longa_ = false;
};

} // namespace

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

// The daily sums of those rows, with the sign rule of MoverSinais applied to each
// movement in the exact NUMERIC(18,4) of the journal (a null amount counts as zero), and
// inserted into GEDRA_CONDIA on the server: one row per entity, day and code instead of
// one per movement and level. The journal is summed per entity, day and code first,
// and only those sums are joined to their five levels and summed again. A code keeps
// its own bytes: codes that differ only in trailing blanks, which the database
// compares as equal, are summed apart, as the rows per movement kept them apart.
std::string SqlPreencheTabelaTrabalho(const std::string& filtro, const std::string& dataIni,
                                      const std::string& dataFim)
{
    return "INSERT INTO GEDRA_CONDIA (UG, DATAE, BALCO, CREDI, DEBIT) "
           "SELECT X.UG, X.DATAE, X.BALCO, SUM(X.CREDI), SUM(X.DEBIT) FROM ("
           "SELECT CASE L.N WHEN 5 THEN M.UG ELSE CAST(0 AS INTEGER) END UG, M.DATAE, "
           "CASE L.N "
           "WHEN 1 THEN CAST(SUBSTRING(M.BALCO FROM 1 FOR 1)||'00000' AS VARCHAR(6)) "
           "WHEN 2 THEN CAST(SUBSTRING(M.BALCO FROM 1 FOR 2)||'0000' AS VARCHAR(6)) "
           "WHEN 3 THEN CAST(SUBSTRING(M.BALCO FROM 1 FOR 3)||'000' AS VARCHAR(6)) "
           "WHEN 4 THEN CAST(SUBSTRING(M.BALCO FROM 1 FOR 4)||'00' AS VARCHAR(6)) "
           "ELSE CAST(M.BALCO AS VARCHAR(6)) END BALCO, "
           "M.CREDI, M.DEBIT "
           "FROM (SELECT COALESCE(CAST(B.EMPRESA AS INTEGER),0) UG, B.DATAE, B.BALCO, OCTET_LENGTH(B.BALCO) T, "
           "SUM(CASE WHEN B.CREDI > 0 THEN B.CREDI ELSE 0 END + CASE WHEN B.DEBIT < 0 THEN -B.DEBIT ELSE 0 END) CREDI, "
           "SUM(CASE WHEN B.DEBIT > 0 THEN B.DEBIT ELSE 0 END + CASE WHEN B.CREDI < 0 THEN -B.CREDI ELSE 0 END) DEBIT "
           "FROM CONDIA B WHERE " +
           filtro + "B.DATAE>=" + dataIni + " AND B.DATAE<=" + dataFim +
           " AND B.BALCO IS NOT NULL GROUP BY 1, 2, 3, 4) M "
           // An outer join keeps the sums as the outer stream; every one meets all five.
           "LEFT JOIN (SELECT 1 N FROM RDB$DATABASE UNION ALL SELECT 2 FROM RDB$DATABASE "
           "UNION ALL SELECT 3 FROM RDB$DATABASE UNION ALL SELECT 4 FROM RDB$DATABASE "
           "UNION ALL SELECT 5 FROM RDB$DATABASE) L ON 1 = 1"
           ") X GROUP BY X.UG, X.DATAE, X.BALCO, OCTET_LENGTH(X.BALCO)";
}

// The daily balance work table GEDRA_CONDIA: emptied and refilled with the movements of
// the period, in one transaction, so that the balances are never computed from a table
// that is half of one run and half of another.
void TGeracao::RECRIA_TABELA_TRABALHO()
{
    GuardaEtapa guarda(Conexao, relator);
    Conexao.iniciarTransacao();
    Conexao.executar("DELETE FROM GEDRA_CONDIA");

    relator.etapa("4.1.2. Calculando - Saldos Mensais Diario Geral");
    relator.atualizar();
    relator.medidor(Relator::Medidor::Parte, 1, 0);

    guarda.inicioEtapaLonga("Aguarde,\rpode Demorar!");
    relator.atualizar();

    const std::string DataIniSQL = LiteralSQL(entrada.periodo.inicio);
    const std::string DataFimSQL = LiteralSQL(entrada.periodo.fim);
    if (entrada.metodo == MetodoGeracao::PorInstrucoes)
        CopiarTabelaTrabalhoLinhaALinha(Conexao, FiltroEmpresaTrabalho, DataIniSQL, DataFimSQL);
    else
        SomarTabelaTrabalho(Conexao, FiltroEmpresaTrabalho, DataIniSQL, DataFimSQL);
    relator.medidor(Relator::Medidor::Parte, 1, 1);

    Conexao.confirmar();
    guarda.fimEtapaLonga();
    AvancarTodos();
}

namespace {

// The rows that one daily sum stands for, and their sums.
struct SomaDiaria {
    __int128 credito = 0;
    __int128 debito = 0;
    long long linhas = 0;
};

struct ChaveDiaria {
    int64_t ug = 0;
    long dia = 0;
    std::string balco;
    bool operator<(const ChaveDiaria& o) const
    {
        return std::tie(dia, balco, ug) < std::tie(o.dia, o.balco, o.ug);
    }
};

double ComoDuplo(__int128 escalado)
{
    if (escalado >= std::numeric_limits<int64_t>::min() && escalado <= std::numeric_limits<int64_t>::max())
        return Moeda::deEscalado(static_cast<int64_t>(escalado)).comoDuplo();
    return static_cast<double>(escalado) / Moeda::ESCALA;
}

// Throws with the number of refused rows of the table as it was filled per movement
// and level, and the first refusal.
[[noreturn]] void Recusados(ConexaoBanco& Conexao, long long recusados, const std::string& primeiraMensagem)
{
    Conexao.desfazer();
    throw std::runtime_error("N\xE3o foi poss\xEDvel gravar " + std::to_string(recusados) +
                             " movimento(s) na tabela de trabalho GEDRA_CONDIA.\r" + primeiraMensagem);
}

} // namespace

void SomarTabelaTrabalho(ConexaoBanco& Conexao, const std::string& filtro, const std::string& dataIni,
                         const std::string& dataFim)
{
    // A large city's year is millions of level rows but a hundred thousand daily sums:
    // they go from the journal into the table on the server, in one statement.
    try {
        Conexao.executar(SqlPreencheTabelaTrabalho(filtro, dataIni, dataFim));
        return;
    } catch (const ErroBanco&) {
        // The statement undid itself: the table refused a sum, or a sum left the range
        // of the amounts. The same sums, made here and inserted one by one, tell which.
    }

    Cursor cursor = Conexao.abrirCursor(SqlTabelaTrabalho(filtro, dataIni, dataFim));
    const Colunas& col = cursor.colunas();
    const int cUg = col.indiceObrigatorio("UG");
    const int cData = col.indiceObrigatorio("DATAE");
    const int cBalco = col.indiceObrigatorio("BALCO");
    const int cCredito = col.indiceObrigatorio("CREDI");
    const int cDebito = col.indiceObrigatorio("DEBIT");
    std::map<ChaveDiaria, SomaDiaria> somas;
    while (cursor.proximo()) {
        const Registro& r = cursor.atual();
        const Moeda origemCredito = r[cCredito].comoMoeda(), origemDebito = r[cDebito].comoMoeda();
        const Moeda zero;
        SomaDiaria& s = somas[ChaveDiaria{r[cUg].comoInteiro(), r[cData].comoData().diasDesdeEpoca(), r[cBalco].comoTexto()}];
        s.credito += static_cast<__int128>(std::max(origemCredito, zero).escalado()) +
                     std::max(-origemDebito, zero).escalado();
        s.debito += static_cast<__int128>(std::max(origemDebito, zero).escalado()) +
                    std::max(-origemCredito, zero).escalado();
        ++s.linhas;
    }

    Comando inserir = Conexao.preparar("INSERT INTO GEDRA_CONDIA (UG, DATAE, BALCO, CREDI, DEBIT) VALUES (?, ?, ?, ?, ?)");
    long long recusados = 0;
    std::string primeiraMensagem;
    for (const auto& [chave, s] : somas) {
        try {
            inserir.executar({Valor::inteiro(chave.ug), Valor::data(Data::deDiasDesdeEpoca(chave.dia)), Valor::texto(chave.balco),
                              Valor::duplo(ComoDuplo(s.credito)), Valor::duplo(ComoDuplo(s.debito))});
        } catch (const ErroBanco& e) {
            if (recusados == 0)
                primeiraMensagem = e.what();
            recusados += s.linhas;
        }
    }
    if (recusados > 0)
        Recusados(Conexao, recusados, primeiraMensagem);
}

void CopiarTabelaTrabalhoLinhaALinha(ConexaoBanco& Conexao, const std::string& filtro, const std::string& dataIni,
                                     const std::string& dataFim)
{
    Comando inserir = Conexao.preparar("INSERT INTO GEDRA_CONDIA (UG, DATAE, BALCO, CREDI, DEBIT) VALUES (?, ?, ?, ?, ?)");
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
        Moeda credito, debito;
        MoverSinais(r[cCredito].comoMoeda(), r[cDebito].comoMoeda(), credito, debito);
        try {
            inserir.executar({r[cUg], r[cData], r[cBalco], Valor::duplo(credito.comoDuplo()),
                              Valor::duplo(debito.comoDuplo())});
        } catch (const ErroBanco& e) {
            if (recusados++ == 0)
                primeiraMensagem = e.what();
        }
    }

    if (recusados > 0)
        Recusados(Conexao, recusados, primeiraMensagem);
}
