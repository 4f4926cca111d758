// Start-up and the main window's own handlers, on a real test database.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "ApoioJanelas.h"
#include "apoio/InstalacaoTeste.h"
#include "shell/InicioGedra.h"
#include "shell/SessaoGrafica.h"
#include "shell/UPrincipalGedra.h"
#include "windows/MedidorSegmentado.h"
#include "windows/PackForm.h"

TEST(JanelaPrincipal, ArranqueLeExercicioClienteVersaoEUsuario)
{
    // ASSERT_TRUE stops the test when start-up failed, so the lines below never dereference a
    // window that was not built.
    JanelaTeste t;
    ASSERT_TRUE(t.iniciou);
    TfrmPrincipalGedra& j = *t.janela;
    EXPECT_TRUE(j.isVisible());
    EXPECT_TRUE(j.windowState() & Qt::WindowMaximized);
    // Exercicio is compared as text, not as a number; the year comes from the test installation's
    // settings.
    EXPECT_EQ(j.Exercicio, "2008");
    // Panel 0 is empty at start. Panels 1 to 3 hold the client name, the version and the user,
    // each with its fixed prefix.
    EXPECT_EQ(j.StatusBar1[0]->text(), QString());
    EXPECT_EQ(j.StatusBar1[1]->text(), QStringLiteral("PREFEITURA MUNICIPAL DE SÃO TESTE"));
    EXPECT_EQ(j.StatusBar1[2]->text(), QStringLiteral("Versão : 8.2.0.22"));
    EXPECT_EQ(j.StatusBar1[3]->text(), QStringLiteral("Usuário: operador"));
    // No SRP_MURT8.exe beside the executable: the design title stays.
    EXPECT_EQ(j.windowTitle(), QStringLiteral("Gerador de Arquivos - Secretaria da Receita Previdenciária"));
    // No parameter file yet: the three fields are empty and the month list is unchosen.
    EXPECT_EQ(j.edEmpresa->text(), QString());
    EXPECT_EQ(j.lblNome->text(), QString());
    EXPECT_EQ(j.edCaminho->text(), QString());
    EXPECT_EQ(j.cbMesRef->currentText(), QStringLiteral(" <Escolha o Mês>"));
    // With the placeholder chosen, the index is -1 and the period is invalid, so a run cannot take
    // a period from start-up alone.
    EXPECT_EQ(j.indiceReferencia(), -1);
    EXPECT_FALSE(j.periodoReferencia.valido());
    EXPECT_TRUE(t.iu.mensagens.empty());
}

// Stored parameters restore the company, the name and the folder, but REFERENCIA is not applied:
// the month must be chosen again on every start.
TEST(JanelaPrincipal, ParametrosDaUltimaExecucaoSaoRestauradosMasNaoOMes)
{
    // The callback runs on the installation before the window starts, so the CRLF INI file is
    // already there when start-up reads it.
    JanelaTeste t(QString(), [](InstalacaoJanelas& i) {
        EscreverArquivo(i.arquivoParametros(),
                        "[SRP]\r\nEMPRESA=3\r\nNOME=PREFEITURA\r\nREFERENCIA=05 - Maio\r\nCAMINHO=C:\\SRP\\\r\n");
    });
    ASSERT_TRUE(t.iniciou);
    TfrmPrincipalGedra& j = *t.janela;
    EXPECT_EQ(j.edEmpresa->text(), QStringLiteral("3"));
    EXPECT_EQ(j.lblNome->text(), QStringLiteral("PREFEITURA"));
    // The stored folder comes back exactly as written, backslashes and trailing separator
    // included, with no conversion.
    EXPECT_EQ(j.edCaminho->text(), QStringLiteral("C:\\SRP\\"));
    EXPECT_EQ(j.indiceReferencia(), -1);
    EXPECT_EQ(j.cbMesRef->currentText(), QStringLiteral(" <Escolha o Mês>"));
    // Argument 2 absent: the user panel reads "Usuário: " alone.
    EXPECT_EQ(j.StatusBar1[3]->text(), QStringLiteral("Usuário: "));
}

