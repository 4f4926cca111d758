/*
 * Refills the work table GEDRA_CONDIA on a connection and thread of its own, and holds the commit
 * until the run decides. The constructor starts executar, which opens the connection, begins a
 * transaction and empties the table. It then waits until entregar, concluir, a cancel or the
 * destructor settles the rows, fills the table through PreencherTabelaTrabalho and waits again for
 * the decision. The flags live under mutex_, and mudou_ wakes whichever side waits on them;
 * concluir asks for the commit unless cancelled, the destructor asks for none. When the given rows
 * or the server's grouping are refused, SomarTabelaTrabalho regroups the movements here and
 * inserts them one by one to count the refusals.
 */
#include "generation/PreenchimentoTabelaTrabalho.h"

#include <algorithm>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

#include "db/ErroBanco.h"
#include "generation/Cancelamento.h"
#include "generation/LinhasTrabalho.h"
#include "generation/NomeThread.h"
#include "generation/SqlGeracao.h"

PreenchimentoTabelaTrabalho::PreenchimentoTabelaTrabalho(const ParametrosConexao& parametros, std::string filtro,
                                                         std::string dataIni, std::string dataFim)
    : parametros_(parametros)
    , filtro_(std::move(filtro))
    , dataIni_(std::move(dataIni))
    , dataFim_(std::move(dataFim))
{
    // The thread is started last, once the parameters and texts it reads are in place; it runs
    // executar until terminado_ is set.
    thread_ = std::thread([this] {
        NomearThread("gedra-trabalho");
        executar();
    });
}

PreenchimentoTabelaTrabalho::~PreenchimentoTabelaTrabalho()
{
    // Not joinable after concluir, which has already joined the thread: nothing is left to stop or
    // roll back.
    if (!thread_.joinable())
        return;
    {
        std::lock_guard<std::mutex> trava(mutex_);
        // Only when concluir has not decided: the waiting thread wakes to a decision not to
        // commit, skips the fill if it had not begun, and closes the connection, which rolls the
        // transaction back.
        if (!decidido_) {
            decidido_ = true;
            confirmar_ = false;
            // The statement in progress would run to its end before it is undone.
            if (aberta_ && !preenchida_)
                conexao_.cancelarOperacao();
            mudou_.notify_all();
        }
    }
    thread_.join();
}

void PreenchimentoTabelaTrabalho::entregar(std::shared_ptr<const std::vector<LinhaTrabalho>> linhas)
{
    std::lock_guard<std::mutex> trava(mutex_);
    // Only the first delivery counts; once concluir has marked the rows as given, a later call
    // changes nothing.
    if (entregue_)
        return;
    linhas_ = std::move(linhas);
    entregue_ = true;
    mudou_.notify_all();
}

std::shared_ptr<const MovimentosTrabalho> PreenchimentoTabelaTrabalho::concluir()
{
    bool cancelado = false;
    {
        std::unique_lock<std::mutex> trava(mutex_);
        // Nothing given: the database groups the journal itself.
        entregue_ = true;
        mudou_.notify_all();
        // Waits for the thread to finish filling, well or with an error, before deciding.
        mudou_.wait(trava, [this] { return preenchida_; });
        // A refill that ended just as the operator cancelled is not committed either.
        cancelado = cancelado_;
        decidido_ = true;
        // The commit is asked for unless cancelled; executar still skips it when erro_ is set.
        confirmar_ = !cancelado;
        mudou_.notify_all();
        // The wait releases the lock so the thread can commit and close; the join below then only
        // meets a thread that is ending.
        mudou_.wait(trava, [this] { return terminado_; });
    }
    thread_.join();
    // The cancel is thrown in place of the error it may have caused, such as the stopped
    // statement's ErroBanco.
    if (cancelado)
        throw CancelamentoGeracao{};
    if (erro_)
        std::rethrow_exception(erro_);
    return movimentos_;
}

void PreenchimentoTabelaTrabalho::cancelarOperacao()
{
    std::lock_guard<std::mutex> trava(mutex_);
    // Kept for the statements still to come: a cancel that falls between two of them
    // stops the next one before it starts.
    cancelado_ = true;
    mudou_.notify_all();
    // The connection is interrupted only while open and still filling; once the fill has ended
    // there is no statement of it left to stop.
    if (aberta_ && !preenchida_)
        conexao_.cancelarOperacao();
}

