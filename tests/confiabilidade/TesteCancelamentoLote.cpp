// Ctrl-C and SIGTERM to gedra-lote at each stage of its run, through a server, each stage
// held by the database's own stall: the server under SIGSTOP while the program connects,
// a row that another transaction holds afterwards.
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "apoio/BancoTeste.h"
#include "apoio/EtapasCancelamento.h"
#include "apoio/Processo.h"
#include "apoio/ServidorFirebird.h"
#include "confiabilidade/ApoioConfiabilidade.h"
#include "db/ConexaoBanco.h"

namespace {

// Connections made to the server's port that it has not answered: the kernel completes
// them for a server under SIGSTOP, and the client then waits for its first reply.
int ConexoesAoServidor(int porta)
{
    int n = 0;
    for (const SocketTcp& s : SocketsTcp())
        if (s.estado == "01" && s.portaRemota == porta)
            ++n;
    return n;
}

} // namespace

TEST(CancelamentoLote, SinalEmCadaEtapa)
{
    const std::string motivo = ServidorFirebird::motivoIndisponivel();
    if (!motivo.empty())
        GTEST_SKIP() << motivo;
    ServidorFirebird servidor;

    struct Caso {
        std::string nome;
        EtapaCancelamento etapa;
        bool congelarServidor;
        int sinal;
    };
    std::vector<Caso> casos = {
        {"durante a conexao (SIGINT)", {"", "3", "", ""}, true, SIGINT},
        {"durante a conexao (SIGTERM)", {"", "todas", "", ""}, true, SIGTERM},
    };
    int n = 0;
    for (const EtapaCancelamento& e : EtapasCancelamento())
        if (!e.gatilho.empty()) // before the start there is no program yet to hold
            casos.push_back({e.nome, e, false, n++ % 2 == 0 ? SIGINT : SIGTERM});

    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        BancoTeste banco("janelas.sql");
        MurtModoServidor(banco.pasta(), servidor.endereco());
        const std::string saida = banco.pasta() + "/saida";
        std::filesystem::create_directories(saida);
        const std::vector<std::string> argumentos = {"--config",  banco.pasta(),   "--referencia", "TODOS",
                                                     "--empresa", c.etapa.empresa, "--saida",      saida};
        const ResultadoProcesso anterior = ExecutarLote(argumentos);
        ASSERT_EQ(anterior.codigo, 0) << anterior.saida;

        ParametrosConexao p = banco.parametros();
        p.DataBase = servidor.endereco() + ":" + banco.caminhoBanco();
        ConexaoBanco conexao;
        conexao.abrir(p);
        const EstadoExecucao antes = LerEstadoExecucao(saida, conexao);
        conexao.iniciarTransacao();
        conexao.executar(AlteracaoDoDiario());
        conexao.confirmar();
        ConexaoBanco outro;
        if (!c.etapa.retencao.empty()) {
            outro.abrir(p);
            outro.iniciarTransacao();
            outro.executar(c.etapa.retencao);
        }

        if (c.congelarServidor) {
            const int antesDoLote = ConexoesAoServidor(servidor.porta());
            servidor.congelar();
            ProcessoEmSegundoPlano lote(Lote(argumentos));
            while (ConexoesAoServidor(servidor.porta()) <= antesDoLote && !lote.terminou())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            lote.enviarSinal(c.sinal);
            servidor.descongelar();
            EXPECT_EQ(lote.esperar(), 3) << lote.saida() << lote.erros();
            EXPECT_NE(lote.saida().find("Opera\xC3\xA7\xC3\xA3o Cancelada!!"), std::string::npos) << lote.saida();
        } else {
            ProcessoEmSegundoPlano lote(Lote(argumentos));
            ASSERT_TRUE(lote.esperarSaida(c.etapa.gatilho, 120)) << lote.saida() << lote.erros();
            lote.enviarSinal(c.sinal);
            EXPECT_EQ(lote.esperar(), 3) << lote.saida() << lote.erros();
            EXPECT_NE(lote.saida().find("Opera\xC3\xA7\xC3\xA3o Cancelada!!"), std::string::npos) << lote.saida();
            outro.desfazer();
        }
        const EstadoExecucao depois = LerEstadoExecucao(saida, conexao);
        // Cancelled before the run started: nothing of it reached the folder.
        if (c.congelarServidor) {
            EXPECT_EQ(depois.arquivos, antes.arquivos);
        }

        const ResultadoProcesso proxima = ExecutarLote(argumentos);
        EXPECT_EQ(proxima.codigo, 0) << proxima.saida;
        EXPECT_EQ(ConferirCancelamento(antes, depois, LerEstadoExecucao(saida, conexao)), "");
        outro.fechar();
        conexao.fechar();
    }
}
