// Whole runs from the main window: the real engine on a test database, the status
// rows, the closing messages and the states of the buttons.
#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include "ApoioJanelas.h"
#include "apoio/ServidorFirebird.h"
#include "settings/Configuracao.h"
#include "shell/UPrincipalGedra.h"
#include "windows/MedidorSegmentado.h"
#include "windows/UAguardeVista.h"

namespace {

const QString NOMES[4] = {QStringLiteral("ARQ_4.9.3_3_CENTRO_CUSTO_DESPESA.txt"),
                          QStringLiteral("ARQ_4.1.1_3_LANC_DIARIO_GERAL.txt"),
                          QStringLiteral("ARQ_4.1.2_3_SALDO_MESAL_DIARIO_GERAL.txt"),
                          QStringLiteral("ARQ_4.9.2_3_PLANO_DIARIO_GERAL.txt")};

struct GeracaoJanela : ::testing::Test {
    void SetUp() override
    {
        t = std::make_unique<JanelaTeste>();
        ASSERT_TRUE(t->iniciou);
        saida = t->instalacao.pastaSaida();
        j().spGeraClick();
        j().edEmpresa->setText(QStringLiteral("3"));
        j().lblNome->setText(QStringLiteral("FUNDO MUNICIPAL DE SAÚDE"));
        j().edCaminho->setText(QString::fromStdString(saida));
    }
    TfrmPrincipalGedra& j() { return *t->janela; }
    int icone(QTreeWidgetItem* linha) const
    {
        for (int i = 0; i < 4; ++i)
            if (linha->icon(0).cacheKey() == t->janela->imgStatus[static_cast<size_t>(i)].cacheKey())
                return i;
        return -1;
    }
    // The row as the window shows it, checked against the file on disk.
    void ConferirLinhaGerada(int indice, int iconeEsperado)
    {
        SCOPED_TRACE(NOMES[indice].toStdString());
        QTreeWidgetItem* linha = j().lstStatus->topLevelItem(indice);
        ASSERT_NE(linha, nullptr);
        EXPECT_EQ(linha->text(0), NOMES[indice]);
        EXPECT_EQ(icone(linha), iconeEsperado);
        const std::string arquivo = saida + NOMES[indice].toStdString();
        ASSERT_TRUE(std::filesystem::exists(arquivo));
        EXPECT_EQ(linha->text(1), QString::number(ContarLinhas(arquivo)));
        EXPECT_GT(linha->text(1).toInt(), 0);
        EXPECT_EQ(linha->text(2), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_TRUE(linha->text(3).endsWith(QStringLiteral(" Kb"))) << linha->text(3).toStdString();
    }
    std::unique_ptr<JanelaTeste> t;
    std::string saida;
};

} // namespace

TEST_F(GeracaoJanela, SemMesEscolhidoSoAvisa)
{
    GerarEAguardar(j());
    ASSERT_NE(t->iu.ultima(), nullptr);
    EXPECT_EQ(t->iu.ultima()->texto, QStringLiteral("Escolha o Mês de Referência ou Informe um Período !"));
    EXPECT_EQ(t->iu.ultima()->titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(t->iu.ultima()->icone, Mensageiro::Icone::Informacao);
    EXPECT_EQ(j().lstStatus->topLevelItemCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(t->instalacao.arquivoParametros()));
    EXPECT_TRUE(j().btnGeraArq->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), j().cbMesRef);
}

TEST_F(GeracaoJanela, AnoInteiroSemProblemasTerminaComSucesso)
{
    j().cbMesRef->setCurrentIndex(0); // TODOS
    // Every state the window goes through between two of the run's reports, recorded on
    // its own thread: the button while the run is under way, and the wait window of the
    // long step with its caption and the wait cursor.
    GravadorEstadosJanela gravador(j(), [&] {
        std::string e = j().emExecucao() ? "em execucao" : "parada";
        e += j().btnGeraArq->isEnabled() ? ", Gerar ligado" : ", Gerar desligado";
        if (frmAguardeVista && frmAguardeVista->isVisible()) {
            e += ", aguarde: " + frmAguardeVista->lblCaption->text().toStdString();
            if (QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor)
                e += ", cursor de espera";
        }
        return e;
    });
    GerarEAguardar(j());
    gravador.gravar();
    const std::vector<std::string>& estados = gravador.estados();
    auto visto = [&](const std::string& estado) {
        return std::find(estados.begin(), estados.end(), estado) != estados.end();
    };
    std::string todos;
    for (const std::string& e : estados)
        todos += e + "\n";
    const bool botaoDesligadoDurante = visto("em execucao, Gerar desligado");
    const bool aguardeVisto = visto("em execucao, Gerar desligado, aguarde: Aguarde,\npode Demorar!, cursor de espera");
    EXPECT_EQ(estados.back(), "parada, Gerar ligado") << todos;

    ASSERT_NE(t->iu.ultima(), nullptr);
    EXPECT_EQ(t->iu.ultima()->texto, QStringLiteral("Operação Concluida com Sucesso!\r\rArquivos Gerados em: ") +
                                         QString::fromStdString(saida));
    EXPECT_EQ(t->iu.ultima()->titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(t->iu.ultima()->icone, Mensageiro::Icone::Informacao);
    EXPECT_EQ(t->iu.mensagens.size(), 1u);
    EXPECT_EQ(j().ultimoResultado(), ResultadoGeracao::Sucesso);

    ASSERT_EQ(j().lstStatus->topLevelItemCount(), 4);
    for (int i = 0; i < 4; ++i)
        ConferirLinhaGerada(i, 1);

    EXPECT_TRUE(botaoDesligadoDurante) << todos;
    EXPECT_TRUE(aguardeVisto) << todos;
    EXPECT_EQ(frmAguardeVista, nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Idle again: buttons, gauges and step label as the closing steps leave them.
    EXPECT_TRUE(j().btnGeraArq->isEnabled());
    EXPECT_TRUE(j().BitParar->isEnabled());
    EXPECT_FALSE(j().btnVisualizar->isVisible());
    EXPECT_EQ(j().GParte->progresso(), 0);
    EXPECT_EQ(j().GTodos->progresso(), 0);
    EXPECT_EQ(j().lblStatus->text(), QString());
    EXPECT_EQ(j().linhasLog.back(), std::string(67, '='));
    EXPECT_EQ(j().linhasLog[j().linhasLog.size() - 2], "FORAM ENCONTRADOS 0 ERROS NA GERACAO DOS ARQUIVOS");

    // The choices were stored for the next start.
    EXPECT_EQ(LerIni(t->instalacao.arquivoParametros(), "SRP", "EMPRESA"), "3");
    EXPECT_EQ(LerIni(t->instalacao.arquivoParametros(), "SRP", "NOME"), "FUNDO MUNICIPAL DE SA\xDA"
                                                                        "DE");
    EXPECT_EQ(LerIni(t->instalacao.arquivoParametros(), "SRP", "REFERENCIA"), "TODOS");
    EXPECT_EQ(LerIni(t->instalacao.arquivoParametros(), "SRP", "CAMINHO"), saida);
}

TEST_F(GeracaoJanela, ProblemasNosDadosTerminamComErroEMostramVisualizar)
{
    t->instalacao.banco.executar(
        "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('009', '001', '- A')");
    j().cbMesRef->setCurrentIndex(0);
    GerarEAguardar(j());

    ASSERT_NE(t->iu.ultima(), nullptr);
    EXPECT_EQ(t->iu.ultima()->texto,
              QStringLiteral("Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!"));
    EXPECT_EQ(t->iu.ultima()->titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(t->iu.ultima()->icone, Mensageiro::Icone::Aviso);
    ASSERT_EQ(j().lstStatus->topLevelItemCount(), 4);
    ConferirLinhaGerada(0, 0);
    for (int i = 1; i < 4; ++i)
        ConferirLinhaGerada(i, 1);
    EXPECT_TRUE(j().btnVisualizar->isVisible());
    EXPECT_TRUE(j().btnVisualizar->isEnabled());

    // The log, line for line in the hidden memo.
    const auto& log = j().linhasLog;
    ASSERT_GE(log.size(), 9u);
    EXPECT_EQ(log[0], "====================== RELACAO DE ERROS E INCONCISTENCIAS =========");
    EXPECT_EQ(log[2], "====================== PROBLEMA ===================================");
    EXPECT_EQ(log[3], "CENTRO_CUSTO_DESPESA == DESCRI\xC7\xC3O INV\xC1LIDA (CODIGO. 009001)");
    EXPECT_EQ(log[log.size() - 2], "FORAM ENCONTRADOS 1 ERROS NA GERACAO DOS ARQUIVOS");
    EXPECT_EQ(j().Memo1->toPlainText().split(QLatin1Char('\n')).size(), static_cast<qsizetype>(log.size()));
    EXPECT_EQ(j().Memo1->toPlainText().split(QLatin1Char('\n')).at(3),
              QStringLiteral("CENTRO_CUSTO_DESPESA == DESCRIÇÃO INVÁLIDA (CODIGO. 009001)"));

    // A second run without problems counts from 0 again and hides the button.
    t->instalacao.banco.executar("DELETE FROM VINCODIGO WHERE VINGRUPO = '009'");
    GerarEAguardar(j());
    EXPECT_EQ(t->iu.ultima()->icone, Mensageiro::Icone::Informacao);
    EXPECT_FALSE(j().btnVisualizar->isVisible());
    EXPECT_EQ(j().linhasLog[j().linhasLog.size() - 2], "FORAM ENCONTRADOS 0 ERROS NA GERACAO DOS ARQUIVOS");
}

TEST_F(GeracaoJanela, MesSemLancamentosMostraSemDadosNoDiario)
{
    j().cbMesRef->setCurrentIndex(5); // 05 - Maio: entity 3 moved nothing
    GerarEAguardar(j());
    ASSERT_EQ(j().lstStatus->topLevelItemCount(), 4);
    ConferirLinhaGerada(0, 1);
    QTreeWidgetItem* diario = j().lstStatus->topLevelItem(1);
    EXPECT_EQ(diario->text(0), NOMES[1]);
    EXPECT_EQ(icone(diario), 3);
    EXPECT_EQ(diario->text(1), QString());
    EXPECT_EQ(diario->text(2), QString());
    EXPECT_EQ(diario->text(3), QString());
    EXPECT_FALSE(std::filesystem::exists(saida + NOMES[1].toStdString()));
}

// "Cancelar" is live during the run: pressed once the first file's row is shown, the run
// stops at its next check and names the files it wrote. The work table is held by another
// transaction, so that the run is sure to be still going when the request comes: the
// cancel then also reaches the work table's refill, which commits nothing.
TEST_F(GeracaoJanela, CancelarDuranteAExecucaoParaDepoisDoArquivo)
{
    t->instalacao.banco.executar(
        "INSERT INTO GEDRA_CONDIA (UG, DATAE, BALCO, CREDI, DEBIT) VALUES (3, '2008-01-02', '111111', 1, 0)");
    auto outro = t->instalacao.banco.conectar();
    outro->iniciarTransacao();
    outro->executar("UPDATE GEDRA_CONDIA SET CREDI = 2");

    j().cbMesRef->setCurrentIndex(0);
    QTimer operador;
    operador.setInterval(0);
    QObject::connect(&operador, &QTimer::timeout, [&] {
        if (j().lstStatus->topLevelItemCount() >= 1) {
            j().BitParar->click();
            operador.stop();
        }
    });
    operador.start();
    GerarEAguardar(j());
    outro->desfazer();
    ASSERT_NE(t->iu.ultima(), nullptr);
    EXPECT_TRUE(t->iu.ultima()->texto.startsWith(QStringLiteral("Operação Cancelada!!\r\rArquivos gravados")))
        << t->iu.ultima()->texto.toStdString();
    EXPECT_EQ(t->iu.ultima()->titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(j().ultimoResultado(), ResultadoGeracao::Cancelada);
    EXPECT_GE(j().lstStatus->topLevelItemCount(), 1);
    EXPECT_LT(j().lstStatus->topLevelItemCount(), 4);
    ConferirLinhaGerada(0, 1);
    EXPECT_TRUE(j().btnGeraArq->isEnabled());
    EXPECT_FALSE(j().btnVisualizar->isVisible());
    // The refill was undone: the row the other transaction held is as it was.
    EXPECT_EQ(t->instalacao.banco.conectar()->consultar("SELECT COUNT(*) FROM GEDRA_CONDIA")[0][0].comoTexto(), "1");

    // The next run starts with the request cleared.
    GerarEAguardar(j());
    EXPECT_EQ(j().ultimoResultado(), ResultadoGeracao::Sucesso);
}

// A statement that waits on the database (here on a row another transaction holds)
// leaves the window alive: after ten seconds the wait window says that it is waiting,
// and "Cancelar" stops the statement and the run.
TEST_F(GeracaoJanela, EsperaPeloBancoAvisadaECancelavel)
{
    t->instalacao.banco.executar(
        "INSERT INTO GEDRA_CONDIA (UG, DATAE, BALCO, CREDI, DEBIT) VALUES (3, '2008-01-02', '111111', 1, 0)");
    auto outro = t->instalacao.banco.conectar();
    outro->iniciarTransacao();
    outro->executar("UPDATE GEDRA_CONDIA SET CREDI = 2");

    j().cbMesRef->setCurrentIndex(0);
    QString legenda;
    QTimer operador;
    operador.setInterval(200);
    QObject::connect(&operador, &QTimer::timeout, [&] {
        if (frmAguardeVista && frmAguardeVista->lblCaption->text().contains(QStringLiteral("Aguardando"))) {
            legenda = frmAguardeVista->lblCaption->text();
            j().BitParar->click();
            operador.stop();
        }
    });
    operador.start();
    GerarEAguardar(j());
    outro->desfazer();

    EXPECT_TRUE(legenda.startsWith(QStringLiteral("Aguardando o banco de dados\n("))) << legenda.toStdString();
    EXPECT_EQ(j().ultimoResultado(), ResultadoGeracao::Cancelada);
    ASSERT_NE(t->iu.ultima(), nullptr);
    EXPECT_TRUE(t->iu.ultima()->texto.startsWith(QStringLiteral("Operação Cancelada!!")));
    EXPECT_EQ(frmAguardeVista, nullptr);
    EXPECT_TRUE(j().btnGeraArq->isEnabled());
}

// The server lost during a run: the next run from the same window opens the connection
// again (the usual procedure) instead of failing until the program is restarted.
TEST(ReconexaoJanela, ProximaExecucaoReabreAConexao)
{
    const std::string motivo = ServidorFirebird::motivoIndisponivel();
    if (!motivo.empty())
        GTEST_SKIP() << motivo;
    ServidorFirebird servidor;
    JanelaTeste t(QStringLiteral("operador"), [&](InstalacaoJanelas& i) {
        const std::string pasta = i.banco.pasta();
        EscreverArquivo(i.banco.arquivoMurtIni(), "[MURT]\r\nAno=2008\r\nServidor=" + servidor.endereco() +
                                                      "\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=" + pasta +
                                                      "/\r\nDiretorio_Servidor=" + pasta + "/\r\n");
    });
    ASSERT_TRUE(t.iniciou);
    TfrmPrincipalGedra& j = *t.janela;
    j.spGeraClick();
    j.edEmpresa->setText(QStringLiteral("3"));
    j.edCaminho->setText(QString::fromStdString(t.instalacao.pastaSaida()));
    j.cbMesRef->setCurrentIndex(0);

    // A row of the work table held by another transaction keeps the run from getting past
    // the monthly balances file's start: the server goes while the run is surely under way.
    ParametrosConexao p = t.instalacao.banco.parametros();
    p.DataBase = servidor.endereco() + ":" + t.instalacao.banco.caminhoBanco();
    ConexaoBanco outro;
    outro.abrir(p);
    outro.iniciarTransacao();
    outro.executar(
        "INSERT INTO GEDRA_CONDIA (UG, DATAE, BALCO, CREDI, DEBIT) VALUES (3, '2008-01-02', '111111', 1, 0)");
    outro.confirmar();
    outro.iniciarTransacao();
    outro.executar("UPDATE GEDRA_CONDIA SET CREDI = 2");
    AoCompletarLinha(j, "ARQ_4.1.1_3_LANC_DIARIO_GERAL.txt", [&] { servidor.derrubar(); });
    GerarEAguardar(j);
    ASSERT_EQ(j.ultimoResultado(), ResultadoGeracao::Falhou);
    outro.fechar();
    servidor.reiniciar();

    GerarEAguardar(j);
    EXPECT_TRUE(j.ultimoResultado() == ResultadoGeracao::ComErros || j.ultimoResultado() == ResultadoGeracao::Sucesso)
        << t.iu.ultima()->texto.toStdString();
    EXPECT_EQ(j.lstStatus->topLevelItemCount(), 4);
}

// The folder typed in the window: an accented name is the folder the files go to; one
// that Windows-1252 cannot hold is refused by name, nothing written.
TEST_F(GeracaoJanela, PastaAcentuadaEPastaForaDoWindows1252)
{
    j().cbMesRef->setCurrentIndex(1);
    const std::string acentuada = saida + "Relat\xC3\xB3rios Mar\xC3\xA7o/";
    const std::string polonesa = saida + "\xC5\x81\xC3\xB3"
                                         "d\xC5\xBA/";
    std::filesystem::create_directories(acentuada);
    std::filesystem::create_directories(polonesa);

    j().edCaminho->setText(QString::fromStdString(acentuada));
    GerarEAguardar(j());
    EXPECT_NE(j().ultimoResultado(), ResultadoGeracao::EntradaInvalida);
    EXPECT_TRUE(std::filesystem::exists(acentuada + NOMES[1].toStdString()));
    // Stored as the Windows-1252 text the window shows.
    EXPECT_NE(LerArquivo(t->instalacao.arquivoParametros()).find("CAMINHO=" + saida + "Relat\xF3rios Mar\xE7o/"),
              std::string::npos);

    j().edCaminho->setText(QString::fromStdString(polonesa));
    GerarEAguardar(j());
    EXPECT_EQ(j().ultimoResultado(), ResultadoGeracao::EntradaInvalida);
    ASSERT_NE(t->iu.ultima(), nullptr);
    EXPECT_TRUE(t->iu.ultima()->texto.contains(QStringLiteral("(U+0141, U+017A)")))
        << t->iu.ultima()->texto.toStdString();
    EXPECT_TRUE(std::filesystem::is_empty(polonesa));
}

// A run that an error stops: the window tells it last, in the application's error box with
// the files the run completed, or, for the maintenance lock, in the database's error box
// that says who locked it and why.
TEST(FalhaJanela, CaixaDaFalhaComOsArquivosGravados)
{
    struct Caso {
        const char* nome;
        std::vector<std::string> preparar;
        QString inicio;
        QString titulo;
        QString contem;
        QString fim; // the files of a run that stopped; the lock's box names none
    };
    const std::string recusa = "CREATE TRIGGER TG_TESTE FOR GEDRA_CONDIA BEFORE INSERT AS BEGIN "
                               "EXCEPTION E_TESTE; END";
    const Caso casos[] = {
        {"tabela de trabalho recusada",
         {"CREATE EXCEPTION E_TESTE 'recusado pelo teste'", recusa},
         QStringLiteral("Não foi possível gravar "),
         QStringLiteral("Gerador de Arquivos - Gedra"),
         QStringLiteral("recusado pelo teste"),
         QStringLiteral("\r\rArquivos gravados nesta execução:\r") + NOMES[0] + QStringLiteral("\r") + NOMES[1]},
        {"bloqueio de manutenção",
         {"UPDATE CADCLI SET BLOQBANCO = 'S', BLOQNOME = 'ANA', BLOQMSG = 'Backup'",
          "CREATE EXCEPTION E_TESTE 'Opera\xE7\xE3o n\xE3o permitida, banco de dados bloqueado!'", recusa},
         QStringLiteral("Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para manutenção!\r\r"
                        "A Operação será cancelada.\r\rUsuário responsável pelo bloqueio: ANA\r"
                        "Mensagem do usuário: Backup\r\rErro:"),
         QStringLiteral("Erro"),
         QStringLiteral("Não foi possível gravar "),
         QString()},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        JanelaTeste t(QStringLiteral("operador"), [&](InstalacaoJanelas& i) {
            for (const std::string& sql : caso.preparar)
                i.banco.executar(sql);
        });
        ASSERT_TRUE(t.iniciou);
        TfrmPrincipalGedra& j = *t.janela;
        j.spGeraClick();
        j.edEmpresa->setText(QStringLiteral("3"));
        j.edCaminho->setText(QString::fromStdString(t.instalacao.pastaSaida()));
        j.cbMesRef->setCurrentIndex(0);
        GerarEAguardar(j);

        ASSERT_EQ(j.ultimoResultado(), ResultadoGeracao::Falhou);
        ASSERT_EQ(t.iu.mensagens.size(), 1u);
        const auto& caixa = t.iu.mensagens[0];
        EXPECT_TRUE(caixa.texto.startsWith(caso.inicio)) << caixa.texto.toStdString();
        EXPECT_TRUE(caixa.texto.contains(caso.contem)) << caixa.texto.toStdString();
        EXPECT_TRUE(caixa.texto.endsWith(caso.fim)) << caixa.texto.toStdString();
        EXPECT_EQ(caixa.texto.contains(QStringLiteral("Arquivos gravados")), !caso.fim.isEmpty());
        EXPECT_EQ(caixa.titulo, caso.titulo);
        EXPECT_EQ(caixa.icone, Mensageiro::Icone::Erro);
        EXPECT_TRUE(j.btnGeraArq->isEnabled());
        EXPECT_FALSE(j.btnVisualizar->isVisible());
    }
}