void PreenchimentoTabelaTrabalho::executar()
{
    // Asked between the fill's statements, so a cancel or a decision not to commit stops the next
    // one before it starts.
    auto desistiu = [this] {
        std::lock_guard<std::mutex> trava(mutex_);
        return cancelado_ || (decidido_ && !confirmar_);
    };
    try {
        conexao_.abrir(parametros_);
        {
            std::lock_guard<std::mutex> trava(mutex_);
            // From here the destructor and cancelarOperacao may interrupt a statement on this
            // connection.
            aberta_ = true;
        }
        // When already cancelled, no transaction is begun and the table is left untouched.
        if (!desistiu()) {
            conexao_.iniciarTransacao();
            conexao_.executar("DELETE FROM GEDRA_CONDIA");
        }
        std::shared_ptr<const std::vector<LinhaTrabalho>> linhas;
        {
            std::unique_lock<std::mutex> trava(mutex_);
            // Rows given, a cancel or the destructor's decision each end the wait; linhas_ stays
            // null when the database is to group the journal.
            mudou_.wait(trava, [this] { return entregue_ || cancelado_ || decidido_; });
            linhas = linhas_;
        }
        if (!desistiu())
            movimentos_ = PreencherTabelaTrabalho(conexao_, linhas.get(), filtro_, dataIni_, dataFim_, desistiu);
    } catch (...) {
        // Any failure, a cancel included, is kept for concluir to rethrow after the join.
        erro_ = std::current_exception();
    }

    // Announces the end of the fill, then waits, so nothing is committed before concluir or the
    // destructor has ruled.
    std::unique_lock<std::mutex> trava(mutex_);
    preenchida_ = true;
    mudou_.notify_all();
    mudou_.wait(trava, [this] { return decidido_; });
    // An error in the fill always blocks the commit; an error from the commit itself is kept in
    // erro_ as well.
    const bool confirmar = confirmar_ && !erro_;
    trava.unlock();

    if (confirmar) {
        try {
            conexao_.confirmar();
        } catch (...) {
            erro_ = std::current_exception();
        }
    }
    // Rolls back what was not committed.
    conexao_.fechar();

    // terminado_ releases concluir, which then joins the thread.
    trava.lock();
    terminado_ = true;
    mudou_.notify_all();
}

namespace {

// The columns of the work table's movements (SqlTabelaTrabalho), found once per read.
struct ColunasMovimento {
    explicit ColunasMovimento(const Colunas& col)
        : ug(col.indiceObrigatorio("UG"))
        , data(col.indiceObrigatorio("DATAE"))
        , balco(col.indiceObrigatorio("BALCO"))
        , credito(col.indiceObrigatorio("CREDI"))
        , debito(col.indiceObrigatorio("DEBIT"))
    {
    }
    int ug;
    int data;
    int balco;
    int credito;
    int debito;
};

// 128-bit sums so that adding many 64-bit scaled amounts cannot overflow; linhas counts the
// movements summed, for the refused count.
struct SomaDoDia {
    __int128 credito = 0;
    __int128 debito = 0;
    long long linhas = 0;
};

struct ChaveDiaria {
    int64_t ug = 0;
    long dia = 0;
    std::string balco;
    // Orders by day, then code, then entity: the order in which the sums are inserted.
    bool operator<(const ChaveDiaria& o) const { return std::tie(dia, balco, ug) < std::tie(o.dia, o.balco, o.ug); }
};

// Inside the 64-bit range the amount converts through Moeda; beyond it the sum still goes as a
// double, so the insert meets it and its refusal is counted.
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
    // Undoes the transaction before throwing, so none of the accepted sums stays in the table.
    Conexao.desfazer();
    throw std::runtime_error("N\xE3o foi poss\xEDvel gravar " + std::to_string(recusados) +
                             " movimento(s) na tabela de trabalho GEDRA_CONDIA.\r" + primeiraMensagem);
}

} // namespace

