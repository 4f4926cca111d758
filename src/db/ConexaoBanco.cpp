/*
 * Attaches to a Firebird database through the client library's dispatcher, using a DPB built from
 * ParametrosConexao, and manages its transactions. Every transaction is read committed with record
 * versions, waits for locks only when asked to and given a lock timeout, and allows writes.
 * Impl::transacao holds the explicit transaction opened by iniciarTransacao; while it is open,
 * statements run inside it, and otherwise each statement runs in a transaction of its own through
 * TransacaoDeUso, which commits only on success. Scripts are split into statements by a ";" at the
 * end of a line, and COMMIT lines end the explicit transaction. criarBanco works apart from any
 * open connection.
 */
#include <cctype>

#include "db/ConexaoBanco.h"
#include "db/ConexaoBancoImpl.h"
#include "db/ErroBanco.h"
#include "format/funcoes_tce.h"

namespace {

using Firebird::IXpbBuilder;

// Owns a parameter block builder (DPB, TPB).
struct Bloco {
    // The builder is made through the status wrapper, so a failure throws and no Bloco exists to
    // dispose it.
    Bloco(EstadoFirebird& e, unsigned tipo)
        : estado(e)
        , construtor(e([&](auto* st) { return e.biblioteca().util->getXpbBuilder(st, tipo, nullptr, 0); }))
    {
    }
    // The pointer returned by dados belongs to this builder, so a Bloco must outlive the call that
    // reads its buffer.
    ~Bloco() { construtor->dispose(); }
    void texto(unsigned char marca, const std::string& valor)
    {
        estado([&](auto* st) { construtor->insertString(st, marca, valor.c_str()); });
    }
    void inteiro(unsigned char marca, int valor)
    {
        estado([&](auto* st) { construtor->insertInt(st, marca, valor); });
    }
    void marca(unsigned char m)
    {
        estado([&](auto* st) { construtor->insertTag(st, m); });
    }
    unsigned tamanho()
    {
        return estado([&](auto* st) { return construtor->getBufferLength(st); });
    }
    const unsigned char* dados()
    {
        return estado([&](auto* st) { return construtor->getBuffer(st); });
    }

    EstadoFirebird& estado;
    IXpbBuilder* construtor;
};

// Shared by abrir and criarBanco, so an opened database and a created one get the same user,
// dialect and character set.
void PreencherIdentificacao(Bloco& dpb, const ParametrosConexao& p)
{
    // The name is UTF-8, whatever the connection's character set: otherwise the
    // client reads it as WIN1252 and an accented folder fails to convert.
    dpb.marca(isc_dpb_utf8_filename);
    dpb.texto(isc_dpb_user_name, p.User_Name);
    dpb.texto(isc_dpb_password, p.Password);
    dpb.inteiro(isc_dpb_sql_dialect, p.SQLDialect);
    // An empty ServerCharSet means WIN1252.
    dpb.texto(isc_dpb_lc_ctype, p.ServerCharSet.empty() ? "WIN1252" : p.ServerCharSet);
    if (!p.RoleName.empty())
        dpb.texto(isc_dpb_sql_role_name, p.RoleName);
}

// Lines of a script up to a ";" at the end of a line make one statement.
std::vector<std::string> DividirScript(const std::string& texto)
{
    std::vector<std::string> comandos;
    std::string atual;
    size_t ini = 0;
    // "<=" lets a last line with no newline be read. A text that ends in "\n" yields one more
    // empty line, which is skipped as blank.
    while (ini <= texto.size()) {
        size_t fim = texto.find('\n', ini);
        if (fim == std::string::npos)
            fim = texto.size();
        std::string linha = texto.substr(ini, fim - ini);
        ini = fim + 1;
        // Trailing blanks and "\r" are trimmed first, so "END;  \r" still ends a statement.
        while (!linha.empty() && (linha.back() == '\r' || linha.back() == ' ' || linha.back() == '\t'))
            linha.pop_back();
        const auto primeiro = linha.find_first_not_of(" \t");
        // Blank lines and lines starting with "--" are dropped, including those inside a statement
        // that is still being gathered.
        if (primeiro == std::string::npos || linha.compare(primeiro, 2, "--") == 0)
            continue;
        // The ";" is removed before the statement is stored. For "CREATE TABLE T (\n A INT);" this
        // yields "CREATE TABLE T (\n A INT)".
        if (linha.back() == ';') {
            linha.pop_back();
            atual += linha;
            comandos.push_back(atual);
            atual.clear();
        } else {
            atual += linha + "\n";
        }
    }
    // Text left after the last ";" still counts as a statement, unless it is only whitespace.
    if (atual.find_first_not_of(" \t\r\n") != std::string::npos)
        comandos.push_back(atual);
    return comandos;
}

bool EhCommit(const std::string& comando)
{
    std::string t;
    for (char c : comando)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            t += c;
    // All whitespace was already removed, so "commit work" and "Commit\nWork" both become
    // "COMMITWORK".
    t = MAIUSCULAS_AZ(t);
    return t == "COMMIT" || t == "COMMITWORK";
}

} // namespace

