// The validation in the main window: the side-bar button and its page, the one-line
// result after a run, and the page's table, chart, totals and PDF.
#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "ApoioJanelas.h"
#include "apoio/BancoTeste.h"
#include "apoio/Processo.h"
#include "settings/Configuracao.h"
#include "shell/UPrincipalGedra.h"
#include "validation/Validacao.h"
#include "windows/PaginaValidacao.h"

namespace fs = std::filesystem;

namespace {

struct ValidacaoJanela : ::testing::Test {
    void SetUp() override
    {
        t = std::make_unique<JanelaTeste>();
        ASSERT_TRUE(t->iniciou);
        saida = t->instalacao.pastaSaida();
        j().spGeraClick();
        j().edEmpresa->setText(QStringLiteral("3"));
        j().edCaminho->setText(QString::fromStdString(saida));
    }
    TfrmPrincipalGedra& j() { return *t->janela; }
    PaginaValidacao& pagina() { return *t->janela->tabValida; }
    std::unique_ptr<JanelaTeste> t;
    std::string saida;
};

} // namespace

TEST_F(ValidacaoJanela, BotaoDaBarraLateralAbreAPagina)
{
    EXPECT_EQ(j().spValida->text(), QStringLiteral("VALIDAR ARQUIVOS"));
    EXPECT_TRUE(j().spValida->isVisible());
    QTest::mouseClick(j().spValida, Qt::LeftButton);
    EXPECT_EQ(j().PageControl1->currentWidget(), j().tabValida);
    EXPECT_FALSE(pagina().btnImprimir->isEnabled());
    QTest::mouseClick(j().spGera, Qt::LeftButton);
    EXPECT_EQ(j().PageControl1->currentWidget(), j().tabGera);
}

TEST_F(ValidacaoJanela, ConjuntoLimpoDaExecucao)
{
    j().cbMesRef->setCurrentIndex(0);
    GerarEAguardar(j());
    ASSERT_EQ(j().ultimoResultado(), ResultadoGeracao::Sucesso);
    EXPECT_EQ(j().lblValidacao->text(), QStringLiteral("Validação: 0 erros, 0 avisos"));
    EXPECT_EQ(j().lblVeredito->text(), QStringLiteral("PODE SER ENTREGUE"));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(j().lstStatus->topLevelItem(i)->text(4), QStringLiteral("nenhum"));
    QTest::mouseClick(j().btnValidacao, Qt::LeftButton);
    EXPECT_EQ(pagina().tbAchados->rowCount(), 0);
    EXPECT_TRUE(pagina().lblResumo->text().endsWith(QStringLiteral("pode ser entregue")));

    // The set's receipt: in the folder's SHA256SUMS, as sha256sum checks it, and on the
    // result the report paints, with the window's user name as the operator.
    const ResultadoProcesso c = ExecutarComando("cd '" + saida + "' && sha256sum -c --strict SHA256SUMS");
    EXPECT_EQ(c.codigo, 0) << c.saida;
    ASSERT_EQ(pagina().resultados().size(), 1u);
    ASSERT_TRUE(pagina().resultados()[0].recibo);
    EXPECT_EQ(pagina().resultados()[0].recibo->arquivos.size(), 4u);
    EXPECT_EQ(QString::fromLatin1(pagina().resultados()[0].recibo->origem.operador.c_str()), j().usuario());
}

