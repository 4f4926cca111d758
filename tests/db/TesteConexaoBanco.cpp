// The database layer against a real embedded database: exact values, text bytes,
// parameters, errors in the database's wording, transactions and streaming.

#include <atomic>
#include <functional>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "apoio/BancoTeste.h"
#include "db/ConexaoBanco.h"
#include "db/ErroBanco.h"

namespace {

// Exercises the database layer against a real embedded database: values come back through
// Registro/Valor, through cursors (row by row or read in place as LinhaCursor) and through
// prepared Comando objects, and failures come back as ErroBanco. Each TEST_F builds its own
// fixture, so each test gets its own BancoTeste and a connection opened from it by
// banco.conectar(). Rows are written through conexao and read back either through it or through
// banco.consultar; the latter is a second view, which shows what other connections can see of an
// open transaction. The layer's own free functions, EncerrarBibliotecasCliente and
// BancoViaServidor, are tested at the end.
class DbConexao : public ::testing::Test {
protected:
    BancoTeste banco;
    // Members are built in declaration order, so banco must stay declared above this line:
    // conectar is called on a banco that is already constructed.
    std::unique_ptr<ConexaoBanco> conexao = banco.conectar();
};

const std::string ACAO = "A\xC7\xC3O DE SA\xDA"
                         "DE"; // «AÇÃO DE SAÚDE» in Windows-1252

} // namespace

TEST_F(DbConexao, ValoresExatosETiposDasColunas)
{
    conexao->executar("INSERT INTO CONDIA (DATAE, BALCO, DEBIT, CREDI, SEQUENCIA, DISCRI, EMPRESA) "
                      "VALUES ('2008-02-29', '211203', 1.2345, -80.5, 7, '" +
                      ACAO + "', NULL)");
    auto linhas = conexao->consultar("SELECT DEBIT, CREDI, DATAE, BALCO, SEQUENCIA, DISCRI, EMPRESA, "
                                     "CAST(BALCO AS CHAR(8)) FIXO, CAST(2.5 AS DOUBLE PRECISION) D, "
                                     "CAST(9000000000 AS BIGINT) G, TRUE B, CAST(DISCRI AS BLOB SUB_TYPE TEXT) T, "
                                     "CAST('2008-01-02 13:14:15' AS TIMESTAMP) TS FROM CONDIA");
    ASSERT_EQ(linhas.size(), 1u);
    const Registro& r = linhas[0];
    EXPECT_EQ(r["DEBIT"].tipo(), Valor::Tipo::Decimal);
    // The lookup ignores case ("debit" finds DEBIT), and comoMoeda keeps four decimals as an
    // integer: 1.2345 becomes 12345, and -80.5 below becomes -805000.
    EXPECT_EQ(r["debit"].comoMoeda().escalado(), 12345);
    EXPECT_EQ(r["DEBIT"], Valor::decimal(12345, 4));
    // The text form writes the decimal at its own scale; the sum test below shows that trailing
    // zeros are dropped.
    EXPECT_EQ(r["DEBIT"].comoTexto(), "1.2345");
    EXPECT_EQ(r["CREDI"].comoMoeda().escalado(), -805000);
    EXPECT_EQ(r["DATAE"].comoData(), (Data{2008, 2, 29}));
    EXPECT_EQ(r["BALCO"].comoTexto(), "211203");
    EXPECT_EQ(r["SEQUENCIA"].tipo(), Valor::Tipo::Inteiro);
    EXPECT_EQ(r["SEQUENCIA"].comoInteiro(), 7);
    EXPECT_EQ(r["DISCRI"].comoTexto(), ACAO);
    EXPECT_TRUE(r["EMPRESA"].nulo());
    EXPECT_EQ(r["FIXO"].comoTexto(), "211203  "); // CHAR keeps its padding
    EXPECT_EQ(r["D"].tipo(), Valor::Tipo::Duplo);
    EXPECT_EQ(r["D"].comoDuplo(), 2.5);
    EXPECT_EQ(r["G"].comoInteiro(), 9000000000);
    // A BOOLEAN is read as an integer, with TRUE giving 1.
    EXPECT_EQ(r["B"].comoInteiro(), 1);
    EXPECT_EQ(r["T"].comoTexto(), ACAO);
    // comoData on a TIMESTAMP keeps the day and drops 13:14:15.
    EXPECT_EQ(r["TS"].comoData(), (Data{2008, 1, 2}));
    // Only an unknown column name throws out_of_range; a NULL column such as EMPRESA is read
    // without throwing.
    EXPECT_THROW(r["NAO_EXISTE"], std::out_of_range);
}