// ---- ConexaoBanco::Impl ----------------------------------------------------

void ConexaoBanco::Impl::exigirAberta() const
{
    if (!anexo)
        throw ErroBanco("A conex\xE3o com o banco de dados n\xE3o est\xE1 aberta");
}

Firebird::ITransaction* ConexaoBanco::Impl::novaTransacao(EstadoFirebird& e, bool esperar)
{
    exigirAberta();
    // The TPB lives until startTransaction below has read its buffer.
    Bloco tpb(e, IXpbBuilder::TPB);
    tpb.marca(isc_tpb_read_committed);
    tpb.marca(isc_tpb_rec_version);
    // Waiting needs both the request and a positive timeout: with tempoLimiteBloqueio 0 the
    // transaction is nowait even when esperar is true; with 5 it waits up to 5 on a lock.
    const bool comEspera = esperar && parametros.tempoLimiteBloqueio > 0;
    tpb.marca(comEspera ? isc_tpb_wait : isc_tpb_nowait);
    if (comEspera)
        tpb.inteiro(isc_tpb_lock_timeout, parametros.tempoLimiteBloqueio);
    tpb.marca(isc_tpb_write);
    const unsigned n = tpb.tamanho();
    const unsigned char* dados = tpb.dados();
    return Aguardando(*this, [&] { return e([&](auto* st) { return anexo->startTransaction(st, n, dados); }); });
}

void ConexaoBanco::Impl::fechar()
{
    // The transaction is rolled back before the attachment is detached. With no estado the
    // connection was never opened or is already closed, but provedor is still released.
    if (estado) {
        Encerrar(*estado, transacao, [](auto* t, auto* st) { t->rollback(st); });
        Encerrar(*estado, anexo, [](auto* a, auto* st) { a->detach(st); });
    }
    Liberar(provedor);
    estado.reset();
}

// ---- TransacaoDeUso --------------------------------------------------------

TransacaoDeUso::TransacaoDeUso(ConexaoBanco::Impl& conexao, EstadoFirebird& estado)
    : conexao_(conexao)
    , estado_(estado)
{
    conexao.exigirAberta();
    // The connection's open transaction is borrowed and left to its owner; only a transaction
    // started here is marked propria_ and is committed or rolled back by this object.
    if (conexao.transacao) {
        transacao_ = conexao.transacao;
    } else {
        transacao_ = conexao.novaTransacao(estado);
        propria_ = true;
    }
}

TransacaoDeUso::~TransacaoDeUso()
{
    desfazer();
}

void TransacaoDeUso::concluir()
{
    if (propria_ && transacao_) {
        Aguardando(conexao_, [&] { estado_([&](auto* st) { transacao_->commit(st); }); });
        // Cleared after the commit so the destructor's desfazer has no transaction left to roll
        // back; if the commit throws, the destructor rolls back.
        transacao_ = nullptr;
    }
}

void TransacaoDeUso::desfazer()
{
    if (propria_)
        Encerrar(estado_, transacao_, [](auto* t, auto* st) { t->rollback(st); });
}

// ---- ConexaoBanco ----------------------------------------------------------