// The MURT settings point at the installation's own folder with year 2031, and start-up is
// expected to find no database there.
TEST(JanelaPrincipal, SemBaseDeDadosAvisaEEncerraSemMostrarAJanela)
{
    GarantirAplicacaoJanelas();
    InstalacaoTeste instalacao;
    instalacao.murt({{"Ano", "2031"}, {"Caminho_Base_Dados", instalacao.pasta() + "/"}});
    InterfaceUsuarioTeste iu;
    // The window is built directly rather than through JanelaTeste, so that IniciarGedra's return
    // value and the window's state can be checked. The arguments are the program name, "MURT" and
    // the user.
    TfrmPrincipalGedra janela({QStringLiteral("GedraMURT8"), QStringLiteral("MURT"), QStringLiteral("operador")}, iu);
    // On failure the window is never shown. A close request is recorded instead, and exactly one
    // error box is raised through the test interface.
    EXPECT_FALSE(IniciarGedra(janela));
    EXPECT_FALSE(janela.isVisible());
    EXPECT_TRUE(janela.encerramentoPedido());
    ASSERT_EQ(iu.mensagens.size(), 1u);
    EXPECT_TRUE(iu.mensagens[0].texto.startsWith(
        QStringLiteral("Base de Dados do sistema não encontrada !!! O Sistema será finalizado.\r\rBanco de dados: ")));
    EXPECT_EQ(iu.mensagens[0].titulo, QStringLiteral("Erro na Base de Dados"));
    EXPECT_EQ(iu.mensagens[0].icone, Mensageiro::Icone::Erro);
}

// "design" opens the package window first and modally: the main window is not up
// until it closes. Any other spelling does not open it.
TEST(JanelaPrincipal, ArgumentoDesignAbreAJanelaDePacotesAntes)
{
    struct Caso {
        QString argumento;
        bool abre;
    };
    // Only the exact lowercase word opens the package window. A change of case or a trailing blank
    // does not, so the comparison neither ignores case nor trims.
    for (const Caso& caso : {Caso{QStringLiteral("design"), true}, Caso{QStringLiteral("Design"), false},
                             Caso{QStringLiteral("design "), false}}) {
        SCOPED_TRACE(caso.argumento.toStdString());
        bool viuPacotes = false;
        bool principalVisivel = true;
        // The handler is registered before the window is built because the package window is modal
        // and blocks start-up. It records what it saw, then presses Escape on the tree view to
        // close the window.
        if (caso.abre) {
            AoAbrirModal([&](QWidget* modal) {
                // principalVisivel is read while the modal window is open; false proves the main
                // window is shown only after it closes.
                viuPacotes = modal == Form1 && modal->windowTitle() == QStringLiteral("Package Information");
                principalVisivel = frmPrincipalGedra && frmPrincipalGedra->isVisible();
                QTest::keyClick(Form1->TreeView1, Qt::Key_Escape);
            });
        }
        JanelaTeste t(caso.argumento);
        ASSERT_TRUE(t.iniciou);
        EXPECT_EQ(viuPacotes, caso.abre);
        if (caso.abre) {
            EXPECT_FALSE(principalVisivel);
            EXPECT_EQ(Form1, nullptr); // Escape closed it and it freed itself
        } else {
            // Without "design" the package window is still created, but it stays hidden.
            ASSERT_NE(Form1, nullptr);
            EXPECT_FALSE(Form1->isVisible());
        }
        EXPECT_TRUE(t.janela->isVisible());
        // The same first argument is also the user shown in panel 3, so "design" appears there as
        // a user name.
        EXPECT_EQ(t.janela->StatusBar1[3]->text(), QStringLiteral("Usuário: ") + caso.argumento);
    }
}