TEST_F(DbConexao, SomaDeDecimosEhExata)
{
    for (int i = 0; i < 10; ++i)
        conexao->executar("INSERT INTO CONDIA (DEBIT) VALUES (0.1)");
    auto linhas = conexao->consultar("SELECT SUM(DEBIT) AS TOTAL FROM CONDIA");
    // Ten rows of 0.1 add up to exactly 1: each is 1000 at scale 4, so the total is 10000 at scale
    // 4 with no binary rounding.
    EXPECT_EQ(linhas.at(0)["TOTAL"], Valor::decimal(10000, 4));
    EXPECT_EQ(linhas.at(0)["TOTAL"].comoMoeda().escalado(), 10000);
    // The same value at scale 4 prints as "1", not "1.0000".
    EXPECT_EQ(linhas.at(0)["TOTAL"].comoTexto(), "1");
}

TEST_F(DbConexao, ParametrosConvertidosParaOsTiposDaInstrucao)
{
    // Each parameter is converted to the type of its column: "31/12/2008" becomes a date, the
    // double 0.1 becomes 1000 at scale 4, " 8 " becomes the integer 8, and Valor() stores NULL.
    conexao->executar(
        "INSERT INTO CONDIA (DATAE, BALCO, DEBIT, CREDI, SEQUENCIA, DISCRI, IE) VALUES (?, ?, ?, ?, ?, ?, ?)",
        {Valor::texto("31/12/2008"), Valor::texto("111101"), Valor::decimal(12345, 4), Valor::duplo(0.1),
         Valor::texto(" 8 "), Valor::texto(ACAO), Valor()});
    conexao->executar("INSERT INTO GEDRA_CONDIA (UG, DATAE, BALCO, CREDI, DEBIT) VALUES (?, ?, ?, ?, ?)",
                      {Valor::inteiro(3), Valor::data(Data{2008, 1, 1}), Valor::texto("211203"),
                       Valor::decimal(805000, 4), Valor::inteiro(2)});
    auto c = conexao->consultar("SELECT * FROM CONDIA").at(0);
    EXPECT_EQ(c["DATAE"].comoData(), (Data{2008, 12, 31}));
    EXPECT_EQ(c["DEBIT"], Valor::decimal(12345, 4));
    EXPECT_EQ(c["CREDI"], Valor::decimal(1000, 4));
    EXPECT_EQ(c["SEQUENCIA"].comoInteiro(), 8);
    EXPECT_EQ(c["DISCRI"].comoTexto(), ACAO);
    EXPECT_TRUE(c["IE"].nulo());
    auto g = conexao->consultar("SELECT * FROM GEDRA_CONDIA").at(0);
    // Going the other way, a decimal of 805000 at scale 4 is stored as 80.5 and an integer 2 as
    // 2.0 in columns read back as doubles.
    EXPECT_EQ(g["CREDI"].comoDuplo(), 80.5);
    EXPECT_EQ(g["DEBIT"].comoDuplo(), 2.0);
    EXPECT_EQ(g["UG"].comoInteiro(), 3);

    // CHAR parameters need no padding, and the value compares with the column.
    auto d = conexao->consultar("SELECT COUNT(*) N FROM CONDIA WHERE BALCO = '111101'");
    EXPECT_EQ(d.at(0)["N"].comoInteiro(), 1);
}

