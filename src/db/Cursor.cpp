/*
 * Runs a query as a forward-only cursor over a Firebird result set, handing out rows either
 * decoded into the current Registro or read column by column from the raw fetch buffer. The Impl
 * constructor prepares the statement, takes its output metadata, sizes the buffer to the message
 * and opens the result set. buscar fetches into that buffer, proximo decodes it, and LinhaCursor
 * reads from it where it lies. A failure or the end of the rows closes everything through
 * encerrar, which also finishes a transaction the cursor owns.
 */
#include "db/ConexaoBanco.h"

#include "db/ConexaoBancoImpl.h"
#include "db/ErroBanco.h"

Cursor::Impl::Impl(ConexaoBanco::Impl& c, const std::string& sql)
    : conexao(c)
    , estado(*c.biblioteca)
    , anexo(c.anexo)
    , transacao(c, estado)
{
    // A constructor that throws never runs the destructor, so whatever was opened before the
    // failure is closed here before the exception goes on.
    try {
        comando = Aguardando(c, [&] {
            return estado([&](auto* st) {
                return anexo->prepare(st, transacao.get(), 0, sql.c_str(), c.parametros.SQLDialect,
                                      Firebird::IStatement::PREPARE_PREFETCH_METADATA);
            });
        });
        metadados = estado([&](auto* st) { return comando->getOutputMetadata(st); });
        leitor.preparar(estado, metadados);
        buffer.assign(leitor.tamanhoMensagem(), 0);
        resultado = Aguardando(c, [&] {
            return estado(
                [&](auto* st) { return comando->openCursor(st, transacao.get(), nullptr, nullptr, metadados, 0); });
        });
    } catch (...) {
        encerrar();
        throw;
    }
    atual = Registro(leitor.colunas(), {});
}

Cursor::Impl::~Impl()
{
    encerrar();
}

void Cursor::Impl::encerrar()
{
    // Result set, statement, then the transaction: the order Firebird asks for.
    Encerrar(estado, resultado, [](auto* r, auto* st) { r->close(st); });
    Liberar(metadados);
    Encerrar(estado, comando, [](auto* s, auto* st) { s->free(st); });
    // Only a transaction the cursor started is finished here: it is committed, and rolled back
    // when the commit fails with ErroBanco.
    if (transacao.propria()) {
        try {
            transacao.concluir();
        } catch (const ErroBanco&) {
            transacao.desfazer();
        }
    }
}

bool Cursor::Impl::buscar()
{
    if (!resultado)
        return false;
    int r;
    try {
        // Every row is marked, not only the first (where a sorted or grouped statement
        // does its work): most rows come from the client's buffer, but each time it runs
        // out a row waits on the server, and a server that stops answering in the middle
        // of a long read is waited for there.
        MarcaEspera marca(conexao.espera, MarcaEspera::SemRelogio{});
        r = estado([&](auto* st) { return resultado->fetchNext(st, buffer.data()); });
    } catch (...) {
        encerrar();
        throw;
    }
    // Any result other than RESULT_OK ends the rows, and the cursor closes its result set,
    // statement and own transaction at once.
    if (r == Firebird::IStatus::RESULT_OK)
        return true;
    encerrar();
    return false;
}

bool Cursor::Impl::proximo(std::vector<Valor>& valores)
{
    if (!buscar())
        return false;
    try {
        leitor.ler(buffer.data(), valores, estado, anexo, transacao.get());
    } catch (...) {
        encerrar();
        throw;
    }
    return true;
}

Cursor::Cursor(std::unique_ptr<Impl> impl)
    : impl_(std::move(impl))
{
}

Cursor::Cursor(Cursor&&) noexcept = default;
Cursor& Cursor::operator=(Cursor&&) noexcept = default;
Cursor::~Cursor() = default;

const Colunas& Cursor::colunas() const
{
    return *impl_->colunas();
}

bool Cursor::proximo()
{
    // A moved-from Cursor has no Impl and reads as already at its end.
    return impl_ && impl_->proximo(impl_->atual.valores());
}

const Registro& Cursor::atual() const
{
    return impl_->atual;
}

bool Cursor::proximaLinha()
{
    // Fetches without decoding; the row is then read through linha(), while atual() keeps the
    // values last decoded by proximo.
    return impl_ && impl_->buscar();
}

LinhaCursor Cursor::linha() const
{
    return LinhaCursor(*impl_);
}

std::size_t LinhaCursor::tamanho() const
{
    return static_cast<std::size_t>(c_->colunas()->tamanho());
}

bool LinhaCursor::nulo(std::size_t coluna) const
{
    return c_->leitor.nulo(c_->buffer.data(), coluna);
}

std::string_view LinhaCursor::texto(std::size_t coluna) const
{
    std::string_view t;
    // Text the reader can point to inside the fetch buffer is returned as it is. Any other column
    // is converted and kept in textoConvertido, so the returned view lasts only until the next
    // conversion or fetch.
    if (c_->leitor.textoNoLugar(c_->buffer.data(), coluna, t))
        return t;
    c_->textoConvertido = valor(coluna).comoTexto();
    return c_->textoConvertido;
}

int64_t LinhaCursor::inteiro(std::size_t coluna) const
{
    return valor(coluna).comoInteiro();
}

Moeda LinhaCursor::moeda(std::size_t coluna) const
{
    return valor(coluna).comoMoeda();
}

::Data LinhaCursor::data(std::size_t coluna) const
{
    return valor(coluna).comoData();
}

Valor LinhaCursor::valor(std::size_t coluna) const
{
    // Each typed accessor decodes its column afresh through this call, from the row last fetched.
    return c_->leitor.lerColuna(c_->buffer.data(), coluna, c_->estado, c_->anexo, c_->transacao.get());
}