// Before spGera is clicked, the generation page and its controls are hidden. btnVisualizar and
// Memo1 stay hidden even once the page is shown.
TEST(JanelaPrincipal, PaginaDeGeracaoSoApareceComSpGera)
{
    JanelaTeste t;
    TfrmPrincipalGedra& j = *t.janela;
    for (QWidget* controle : std::initializer_list<QWidget*>{j.tabGera, j.cbMesRef, j.edCaminho, j.edEmpresa,
                                                             j.lstStatus, j.btnGeraArq, j.GTodos})
        EXPECT_FALSE(controle->isVisible()) << controle->objectName().toStdString();
    // A real mouse click goes through the button's connection, unlike the other tests, which call
    // spGeraClick directly.
    QTest::mouseClick(j.spGera, Qt::LeftButton);
    EXPECT_TRUE(j.PageControl1->isVisible());
    EXPECT_EQ(j.PageControl1->currentWidget(), j.tabGera);
    for (QWidget* controle : std::initializer_list<QWidget*>{j.tabGera, j.cbMesRef, j.edCaminho, j.edEmpresa,
                                                             j.lstStatus, j.btnGeraArq, j.BitParar, j.GTodos})
        EXPECT_TRUE(controle->isVisible()) << controle->objectName().toStdString();
    EXPECT_FALSE(j.btnVisualizar->isVisible());
    EXPECT_FALSE(j.Memo1->isVisible());
    EXPECT_EQ(j.spGera->toolTip(), QStringLiteral("Impressão dos Anexos"));
}

TEST(JanelaPrincipal, ListaDeMesesDaOsLiteraisDoPeriodo)
{
    JanelaTeste t;
    TfrmPrincipalGedra& j = *t.janela;
    j.spGeraClick();
    ASSERT_EQ(j.cbMesRef->count(), 13);
    struct Caso {
        int indice;
        const char* inicio;
        const char* fim;
    };
    for (const Caso& c : {Caso{0, "'01.01.2008'", "'31.12.2008'"}, Caso{1, "'01.01.2008'", "'31.01.2008'"},
                          Caso{2, "'01.02.2008'", "'29.02.2008'"}, Caso{12, "'01.12.2008'", "'31.12.2008'"},
                          Caso{0, "'01.01.2008'", "'31.12.2008'"}}) {
        j.cbMesRef->setCurrentIndex(c.indice);
        EXPECT_EQ(j.indiceReferencia(), c.indice);
        EXPECT_EQ(LiteralSQL(j.periodoReferencia.inicio), c.inicio);
        EXPECT_EQ(LiteralSQL(j.periodoReferencia.fim), c.fim);
    }
    EXPECT_EQ(j.cbMesRef->itemText(3), QStringLiteral("03 - Março"));
    EXPECT_TRUE(t.iu.mensagens.empty());

    // A typed text that is neither TODOS nor a month: the conversion error, literals kept.
    j.cbMesRef->setEditText(QStringLiteral("XX"));
    // Editing the combo's text to an unknown value raises exactly one error box, in the
    // application's own title.
    ASSERT_EQ(t.iu.mensagens.size(), 1u);
    EXPECT_EQ(t.iu.mensagens[0].icone, Mensageiro::Icone::Erro);
    EXPECT_EQ(t.iu.mensagens[0].titulo, QStringLiteral("Gerador de Arquivos - Gedra"));
    EXPECT_FALSE(t.iu.mensagens[0].texto.isEmpty());
    // The literals keep the last valid choice, here the whole year from index 0, while the index
    // falls to -1.
    EXPECT_EQ(LiteralSQL(j.periodoReferencia.inicio), "'01.01.2008'");
    EXPECT_EQ(LiteralSQL(j.periodoReferencia.fim), "'31.12.2008'");
    EXPECT_EQ(j.indiceReferencia(), -1);
}

TEST(JanelaPrincipal, PastaEscolhidaTerminaComUmSeparador)
{
    JanelaTeste t;
    TfrmPrincipalGedra& j = *t.janela;
    j.spGeraClick();
    // The queued answers are used in order. The first lacks a separator and gets one appended. The
    // second already ends with one and is not doubled. The third call finds no answer left.
    t.iu.pastas = {QStringLiteral("/home/operador/srp"), QStringLiteral("/home/operador/srp/")};
    j.btnAbrirClick();
    EXPECT_EQ(j.edCaminho->text(), QStringLiteral("/home/operador/srp/"));
    // Any typed text is replaced by the folder the dialog returns.
    j.edCaminho->setText(QStringLiteral("x"));
    j.btnAbrirClick();
    EXPECT_EQ(j.edCaminho->text(), QStringLiteral("/home/operador/srp/"));
    // Cancelled: nothing changes.
    j.btnAbrirClick();
    EXPECT_EQ(j.edCaminho->text(), QStringLiteral("/home/operador/srp/"));
}