TEST_F(DbConexao, ErrosNasPalavrasDoBanco)
{
    const std::string ins = "INSERT INTO CONPLA_MES (MES, UG, BALCO, TIPO_FINAL) VALUES (1, 3, '111101', 'UG')";
    conexao->executar(ins);
    try {
        conexao->executar(ins);
        FAIL() << "duplicate accepted";
    } catch (const ErroBanco& e) {
        EXPECT_NE(std::string(e.what()).find("violation of PRIMARY or UNIQUE KEY constraint \"UNQ_CONPLA_MES\""),
                  std::string::npos)
            << e.what();
        // codigoSql carries the database's numeric SQL code alongside the English message.
        EXPECT_EQ(e.codigoSql(), -803);
    }
    // A text longer than its column is refused by the database, not cut short.
    try {
        // BALCO is too short for seven characters; the test expects a refusal rather than a value
        // cut to fit.
        conexao->executar("INSERT INTO CONPLA (BALCO) VALUES (?)", {Valor::texto("1234567")});
        FAIL() << "long text accepted";
    } catch (const ErroBanco& e) {
        EXPECT_NE(std::string(e.what()).find("string right truncation"), std::string::npos) << e.what();
    }
    EXPECT_THROW(conexao->executar("SELEC 1 FROM RDB$DATABASE"), ErroBanco);
    // An insert with a placeholder but no parameter list must fail.
    EXPECT_THROW(conexao->executar("INSERT INTO CONPLA (BALCO) VALUES (?)", {}), ErroBanco);
    // Neither refused insert left a row behind.
    EXPECT_TRUE(conexao->consultar("SELECT * FROM CONPLA").empty());

    ConexaoBanco outra;
    ParametrosConexao p = banco.parametros();
    p.DataBase = banco.pasta() + "/NAO_EXISTE.FDB";
    try {
        outra.abrir(p);
        FAIL();
    } catch (const ErroBanco& e) {
        // The message names the missing file, so the operator can tell which path was tried.
        EXPECT_NE(std::string(e.what()).find("NAO_EXISTE.FDB"), std::string::npos) << e.what();
    }
    // A failed open leaves the connection closed, which is what lets the same object try again at
    // 808.
    EXPECT_FALSE(outra.aberta());
    p = banco.parametros();
    p.bibliotecaCliente = "libnaoexiste.so";
    try {
        outra.abrir(p);
        FAIL();
    } catch (const ErroBanco& e) {
        EXPECT_NE(std::string(e.what()).find("libnaoexiste.so"), std::string::npos) << e.what();
    }
}

TEST_F(DbConexao, TransacaoExplicita)
{
    conexao->iniciarTransacao();
    EXPECT_TRUE(conexao->emTransacao());
    // Only one explicit transaction at a time: starting a second one throws.
    EXPECT_THROW(conexao->iniciarTransacao(), ErroBanco);
    conexao->executar("INSERT INTO CONPLA (BALCO) VALUES ('100000')");
    conexao->executar("INSERT INTO CONPLA (BALCO) VALUES ('200000')");
    EXPECT_EQ(conexao->consultar("SELECT * FROM CONPLA").size(), 2u); // seen inside
    // banco.consultar goes through another connection, which does not see uncommitted rows.
    EXPECT_TRUE(banco.consultar("SELECT * FROM CONPLA").empty());     // not outside
    conexao->desfazer();
    EXPECT_FALSE(conexao->emTransacao());
    EXPECT_TRUE(conexao->consultar("SELECT * FROM CONPLA").empty());

    conexao->iniciarTransacao();
    conexao->executar("INSERT INTO CONPLA (BALCO) VALUES ('300000')");
    conexao->confirmar();
    EXPECT_EQ(banco.consultar("SELECT * FROM CONPLA").size(), 1u);
    // Committing when no transaction is open is an error, not a no-op.
    EXPECT_THROW(conexao->confirmar(), ErroBanco);

    // Closing with a transaction in progress undoes it.
    conexao->iniciarTransacao();
    conexao->executar("INSERT INTO CONPLA (BALCO) VALUES ('400000')");
    conexao->fechar();
    // Only the 300000 row, committed earlier, is left after closing.
    EXPECT_EQ(banco.consultar("SELECT * FROM CONPLA").size(), 1u);
}

TEST_F(DbConexao, CursorLeLinhaALinhaEComandoPreparadoUmaVez)
{
    const int N = 20000;
    conexao->iniciarTransacao();
    // The statement is prepared once and run 20000 times inside one transaction.
    Comando inserir =
        conexao->preparar("INSERT INTO GEDRA_CONDIA (UG, DATAE, BALCO, CREDI, DEBIT) VALUES (?, ?, ?, ?, ?)");
    for (int i = 0; i < N; ++i)
        inserir.executar({Valor::inteiro(i), Valor::data(Data{2008, 1 + i % 12, 1}), Valor::texto("211203"),
                          Valor::duplo(0.25), Valor()});
    conexao->confirmar();

    Cursor cursor = conexao->abrirCursor("SELECT UG, CREDI, DEBIT FROM GEDRA_CONDIA ORDER BY UG");
    ASSERT_EQ(cursor.colunas().tamanho(), 3);
    EXPECT_EQ(cursor.colunas().nomes()[1], "CREDI");
    int n = 0;
    double soma = 0;
    while (cursor.proximo()) {
        EXPECT_EQ(cursor.atual()[0].comoInteiro(), n);
        soma += cursor.atual()["CREDI"].comoDuplo();
        EXPECT_TRUE(cursor.atual()["DEBIT"].nulo());
        ++n;
    }
    EXPECT_EQ(n, N);
    // 0.25 is exact in binary, so 20000 additions give exactly 5000 and the double comparison
    // holds.
    EXPECT_EQ(soma, N * 0.25);
    // Once the cursor is exhausted, further calls keep returning false.
    EXPECT_FALSE(cursor.proximo());

    // A result without rows still tells its columns.
    Cursor vazio = conexao->abrirCursor("SELECT CAST(0 AS INTEGER) UG, BALCO FROM GEDRA_CONDIA WHERE 1=0");
    // Column names come from the statement itself, before any row is fetched.
    EXPECT_EQ(vazio.colunas().nomes(), (std::vector<std::string>{"UG", "BALCO"}));
    EXPECT_FALSE(vazio.proximo());
}

