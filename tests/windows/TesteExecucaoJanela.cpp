// The run from the window's side: while it holds the connection nothing else of the
// window reaches it, and a cancel or a close at any stage of it is honoured.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <set>
#include <string>

#include <stdlib.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include "ApoioJanelas.h"
#include "apoio/EtapasCancelamento.h"
#include "db/ConexaoBanco.h"
#include "format/GravacaoArquivo.h"
#include "shell/ExecucaoJanela.h"
#include "shell/UPrincipalGedra.h"
#include "windows/PaginaValidacao.h"

namespace {

void Escolher(TfrmPrincipalGedra& j, const std::string& empresa, const std::string& saida)
{
    j.spGeraClick();
    j.cbMesRef->setCurrentIndex(0); // TODOS
    j.edEmpresa->setText(QString::fromStdString(empresa));
    j.edCaminho->setText(QString::fromStdString(saida));
}

} // namespace

// With the run held inside a statement (a row of the work table that another transaction
// holds), every control that reaches the connection or the run's input is off from the
// click on, and the side bar's "VALIDAR ARQUIVOS" does nothing until the run ends.
TEST(ExecucaoJanela, NadaAlcancaAConexaoDuranteAExecucao)
{
    JanelaTeste t;
    ASSERT_TRUE(t.iniciou);
    TfrmPrincipalGedra& j = *t.janela;
    const std::string saida = t.instalacao.pastaSaida();
    Escolher(j, "3", saida);
    t.instalacao.banco.executar(
        "INSERT INTO GEDRA_CONDIA (UG, DATAE, BALCO, CREDI, DEBIT) VALUES (3, '2008-01-02', '111111', 1, 0)");
    auto outro = t.instalacao.banco.conectar();
    outro->iniciarTransacao();
    outro->executar("UPDATE GEDRA_CONDIA SET CREDI = 2");

    const QList<QWidget*> controles = {j.btnGeraArq,  j.gbReferencia, j.cbMesRef,   j.gbCaminho,
                                       j.edCaminho,   j.btnAbrir,     j.gbEntidade, j.edEmpresa,
                                       j.btnEntidade, j.spValida,     j.tabValida};
    std::vector<std::string> ligadosAoClique;
    std::vector<std::string> ligadosNaEspera;
    bool paginaMudou = false;
    auto ligados = [&] {
        std::vector<std::string> nomes;
        for (QWidget* w : controles)
            if (w->isEnabled())
                nomes.push_back(w->objectName().isEmpty() ? w->metaObject()->className()
                                                          : w->objectName().toStdString());
        return nomes;
    };
    // The run cannot pass the journal's successor while the row is held: it waits there.
    AoCompletarLinha(j, "ARQ_4.1.1_3_LANC_DIARIO_GERAL.txt", [&] {
        ligadosNaEspera = ligados();
        j.spValida->click();
        paginaMudou = j.PageControl1->currentWidget() != j.tabGera;
        outro->desfazer();
    });
    GerarEAguardar(j, [&] { ligadosAoClique = ligados(); });

    EXPECT_EQ(ligadosAoClique, std::vector<std::string>{});
    EXPECT_EQ(ligadosNaEspera, std::vector<std::string>{});
    EXPECT_FALSE(paginaMudou);
    EXPECT_EQ(j.ultimoResultado(), ResultadoGeracao::Sucesso);
    // Back when the run has let the connection go.
    EXPECT_EQ(ligados().size(), static_cast<std::size_t>(controles.size()));
    j.spValida->click();
    EXPECT_EQ(j.PageControl1->currentWidget(), j.tabValida);
}

