// Another workstation holds rows that gedra-lote must rewrite (an update through the
// server, not committed): the run waits for them up to the lock timeout, telling on
// standard error every ten seconds that it waits, then stops as failed (exit 3) with
// what holds it, and nothing from the held rows on is lost. The run is bounded here by
// the process runner's time limit: a lock timeout that is not applied (or applied in
// the wrong unit) fails this test within a minute, saying so, instead of hanging.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apoio/BancoTeste.h"
#include "apoio/ServidorFirebird.h"
#include "confiabilidade/ApoioConfiabilidade.h"
#include "db/ConexaoBanco.h"

namespace fs = std::filesystem;

namespace {

class BloqueioOutraEstacao : public ::testing::Test {
protected:
    static std::unique_ptr<ServidorFirebird> servidor;
    static void TearDownTestSuite() { servidor.reset(); }

    void SetUp() override
    {
        const std::string motivo = ServidorFirebird::motivoIndisponivel();
        if (!motivo.empty())
            GTEST_SKIP() << motivo;
        if (!servidor)
            servidor = std::make_unique<ServidorFirebird>();
    }
};

std::unique_ptr<ServidorFirebird> BloqueioOutraEstacao::servidor;

} // namespace

TEST_F(BloqueioOutraEstacao, LoteDesisteNoTempoLimiteSemPerderNada)
{
    struct Caso {
        const char* nome;
        const char* bloqueio;
        int espera;           // GEDRA_ESPERA_BLOQUEIO, seconds
        const char* mensagem; // UTF-8
        const char* intactos; // the rows of CONPLA_MES that must stay as they were
    };
    const Caso casos[] = {
        // Long enough for the notice at 10 s with room to spare: under load the watcher's
        // look may come late, and a timeout just past the notice would race it.
        {"saldos de abril", "UPDATE CONPLA_MES SET DEBIT = DEBIT WHERE MES = 4 AND UG = 5", 20,
         "Os saldos do m\xC3\xAAs 4 est\xC3\xA3o bloqueados por outra esta\xC3\xA7\xC3\xA3o (uma "
         "transa\xC3\xA7\xC3\xA3o "
         "ainda n\xC3\xA3o conclu\xC3\xAD"
         "da)",
         "MES >= 4"},
        {"tabela de trabalho", "UPDATE GEDRA_CONDIA SET DEBIT = DEBIT", 2,
         "A tabela de trabalho GEDRA_CONDIA est\xC3\xA1 bloqueada por outra esta\xC3\xA7\xC3\xA3o (uma "
         "transa\xC3\xA7\xC3\xA3o ainda n\xC3\xA3o conclu\xC3\xAD"
         "da)",
         "1 = 1"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        BancoTeste banco("saldos.sql");
        MurtModoServidor(banco.pasta(), servidor->endereco());
        const fs::path saida = fs::path(banco.pasta()) / "saida";
        fs::create_directories(saida);

        ParametrosConexao p = banco.parametros();
        p.DataBase = servidor->endereco() + ":" + banco.caminhoBanco();
        ConexaoBanco outra;
        outra.abrir(p);
        const std::string saldos = std::string("SELECT MES, UG, BALCO, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL, "
                                               "TIPO_FINAL FROM CONPLA_MES WHERE ") +
                                   caso.intactos + " ORDER BY 1, 2, 3, 8";
        const std::vector<std::string> antes = Linhas(outra, saldos);
        const std::vector<std::string> trabalho = Linhas(outra, "SELECT COUNT(*) FROM GEDRA_CONDIA");
        ASSERT_FALSE(antes.empty());
        outra.iniciarTransacao();
        outra.executar(caso.bloqueio);

        ChamadaProcesso lote =
            Lote({"--config", banco.pasta(), "--referencia", "TODOS", "--empresa", "5", "--saida", saida.string()});
        lote.ambiente = {{"GEDRA_ESPERA_BLOQUEIO", std::to_string(caso.espera)}};
        lote.limite = std::chrono::seconds(caso.espera + 60);
        const ResultadoProcesso r = Executar(lote);
        outra.desfazer();

        ASSERT_FALSE(r.tempoEsgotado) << "gedra-lote was still waiting for the held rows " << lote.limite.count()
                                      << " s after it started, with a lock timeout of " << caso.espera
                                      << " s: the timeout was not applied\n"
                                      << r.erro;
        EXPECT_EQ(r.codigo, 3) << r.saida << r.erro;
        EXPECT_NE(r.erro.find(caso.mensagem), std::string::npos) << r.erro;
        if (caso.espera > 10) {
            EXPECT_NE(r.erro.find("gedra-lote: aguardando o banco de dados h\xC3\xA1 10 s"), std::string::npos)
                << r.erro;
        }
        EXPECT_EQ(Linhas(outra, saldos), antes);
        // Held before the months, the work table keeps its rows too.
        if (std::string(caso.intactos) == "1 = 1") {
            EXPECT_EQ(Linhas(outra, "SELECT COUNT(*) FROM GEDRA_CONDIA"), trabalho);
        }
        EXPECT_FALSE(fs::exists(saida / "ARQ_4.1.2_5_SALDO_MESAL_DIARIO_GERAL.txt"));
    }
}
