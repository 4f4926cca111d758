// The package information window: one root per module of this very process.
#include <unistd.h>

#include <climits>

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>

#include "ApoioJanelas.h"
#include "windows/PackForm.h"

namespace {

// Two units are registered for the executable. The first is flagged as the main unit and shows as
// "( Main Unit )"; the second has no flag and shows as its name plus a space.
const UnidadeTabela UNIDADES_TESTE[] = {{"testes_windows", true}, {"TestePacotes", false}};

// Filhos returns the column-0 texts of the direct children in tree order, so list comparisons
// check order as well as content.
QStringList Filhos(QTreeWidgetItem* item)
{
    QStringList textos;
    for (int i = 0; i < item->childCount(); ++i)
        textos << item->child(i)->text(0);
    return textos;
}

// Filho returns the first direct child whose column-0 text matches exactly, or nullptr when none
// does.
QTreeWidgetItem* Filho(QTreeWidgetItem* item, const QString& texto)
{
    for (int i = 0; i < item->childCount(); ++i)
        if (item->child(i)->text(0) == texto)
            return item->child(i);
    return nullptr;
}

} // namespace

TEST(JanelaPacotes, UmaRaizPorModuloComContainsERequires)
{
    GarantirAplicacaoJanelas();
    // The units are registered before TForm1 is built, so the executable's root reflects them. The
    // last line of the test clears the registration so later tests see none.
    RegistrarUnidadesExecutavel(UNIDADES_TESTE, 2, "Testes das janelas");
    const std::vector<InformacaoModulo> modulos = ModulosCarregados();
    QPointer<TForm1> janela = new TForm1(nullptr);
    QTreeWidget* arvore = janela->TreeView1;
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Package Information"));
    ASSERT_EQ(arvore->topLevelItemCount(), static_cast<int>(modulos.size()));
    // More than three roots means the executable plus several shared libraries are listed, not
    // just the executable.
    ASSERT_GT(modulos.size(), 3u);

    // The executable first, by its full path, with its units, needed libraries and description.
    char caminho[PATH_MAX] = {};
    // readlink does not add a terminating null, so the buffer is zeroed and one byte is held back.
    // The result must be positive for the path to be usable.
    ASSERT_GT(::readlink("/proc/self/exe", caminho, sizeof caminho - 1), 0);
    QTreeWidgetItem* executavel = arvore->topLevelItem(0);
    EXPECT_EQ(executavel->text(0), QString::fromLocal8Bit(caminho));
    EXPECT_EQ(Filhos(executavel), (QStringList{QStringLiteral("Contains"), QStringLiteral("Requires"),
                                               QStringLiteral("Description: Testes das janelas")}));
    EXPECT_EQ(Filhos(executavel->child(0)),
              (QStringList{QStringLiteral("testes_windows ( Main Unit )"), QStringLiteral("TestePacotes ")}));
    const QStringList requeridos = Filhos(executavel->child(1));
    // Only membership is checked, since the full list of needed libraries depends on how the test
    // binary was linked.
    EXPECT_TRUE(requeridos.contains(QStringLiteral("libQt6Widgets.so.6"))) << requeridos.join(' ').toStdString();

    // Every other module: "Contains" (empty) and "Requires", no description.
    bool achouWidgets = false;
    for (int i = 1; i < arvore->topLevelItemCount(); ++i) {
        QTreeWidgetItem* raiz = arvore->topLevelItem(i);
        EXPECT_EQ(raiz->childCount(), 2) << raiz->text(0).toStdString();
        EXPECT_EQ(raiz->child(0)->text(0), QStringLiteral("Contains"));
        EXPECT_EQ(raiz->child(0)->childCount(), 0);
        EXPECT_EQ(raiz->child(1)->text(0), QStringLiteral("Requires"));
        // The Qt Widgets root is found by the suffix of its full path, and its Requires node must
        // name libQt6Gui.so.6.
        if (raiz->text(0).endsWith(QStringLiteral("/libQt6Widgets.so.6"))) {
            achouWidgets = true;
            EXPECT_NE(Filho(raiz->child(1), QStringLiteral("libQt6Gui.so.6")), nullptr);
        }
    }
    EXPECT_TRUE(achouWidgets);

    // Escape closes it, with the focus in the tree, and it frees itself.
    janela->show();
    arvore->setFocus();
    QTest::keyClick(arvore, Qt::Key_Escape);
    // Escape closes the form and it frees itself through a deferred delete. Flushing those events
    // lets the QPointer show that the object is gone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(janela.isNull());
    RegistrarUnidadesExecutavel(nullptr, 0, nullptr);
}

// The first flag of UnidadeContida gives "Main Unit", the second "Package Unit" and the third
// "Weak Unit". With no flag set, only the name plus a space remains.
TEST(JanelaPacotes, MarcasDasUnidades)
{
    struct Caso {
        UnidadeContida unidade;
        const char* texto;
    };
    for (const Caso& c :
         {Caso{{"Proj", true, false, false}, "Proj ( Main Unit )"},
          Caso{{"Proj", true, false, true}, "Proj ( Main Unit Weak Unit )"},
          Caso{{"Pct", false, true, false}, "Pct ( Package Unit )"}, Caso{{"Comum", false, false, false}, "Comum "}})
        EXPECT_EQ(TForm1::textoUnidade(c.unidade), QString::fromUtf8(c.texto));
}

TEST(JanelaPacotes, SemDescricaoNaoHaNosDeDescricaoNemDeMarcasDoPacote)
{
    GarantirAplicacaoJanelas();
    // Both modules set the two final flags, yet only the module with a description gets the
    // "Design Only" and "Run Only" nodes; the empty description drops them together with the
    // description node.
    InformacaoModulo comDescricao{"/opt/a.so", {"libb.so"}, {}, "Pacote A", true, true};
    InformacaoModulo semDescricao{"/opt/b.so", {}, {}, "", true, true};
    TForm1 janela({comDescricao, semDescricao}, nullptr);
    QTreeWidgetItem* a = janela.TreeView1->topLevelItem(0);
    EXPECT_EQ(Filhos(a), (QStringList{QStringLiteral("Contains"), QStringLiteral("Requires"),
                                      QStringLiteral("Description: Pacote A"), QStringLiteral("Design Only"),
                                      QStringLiteral("Run Only")}));
    EXPECT_EQ(Filhos(a->child(1)), QStringList{QStringLiteral("libb.so")});
    EXPECT_EQ(Filhos(janela.TreeView1->topLevelItem(1)),
              (QStringList{QStringLiteral("Contains"), QStringLiteral("Requires")}));
}