TEST(JanelaPrincipal, EmpresaApagadaLimpaONomeAoSairDoCampo)
{
    JanelaTeste t(QStringLiteral("operador"), [](InstalacaoJanelas& i) {
        EscreverArquivo(i.arquivoParametros(), "[SRP]\r\nEMPRESA=3\r\nNOME=FUNDO\r\nCAMINHO=\r\n");
    });
    TfrmPrincipalGedra& j = *t.janela;
    j.spGeraClick();
    // The window is made active so that the setFocus calls produce real focus-out events.
    // processEvents then delivers those events before each check.
    QApplication::setActiveWindow(&j);
    // Only blanks: not empty here, so the name stays.
    j.edEmpresa->setFocus();
    // Two blanks are not trimmed to empty, so leaving the field does not clear the name.
    j.edEmpresa->setText(QStringLiteral("  "));
    j.cbMesRef->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(j.lblNome->text(), QStringLiteral("FUNDO"));
    // A code typed by hand is not looked up: the name stays too.
    j.edEmpresa->setFocus();
    j.edEmpresa->setText(QStringLiteral("4"));
    j.cbMesRef->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(j.lblNome->text(), QStringLiteral("FUNDO"));
    j.edEmpresa->setFocus();
    // Only a truly empty field clears the name when focus leaves it.
    j.edEmpresa->clear();
    j.cbMesRef->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(j.lblNome->text(), QString());
}