std::shared_ptr<const MovimentosTrabalho>
PreencherTabelaTrabalho(ConexaoBanco& Conexao, const std::vector<LinhaTrabalho>* linhas, const std::string& filtro,
                        const std::string& dataIni, const std::string& dataFim, const std::function<bool()>& parar)
{
    if (linhas) {
        try {
            GravarLinhasTrabalho(Conexao, *linhas, parar);
            // Without active triggers the table holds exactly the rows written, so the sums come
            // from them without reading the table back.
            if (!TabelaTrabalhoComGatilhos(Conexao))
                return MovimentosTrabalho::deLinhas(*linhas);
            return MovimentosTrabalho::ler(Conexao);
        } catch (const ErroBanco& e) {
            // A failure of the database itself goes up, as does a cancel, which is no ErroBanco;
            // only a refused row falls back to the grouping below.
            if (e.falhaDoBanco())
                throw;
            // The table refused a row: the database's own refill tells which.
            Conexao.executar("DELETE FROM GEDRA_CONDIA");
        }
    }
    SomarTabelaTrabalho(Conexao, filtro, dataIni, dataFim, parar);
    // A statement runs to its end even when a cancel arrives during it; this catches a cancel that
    // came during the last one before the table is read.
    if (parar && parar())
        throw CancelamentoGeracao{};
    return MovimentosTrabalho::ler(Conexao);
}

void SomarTabelaTrabalho(ConexaoBanco& Conexao, const std::string& filtro, const std::string& dataIni,
                         const std::string& dataFim, const std::function<bool()>& parar)
{
    // A large city's year is millions of level rows but a hundred thousand daily sums:
    // they go from the journal into the table on the server.
    try {
        for (const std::string& sql : SqlPreencheTabelaTrabalho(filtro, dataIni, dataFim)) {
            if (parar && parar())
                throw CancelamentoGeracao{};
            Conexao.executar(sql);
        }
        // Every statement passed; the fallback below runs only after a refusal.
        return;
    } catch (const ErroBanco& e) {
        if (e.falhaDoBanco())
            throw;
        // The table refused a sum, or a sum left the range of the amounts. The same sums,
        // made here and inserted one by one, tell which.
        Conexao.executar("DELETE FROM GEDRA_CONDIA");
    }

    Cursor cursor = Conexao.abrirCursor(SqlTabelaTrabalho(filtro, dataIni, dataFim));
    const ColunasMovimento c(cursor.colunas());
    std::map<ChaveDiaria, SomaDoDia> somas;
    while (cursor.proximo()) {
        const Registro& r = cursor.atual();
        const Moeda origemCredito = r[c.credito].comoMoeda(), origemDebito = r[c.debito].comoMoeda();
        const Moeda zero;
        SomaDoDia& s =
            somas[ChaveDiaria{r[c.ug].comoInteiro(), r[c.data].comoData().diasDesdeEpoca(), r[c.balco].comoTexto()}];
        // A negative amount moves to the other side: a movement with credit -50 and debit 20 adds
        // 0 to the credit and 70 to the debit.
        s.credito +=
            static_cast<__int128>(std::max(origemCredito, zero).escalado()) + std::max(-origemDebito, zero).escalado();
        s.debito +=
            static_cast<__int128>(std::max(origemDebito, zero).escalado()) + std::max(-origemCredito, zero).escalado();
        ++s.linhas;
    }

    Comando inserir = Conexao.preparar(SqlInsereTabelaTrabalho());
    long long recusados = 0;
    std::string primeiraMensagem;
    // Each sum is tried on its own, so a refusal does not keep the remaining sums from being tried
    // and counted.
    for (const auto& [chave, s] : somas) {
        try {
            inserir.executar({Valor::inteiro(chave.ug), Valor::data(Data::deDiasDesdeEpoca(chave.dia)),
                              Valor::texto(chave.balco), Valor::duplo(ComoDuplo(s.credito)),
                              Valor::duplo(ComoDuplo(s.debito))});
        } catch (const ErroBanco& e) {
            if (e.falhaDoBanco())
                throw;
            if (recusados == 0)
                primeiraMensagem = e.what();
            // Counts the movements behind the refused sum, not one per sum.
            recusados += s.linhas;
        }
    }
    // Any refusal undoes the transaction and throws; otherwise the table holds every sum.
    if (recusados > 0)
        Recusados(Conexao, recusados, primeiraMensagem);
}