TEST_F(ValidacaoJanela, ExecucaoMostraOResultadoEAbreSeusAchados)
{
    // Every journal line with a cost centre of its own that the cost-centre file lacks.
    t->instalacao.banco.executar("UPDATE CONDIA SET VINGRUPO = '9', VINCODIGO = CAST(ID AS VARCHAR(3))");
    EXPECT_FALSE(j().lblValidacao->isVisible());
    j().cbMesRef->setCurrentIndex(0);
    GerarEAguardar(j());
    ASSERT_EQ(j().ultimoResultado(), ResultadoGeracao::Sucesso);
    // The run's own messages are unchanged: the check adds none.
    EXPECT_EQ(t->iu.mensagens.size(), 1u);

    const ResultadoValidacao esperado = ValidarConjunto(ConjuntoDaExecucao(saida, "3"));
    const QString resumo = QStringLiteral("Validação: %1 %2, %3 %4")
                               .arg(esperado.erros)
                               .arg(esperado.erros == 1 ? "erro" : "erros")
                               .arg(esperado.avisos)
                               .arg(esperado.avisos == 1 ? "aviso" : "avisos");
    EXPECT_TRUE(j().lblValidacao->isVisible());
    EXPECT_EQ(j().lblValidacao->text(), resumo);
    ASSERT_TRUE(j().btnValidacao->isVisible());
    // The band names what blocks delivery; each status icon says what it reports, apart
    // from the column of the file's own check.
    EXPECT_TRUE(j().lblImpedimento->text().startsWith(
        QStringLiteral("Impede a entrega: Centro de custo fora do arquivo de centros de custo: ")))
        << j().lblImpedimento->text().toStdString();
    for (int i = 0; i < j().lstStatus->topLevelItemCount(); ++i)
        EXPECT_TRUE(j().lstStatus->topLevelItem(i)->toolTip(0).contains(QStringLiteral("dados do banco")));

    QTest::mouseClick(j().btnValidacao, Qt::LeftButton);
    EXPECT_EQ(j().PageControl1->currentWidget(), j().tabValida);
    PaginaValidacao& p = pagina();
    // The button opens what blocks delivery: the first error selected, its key and remedy shown.
    const int atual = p.tbAchados->currentRow();
    ASSERT_GE(atual, 0);
    EXPECT_EQ(p.tbAchados->item(atual, 2)->text(), QStringLiteral("erro"));
    EXPECT_EQ(p.tbAchados->item(atual, 3)->text(), QStringLiteral("centro-custo"));
    EXPECT_TRUE(p.tbAchados->item(atual, 6)->text().startsWith(QStringLiteral("conta «")));
    EXPECT_TRUE(p.lblSolucao->text().contains(QStringLiteral("CADASTRO DE VINCULOS")))
        << p.lblSolucao->text().toStdString();
    ASSERT_EQ(p.tbAchados->rowCount(), static_cast<int>(esperado.grupos.size()));
    ASSERT_GT(p.tbAchados->rowCount(), 1);
    EXPECT_TRUE(p.lblResumo->text().startsWith(resumo));
    EXPECT_EQ(p.tbTotais->rowCount(), 13);
    EXPECT_EQ(p.tbTotais->item(12, 1)->text(), QString::number(esperado.totais.registros[1]));

    // Sorting by line follows the numbers, not their text.
    p.tbAchados->sortByColumn(1, Qt::DescendingOrder);
    for (int i = 1; i < p.tbAchados->rowCount(); ++i)
        EXPECT_GE(p.tbAchados->item(i - 1, 1)->data(Qt::UserRole).toLongLong(),
                  p.tbAchados->item(i, 1)->data(Qt::UserRole).toLongLong());

    // A run that writes nothing takes the line away.
    j().spGeraClick();
    j().cbMesRef->setCurrentIndex(-1);
    GerarEAguardar(j());
    EXPECT_FALSE(j().lblValidacao->isVisible());
    EXPECT_FALSE(j().btnValidacao->isVisible());
}

TEST_F(ValidacaoJanela, PaginaValidaAPastaEscolhidaESalvaOPdf)
{
    j().cbMesRef->setCurrentIndex(0);
    GerarEAguardar(j());
    ASSERT_EQ(j().ultimoResultado(), ResultadoGeracao::Sucesso);
    // The consolidated set beside the entity's: the page lists both.
    j().edEmpresa->setText(QString());
    GerarEAguardar(j());

    j().spValidaClick();
    PaginaValidacao& p = pagina();
    t->iu.pastas = {QString::fromStdString(saida)};
    QTest::mouseClick(p.btnPasta, Qt::LeftButton);
    EXPECT_EQ(p.edPasta->text(), QString::fromStdString(saida));
    QTest::mouseClick(p.btnValidar, Qt::LeftButton);
    ASSERT_EQ(p.cbConjunto->count(), 2);
    EXPECT_EQ(p.cbConjunto->itemText(0), QStringLiteral("Consolidado"));
    EXPECT_EQ(p.cbConjunto->itemText(1), QStringLiteral("Entidade 3"));
    p.cbConjunto->setCurrentIndex(1);
    EXPECT_EQ(p.tbAchados->rowCount(), static_cast<int>(ValidarConjunto(ConjuntoDaExecucao(saida, "3")).grupos.size()));

    const std::string pdf = saida + "validacao.pdf";
    p.escolherArquivoPdf = [&](QWidget*) { return std::optional(QString::fromStdString(pdf)); };
    QTest::mouseClick(p.btnSalvar, Qt::LeftButton);
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_EQ(LerArquivo(pdf).rfind("%PDF", 0), 0u);

    // A folder without digital files says so.
    const std::string vazia = t->instalacao.pastaSaida("vazia");
    p.edPasta->setText(QString::fromStdString(vazia));
    const auto antes = t->iu.mensagens.size();
    QTest::mouseClick(p.btnValidar, Qt::LeftButton);
    ASSERT_EQ(t->iu.mensagens.size(), antes + 1);
    EXPECT_TRUE(t->iu.ultima()->texto.startsWith(QStringLiteral("Nenhum conjunto de arquivos digitais")));
    EXPECT_EQ(p.tbAchados->rowCount(), 0);
    EXPECT_FALSE(p.btnSalvar->isEnabled());
}

