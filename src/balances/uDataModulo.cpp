#include "balances/uDataModulo.h"

#include <array>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "balances/MovimentosTrabalho.h"
#include "db/ConexaoBanco.h"
#include "db/ErroBanco.h"
#include "format/Inteiro.h"
#include "settings/Conexao.h"
#include "settings/TrataErros.h"

namespace {

// The five members of the balance statement: the four synthetic levels and the whole
// code. Members 1 to 4 are the same in both passes; member 5 of the month's pass
// coalesces the entity.
const std::array<const char*, 5> CABECA_ANTERIOR = {
    "SELECT DISTINCT CAST(0 AS INTEGER) UG, CAST(SUBSTRING(B.BALCO FROM 1 FOR 1)||'00000' AS VARCHAR(6))BALCO, "
    "SUM(B.CREDI) CREDI, SUM(B.DEBIT) DEBIT, SUM(B.DEBIT) - SUM(B.CREDI) SALDO FROM GEDRA_CONDIA B  WHERE ",
    "SELECT DISTINCT CAST(0 AS INTEGER), CAST(SUBSTRING(B.BALCO FROM 1 FOR 2)||'0000' AS VARCHAR(6))BALCO, "
    "SUM(B.CREDI), SUM(B.DEBIT), SUM(B.DEBIT) - SUM(B.CREDI) FROM GEDRA_CONDIA B "
    " WHERE  ",
    "SELECT DISTINCT CAST(0 AS INTEGER), CAST(SUBSTRING(B.BALCO FROM 1 FOR 3)||'000' AS VARCHAR(6))BALCO, "
    "SUM(B.CREDI), SUM(B.DEBIT), SUM(B.DEBIT) - SUM(B.CREDI) FROM GEDRA_CONDIA B "
    " WHERE  ",
    "SELECT DISTINCT CAST(0 AS INTEGER), CAST(SUBSTRING(B.BALCO FROM 1 FOR 4)||'00' AS VARCHAR(6))BALCO, "
    "SUM(B.CREDI), SUM(B.DEBIT), SUM(B.DEBIT) - SUM(B.CREDI) FROM GEDRA_CONDIA B "
    " WHERE ",
    "SELECT DISTINCT CAST(UG AS INTEGER), CAST(B.BALCO AS VARCHAR(6))BALCO, "
    "SUM(B.CREDI), SUM(B.DEBIT), SUM(B.DEBIT) - SUM(B.CREDI) FROM GEDRA_CONDIA B "
    "WHERE  ",
};
const char* const CABECA_MES_5 = "SELECT DISTINCT COALESCE(CAST(UG AS INTEGER),0), CAST(B.BALCO AS VARCHAR(6))BALCO, "
                                 "SUM(B.CREDI), SUM(B.DEBIT), SUM(B.DEBIT) - SUM(B.CREDI) FROM GEDRA_CONDIA B "
                                 "WHERE  ";

const std::array<const char*, 5> CAUDA_ANTERIOR = {
    "' AND B.BALCO IS NOT NULL ",  "' AND B.BALCO IS NOT NULL  ", "' AND B.BALCO IS NOT NULL ",
    "'  AND B.BALCO IS NOT NULL ", "'  AND B.BALCO IS NOT NULL ",
};
const std::array<const char*, 5> CAUDA_MES = {
    "'  AND B.BALCO IS NOT NULL ", "' AND B.BALCO IS NOT NULL  ", "' AND B.BALCO IS NOT NULL ",
    "'  AND B.BALCO IS NOT NULL ", "' AND B.BALCO IS NOT NULL ",
};
const std::array<const char*, 5> AGRUPAMENTO = {
    "GROUP BY 1,2", "GROUP BY 1,2 ", "GROUP BY 1,2 ", "GROUP BY 1,2 ", "GROUP BY 1,2 ",
};

} // namespace

std::string SqlSaldos(PassoSaldos passo, const std::string& restricao, const std::string& inicio,
                      const std::string& fim)
{
    using Passo = PassoSaldos;
    const std::string data =
        passo == Passo::Anterior ? "B.DATAE<'" + inicio : "B.DATAE>='" + inicio + "' AND B.DATAE<='" + fim;
    std::string sql;
    for (std::size_t i = 0; i < 5; ++i) {
        if (i > 0)
            sql += "UNION ";
        sql += (passo == Passo::Mes && i == 4) ? CABECA_MES_5 : CABECA_ANTERIOR[i];
        sql += restricao;
        sql += data;
        sql += passo == Passo::Anterior ? CAUDA_ANTERIOR[i] : CAUDA_MES[i];
        sql += AGRUPAMENTO[i];
    }
    return sql;
}

