#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "generation/TabelaTrabalho.h"

#include "balances/uDataModulo.h"
#include "db/ConexaoBanco.h"
#include "db/ErroBanco.h"
#include "generation/FonteGeracao.h"
#include "generation/NomeThread.h"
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
    "  AND B.BALCO IS NOT NULL ", " AND B.BALCO IS NOT NULL  ", " AND B.BALCO IS NOT NULL ",
    "  AND B.BALCO IS NOT NULL ", " AND B.BALCO IS NOT NULL",
};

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

// The daily sums of those rows, with the sign rule applied to each movement (a negative
// amount belongs on the other side; both sides of a mixed movement are kept, so its
// balance is never altered) in the exact NUMERIC(18,4) of the journal (a null amount counts as zero),
// inserted into GEDRA_CONDIA on the server by these statements in one transaction. First
// the whole codes per entity and day, from one grouping of the journal; entity 0 (or
// none) is held as a null entity meanwhile, since its rows may share a key with the
// level rows. Then the four levels, each day's whole-code rows rolled up in one
// grouping (the doubles just stored turned back into the exact amounts they stand for),
// together with those entity-0 rows whose code is a level code, which they replace. A
// code keeps its own bytes: codes that differ only in trailing blanks, which the
// database compares as equal, are summed apart, as the rows per movement kept them.
std::vector<std::string> SqlPreencheTabelaTrabalho(const std::string& filtro, const std::string& dataIni,
                                                   const std::string& dataFim)
{
    std::string niveis;
    for (int n = 1; n <= 4; ++n)
        niveis += "SELECT B.DATAE, CAST(SUBSTRING(B.BALCO FROM 1 FOR " + std::to_string(n) + ")||'" +
                  std::string(6 - n, '0') + "' AS VARCHAR(6)) BALCO, B.CREDI, B.DEBIT FROM GEDRA_CONDIA B UNION ALL ";
    const std::string semEntidadeNoNivel = "B.UG IS NULL AND B.BALCO LIKE '%00'";
    return {
        "INSERT INTO GEDRA_CONDIA (UG, DATAE, BALCO, CREDI, DEBIT) "
        "SELECT NULLIF(COALESCE(CAST(B.EMPRESA AS INTEGER),0),0), B.DATAE, CAST(B.BALCO AS VARCHAR(6)), "
        "SUM(CASE WHEN B.CREDI > 0 THEN B.CREDI ELSE 0 END + CASE WHEN B.DEBIT < 0 THEN -B.DEBIT ELSE 0 END), "
        "SUM(CASE WHEN B.DEBIT > 0 THEN B.DEBIT ELSE 0 END + CASE WHEN B.CREDI < 0 THEN -B.CREDI ELSE 0 END) "
        "FROM CONDIA B WHERE " +
            filtro + "B.DATAE>=" + dataIni + " AND B.DATAE<=" + dataFim +
            " AND B.BALCO IS NOT NULL "
            "GROUP BY NULLIF(COALESCE(CAST(B.EMPRESA AS INTEGER),0),0), B.DATAE, B.BALCO, OCTET_LENGTH(B.BALCO)",
        "INSERT INTO GEDRA_CONDIA (UG, DATAE, BALCO, CREDI, DEBIT) "
        "SELECT CAST(0 AS INTEGER), X.DATAE, X.BALCO, SUM(CAST(X.CREDI AS NUMERIC(18,4))), "
        "SUM(CAST(X.DEBIT AS NUMERIC(18,4))) FROM (" +
            niveis + "SELECT B.DATAE, B.BALCO, B.CREDI, B.DEBIT FROM GEDRA_CONDIA B WHERE " + semEntidadeNoNivel +
            ") X GROUP BY X.DATAE, X.BALCO, OCTET_LENGTH(X.BALCO)",
        "DELETE FROM GEDRA_CONDIA B WHERE " + semEntidadeNoNivel,
        "UPDATE GEDRA_CONDIA SET UG = 0 WHERE UG IS NULL",
    };
}

// The daily balance work table GEDRA_CONDIA: emptied and refilled with the movements of
// the period, in one transaction, so that the balances are never computed from a table
// that is half of one run and half of another.
void TGeracao::RecriarTabelaTrabalho()
{
    try {
        RefazerTabelaTrabalho();
    } catch (const ErroBanco& e) {
        if (!e.conflitoDeBloqueio())
            throw;
        throw std::runtime_error(
            "A tabela de trabalho GEDRA_CONDIA est\xE1 bloqueada por outra esta\xE7\xE3o (uma transa\xE7\xE3o "
            "ainda n\xE3o conclu\xED"
            "da): outro computador est\xE1 gerando ou alterando essa tabela e ainda n\xE3o confirmou nem desfez "
            "a altera\xE7\xE3o. A tabela e os saldos mensais ficaram como estavam e a gera\xE7\xE3o foi "
            "interrompida. Aguarde a outra esta\xE7\xE3o concluir (ou feche o programa dela) e gere os arquivos "
            "novamente.\r\r" +
            std::string(e.what()));
    }
}