// A row read in place gives, column by column, what its values give: the same nulls,
// CHAR padding, VARCHAR bytes (blanks at the end and Windows-1252 letters kept), NUMERIC
// scales, dates, and the same failures, for every type the layer reads.
TEST_F(DbConexao, LinhaLidaNoLugarIgualAosValores)
{
    conexao->executar("CREATE TABLE TIPOS (K INTEGER, C CHAR(10) CHARACTER SET WIN1252, "
                      "V VARCHAR(40) CHARACTER SET WIN1252, N4 NUMERIC(18,4), N2 NUMERIC(15,2), S SMALLINT, "
                      "I INTEGER, G BIGINT, D DOUBLE PRECISION, DT DATE, TS TIMESTAMP, H TIME, B BOOLEAN, "
                      "T BLOB SUB_TYPE TEXT CHARACTER SET WIN1252)");
    conexao->executar("INSERT INTO TIPOS VALUES (1, '211203', 'AB  ', 1.2345, -80.5, -7, 2147483647, 9000000000, "
                      "2.5, '2008-02-29', '2008-01-02 13:14:15', '13:14:15', TRUE, '" +
                      ACAO + "')");
    conexao->executar("INSERT INTO TIPOS (K) VALUES (2)");
    // ACAO is 13 bytes, so its first 10 fill CHAR(10) exactly with no padding, and the accented
    // bytes sit inside the CHAR.
    conexao->executar("INSERT INTO TIPOS VALUES (3, '" + ACAO.substr(0, 10) +
                      "', '', -0.0001, 0, 0, -1, -9000000000, -0.125, '1858-11-17', "
                      "'1900-03-01 00:00:00', '00:00:01', FALSE, '')");
    // Texts shaped like a date, a padded integer or a decimal with a comma or a point check that
    // the inteiro, moeda and data conversions of a text agree between the two read paths.
    conexao->executar("INSERT INTO TIPOS (K, C, V) VALUES (4, '31/12/2008', '  42 ')");
    conexao->executar("INSERT INTO TIPOS (K, C, V) VALUES (5, '12,5', '-3.25')");
    const std::string sql = "SELECT K, C, V, N4, N2, S, I, G, D, DT, TS, H, B, T, SUBSTRING(V FROM 1 FOR 3) SV, "
                            "CAST(N2 AS NUMERIC(18,6)) N6 FROM TIPOS ORDER BY K";

    // A reading, or the failure's absence of one.
    auto tentar = [](auto ler) -> std::optional<decltype(ler())> {
        try {
            return ler();
        } catch (const std::invalid_argument&) {
            return std::nullopt;
        }
    };
    Cursor valores = conexao->abrirCursor(sql);
    // Both cursors run the same statement: valores is read through proximo/atual, noLugar through
    // proximaLinha/linha, and they must advance in step.
    Cursor noLugar = conexao->abrirCursor(sql);
    int linhas = 0;
    while (valores.proximo()) {
        ASSERT_TRUE(noLugar.proximaLinha());
        const Registro& r = valores.atual();
        const LinhaCursor l = noLugar.linha();
        ASSERT_EQ(l.tamanho(), static_cast<std::size_t>(r.colunas().tamanho()));
        for (std::size_t i = 0; i < l.tamanho(); ++i) {
            SCOPED_TRACE("linha " + std::to_string(linhas + 1) + ", coluna " + r.colunas().nomes()[i]);
            const Valor& v = r[static_cast<int>(i)];
            EXPECT_EQ(l.nulo(i), v.nulo());
            EXPECT_EQ(l.valor(i), v);
            EXPECT_EQ(l.valor(i).tipo(), v.tipo());
            // texto is wrapped in std::string before comparing it with the Valor's text.
            EXPECT_EQ(std::string(l.texto(i)), v.comoTexto());
            EXPECT_EQ(tentar([&] { return l.inteiro(i); }), tentar([&] { return v.comoInteiro(); }));
            EXPECT_EQ(tentar([&] { return l.moeda(i); }), tentar([&] { return v.comoMoeda(); }));
            EXPECT_EQ(tentar([&] { return l.data(i); }), tentar([&] { return v.comoData(); }));
        }
        ++linhas;
    }
    // Five rows were inserted, K = 1 to 5, and ORDER BY K reads them in that order.
    EXPECT_EQ(linhas, 5);
    EXPECT_FALSE(noLugar.proximaLinha());
    EXPECT_FALSE(noLugar.proximo());

    // The texts lie in the fetched row: each row's own, not the first one's.
    Cursor textos = conexao->abrirCursor("SELECT C, V FROM TIPOS WHERE K IN (1, 3) ORDER BY K");
    ASSERT_TRUE(textos.proximaLinha());
    // CHAR(10) comes back padded to 10 bytes, and VARCHAR keeps its trailing blanks.
    EXPECT_EQ(textos.linha().texto(0), "211203    ");
    EXPECT_EQ(textos.linha().texto(1), "AB  ");
    ASSERT_TRUE(textos.proximaLinha());
    EXPECT_EQ(textos.linha().texto(0), ACAO.substr(0, 10));
    EXPECT_EQ(textos.linha().texto(1), "");
    // An empty VARCHAR is an empty text, not NULL.
    EXPECT_FALSE(textos.linha().nulo(1));
}

