#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/Registro.h"
#include "db/Valor.h"

// What a connection needs, already mapped onto what Firebird understands.
// A DataBase text names a database on a server ("host:path", "host/port:path"), not a
// file that the embedded engine opens in this process ("/dir/file.fdb",
// "C:\\dir\\file.fdb", a relative path).
bool BancoViaServidor(const std::string& DataBase);

struct ParametrosConexao {
    std::string DataBase; // local path (embedded engine) or host[/port]:path (server), UTF-8
    std::string User_Name = "IYRVEJQ2";
    std::string Password; // see SENHA_BANCO in settings/Conexao.h
    int SQLDialect = 3;
    std::string ServerCharSet = "WIN1252";
    std::string RoleName;          // empty: no role is sent
    std::string bibliotecaCliente; // file of the client library; empty: the system's fbclient
    // Seconds a server may take to accept the connection before it counts as not
    // answering (server mode; the client's own default is minutes).
    int tempoLimiteConexao = 15;
    // Seconds a writing transaction waits for a row that another transaction holds
    // (another workstation that has not committed) before it fails with a lock
    // conflict; 0 does not wait: it fails at once.
    int tempoLimiteBloqueio = 30;
};

class Cursor;
class Comando;

// One attachment to a database, with at most one explicit transaction at a time.
// Statements run inside the explicit transaction when one is in progress; otherwise
// each runs in a transaction of its own that is committed when it ends (auto-commit).
// Transactions are read committed and wait on locks, up to the lock timeout.
class ConexaoBanco {
public:
    ConexaoBanco();
    ~ConexaoBanco();
    ConexaoBanco(const ConexaoBanco&) = delete;
    ConexaoBanco& operator=(const ConexaoBanco&) = delete;

    void abrir(const ParametrosConexao& p); // throws ErroBanco
    void fechar();                          // rolls back an open transaction
    bool aberta() const;
    // Stops the statement in progress on this connection, which then fails with
    // ErroBanco::cancelada(). Safe to call from another thread than the one running
    // the statement (never from a signal handler); does nothing when nothing runs.
    void cancelarOperacao();
    // How long the call in progress on this connection has been waiting for the server;
    // zero when none is. Any thread may ask.
    std::chrono::milliseconds esperaAtual() const;
    const ParametrosConexao& parametros() const;
    // The database is reached through a server, not by the embedded engine in this
    // process (BancoViaServidor of its DataBase).
    bool viaServidor() const;

    // Creates a new, empty database (tools and tests).
    static void criarBanco(const ParametrosConexao& p);

    // esperarBloqueios false: a NO WAIT transaction, in which a row that another
    // transaction holds fails at once (isc_lock_conflict) instead of waiting for it.
    void iniciarTransacao(bool esperarBloqueios = true);
    void confirmar(); // commit
    void desfazer();  // rollback
    bool emTransacao() const;

    void executar(const std::string& sql);
    void executar(const std::string& sql, const std::vector<Valor>& parametros);
    // Runs each statement of a script (statements end with ";" at the end of a line;
    // "--" comment lines are skipped). For schemas and fixtures.
    void executarScript(const std::string& texto);

    // Reads a statement's rows one by one, without holding them all.
    Cursor abrirCursor(const std::string& sql);
    // Reads all rows at once.
    std::vector<Registro> consultar(const std::string& sql);

    // A statement prepared once and executed many times with parameters ("?").
    Comando preparar(const std::string& sql);

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

// Stops the client libraries loaded by the connections (IProvider::shutdown). Call it
// once at the end of the program, after the connections are closed; it is also run
// by itself at exit, and a second call does nothing.
void EncerrarBibliotecasCliente();

class LinhaCursor;

class Cursor {
public:
    Cursor(Cursor&&) noexcept;
    Cursor& operator=(Cursor&&) noexcept;
    ~Cursor();
    const Colunas& colunas() const;
    // Moves to the next row; false at the end (the cursor is then closed).
    bool proximo();
    const Registro& atual() const;

    // Moves to the next row without making its values: the row is then read through
    // linha(), and atual() is left as it was. For a reader of a great many rows that
    // keeps little of each.
    bool proximaLinha();
    LinhaCursor linha() const;

    struct Impl;
    explicit Cursor(std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> impl_;
};

// The row a cursor has just fetched (Cursor::proximaLinha), its columns read where they
// lie. Each reading gives what the column's Valor in atual() would give (a null as a
// null Valor does), without making that value: texto is comoTexto (a CHAR with its
// padding, a VARCHAR as stored, Windows-1252 bytes), inteiro comoInteiro, moeda
// comoMoeda, data comoData, and they fail where those fail. Valid while the cursor stays
// on the row; the text of a CHAR or VARCHAR column lies in the fetched row, that of
// another type in the cursor, until the next reading of a text of such a column.
class LinhaCursor {
public:
    std::size_t tamanho() const;
    bool nulo(std::size_t coluna) const;
    std::string_view texto(std::size_t coluna) const;
    int64_t inteiro(std::size_t coluna) const;
    Moeda moeda(std::size_t coluna) const;
    ::Data data(std::size_t coluna) const;
    Valor valor(std::size_t coluna) const;

private:
    friend class Cursor;
    explicit LinhaCursor(Cursor::Impl& cursor)
        : c_(&cursor)
    {
    }
    Cursor::Impl* c_;
};

// The text of one EXECUTE BLOCK that inserts `linhas` rows into `tabela`: each row's
// values are parameters P0, P1, ... in column order, typed by `tipos` (one per column, as
// the column's own declaration: "NUMERIC(18,4)", "VARCHAR(6) CHARACTER SET WIN1252"), so
// that each value is converted as a single insert converts it. `colunas` as the statement
// names them (quoted where they need it).
std::string SqlInsercaoEmBloco(const std::string& tabela, const std::vector<std::string>& colunas,
                               const std::vector<std::string>& tipos, std::size_t linhas);

class Comando {
public:
    Comando(Comando&&) noexcept;
    Comando& operator=(Comando&&) noexcept;
    ~Comando();
    void executar(const std::vector<Valor>& parametros);

    struct Impl;
    explicit Comando(std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> impl_;
};