// The folder dialog opens where the operator already is: the typed folder, the nearest
// folder above it that exists, or the home folder, never the top of the file system.
TEST(JanelaPrincipal, DialogoDePastaAbreNaPastaDigitadaOuNaPastaPessoal)
{
    // cleanPath drops any trailing separator, so expected folders compare without one. An existing
    // folder gives itself, and a missing subfolder gives its nearest existing parent. Empty, blank
    // or relative text gives home, and so does an absolute path with no existing parent below the
    // root.
    const QString temporaria = QDir::cleanPath(QDir::tempPath());
    const struct {
        QString digitada;
        QString esperada;
    } casos[] = {
        {temporaria + QStringLiteral("/"), temporaria},
        {temporaria + QStringLiteral("/nao/existe/ainda"), temporaria},
        {QString(), QDir::homePath()},
        {QStringLiteral("   "), QDir::homePath()},
        {QStringLiteral("saida/relativa"), QDir::homePath()},
        {QStringLiteral("/nao_existe_gedra/srp/"), QDir::homePath()},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(PastaInicialDoDialogo(caso.digitada), caso.esperada) << caso.digitada.toStdString();

    JanelaTeste t;
    TfrmPrincipalGedra& j = *t.janela;
    j.spGeraClick();
    j.edCaminho->setText(temporaria + QStringLiteral("/"));
    j.btnAbrirClick();
    // The window passes the typed text, trailing separator included, to the folder dialog
    // interface; the resolution above is not visible in what it records.
    ASSERT_EQ(t.iu.pastasIniciais.size(), 1u);
    EXPECT_EQ(t.iu.pastasIniciais[0], temporaria + QStringLiteral("/"));
}

// Qt's own dialogs (folder dialog, print preview, print dialog) speak Portuguese.
TEST(JanelaPrincipal, DialogosDoQtEmPortugues)
{
    GarantirAplicacaoJanelas();
    // When no Qt translation can be loaded, the test is skipped rather than failed.
    if (!CarregarTraducoesQt())
        GTEST_SKIP() << "tradu\u00E7\u00F5es do Qt (qtbase_pt_BR.qm) n\u00E3o instaladas";
    // translate returns its source text when no loaded translator covers the context, so any
    // difference proves a Portuguese translation is active for each dialog.
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
    EXPECT_NE(QCoreApplication::translate("QPrintPreviewDialog", "Print Preview"), QStringLiteral("Print Preview"));
    EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

// The folder dialog as the window opens it (Qt's own dialog where the platform has none),
// read while it is open: its column headers, the kind of the folders it lists, its
// labels and buttons. None of them may be left in English.
TEST(JanelaPrincipal, DialogoDePastaSemTextosEmIngles)
{
    GarantirAplicacaoJanelas();
    // The Portuguese catalogue is checked in Qt's translations folder first, so a missing install
    // skips the test. Once the file is present, loading it must succeed.
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_pt_BR.qm")))
        GTEST_SKIP() << "tradu\u00E7\u00F5es do Qt (qtbase_pt_BR.qm) n\u00E3o instaladas";
    ASSERT_TRUE(CarregarTraducoesQt());
    QTemporaryDir pasta;
    // The accented subfolder gives the listing at least one entry, so that the type column shows a
    // folder kind.
    ASSERT_TRUE(QDir(pasta.path()).mkdir(QStringLiteral("Exporta\u00E7\u00E3o")));

    QStringList textos;
    bool lido = false;
    // escolherPasta blocks in the dialog's own event loop, and a zero-delay timer fires inside
    // that loop, when the dialog is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* dialogo = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialogo)
            return;
        // Detail view is set so that the model's columns are shown.
        dialogo->setViewMode(QFileDialog::Detail);
        auto* modelo = dialogo->findChild<QFileSystemModel*>();
        // The folder's entries are read in Qt's own thread: waited for, not timed.
        lido = modelo && QTest::qWaitFor(
                             [&] {
                                 // The wait ends once the model holds at least one row under the
                                 // temporary folder, or after 30 seconds.
                                 const QModelIndex raiz = modelo->index(pasta.path());
                                 return modelo->rowCount(raiz) > 0;
                             },
                             30000);
        if (modelo) {
            for (int c = 0; c < modelo->columnCount(); ++c)
                textos << modelo->headerData(c, Qt::Horizontal).toString();
            const QModelIndex raiz = modelo->index(pasta.path());
            // Only columns 0 to 2 of the first entry are read: name, size and type.
            for (int c = 0; c < 3; ++c)
                textos << modelo->index(0, c, raiz).data().toString();
        }
        for (const QLabel* rotulo : dialogo->findChildren<QLabel*>())
            textos << rotulo->text();
        // Both the text and the tooltip of every button are read, since icon-only buttons carry
        // their words in tooltips.
        for (const QAbstractButton* botao : dialogo->findChildren<QAbstractButton*>())
            textos << botao->text() << botao->toolTip();
        // Rejecting the dialog makes escolherPasta return no value, which the next line checks.
        dialogo->reject();
    });
    InterfaceUsuarioQt iu;
    EXPECT_FALSE(iu.escolherPasta(nullptr, pasta.path()).has_value());
    // lido stays false if the dialog never became the active modal widget or the folder was not
    // listed in time.
    ASSERT_TRUE(lido) << "o di\u00E1logo de pasta n\u00E3o abriu, ou n\u00E3o listou a pasta";
    // The modification date is the system's own format, and is left out above.
    const QStringList ingles = {
        QStringLiteral("Name"),
        QStringLiteral("Size"),
        QStringLiteral("Type"),
        QStringLiteral("Kind"),
        QStringLiteral("Date Modified"),
        QStringLiteral("Folder"),
        QStringLiteral("File Folder"),
        QStringLiteral("Drive"),
        QStringLiteral("Shortcut"),
        QStringLiteral("Unknown"),
        QStringLiteral("Look in:"),
        QStringLiteral("Directory:"),
        QStringLiteral("Files of type:"),
        QStringLiteral("Back"),
        QStringLiteral("Forward"),
        QStringLiteral("Parent Directory"),
        QStringLiteral("Create New Folder"),
        QStringLiteral("List View"),
        QStringLiteral("Detail View"),
        QStringLiteral("&Choose"),
        QStringLiteral("Cancel"),
    };
    // The folder kind must read "Pasta", proving the type column itself was translated.
    EXPECT_TRUE(textos.contains(QStringLiteral("Pasta"))) << textos.join(QLatin1Char('|')).toStdString();
    // Each comparison is an exact whole match, so a text that merely contains an English word does
    // not fail.
    for (const QString& texto : textos)
        EXPECT_FALSE(ingles.contains(texto)) << "em ingl\u00EAs no di\u00E1logo de pasta: " << texto.toStdString();
}