// The status rows keep the run's own icons; the band beside them tells whether the set
// can be delivered, each row its file's count of findings, and a click on a count opens
// that file's findings.
TEST_F(ValidacaoJanela, VereditoEAchadosDeCadaArquivoNaPaginaDeGeracao)
{
    t->instalacao.banco.executar("UPDATE CONDIA SET VINGRUPO = '9', VINCODIGO = CAST(ID AS VARCHAR(3))");
    j().cbMesRef->setCurrentIndex(0);
    GerarEAguardar(j());
    ASSERT_EQ(j().ultimoResultado(), ResultadoGeracao::Sucesso);
    const ResultadoValidacao esperado = ValidarConjunto(ConjuntoDaExecucao(saida, "3"));
    ASSERT_FALSE(esperado.entregavel());

    ASSERT_TRUE(j().pnlVeredito->isVisible());
    EXPECT_EQ(j().lblVeredito->text(), QStringLiteral("NÃO PODE SER ENTREGUE"));
    long long erros = 0;
    long long avisos = 0;
    for (int i = 0; i < 4; ++i) {
        QTreeWidgetItem* linha = j().lstStatus->topLevelItem(i);
        // The run found no data problem in the journal: its icon stays "Gerado com Sucesso".
        EXPECT_EQ(linha->icon(0).cacheKey(), j().imgStatus[1].cacheKey()) << i;
        // The tip has both counts: "Validação deste arquivo: 4 erros, 0 avisos. ..."
        const QString dica = linha->toolTip(4).section(QLatin1Char(':'), 1).section(QLatin1Char('.'), 0, 0);
        const QStringList partes = dica.split(QStringLiteral(", "));
        ASSERT_EQ(partes.size(), 2) << linha->toolTip(4).toStdString();
        const long long e = partes[0].trimmed().section(QLatin1Char(' '), 0, 0).toLongLong();
        const long long a = partes[1].trimmed().section(QLatin1Char(' '), 0, 0).toLongLong();
        erros += e;
        avisos += a;
        // The column itself says the weightier count.
        EXPECT_EQ(linha->text(4).section(QLatin1Char(' '), 0, 0).toLongLong(), e > 0 ? e : a);
    }
    EXPECT_EQ(erros, esperado.erros);
    EXPECT_EQ(avisos, esperado.avisos);
    QTreeWidgetItem* diario = j().lstStatus->topLevelItem(1);
    EXPECT_TRUE(diario->text(4).contains(QStringLiteral("erro"))) << diario->text(4).toStdString();

    // A click elsewhere in the row is only a selection; on the count, the findings.
    const auto clicar = [&](int coluna) {
        const QRect celula = j().lstStatus->visualRect(j().lstStatus->model()->index(1, coluna));
        QTest::mouseClick(j().lstStatus->viewport(), Qt::LeftButton, {}, celula.center());
    };
    clicar(0);
    EXPECT_EQ(j().PageControl1->currentWidget(), j().tabGera);
    clicar(4);
    EXPECT_EQ(j().PageControl1->currentWidget(), j().tabValida);
    ASSERT_GE(pagina().tbAchados->currentRow(), 0);
    EXPECT_EQ(pagina().tbAchados->item(pagina().tbAchados->currentRow(), 0)->text(), diario->text(0));
}

