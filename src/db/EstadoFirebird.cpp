/*
 * Turns a Firebird exception into an ErroBanco that carries the formatted message, the SQL code,
 * and every engine error code and system error number in its status vector. It also sorts such
 * errors into kinds by those codes. EstadoFirebird holds two status objects taken from the
 * client's master interface and throws through lancar. The ErroBanco predicates each scan
 * codigosIsc, and causa picks one sentence from them.
 */
#include "db/EstadoFirebird.h"

#include <cerrno>
#include <vector>

#include "db/ErroBanco.h"
#include "format/Literal1252.h"

namespace {

// The error codes of a status vector: pairs of an argument kind and its value, a
// C string taking two values (length, pointer), up to isc_arg_end.
std::vector<long> CodigosDoVetor(const intptr_t* vetor, int& erroSistema)
{
    std::vector<long> codigos;
    // Example walk: {isc_arg_gds, A, isc_arg_cstring, n, p, isc_arg_gds, B, isc_arg_end} gives [A,
    // B], and a null vector gives an empty list. Only the first system error number is kept, and
    // only while the caller's value is still 0.
    for (const intptr_t* v = vetor; v && *v != isc_arg_end;) {
        if (*v == isc_arg_gds)
            codigos.push_back(static_cast<long>(v[1]));
        else if (*v == isc_arg_unix && erroSistema == 0)
            erroSistema = static_cast<int>(v[1]);
        v += (*v == isc_arg_cstring) ? 3 : 2;
    }
    return codigos;
}

} // namespace

EstadoFirebird::EstadoFirebird(const BibliotecaCliente& biblioteca)
    : biblioteca_(biblioteca)
    , status_(biblioteca.mestre->getStatus())
    , statusSilencioso_(biblioteca.mestre->getStatus())
    , envoltorio_(status_)
    , silencioso_(statusSilencioso_)
{
}

EstadoFirebird::~EstadoFirebird()
{
    // Once the client libraries are reported as ended, the status objects are left undisposed.
    if (BibliotecasClienteEncerradas())
        return;
    status_->dispose();
    statusSilencioso_->dispose();
}

void EstadoFirebird::lancar(const Firebird::FbException& e) const
{
    std::vector<char> texto(8192);
    biblioteca_.util->formatStatus(texto.data(), static_cast<unsigned>(texto.size()), e.getStatus());
    std::string mensagem(texto.data());
    // Trailing line feeds and blanks are cut from the formatted text, so the message ends on its
    // last word.
    while (!mensagem.empty() && (mensagem.back() == '\n' || mensagem.back() == ' '))
        mensagem.pop_back();
    int codigo = 0;
    // The SQL code is requested only when the library offers that function; otherwise it stays 0.
    if (biblioteca_.codigoSql)
        codigo = static_cast<int>(biblioteca_.codigoSql(e.getStatus()->getErrors()));
    int erroSistema = 0;
    std::vector<long> codigos = CodigosDoVetor(e.getStatus()->getErrors(), erroSistema);
    throw ErroBanco(mensagem, codigo, std::move(codigos), erroSistema);
}

bool ErroBanco::temCodigo(long codigoIsc) const
{
    for (long c : codigosIsc_)
        if (c == codigoIsc)
            return true;
    return false;
}

bool ErroBanco::conexaoPerdida() const
{
    for (long c : {isc_network_error, isc_net_read_err, isc_net_write_err, isc_lost_db_connection, isc_conn_lost,
                   isc_att_shutdown, isc_shutdown})
        if (temCodigo(c))
            return true;
    return false;
}

bool ErroBanco::conflitoDeBloqueio() const
{
    return temCodigo(isc_lock_conflict) || temCodigo(isc_lock_timeout) || temCodigo(isc_update_conflict) ||
           temCodigo(isc_deadlock);
}

bool ErroBanco::discoCheio() const
{
    if (erroSistema_ == ENOSPC)
        return true;
#ifdef EDQUOT
    if (erroSistema_ == EDQUOT)
        return true;
#endif
#ifdef _WIN32
    // The engine passes on the system's own error: ERROR_DISK_FULL, ERROR_HANDLE_DISK_FULL.
    if (erroSistema_ == 112 || erroSistema_ == 39)
        return true;
#endif
    // A server passes the operating system's words on even where it drops its number.
    if (!temCodigo(isc_io_error) && !temCodigo(isc_io_write_err))
        return false;
    // Only I/O errors are searched for the system's wording, so another error quoting these words
    // is not taken as a full disk.
    const std::string texto = what();
    return texto.find("No space left on device") != std::string::npos ||
           texto.find("Disk quota exceeded") != std::string::npos ||
           texto.find("not enough space on the disk") != std::string::npos;
}

bool ErroBanco::falhaDoBanco() const
{
    // Any of these kinds marks a failure of the database rather than of the row or statement;
    // plain I/O errors count even when their text names no full disk.
    return conexaoPerdida() || cancelada() || conflitoDeBloqueio() || discoCheio() || bancoDanificado() ||
           temCodigo(isc_io_error) || temCodigo(isc_io_write_err);
}

bool ErroBanco::bancoEmUsoPorOutroProcesso() const
{
    return temCodigo(isc_already_opened);
}

bool ErroBanco::bancoDanificado() const
{
    for (long c : {isc_bad_db_format, isc_bad_checksum, isc_db_corrupt, isc_bug_check})
        if (temCodigo(c))
            return true;
    return false;
}

bool ErroBanco::servidorSemResposta() const
{
    return conexaoPerdida() || temCodigo(isc_connect_reject);
}

bool ErroBanco::usuarioRecusado() const
{
    return temCodigo(isc_login);
}

bool ErroBanco::cancelada() const
{
    return temCodigo(isc_cancelled);
}

std::string ErroBanco::causa() const
{
    // Errors raised by this layer carry no engine codes, so they get no sentence.
    if (codigosIsc_.empty())
        return {};
    // The first matching kind wins: an error carrying both a cancel code and a network code is
    // reported as cancelled.
    if (cancelada())
        return "A operação foi cancelada."_w1252;
    if (conexaoPerdida())
        return "A conexão com o banco de dados foi encerrada."_w1252;
    if (conflitoDeBloqueio())
        return "Outro usuário ou programa está alterando os mesmos registros (conflito de bloqueio)."_w1252;
    for (long c : {isc_arith_except, isc_numeric_out_of_range, isc_exception_integer_overflow,
                   isc_exception_float_overflow, isc_exception_integer_divide_by_zero})
        if (temCodigo(c))
            return "Um valor ultrapassou o limite do seu tipo no banco de dados (estouro numérico)."_w1252;
    if (bancoDanificado())
        return "O banco de dados encontrou uma inconsistência interna; o arquivo pode estar danificado."_w1252;
    if (discoCheio())
        return "O disco onde está o banco de dados está cheio: libere espaço nele e tente novamente."_w1252;
    if (temCodigo(isc_io_error) || temCodigo(isc_io_write_err))
        return "Erro de leitura ou gravação no arquivo do banco de dados."_w1252;
    // Engine errors of none of the kinds above still get this general sentence.
    return "O banco de dados recusou a operação."_w1252;
}