// Cancel ("Cancelar") and close at each stage: the run ends as cancelled, the folder holds
// the previous set or only whole files of this run and no temporary file, each month of
// CONPLA_MES its old rows or its new ones, and the next run succeeds.
TEST(ExecucaoJanela, CancelarOuFecharEmCadaEtapa)
{
    for (const EtapaCancelamento& etapa : EtapasCancelamento())
        for (const bool fechar : {false, true}) {
            SCOPED_TRACE(std::string(etapa.nome) + (fechar ? ", fechar a janela" : ", Cancelar"));
            JanelaTeste t;
            ASSERT_TRUE(t.iniciou);
            TfrmPrincipalGedra& j = *t.janela;
            j.show();
            const std::string saida = t.instalacao.pastaSaida();
            Escolher(j, etapa.empresa, saida);
            GerarEAguardar(j);
            ASSERT_EQ(j.ultimoResultado(), ResultadoGeracao::Sucesso) << t.iu.ultima()->texto.toStdString();
            auto conexao = t.instalacao.banco.conectar();
            const EstadoExecucao antes = LerEstadoExecucao(saida, *conexao);

            t.instalacao.banco.executar(AlteracaoDoDiario());
            std::unique_ptr<ConexaoBanco> outro;
            if (!etapa.retencao.empty()) {
                outro = t.instalacao.banco.conectar();
                outro->iniciarTransacao();
                outro->executar(etapa.retencao);
            }
            auto pedir = [&] {
                if (fechar)
                    j.close();
                else
                    j.BitParar->click();
            };
            QMetaObject::Connection gatilho;
            if (!etapa.gatilho.empty())
                gatilho = AoCompletarLinha(j, etapa.gatilho, pedir);
            GerarEAguardar(j, [&] {
                if (etapa.gatilho.empty())
                    pedir();
            });
            QObject::disconnect(gatilho);
            if (outro)
                outro->desfazer();
            EXPECT_EQ(j.ultimoResultado(), ResultadoGeracao::Cancelada);
            EXPECT_EQ(j.isVisible(), !fechar);
            const EstadoExecucao depois = LerEstadoExecucao(saida, *conexao);
            // Cancelled before the run started: nothing of it reached the folder.
            if (etapa.gatilho.empty()) {
                EXPECT_EQ(depois.arquivos, antes.arquivos);
            }

            GerarEAguardar(j);
            EXPECT_EQ(j.ultimoResultado(), ResultadoGeracao::Sucesso);
            const EstadoExecucao proxima = LerEstadoExecucao(saida, *conexao);
            EXPECT_EQ(ConferirCancelamento(antes, depois, proxima), "");
        }
}

// A run that does not end within the wait at close (one that answers nothing, not even
// the cancel, as a run on a server that stopped answering) ends the program with status 3,
// and the file it had open under its temporary name goes first: nothing half written is
// left in the folder. The program ends, so that part runs in a child process; the folder,
// named in the environment the child inherits, is looked at here.
TEST(ExecucaoJanelaDeathTest, EncerramentoForcadoNaoDeixaArquivoTemporario)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* herdada = std::getenv("GEDRA_TESTE_PASTA_ENCERRAMENTO");
    std::string pasta;
    if (herdada) {
        pasta = herdada;
    } else {
        std::string modelo = (std::filesystem::temp_directory_path() / "gedra-encerramento-XXXXXX").string();
        ASSERT_NE(::mkdtemp(modelo.data()), nullptr);
        pasta = modelo;
        ::setenv("GEDRA_TESTE_PASTA_ENCERRAMENTO", pasta.c_str(), 1);
    }
    const std::string parcial = pasta + "/.ARQ_4.1.2_3_SALDO_MESAL_DIARIO_GERAL.txt.parcial";
    EXPECT_EXIT(
        {
            ConexaoBanco conexao;
            ExecucaoJanela execucao(conexao);
            execucao.definirLimite(std::chrono::milliseconds(0));
            std::promise<void> aberto;
            execucao.iniciar([&] {
                int erro = 0;
                std::FILE* arquivo = CriarArquivoParcial(parcial, erro);
                std::fputs("0123456789", arquivo);
                std::fflush(arquivo);
                aberto.set_value();
                std::promise<void> nunca;
                nunca.get_future().wait();
            });
            aberto.get_future().wait();
            execucao.encerrar();
            std::exit(0);
        },
        ::testing::ExitedWithCode(3), "terminou a tempo");
    EXPECT_FALSE(std::filesystem::exists(parcial));
    std::error_code erro;
    std::filesystem::remove_all(pasta, erro);
    ::unsetenv("GEDRA_TESTE_PASTA_ENCERRAMENTO");
}
