// The entity search window over TABEMPRESA, opened from the main window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "ApoioJanelas.h"
#include "shell/UPrincipalGedra.h"
#include "windows/LocalizaEmpresa.h"

namespace {

// Pesquisa casts the open modal to the search window; qobject_cast yields nullptr when the modal
// is any other widget, which the ASSERT_NE in Pesquisar then reports.
TFrmPesquisaEmpresa* Pesquisa(QWidget* modal)
{
    return qobject_cast<TFrmPesquisaEmpresa*>(modal);
}

// The search, answered by `acao` once the window is up; returns after it closed.
void Pesquisar(TfrmPrincipalGedra& j, std::function<void(TFrmPesquisaEmpresa&)> acao)
{
    // The callback is registered before the click, because the click opens the modal and only
    // returns after it has closed. A failed ASSERT_NE returns from the lambda alone, so `acao` is
    // skipped.
    AoAbrirModal([acao](QWidget* modal) {
        TFrmPesquisaEmpresa* janela = Pesquisa(modal);
        ASSERT_NE(janela, nullptr);
        acao(*janela);
    });
    j.btnEntidadeClick();
}

// SetUp stores entity 9 named ANTIGA, so each test can tell whether the search wrote new values.
// It also shows the generation page and makes the main window active before any search.
struct PesquisaEmpresa : ::testing::Test {
    void SetUp() override
    {
        // The lambda writes the [SRP] section of the parameters file with CRLF endings: EMPRESA=9,
        // NOME=ANTIGA and an empty CAMINHO. These are the values that cancel and Escape must leave
        // in place.
        t = std::make_unique<JanelaTeste>(QStringLiteral("operador"), [](InstalacaoJanelas& i) {
            EscreverArquivo(i.arquivoParametros(), "[SRP]\r\nEMPRESA=9\r\nNOME=ANTIGA\r\nCAMINHO=\r\n");
        });
        t->janela->spGeraClick();
        QApplication::setActiveWindow(t->janela.get());
    }
    TfrmPrincipalGedra& j() { return *t->janela; }
    std::unique_ptr<JanelaTeste> t;
};

} // namespace

// Row 0 is the "Todas as entidades" entry, and the real entities follow in name order, not code
// order. Codes for rows 1 to 3 are 4, 3 and 5, so choosing row 2 must put 3 and "FUNDO MUNICIPAL
// DE SAÚDE" in the main window.
TEST_F(PesquisaEmpresa, ListaPorNomeEOkLevaCodigoENome)
{
    std::vector<QString> nomes;
    QString titulo;
    Pesquisar(j(), [&](TFrmPesquisaEmpresa& p) {
        titulo = p.windowTitle();
        // The rows are read inside the callback, while the window and its model still exist;
        // column 1 holds the name.
        for (int i = 0; i < p.dsLocEmpresa->rowCount(); ++i)
            nomes.push_back(p.dsLocEmpresa->index(i, 1).data().toString());
        p.gridpesquisa->setCurrentIndex(p.dsLocEmpresa->index(2, 0));
        QTest::mouseClick(p.btnOk, Qt::LeftButton);
    });
    EXPECT_EQ(titulo, QStringLiteral("Pesquisa de Empresas"));
    const std::vector<QString> esperados = {QStringLiteral("Todas as entidades"), QStringLiteral("CÂMARA MUNICIPAL"),
                                            QStringLiteral("FUNDO MUNICIPAL DE SAÚDE"),
                                            QStringLiteral("PREFEITURA MUNICIPAL")};
    EXPECT_EQ(nomes, esperados);
    EXPECT_EQ(j().edEmpresa->text(), QStringLiteral("3"));
    EXPECT_EQ(j().lblNome->text(), QStringLiteral("FUNDO MUNICIPAL DE SAÚDE"));
    EXPECT_EQ(j().focusWidget(), j().edEmpresa);
    // After OK the global pointer to the search window is back to null, so no closed window is
    // left referenced.
    EXPECT_EQ(FrmPesquisaEmpresa, nullptr);
}

// Row 3 is selected in both searches, so an unchanged 9/ANTIGA shows that Cancel and Escape
// discard the selection rather than applying it.
TEST_F(PesquisaEmpresa, CancelaEEscapeNaoMudamNada)
{
    Pesquisar(j(), [](TFrmPesquisaEmpresa& p) {
        p.gridpesquisa->setCurrentIndex(p.dsLocEmpresa->index(3, 0));
        QTest::mouseClick(p.BitBtn1, Qt::LeftButton);
    });
    EXPECT_EQ(j().edEmpresa->text(), QStringLiteral("9"));
    EXPECT_EQ(j().lblNome->text(), QStringLiteral("ANTIGA"));
    EXPECT_EQ(j().focusWidget(), j().edEmpresa);

    // Focus is moved to the month box first, so the check after Escape proves that the close
    // returns focus to edEmpresa instead of wherever it was.
    j().cbMesRef->setFocus();
    Pesquisar(j(), [](TFrmPesquisaEmpresa& p) {
        p.gridpesquisa->setCurrentIndex(p.dsLocEmpresa->index(3, 0));
        QTest::keyClick(p.gridpesquisa, Qt::Key_Escape);
    });
    EXPECT_EQ(j().edEmpresa->text(), QStringLiteral("9"));
    EXPECT_EQ(j().lblNome->text(), QStringLiteral("ANTIGA"));
    EXPECT_EQ(j().focusWidget(), j().edEmpresa);
}