void TGeracao::RefazerTabelaTrabalho()
{
    GuardaEtapa guarda(Conexao, relator);
    // Started with the run (IniciarTabelaTrabalho), the refill has been going on beside the
    // first files; otherwise it happens here.
    if (!preenchimento) {
        Conexao.iniciarTransacao();
        Conexao.executar("DELETE FROM GEDRA_CONDIA");
    }

    relator.etapa("4.1.2. Calculando - Saldos Mensais Diario Geral");
    relator.medidor(Relator::Medidor::Parte, 1, 0);

    guarda.inicioEtapaLonga("Aguarde,\rpode Demorar!");

    if (preenchimento) {
        // Watched as a statement of the run is: the front end hears that the run waits,
        // and a cancel reaches the refill (TGeracao::executar).
        std::shared_ptr<const MovimentosTrabalho> movimentos;
        {
            MarcaEspera marca(esperaPreenchimento);
            movimentos = preenchimento->concluir();
        }
        dm.UsarTabelaTrabalho(std::move(movimentos));
        LiberarPreenchimento();
    } else {
        const std::string DataIniSQL = LiteralSQL(entrada.periodo.inicio);
        const std::string DataFimSQL = LiteralSQL(entrada.periodo.fim);
        FonteDe(entrada).preencherTabelaTrabalho(Conexao, FiltroEmpresaTrabalho, DataIniSQL, DataFimSQL);
        Conexao.confirmar();
        // Read once for all the months; it stays as filled until the next run.
        dm.LerTabelaTrabalho();
    }
    relator.medidor(Relator::Medidor::Parte, 1, 1);

    guarda.fimEtapaLonga();
    AvancarTodos();
}

void TGeracao::IniciarTabelaTrabalho()
{
    auto novo =
        FonteDe(entrada).iniciarPreenchimento(Conexao.parametros(), FiltroEmpresaTrabalho,
                                              LiteralSQL(entrada.periodo.inicio), LiteralSQL(entrada.periodo.fim));
    std::lock_guard<std::mutex> trava(mutexPreenchimento);
    preenchimento = std::move(novo);
}

void TGeracao::LiberarPreenchimento()
{
    std::unique_ptr<PreenchimentoTabelaTrabalho> liberado;
    {
        std::lock_guard<std::mutex> trava(mutexPreenchimento);
        liberado = std::move(preenchimento);
    }
    // Its thread is waited for outside the lock, so the watcher is never held up by it.
    liberado.reset();
}

PreenchimentoTabelaTrabalho::PreenchimentoTabelaTrabalho(const ParametrosConexao& parametros, std::string filtro,
                                                         std::string dataIni, std::string dataFim)
    : parametros_(parametros)
    , filtro_(std::move(filtro))
    , dataIni_(std::move(dataIni))
    , dataFim_(std::move(dataFim))
{
    thread_ = std::thread([this] {
        NomearThread("gedra-trabalho");
        executar();
    });
}

PreenchimentoTabelaTrabalho::~PreenchimentoTabelaTrabalho()
{
    if (!thread_.joinable())
        return;
    {
        std::lock_guard<std::mutex> trava(mutex_);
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

std::shared_ptr<const MovimentosTrabalho> PreenchimentoTabelaTrabalho::concluir()
{
    bool cancelado = false;
    {
        std::unique_lock<std::mutex> trava(mutex_);
        mudou_.wait(trava, [this] { return preenchida_; });
        // A refill that ended just as the operator cancelled is not committed either.
        cancelado = cancelado_;
        decidido_ = true;
        confirmar_ = !cancelado;
        mudou_.notify_all();
        mudou_.wait(trava, [this] { return terminado_; });
    }
    thread_.join();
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
    if (aberta_ && !preenchida_)
        conexao_.cancelarOperacao();
}

void PreenchimentoTabelaTrabalho::executar()
{
    auto desistiu = [this] {
        std::lock_guard<std::mutex> trava(mutex_);
        return cancelado_ || (decidido_ && !confirmar_);
    };
    try {
        conexao_.abrir(parametros_);
        {
            std::lock_guard<std::mutex> trava(mutex_);
            aberta_ = true;
        }
        if (!desistiu()) {
            conexao_.iniciarTransacao();
            conexao_.executar("DELETE FROM GEDRA_CONDIA");
        }
        if (!desistiu())
            SomarTabelaTrabalho(conexao_, filtro_, dataIni_, dataFim_, desistiu);
        if (!desistiu())
            movimentos_ = MovimentosTrabalho::ler(conexao_);
    } catch (...) {
        erro_ = std::current_exception();
    }

    std::unique_lock<std::mutex> trava(mutex_);
    preenchida_ = true;
    mudou_.notify_all();
    mudou_.wait(trava, [this] { return decidido_; });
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

struct SomaDiaria {
    __int128 credito = 0;
    __int128 debito = 0;
    long long linhas = 0;
};

struct ChaveDiaria {
    int64_t ug = 0;
    long dia = 0;
    std::string balco;
    bool operator<(const ChaveDiaria& o) const { return std::tie(dia, balco, ug) < std::tie(o.dia, o.balco, o.ug); }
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

std::string SqlInsereTabelaTrabalho()
{
    return "INSERT INTO GEDRA_CONDIA (UG, DATAE, BALCO, CREDI, DEBIT) VALUES (?, ?, ?, ?, ?)";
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
    std::map<ChaveDiaria, SomaDiaria> somas;
    while (cursor.proximo()) {
        const Registro& r = cursor.atual();
        const Moeda origemCredito = r[c.credito].comoMoeda(), origemDebito = r[c.debito].comoMoeda();
        const Moeda zero;
        SomaDiaria& s =
            somas[ChaveDiaria{r[c.ug].comoInteiro(), r[c.data].comoData().diasDesdeEpoca(), r[c.balco].comoTexto()}];
        s.credito +=
            static_cast<__int128>(std::max(origemCredito, zero).escalado()) + std::max(-origemDebito, zero).escalado();
        s.debito +=
            static_cast<__int128>(std::max(origemDebito, zero).escalado()) + std::max(-origemCredito, zero).escalado();
        ++s.linhas;
    }

    Comando inserir = Conexao.preparar(SqlInsereTabelaTrabalho());
    long long recusados = 0;
    std::string primeiraMensagem;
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
            recusados += s.linhas;
        }
    }
    if (recusados > 0)
        Recusados(Conexao, recusados, primeiraMensagem);
}
