#pragma once

#include <stdexcept>
#include <string>
#include <vector>

// A failure reported by the database or the client library. The message is the
// database's own wording (all lines of the status vector, joined by line feeds).
class ErroBanco : public std::runtime_error {
public:
    explicit ErroBanco(const std::string& mensagem, int codigoSql = 0)
        : std::runtime_error(mensagem)
        , codigoSql_(codigoSql)
    {
    }
    ErroBanco(const std::string& mensagem, int codigoSql, std::vector<long> codigosIsc, int erroSistema = 0)
        : std::runtime_error(mensagem)
        , codigoSql_(codigoSql)
        , codigosIsc_(std::move(codigosIsc))
        , erroSistema_(erroSistema)
    {
    }
    int codigoSql() const { return codigoSql_; }
    // The engine's error codes (isc_lock_conflict, isc_network_error, ...) of every line
    // of the status vector; empty for the failures that this layer raises itself.
    const std::vector<long>& codigosIsc() const { return codigosIsc_; }
    bool temCodigo(long codigoIsc) const;
    // The attachment itself is gone (server stopped or unreachable, network broken,
    // database shut down): nothing more can be done on this connection.
    bool conexaoPerdida() const;
    // A row that another transaction holds, met by a NO WAIT transaction or after the
    // transaction's lock timeout ran out.
    bool conflitoDeBloqueio() const;
    // The disk that holds the database file has no room left for it.
    bool discoCheio() const;
    // The database itself failed, not the row or the statement at hand: the connection,
    // a cancel, a lock held elsewhere, the file or its disk. Whatever is tried next on
    // the same work fails the same way.
    bool falhaDoBanco() const;
    // The database file is open in another process that the engine cannot share it with
    // (embedded access from two programs).
    bool bancoEmUsoPorOutroProcesso() const;
    // The operating system's error number that the engine passed on (errno of a failed
    // open, for example); 0 when none.
    int erroSistema() const { return erroSistema_; }
    // The database file is not a database, or the engine found it inconsistent.
    bool bancoDanificado() const;
    // The server could not be reached or did not answer in time (the connection is
    // lost, refused, or the connect timeout ran out).
    bool servidorSemResposta() const;
    // The server refused the user name or the password.
    bool usuarioRecusado() const;
    // The statement was stopped by a cancel request (cancelarOperacao).
    bool cancelada() const;
    // One Portuguese sentence that says what kind of failure the engine reported,
    // shown before its own (English) wording; empty for failures raised by this layer.
    std::string causa() const;

private:
    int codigoSql_;
    std::vector<long> codigosIsc_;
    int erroSistema_ = 0;
};