std::string SqlExclusaoSaldos(const std::string& mes, const std::string& tipo, const std::string& entidade)
{
    if (tipo == "UG")
        return "DELETE FROM conpla_mes where mes=" + mes + " and UG= '" + entidade +
               "'  and (TIPO_FINAL IS NULL OR TIPO_FINAL = 'UG')";
    return "DELETE FROM conpla_mes where mes=" + mes + " and TIPO_FINAL = 'CO' ";
}

std::string SqlBufferSaldos(const std::string& mes, const std::string& tipo, const std::string& entidade)
{
    if (tipo == "UG")
        return "SELECT DISTINCT A.* FROM CONPLA_MES A  INNER JOIN CONPLA B ON A.BALCO=B.BALCO "
               "LEFT JOIN CONPLA_MURT C ON A.BALCO=C.BALCO AND A.UG=C.EMPRESA  "
               "WHERE (C.BALCO NOT LIKE '%00' OR C.BALCO IS NULL) AND B.BALCO LIKE '%00' AND A.MES=" +
               mes + " AND A.UG= " + entidade + "AND TIPO_FINAL = 'UG'";
    return "SELECT DISTINCT A.* FROM CONPLA_MES A INNER JOIN CONPLA B ON A.BALCO=B.BALCO "
           "LEFT JOIN CONPLA_MURT C ON A.BALCO=C.BALCO AND A.UG=C.EMPRESA LEFT JOIN CONPLA D ON B.BALCO=C.BALCO  "
           "WHERE (C.BALCO NOT LIKE '%00' OR C.BALCO IS NULL) AND B.BALCO LIKE '%00'  AND mes=" +
           mes + " and UG=0 AND TIPO_FINAL = 'CO'";
}

// "UG": "B.EMPRESA= n AND " with EMPRESA turned into UG, since the work table keeps the
// entity in UG; that leaves the entity's whole-code rows, which the members roll up.
// "CO": the whole-code rows of every entity, so that the members roll up each movement
// once per level code, as for one entity, and not again through its level rows. A
// level row carries entity 0 and a code ending in "00"; a movement without entity
// posted on such a code cannot be told apart from them and goes with them.
std::string RestricaoSaldos(const std::string& tipo, const std::string& entidade)
{
    if (tipo != "UG")
        return "(B.UG <> 0 OR B.BALCO NOT LIKE '%00') AND ";
    std::string r = "B.EMPRESA= " + entidade + " AND ";
    const std::string de = "EMPRESA";
    for (std::size_t p = r.find(de); p != std::string::npos; p = r.find(de, p + 2))
        r.replace(p, de.size(), "UG");
    return r;
}

namespace {

// The work table holds doubles; an amount keeps four decimals.
const std::vector<std::string> CHAVE_CONPLA_MES = {"MES", "UG", "BALCO", "TIPO_FINAL"};

// The refused rows of a month told one by one, up to this many: the month is undone
// and the run stopped anyway, and a table that refuses them all would otherwise bring
// thousands of messages.
constexpr int RECUSAS_AVISADAS = 10;

} // namespace

Tdm::Tdm(ConexaoBanco& Conexao, Mensageiro& mensageiro)
    : Conexao(Conexao)
    , mensageiro(mensageiro)
{
}

bool Tdm::DataModuleCreate()
{
    if (!Conexao.aberta() && !ConexaoBeforeConnect(Conexao, mensageiro))
        return false;
    qrCliente.abrir(Conexao, "select * from cadcli");
    descritorTransacao.identificador = 1;
    descritorTransacao.leituraConfirmada = true;
    return true;
}

std::string SaldosBloqueados(int mes)
{
    return "Os saldos do m\xEAs " + std::to_string(mes) +
           " est\xE3o bloqueados por outra esta\xE7\xE3o (uma transa\xE7\xE3o ainda n\xE3o conclu\xED"
           "da): "
           "outro computador alterou esses saldos e ainda n\xE3o confirmou nem desfez a altera\xE7\xE3o. "
           "Os saldos desse m\xEAs ficaram como estavam e a gera\xE7\xE3o foi interrompida. Conclua a "
           "opera\xE7\xE3o na outra esta\xE7\xE3o (ou feche o programa dela) e gere os arquivos novamente.";
}

void Tdm::cdsBalanceteReconcileError(const std::string& mensagem)
{
    TRATA_ERRO_BANCO(mensagem, mensageiro);
}