// "TODAS" in the entity field: every set in one run, a row per set on the page, and one
// package of all of them under the name of the period and of all sets.
TEST_F(ValidacaoJanela, TodasAsEntidadesNaPaginaENoPacote)
{
    j().edEmpresa->setText(QStringLiteral("todas"));
    j().edEmpresaExit();
    EXPECT_EQ(j().lblNome->text(), QStringLiteral("Todas as entidades"));
    j().cbMesRef->setCurrentIndex(0);
    GerarEAguardar(j());
    ASSERT_EQ(j().ultimoResultado(), ResultadoGeracao::Sucesso)
        << (t->iu.ultima() ? t->iu.ultima()->texto.toStdString() : "");
    QTest::mouseClick(j().btnValidacao, Qt::LeftButton);
    // Entity 3 has the fixture's movement; 4 and 5 none.
    ASSERT_EQ(pagina().resultados().size(), 2u);
    const QTableWidget& tabela = *pagina().tbConjuntos;
    ASSERT_EQ(tabela.rowCount(), 3);
    EXPECT_EQ(tabela.item(0, 0)->text(), QStringLiteral("3"));
    EXPECT_EQ(tabela.item(0, 2)->text(), QStringLiteral("003"));
    EXPECT_EQ(tabela.item(0, 9)->text(), QStringLiteral("pode ser entregue"));
    EXPECT_EQ(tabela.item(1, 0)->text(), QStringLiteral("Consolidado"));
    EXPECT_EQ(tabela.item(2, 0)->text(), QStringLiteral("Total"));
    EXPECT_NE(t->iu.ultima()->texto.indexOf(QStringLiteral("5 - PREFEITURA MUNICIPAL")), -1)
        << t->iu.ultima()->texto.toStdString();

    const std::string zip = t->instalacao.pastaSaida("pacote") + "entrega.zip";
    t->iu.arquivosSalvar = {QString::fromStdString(zip)};
    ASSERT_TRUE(pagina().btnEmpacotar->isEnabled());
    QTest::mouseClick(pagina().btnEmpacotar, Qt::LeftButton);
    EXPECT_TRUE(t->iu.perguntas.empty());
    ASSERT_EQ(t->iu.sugestoesSalvar.size(), 1u);
    EXPECT_TRUE(t->iu.sugestoesSalvar[0].endsWith(QStringLiteral("gedra_2008_TODOS_todas_entidades.zip")))
        << t->iu.sugestoesSalvar[0].toStdString();
    const std::string aberto = t->instalacao.pastaSaida("aberto");
    const ResultadoProcesso u = ExecutarComando("unzip -q '" + zip + "' -d '" + aberto + "' && cd '" + aberto +
                                                "' && sha256sum -c --strict SHA256SUMS && ls");
    EXPECT_EQ(u.codigo, 0) << u.saida;
    for (const char* nome : {"ARQ_4.1.1_3_LANC_DIARIO_GERAL.txt: OK", "ARQ_4.1.1__LANC_DIARIO_GERAL.txt: OK",
                             "relatorio_validacao.pdf", "log_erros.txt"})
        EXPECT_NE(u.saida.find(nome), std::string::npos) << nome << "\n" << u.saida;
}