ConexaoBanco::ConexaoBanco()
    : impl_(std::make_unique<Impl>())
{
}

ConexaoBanco::~ConexaoBanco()
{
    impl_->fechar();
}

void ConexaoBanco::abrir(const ParametrosConexao& p)
{
    // A connection that is already open is closed first, so opening again replaces the earlier
    // attachment and its transaction.
    fechar();
    Impl& c = *impl_;
    c.parametros = p;
    c.biblioteca = &CarregarBibliotecaCliente(p.bibliotecaCliente);
    c.estado = std::make_unique<EstadoFirebird>(*c.biblioteca);
    try {
        c.provedor = c.biblioteca->mestre->getDispatcher();
        Bloco dpb(*c.estado, IXpbBuilder::DPB);
        PreencherIdentificacao(dpb, p);
        // The connection timeout goes into the DPB only when positive; otherwise the client's own
        // default applies.
        if (p.tempoLimiteConexao > 0)
            dpb.inteiro(isc_dpb_connect_timeout, p.tempoLimiteConexao);
        // A year's journal is a million rows: through a server they come in packets of the
        // largest size the protocol allows (the client's default of 8 KB holds some thirty
        // rows a round trip), which takes about a sixth off a run on loopback.
        if (BancoViaServidor(p.DataBase))
            dpb.texto(isc_dpb_config, "TcpRemoteBufferSize=32767");
        const unsigned n = dpb.tamanho();
        const unsigned char* dados = dpb.dados();
        c.anexo = (*c.estado)([&](auto* st) { return c.provedor->attachDatabase(st, p.DataBase.c_str(), n, dados); });
    } catch (...) {
        // On any failure the partly opened state is undone, leaving the connection closed before
        // the error is rethrown.
        c.fechar();
        throw;
    }
}

void ConexaoBanco::fechar()
{
    impl_->fechar();
}

bool ConexaoBanco::aberta() const
{
    return impl_->anexo != nullptr;
}

void ConexaoBanco::cancelarOperacao()
{
    Impl& c = *impl_;
    // After EncerrarBibliotecasCarregadas the library is stopped, so nothing is called into it.
    if (!c.anexo || !c.biblioteca || BibliotecasClienteEncerradas())
        return;
    // A status of its own: the connection's is in use by the thread being cancelled.
    Firebird::IStatus* st = c.biblioteca->mestre->getStatus();
    Firebird::CheckStatusWrapper estado(st);
    // Nothing running, or the statement ending meanwhile, is no failure here.
    c.anexo->cancelOperation(&estado, fb_cancel_raise);
    st->dispose();
}

std::chrono::milliseconds ConexaoBanco::esperaAtual() const
{
    return impl_->espera.decorrido();
}

const ParametrosConexao& ConexaoBanco::parametros() const
{
    return impl_->parametros;
}

bool ConexaoBanco::viaServidor() const
{
    return BancoViaServidor(impl_->parametros.DataBase);
}

bool BancoViaServidor(const std::string& d)
{
    // "servidor:C:\dados\x.fdb" has its colon at index 8, so it goes through a server.
    // "C:\dados\x.fdb" has its colon at index 1 after a letter, so it does not. "/var/db/x.fdb"
    // does not, and neither does a name with no colon.
    const auto doisPontos = d.find(':');
    if (doisPontos == std::string::npos || d.rfind('/', 0) == 0)
        return false;
    // A drive letter is no host.
    return doisPontos != 1 || !std::isalpha(static_cast<unsigned char>(d[0]));
}