namespace {

std::runtime_error SaldosRecusados(int mes, int recusadas, const std::string& primeiraRecusa)
{
    return std::runtime_error("O banco de dados recusou " + std::to_string(recusadas) + " saldo(s) do m\xEAs " +
                              std::to_string(mes) +
                              " na tabela CONPLA_MES. Os saldos desse m\xEAs ficaram como estavam antes desta "
                              "gera\xE7\xE3o e a gera\xE7\xE3o foi interrompida.\r\r" +
                              primeiraRecusa);
}

// Gives the rows of a pass, in the order the statement reads them.
using LeitorPasso = std::function<void(PassoSaldos, const std::function<void(const LinhaSaldo&)>&)>;

// The month's rows of the type rewritten from the rows of the two passes: the delete, the
// balances before the month into the buffer and written, the month's movements over
// them and written again; the row read last for a key gives its values.
//
// A month is written whole or not at all: when the table refuses a row, the month is
// undone (its rows stay as they were before the run) and the run stops, since a file
// and a table that lack a balance are no result. A row held by another workstation
// stops it the same way, after the transaction's lock timeout.
//
// umaEscrita: the buffer is written once, after both passes, which leaves the same rows
// with half the statements. When the table refuses a row, the month is undone and done
// again with the two writes, so that the operator is told of the refused rows as each
// write tells of them.
void CalcularMes(Tdm& dm, const Periodo& doMes, const std::string& tipo, const std::string& entidade,
                 const LeitorPasso& ler, bool umaEscrita)
{
    ConexaoBanco& Conexao = dm.Conexao;
    ConjuntoDados& cdsBalancete = dm.cdsBalancete;
    cdsBalancete.fechar();

    const int mes = doMes.ultimoMes();
    const std::string textoMes = std::to_string(mes);
    const bool porEntidade = tipo == "UG";
    const Valor ugEntidade = porEntidade ? Valor::inteiro(std::stoll(entidade)) : Valor();

    // The month's old rows go only together with the new ones: a failure anywhere
    // leaves CONPLA_MES as it was.
    const bool transacaoPropria = !Conexao.emTransacao();
    umaEscrita = umaEscrita && transacaoPropria;
    for (bool refazer = true; refazer;) {
        refazer = false;
        if (transacaoPropria)
            Conexao.iniciarTransacao();
        try {
            Conexao.executar(SqlExclusaoSaldos(textoMes, tipo, entidade));
            cdsBalancete.abrir(Conexao, SqlBufferSaldos(textoMes, tipo, entidade));

            bool recusou = false;
            int recusadas = 0;
            std::string primeiraRecusa;
            auto aoRecusar = [&](const std::string& m) {
                recusou = true;
                if (umaEscrita)
                    return;
                if (recusadas++ == 0)
                    primeiraRecusa = m;
                if (recusadas <= RECUSAS_AVISADAS)
                    dm.cdsBalanceteReconcileError(m);
            };
            auto aplicar = [&] {
                // Many rows a statement spare a server its round trips; the embedded
                // engine has none to spare, and compiling each block costs it more than
                // the prepared insert run once a row.
                if (Conexao.viaServidor())
                    cdsBalancete.aplicarAlteracoesEmLote(Conexao, "CONPLA_MES", CHAVE_CONPLA_MES, aoRecusar);
                else
                    cdsBalancete.aplicarAlteracoes(Conexao, "CONPLA_MES", CHAVE_CONPLA_MES, aoRecusar);
                if (recusou && !umaEscrita)
                    throw SaldosRecusados(mes, recusadas, primeiraRecusa);
            };
            auto posicionar = [&](const Valor& balco, const Valor& ug) {
                if (cdsBalancete.localizar({"BALCO", "UG"}, {balco, ug}))
                    cdsBalancete.editar();
                else
                    cdsBalancete.anexar();
            };

            // Balances before the month.
            ler(PassoSaldos::Anterior, [&](const LinhaSaldo& r) {
                const Valor balco = Valor::texto(r.balco);
                const Valor ug = porEntidade ? ugEntidade : Valor::inteiro(r.ug.value_or(0));
                const Moeda saldo = r.saldo.value_or(Moeda());
                posicionar(balco, ug);
                cdsBalancete.definir("MES", Valor::inteiro(mes));
                cdsBalancete.definir("UG", ug);
                cdsBalancete.definir("BALCO", balco);
                cdsBalancete.definir("SALDO_INICIAL", Valor::moeda(saldo));
                cdsBalancete.definir("SALDO_FINAL", Valor::moeda(saldo));
                cdsBalancete.definir("CREDI", Valor::moeda(Moeda()));
                cdsBalancete.definir("DEBIT", Valor::moeda(Moeda()));
                cdsBalancete.definir("TIPO_FINAL", Valor::texto(tipo));
                cdsBalancete.gravar();
            });
            if (!umaEscrita)
                aplicar();

            // The month's movements.
            ler(PassoSaldos::Mes, [&](const LinhaSaldo& r) {
                const Valor balco = Valor::texto(r.balco);
                const Valor ug = porEntidade ? ugEntidade : Valor::inteiro(r.ug.value_or(0));
                const Moeda debito = r.debito.value_or(Moeda());
                const Moeda credito = r.credito.value_or(Moeda());
                posicionar(balco, ug);
                if (cdsBalancete.campo("SALDO_INICIAL").nulo())
                    cdsBalancete.definir("SALDO_INICIAL", Valor::moeda(Moeda()));
                const Moeda inicial = cdsBalancete.campo("SALDO_INICIAL").comoMoeda();
                cdsBalancete.definir("MES", Valor::inteiro(mes));
                cdsBalancete.definir("UG", ug);
                cdsBalancete.definir("BALCO", balco);
                cdsBalancete.definir("CREDI", Valor::moeda(credito));
                cdsBalancete.definir("DEBIT", Valor::moeda(debito));
                cdsBalancete.definir("SALDO_FINAL", Valor::moeda(inicial + debito - credito));
                cdsBalancete.definir("TIPO_FINAL", Valor::texto(tipo));
                cdsBalancete.gravar();
            });
            aplicar();

            if (recusou) {
                Conexao.desfazer();
                cdsBalancete.fechar();
                umaEscrita = false;
                refazer = true;
            } else if (transacaoPropria) {
                Conexao.confirmar();
            }
        } catch (...) {
            if (transacaoPropria && Conexao.emTransacao()) {
                try {
                    Conexao.desfazer();
                } catch (...) {
                }
            }
            cdsBalancete.fechar();
            try {
                throw;
            } catch (const ErroBanco& e) {
                if (!e.conflitoDeBloqueio())
                    throw;
                throw std::runtime_error(SaldosBloqueados(mes) + "\r\r" + e.what());
            }
        }
    }
    cdsBalancete.ordenar({"BALCO", "UG"});
}

} // namespace

