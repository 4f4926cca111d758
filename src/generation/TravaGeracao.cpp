#include "generation/TravaGeracao.h"

#include <stdexcept>
#include <string>

#include "db/ErroBanco.h"

namespace {

// Marks the attachment that holds the lock, so that a run refused by it can tell another
// run from another program of the suite that changes the client's record.
const char* const MARCA_GERACAO = "GEDRA_GERACAO";

// Whether the row is held by another run: an attachment with the mark. A database that
// does not show its attachments is taken to be running one.
bool OutraGeracao(ConexaoBanco& conexao)
{
    try {
        const auto linhas = conexao.consultar(std::string("SELECT COUNT(*) FROM MON$CONTEXT_VARIABLES WHERE "
                                                          "MON$VARIABLE_NAME = '") +
                                              MARCA_GERACAO + "' AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION");
        return linhas.empty() || linhas[0][0].comoTexto() != "0";
    } catch (const ErroBanco&) {
        return true;
    }
}

} // namespace

TravaGeracao::TravaGeracao(const ParametrosConexao& parametros)
{
    conexao_.abrir(parametros);
    conexao_.iniciarTransacao(false);
    try {
        conexao_.consultar(std::string("SELECT RDB$SET_CONTEXT('USER_SESSION', '") + MARCA_GERACAO +
                           "', '1') FROM RDB$DATABASE");
        // The rows are locked as they are fetched, so all of them are read.
        for (Cursor c = conexao_.abrirCursor("SELECT MEXER FROM CADCLI WITH LOCK"); c.proximo();) {
        }
    } catch (const ErroBanco& e) {
        if (!e.conflitoDeBloqueio()) {
            conexao_.fechar();
            throw;
        }
        const bool outraGeracao = OutraGeracao(conexao_);
        conexao_.fechar();
        if (outraGeracao)
            throw GeracaoEmAndamento{};
        throw std::runtime_error("O registro do cliente (tabela CADCLI) est\xE1 bloqueado por outro programa do "
                                 "sistema, que o alterou e ainda n\xE3o concluiu a altera\xE7\xE3o. A gera\xE7\xE3o "
                                 "n\xE3o come\xE7ou; tente de novo quando o outro programa terminar.");
    }
}

TravaGeracao::~TravaGeracao()
{
    // fechar() rolls the transaction back and never throws: after a lost connection
    // there is nothing left to free, the server already dropped the lock.
    conexao_.fechar();
}