TEST_F(DbConexao, ScriptComComentariosEInstrucoesDeVariasLinhas)
{
    // The script splitter must not split on a semicolon inside a comment or a quoted text; it must
    // accept CRLF and LF, and it must run a last statement that has no semicolon.
    conexao->executarScript("-- a comment; with a semicolon\r\n"
                            "INSERT INTO CONPLA (BALCO, TITCO)\r\n"
                            "  VALUES ('100000', 'ATIVO; E MAIS');\r\n"
                            "\r\n"
                            "   -- indented comment\n"
                            "INSERT INTO CONPLA (BALCO) VALUES ('200000');\n"
                            "COMMIT;\n"
                            "INSERT INTO CONPLA (BALCO) VALUES ('300000')");
    auto linhas = conexao->consultar("SELECT BALCO, TITCO FROM CONPLA ORDER BY BALCO");
    // All three inserts landed, including the one after COMMIT.
    ASSERT_EQ(linhas.size(), 3u);
    EXPECT_EQ(linhas[0]["TITCO"].comoTexto(), "ATIVO; E MAIS");
}

TEST_F(DbConexao, ProgramaTerminaComConexaoECursorAbertos)
{
    // The client library is stopped at the end of the program; what is still open
    // afterwards is dropped without calling into it, and the program ends cleanly.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The parameters are taken before EXPECT_EXIT, so the child process uses the same database as
    // the parent.
    const ParametrosConexao p = banco.parametros();
    // The static objects are destroyed after std::exit(0), after the client library has been
    // stopped; a clean exit code shows that destroying them did not crash.
    EXPECT_EXIT(
        {
            static ConexaoBanco restante;
            restante.abrir(p);
            static Cursor aberto = restante.abrirCursor("SELECT * FROM RDB$RELATIONS");
            aberto.proximo();
            static Comando preparado = restante.preparar("DELETE FROM CONPLA");
            EncerrarBibliotecasCliente();
            EncerrarBibliotecasCliente();
            EXPECT_THROW(restante.abrir(p), ErroBanco);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// The engine speaks English: each kind of failure gets a Portuguese sentence that the
// operator reads first; a failure of this layer (already Portuguese) gets none.
TEST_F(DbConexao, CausaEmPortuguesDosErrosDoBanco)
{
    conexao->executar("INSERT INTO CONPLA (BALCO) VALUES ('111101')");
    auto outra = banco.conectar();
    outra->iniciarTransacao();
    outra->executar("UPDATE CONPLA SET TITCO = 'X'");
    struct Caso {
        std::string nome;
        std::function<void()> falhar;
        std::string causa;
    };
    // Division by zero is given the same Portuguese sentence as integer overflow.
    const std::vector<Caso> casos = {
        {"integer overflow",
         [&] { conexao->consultar("SELECT CAST(9223372036854775807 AS BIGINT) + 1 FROM RDB$DATABASE"); },
         "Um valor ultrapassou o limite do seu tipo no banco de dados (estouro num\xE9rico)."},
        {"divis\xE3o por zero", [&] { conexao->consultar("SELECT 1 / 0 FROM RDB$DATABASE"); },
         "Um valor ultrapassou o limite do seu tipo no banco de dados (estouro num\xE9rico)."},
        {"lock conflict",
         [&] {
             // The update conflicts with outra's update of the same row, which is still
             // uncommitted.
             conexao->iniciarTransacao(false);
             try {
                 conexao->executar("UPDATE CONPLA SET TITCO = 'Y'");
             } catch (...) {
                 // Undoing before rethrowing keeps conexao out of a transaction, so the later
                 // cases do not fail for the wrong reason.
                 conexao->desfazer();
                 throw;
             }
         },
         "Outro usu\xE1rio ou programa est\xE1 alterando os mesmos registros (conflito de bloqueio)."},
        {"erro de sintaxe", [&] { conexao->executar("SELEC 1 FROM RDB$DATABASE"); },
         "O banco de dados recusou a opera\xE7\xE3o."},
        {"da camada", [&] { conexao->confirmar(); }, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        try {
            c.falhar();
            ADD_FAILURE() << "no failure";
        } catch (const ErroBanco& e) {
            EXPECT_EQ(e.causa(), c.causa) << e.what();
        }
    }
    // Undoing outra releases the row it held for the lock conflict case.
    outra->desfazer();
}

// A read whose later row keeps the server busy (a frozen server in the middle of a long
// read) is seen as a wait from another thread while that row is awaited, as the run's
// watcher sees it: not only the opening and the first row are marked.
TEST_F(DbConexao, LinhaDemoradaNoMeioDaLeituraEhVistaComoEspera)
{
    // The procedure hands back row 1 at once, then counts to 3,000,000 before row 2, so only the
    // second fetch keeps the server busy.
    conexao->executar("CREATE PROCEDURE LINHAS_LENTAS RETURNS (N INTEGER) AS\n"
                      "DECLARE I INTEGER = 0;\n"
                      "BEGIN\n"
                      "  N = 1; SUSPEND;\n"
                      "  WHILE (I < 3000000) DO I = I + 1;\n"
                      "  N = 2; SUSPEND;\n"
                      "END");
    Cursor cursor = conexao->abrirCursor("SELECT N FROM LINHAS_LENTAS");
    ASSERT_TRUE(cursor.proximo());
    // Once a row has arrived, nothing is waiting, so the wait reads zero.
    EXPECT_EQ(conexao->esperaAtual().count(), 0); // between rows nothing waits

    std::atomic<bool> lendo{true};
    std::atomic<bool> visto{false};
    // The watcher polls esperaAtual from another thread for as long as the main thread is fetching
    // the slow row.
    std::thread vigia([&] {
        while (lendo.load())
            if (conexao->esperaAtual().count() > 0)
                visto = true;
    });
    const bool segunda = cursor.proximo();
    // lendo is cleared only after the fetch returns, so the watcher covers the whole wait.
    lendo = false;
    vigia.join();
    ASSERT_TRUE(segunda);
    EXPECT_EQ(cursor.atual()[0].comoInteiro(), 2);
    EXPECT_TRUE(visto.load());
    // After the row arrives, the wait goes back to zero.
    EXPECT_EQ(conexao->esperaAtual().count(), 0);
}

// Where the database is: on a server (a host before the colon) or a file this process's
// embedded engine opens (a path, with a drive letter on Windows).
TEST(BancoViaServidor, HostAntesDosDoisPontos)
{
    // A one-letter drive such as "C:" or a colon later in a path does not make a host; a name or
    // an address, with an optional /port, before the first colon does.
    const std::vector<std::pair<std::string, bool>> casos = {
        {"/work/dados/ARQ2008/MURT2008.FDB", false},
        {"dados/MURT2008.FDB", false},
        {"C:\\Contab\\ARQ2008\\MURT2008.FDB", false},
        {"c:/Contab/MURT2008.FDB", false},
        {"/pasta:com/dois pontos.fdb", false},
        {"localhost:/work/dados/MURT2008.FDB", true},
        {"127.0.0.1/3051:/work/dados/MURT2008.FDB", true},
        {"servidor:C:\\Contab\\ARQ2008\\MURT2008.FDB", true},
    };
    for (const auto& [banco, servidor] : casos)
        EXPECT_EQ(BancoViaServidor(banco), servidor) << banco;
}