void Tdm::CALCULA_CONPLA_MES(const Periodo& doMes, const std::string& tipo, const std::string& entidade)
{
    const bool porEntidade = tipo == "UG";
    const std::optional<int> numero = porEntidade ? LerInteiro(entidade) : std::nullopt;
    const std::optional<int64_t> ug = numero ? std::optional<int64_t>(*numero) : std::nullopt;
    const std::shared_ptr<const MovimentosTrabalho> movimentos =
        movimentos_ ? movimentos_ : MovimentosTrabalho::ler(Conexao);

    std::optional<std::vector<LinhaSaldo>> anteriores, noMes;
    if (movimentos->fiel() && (!porEntidade || ug)) {
        anteriores = movimentos->passo(PassoSaldos::Anterior, doMes, ug);
        if (anteriores)
            noMes = movimentos->passo(PassoSaldos::Mes, doMes, ug);
    }
    if (!noMes) {
        calcularConplaMesNoBanco(doMes, tipo, entidade);
        return;
    }
    const auto lerDaMemoria = [&](PassoSaldos passo, const std::function<void(const LinhaSaldo&)>& f) {
        for (const LinhaSaldo& l : passo == PassoSaldos::Anterior ? *anteriores : *noMes)
            f(l);
    };
    CalcularMes(*this, doMes, tipo, entidade, lerDaMemoria, true);
}

void Tdm::calcularConplaMesNoBanco(const Periodo& doMes, const std::string& tipo, const std::string& entidade)
{
    const std::string inicio = TextoSQL(doMes.inicio);
    const std::string fim = TextoSQL(doMes.fim);
    const std::string restricao = RestricaoSaldos(tipo, entidade);
    CalcularMes(
        *this, doMes, tipo, entidade,
        [&](PassoSaldos passo, const std::function<void(const LinhaSaldo&)>& f) {
            Cursor c = Conexao.abrirCursor(SqlSaldos(passo, restricao, inicio, fim));
            const Colunas& col = c.colunas();
            const int cUg = col.indiceObrigatorio("UG");
            const int cBalco = col.indiceObrigatorio("BALCO");
            const int cCredito = col.indiceObrigatorio("CREDI");
            const int cDebito = col.indiceObrigatorio("DEBIT");
            const int cSaldo = col.indiceObrigatorio("SALDO");
            auto moeda = [](const Valor& v) { return v.nulo() ? std::nullopt : std::optional<Moeda>(v.comoMoeda()); };
            while (c.proximo()) {
                const Registro& r = c.atual();
                f(LinhaSaldo{r[cUg].nulo() ? std::nullopt : std::optional<int64_t>(r[cUg].comoInteiro()),
                             r[cBalco].comoTexto(), moeda(r[cCredito]), moeda(r[cDebito]), moeda(r[cSaldo])});
            }
        },
        false);
}

void Tdm::lerTabelaTrabalho()
{
    movimentos_ = MovimentosTrabalho::ler(Conexao);
}

void Tdm::usarTabelaTrabalho(std::shared_ptr<const MovimentosTrabalho> lidos)
{
    movimentos_ = std::move(lidos);
}

void Tdm::liberarTabelaTrabalho()
{
    movimentos_.reset();
}