// "TODAS" whose sets have a data problem (a cost centre without a valid description, in
// every set) ends as a run with errors: the box that points to "Visualizar Erros", the
// button shown, and the report holding each set's part. Its journal lines also name cost
// centres the file lacks, so that the validation refuses both sets: the page says so per
// set and in its total, and the package asks about each.
TEST_F(ValidacaoJanela, TodasAsEntidadesComProblemasNosDados)
{
    t->instalacao.banco.executar(
        "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('009', '001', '- A')");
    t->instalacao.banco.executar("UPDATE CONDIA SET VINGRUPO = '9', VINCODIGO = CAST(ID AS VARCHAR(3))");
    j().edEmpresa->setText(QStringLiteral("TODAS"));
    j().edEmpresaExit();
    j().cbMesRef->setCurrentIndex(0);
    GerarEAguardar(j());

    EXPECT_EQ(j().ultimoResultado(), ResultadoGeracao::ComErros);
    const auto fim = std::find_if(t->iu.mensagens.begin(), t->iu.mensagens.end(), [](const auto& m) {
        return m.texto.startsWith(
            QStringLiteral("Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!"));
    });
    ASSERT_NE(fim, t->iu.mensagens.end()) << (t->iu.ultima() ? t->iu.ultima()->texto.toStdString() : "");
    EXPECT_EQ(fim->icone, Mensageiro::Icone::Aviso);
    EXPECT_EQ(std::count_if(t->iu.mensagens.begin(), t->iu.mensagens.end(),
                            [](const auto& m) { return m.texto.startsWith(QStringLiteral("Operação Concluida")); }),
              0);
    EXPECT_TRUE(j().btnVisualizar->isVisible());
    const std::vector<std::string>& relatorio = j().linhasRelatorioTodas;
    for (const std::string& entidade : {std::string("ENTIDADE: 3 - FUNDO MUNICIPAL DE SA\xDA"
                                                    "DE"),
                                        std::string("ENTIDADE: CONSOLIDADO (todas as entidades)")})
        EXPECT_NE(std::find(relatorio.begin(), relatorio.end(), entidade), relatorio.end()) << entidade;
    EXPECT_NE(std::find(relatorio.begin(), relatorio.end(),
                        "TOTAL: FORAM ENCONTRADOS 2 ERROS NA GERACAO DOS ARQUIVOS DE 2 CONJUNTOS"),
              relatorio.end());
    // The choice is kept for the next start, as any run's.
    EXPECT_EQ(LerIni(t->instalacao.arquivoParametros(), "SRP", "EMPRESA"), "TODAS");
    EXPECT_EQ(LerIni(t->instalacao.arquivoParametros(), "SRP", "NOME"), "Todas as entidades");

    // The band under the status rows: the verdict and the counts of both sets together.
    EXPECT_EQ(j().lblVeredito->text(), QStringLiteral("NÃO PODE SER ENTREGUE"));
    long long erros = 0;
    long long avisos = 0;
    for (const char* empresa : {"3", ""}) {
        const ResultadoValidacao v = ValidarConjunto(ConjuntoDaExecucao(saida, empresa));
        erros += v.erros;
        avisos += v.avisos;
    }
    EXPECT_EQ(j().lblValidacao->text(), QStringLiteral("Validação: %1 erros, %2 %3 em 2 conjuntos")
                                            .arg(erros)
                                            .arg(avisos)
                                            .arg(avisos == 1 ? "aviso" : "avisos"));

    QTest::mouseClick(j().btnValidacao, Qt::LeftButton);
    const QTableWidget& tabela = *pagina().tbConjuntos;
    ASSERT_EQ(tabela.rowCount(), 3);
    EXPECT_EQ(tabela.item(0, 1)->text(), QStringLiteral("FUNDO MUNICIPAL DE SAÚDE"));
    for (int linha = 0; linha < 3; ++linha)
        EXPECT_EQ(tabela.item(linha, 9)->text(), QStringLiteral("não pode ser entregue")) << linha;
    EXPECT_EQ(tabela.item(2, 1)->text(), QStringLiteral("2 conjuntos, 0 podem ser entregues"));
    t->iu.confirmacoes = {false};
    QTest::mouseClick(pagina().btnEmpacotar, Qt::LeftButton);
    ASSERT_EQ(t->iu.perguntas.size(), 1u);
    EXPECT_NE(t->iu.perguntas[0].indexOf(QStringLiteral("em: Entidade 3, Consolidado.")), -1)
        << t->iu.perguntas[0].toStdString();
    EXPECT_TRUE(t->iu.sugestoesSalvar.empty());
}

// A set that the validation refuses is packed only once the operator confirms.
TEST_F(ValidacaoJanela, EmpacotarComErrosPedeConfirmacao)
{
    t->instalacao.banco.executar("UPDATE CONDIA SET VINGRUPO = '9', VINCODIGO = CAST(ID AS VARCHAR(3))");
    j().cbMesRef->setCurrentIndex(0);
    GerarEAguardar(j());
    QTest::mouseClick(j().btnValidacao, Qt::LeftButton);
    ASSERT_FALSE(pagina().resultados().empty());
    ASSERT_FALSE(pagina().resultados()[0].entregavel());
    const std::string zip = t->instalacao.pastaSaida("pacote") + "entrega.zip";

    t->iu.confirmacoes = {false};
    t->iu.arquivosSalvar = {QString::fromStdString(zip)};
    QTest::mouseClick(pagina().btnEmpacotar, Qt::LeftButton);
    ASSERT_EQ(t->iu.perguntas.size(), 1u);
    EXPECT_NE(t->iu.perguntas[0].indexOf(QStringLiteral("Entidade 3")), -1) << t->iu.perguntas[0].toStdString();
    EXPECT_TRUE(t->iu.sugestoesSalvar.empty());
    EXPECT_FALSE(fs::exists(zip));

    t->iu.confirmacoes = {true};
    QTest::mouseClick(pagina().btnEmpacotar, Qt::LeftButton);
    ASSERT_EQ(t->iu.sugestoesSalvar.size(), 1u);
    EXPECT_TRUE(t->iu.sugestoesSalvar[0].endsWith(QStringLiteral("gedra_2008_TODOS_entidade3.zip")));
    EXPECT_TRUE(fs::exists(zip));
}
