/*
 * Prepares a Firebird statement on an open connection and runs it with parameters. Comando::Impl
 * holds the prepared statement, its output metadata and buffer, and the input message (entrada);
 * Comando is a movable handle that owns one Impl. When no transaction is given, TransacaoDeUso
 * either borrows the connection's open transaction or starts one that is committed only after the
 * work succeeds. A SELECT passed to executar is opened and closed at once, so its rows are never
 * read.
 */
#include "db/ConexaoBanco.h"

#include "db/ConexaoBancoImpl.h"
#include "db/ErroBanco.h"

Comando::Impl::Impl(ConexaoBanco::Impl& c, const std::string& sql, Firebird::ITransaction* transacao)
    : conexao(c)
    , estado(*c.biblioteca)
{
    // Checked before any work, so a closed connection fails here with ErroBanco rather than later
    // inside the client.
    conexao.exigirAberta();
    try {
        // A transaction passed in belongs to the caller and is neither committed nor rolled back
        // here; otherwise a transaction started only for the prepare is committed by concluir, and
        // rolled back by uso's destructor if preparar throws.
        if (transacao) {
            preparar(sql, transacao);
        } else {
            TransacaoDeUso uso(conexao, estado);
            preparar(sql, uso.get());
            uso.concluir();
        }
    } catch (...) {
        // The destructor does not run when a constructor throws, so whatever preparar already
        // obtained is released here before rethrowing.
        Liberar(saida);
        Encerrar(estado, comando, [](auto* s, auto* st) { s->free(st); });
        throw;
    }
}

Comando::Impl::~Impl()
{
    Liberar(saida);
    Encerrar(estado, comando, [](auto* s, auto* st) { s->free(st); });
}

void Comando::Impl::preparar(const std::string& sql, Firebird::ITransaction* transacao)
{
    // The attachment's prepare goes through Aguardando with the connection.
    comando = Aguardando(conexao, [&] {
        return estado([&](auto* st) {
            return conexao.anexo->prepare(st, transacao, 0, sql.c_str(), conexao.parametros.SQLDialect,
                                          Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        });
    });
    estado([&](auto* st) {
        const unsigned tipo = comando->getType(st);
        // Both plain and FOR UPDATE selects count as selections, which executar runs through a
        // cursor instead of execute.
        selecao = tipo == isc_info_sql_stmt_select || tipo == isc_info_sql_stmt_select_for_upd;
        saida = comando->getOutputMetadata(st);
        // A statement with no output columns keeps no metadata, so execute is given null for both
        // the metadata and the buffer.
        if (saida->getCount(st) == 0)
            Liberar(saida);
        else
            bufferSaida.assign(saida->getMessageLength(st), 0);
    });
    entrada.preparar(estado, comando);
}

uint64_t Comando::Impl::executar(const std::vector<Valor>& parametros, Firebird::ITransaction* transacao, bool contar)
{
    Firebird::IMessageMetadata* meta = entrada.preencher(parametros, estado, conexao.anexo, transacao);
    // With no parameters, null is passed for both the metadata and the data, so the client
    // receives no input message.
    const unsigned char* dados = entrada.quantidade() ? entrada.dados() : nullptr;
    if (!entrada.quantidade())
        meta = nullptr;
    if (selecao) {
        // A SELECT given to be executed: run it and drop its rows.
        Firebird::IResultSet* rs = estado([&](auto* st) {
            return comando->openCursor(st, transacao, meta, const_cast<unsigned char*>(dados), nullptr, 0);
        });
        Encerrar(estado, rs, [](auto* r, auto* st) { r->close(st); });
        return 0;
    }
    return estado([&](auto* st) {
        comando->execute(st, transacao, meta, const_cast<unsigned char*>(dados), saida,
                         saida ? bufferSaida.data() : nullptr);
        // Only when contar is set is the affected-row count asked for; otherwise the result is 0.
        return contar ? comando->getAffectedRecords(st) : 0;
    });
}

uint64_t Comando::Impl::executar(const std::vector<Valor>& parametros)
{
    // Runs inside the connection's transaction if one is open; otherwise in a transaction of its
    // own that commits only if the execution returns.
    TransacaoDeUso uso(conexao, estado);
    const uint64_t n = executar(parametros, uso.get());
    uso.concluir();
    return n;
}

Comando::Comando(std::unique_ptr<Impl> impl)
    : impl_(std::move(impl))
{
}

Comando::Comando(Comando&&) noexcept = default;
Comando& Comando::operator=(Comando&&) noexcept = default;
Comando::~Comando() = default;

void Comando::executar(const std::vector<Valor>& parametros)
{
    // A moved-from Comando holds a null impl_, so it fails with ErroBanco here instead of
    // dereferencing null.
    if (!impl_)
        throw ErroBanco("Comando sem instru\xE7\xE3o preparada");
    impl_->executar(parametros);
}