void ConexaoBanco::criarBanco(const ParametrosConexao& p)
{
    // Works apart from any ConexaoBanco: it uses its own status and dispatcher, and detaches from
    // the new database straight away.
    const BibliotecaCliente& b = CarregarBibliotecaCliente(p.bibliotecaCliente);
    EstadoFirebird estado(b);
    Firebird::IProvider* provedor = b.mestre->getDispatcher();
    Firebird::IAttachment* anexo = nullptr;
    try {
        Bloco dpb(estado, IXpbBuilder::DPB);
        PreencherIdentificacao(dpb, p);
        dpb.inteiro(isc_dpb_page_size, 8192);
        // Created databases use 8 KB pages and WIN1252 as their default character set.
        dpb.texto(isc_dpb_set_db_charset, "WIN1252");
        // Databases made here are for tests and demonstrations: no disk flush per commit.
        dpb.inteiro(isc_dpb_force_write, 0);
        const unsigned n = dpb.tamanho();
        const unsigned char* dados = dpb.dados();
        anexo = estado([&](auto* st) { return provedor->createDatabase(st, p.DataBase.c_str(), n, dados); });
        estado([&](auto* st) { anexo->detach(st); });
        anexo = nullptr;
    } catch (...) {
        Encerrar(estado, anexo, [](auto* a, auto* st) { a->detach(st); });
        Liberar(provedor);
        throw;
    }
    Liberar(provedor);
}

void ConexaoBanco::iniciarTransacao(bool esperarBloqueios)
{
    Impl& c = *impl_;
    c.exigirAberta();
    // Only one explicit transaction may be open at a time.
    if (c.transacao)
        throw ErroBanco("J\xE1 existe uma transa\xE7\xE3o em andamento");
    c.transacao = c.novaTransacao(*c.estado, esperarBloqueios);
}

void ConexaoBanco::confirmar()
{
    Impl& c = *impl_;
    if (!c.transacao)
        throw ErroBanco("N\xE3o h\xE1 transa\xE7\xE3o em andamento para confirmar");
    // transacao is cleared only after a successful commit, so a failed commit leaves it open for
    // desfazer.
    Aguardando(c, [&] { (*c.estado)([&](auto* st) { c.transacao->commit(st); }); });
    c.transacao = nullptr;
}

void ConexaoBanco::desfazer()
{
    Impl& c = *impl_;
    if (!c.transacao)
        throw ErroBanco("N\xE3o h\xE1 transa\xE7\xE3o em andamento para desfazer");
    Aguardando(c, [&] { (*c.estado)([&](auto* st) { c.transacao->rollback(st); }); });
    c.transacao = nullptr;
}

bool ConexaoBanco::emTransacao() const
{
    return impl_->transacao != nullptr;
}

void ConexaoBanco::executar(const std::string& sql)
{
    executar(sql, {});
}

void ConexaoBanco::executar(const std::string& sql, const std::vector<Valor>& parametros)
{
    Impl& c = *impl_;
    c.exigirAberta();
    TransacaoDeUso transacao(c, *c.estado);
    {
        // The statement sits in its own block so it is freed before the transaction it ran in is
        // committed.
        Comando::Impl comando(c, sql, transacao.get());
        Aguardando(c, [&] { comando.executar(parametros, transacao.get()); });
    }
    transacao.concluir();
}

void ConexaoBanco::executarScript(const std::string& texto)
{
    for (const std::string& comando : DividirScript(texto)) {
        // A COMMIT line ends the explicit transaction if one is open. Without one, each statement
        // has already committed by itself, so the line does nothing.
        if (EhCommit(comando)) {
            if (emTransacao())
                confirmar();
            continue;
        }
        executar(comando);
    }
}

Cursor ConexaoBanco::abrirCursor(const std::string& sql)
{
    impl_->exigirAberta();
    return Cursor(std::make_unique<Cursor::Impl>(*impl_, sql));
}

std::vector<Registro> ConexaoBanco::consultar(const std::string& sql)
{
    impl_->exigirAberta();
    Cursor::Impl cursor(*impl_, sql);
    std::vector<Registro> linhas;
    std::vector<Valor> valores;
    // Reads every row into memory; valores is moved into each Registro and filled again by
    // proximo.
    while (cursor.proximo(valores))
        linhas.emplace_back(cursor.colunas(), std::move(valores));
    return linhas;
}

Comando ConexaoBanco::preparar(const std::string& sql)
{
    impl_->exigirAberta();
    return Comando(std::make_unique<Comando::Impl>(*impl_, sql));
}

void EncerrarBibliotecasCliente()
{
    // Closes the client libraries for the program; afterwards CarregarBibliotecaCliente throws and
    // cancelarOperacao does nothing.
    EncerrarBibliotecasCarregadas();
}