TEST_F(PesquisaEmpresa, EnterEDuploCliqueSaoOk)
{
    Pesquisar(j(), [](TFrmPesquisaEmpresa& p) {
        // The grid gets focus so that Return reaches it; row 3 is PREFEITURA MUNICIPAL, code 5.
        p.gridpesquisa->setFocus();
        p.gridpesquisa->setCurrentIndex(p.dsLocEmpresa->index(3, 0));
        QTest::keyClick(p.gridpesquisa, Qt::Key_Return);
    });
    EXPECT_EQ(j().edEmpresa->text(), QStringLiteral("5"));
    EXPECT_EQ(j().lblNome->text(), QStringLiteral("PREFEITURA MUNICIPAL"));

    Pesquisar(j(), [](TFrmPesquisaEmpresa& p) {
        // Pending events are processed first so the grid is laid out and visualRect gives the real
        // position of row 1 (CÂMARA MUNICIPAL, code 4).
        QApplication::processEvents();
        const QRect linha = p.gridpesquisa->visualRect(p.dsLocEmpresa->index(1, 1));
        // Through the window, as the platform delivers a double click (press, release,
        // press and double-click).
        const QPoint ponto = p.gridpesquisa->viewport()->mapTo(p.window(), linha.center());
        // The viewport point is mapped into the top-level window because this overload of
        // mouseDClick takes coordinates of the native window.
        QTest::mouseDClick(p.window()->windowHandle(), Qt::LeftButton, {}, ponto);
    });
    EXPECT_EQ(j().edEmpresa->text(), QStringLiteral("4"));
    EXPECT_EQ(j().lblNome->text(), QStringLiteral("CÂMARA MUNICIPAL"));
}

TEST_F(PesquisaEmpresa, ListaVaziaComOkDeixaOsCamposVazios)
{
    // Once every entity row is deleted, OK must empty both fields rather than keep 9/ANTIGA.
    t->instalacao.banco.executar("DELETE FROM TABEMPRESA");
    Pesquisar(j(), [](TFrmPesquisaEmpresa& p) { QTest::mouseClick(p.btnOk, Qt::LeftButton); });
    EXPECT_EQ(j().edEmpresa->text(), QString());
    EXPECT_EQ(j().lblNome->text(), QString());
}

// Pale bands by record number (the first row odd), the selected row light gold, the
// titles on the dark teal.
TEST_F(PesquisaEmpresa, GradePintaFaixasESelecao)
{
    // The image, row rectangles and header colour are captured inside the callback, because the
    // grid is gone once Pesquisar returns.
    QImage grade;
    QRect linhas[3];
    QColor titulo;
    Pesquisar(j(), [&](TFrmPesquisaEmpresa& p) {
        p.gridpesquisa->setCurrentIndex(p.dsLocEmpresa->index(0, 0));
        QApplication::processEvents();
        grade = p.gridpesquisa->viewport()->grab().toImage();
        for (int i = 0; i < 3; ++i)
            linhas[i] = p.gridpesquisa->visualRect(p.dsLocEmpresa->index(i, 1));
        titulo = p.gridpesquisa->horizontalHeader()->grab().toImage().pixelColor(200, 3);
        QTest::mouseClick(p.BitBtn1, Qt::LeftButton);
    });
    auto cor = [&](int linha) {
        // Each colour is sampled 20 pixels in from the right edge of the row's name cell, at its
        // vertical middle.
        return grade.pixelColor(linhas[linha].left() + linhas[linha].width() - 20, linhas[linha].center().y());
    };
    EXPECT_EQ(cor(0), QColor(247, 222, 156));
    EXPECT_EQ(cor(1), QColor(247, 247, 239));
    EXPECT_EQ(cor(2), QColor(239, 239, 230));
    EXPECT_EQ(titulo, QColor(51, 98, 115));
}

// The first row asks for every set in one run.
TEST_F(PesquisaEmpresa, PrimeiraLinhaETodasAsEntidades)
{
    // Row 0 stands for every entity at once: the code field gets "TODAS" instead of a number.
    Pesquisar(j(), [](TFrmPesquisaEmpresa& p) {
        p.gridpesquisa->setCurrentIndex(p.dsLocEmpresa->index(0, 0));
        QTest::mouseClick(p.btnOk, Qt::LeftButton);
    });
    EXPECT_EQ(j().edEmpresa->text(), QStringLiteral("TODAS"));
    EXPECT_EQ(j().lblNome->text(), QStringLiteral("Todas as entidades"));
}
