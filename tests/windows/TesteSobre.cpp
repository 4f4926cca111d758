// Gedra as a desktop application: its identity for the task bar, and the "Sobre o
// Gedra" window reached from the header.
#include <gtest/gtest.h>

#include <filesystem>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include "ApoioJanelas.h"
#include "shell/AplicacaoGedra.h"
#include "shell/UPrincipalGedra.h"
#include "shell/VersaoExe.h"
#include "windows/SobreGedra.h"

namespace fs = std::filesystem;

TEST(Sobre, IdentidadeDaAplicacaoCorrespondeAEntradaDaAreaDeTrabalho)
{
    GarantirAplicacaoJanelas();
    // IdentificarAplicacao must set the name, organization, version from VERSAO_EXE and a window
    // icon that can be drawn at 48 by 48.
    IdentificarAplicacao();
    EXPECT_EQ(QApplication::applicationName(), QStringLiteral("GedraMURT8"));
    EXPECT_EQ(QApplication::organizationName(), QStringLiteral("Gedra"));
    EXPECT_EQ(QApplication::applicationVersion(), QString::fromStdString(VERSAO_EXE()));
    const QIcon icone = QApplication::windowIcon();
    EXPECT_FALSE(icone.pixmap(48, 48).isNull());
    // The task bar finds the desktop entry, and its icon, by this name.
    const fs::path entrada = fs::path(GEDRA_FIXTURES).parent_path().parent_path() / "pacote" /
                             (QGuiApplication::desktopFileName().toStdString() + ".desktop");
    // The entry is looked up two levels above the fixtures folder, in "pacote", under the desktop
    // file name plus ".desktop".
    EXPECT_TRUE(fs::exists(entrada)) << entrada;
}

TEST(Sobre, CabecalhoAbreSobreComVersoesELicencas)
{
    JanelaTeste t;
    ASSERT_TRUE(t.iniciou);
    TfrmPrincipalGedra& j = *t.janela;
    ASSERT_TRUE(j.btnSobre->isVisible());
    EXPECT_EQ(j.btnSobre->toolTip(), QStringLiteral("Sobre o Gedra"));
    // The click returns with the window still visible, so it is opened without a blocking loop and
    // can be found as a child of the main window.
    QTest::mouseClick(j.btnSobre, Qt::LeftButton);

    auto* sobre = j.findChild<TfrmSobre*>();
    ASSERT_NE(sobre, nullptr);
    EXPECT_TRUE(sobre->isVisible());
    EXPECT_TRUE(sobre->isModal());
    EXPECT_EQ(sobre->windowTitle(), QStringLiteral("Sobre o Gedra"));
    EXPECT_EQ(sobre->lblVersao->text(), QStringLiteral("Versão ") + QString::fromStdString(VERSAO_EXE()));
    const QString bibliotecas = sobre->lblBibliotecas->text();
    EXPECT_TRUE(bibliotecas.startsWith(QStringLiteral("Qt ") + QString::fromLatin1(qVersion())))
        << bibliotecas.toStdString();
    // The client library that the program loaded, and its own version.
    EXPECT_TRUE(bibliotecas.contains(QStringLiteral("Cliente Firebird: libfbclient.so.2: ")))
        << bibliotecas.toStdString();
    // The client's own version string must read "Firebird 3" with four numeric parts, followed by
    // " (".
    EXPECT_TRUE(bibliotecas.contains(QRegularExpression(QStringLiteral(": Firebird 3\\.\\d+\\.\\d+\\.\\d+ \\("))))
        << bibliotecas.toStdString();
    // Each licence is matched as a substring of the licence label.
    for (const char* licenca : {"todos os direitos reservados", "GNU LGPL", "InterBase Public License", "MIT"})
        EXPECT_TRUE(sobre->lblLicencas->text().contains(QLatin1String(licenca))) << licenca;

    QPointer<TfrmSobre> fechado(sobre);
    sobre->accept();
    // accept closes the dialog and schedules its deletion. Flushing the deferred deletes lets the
    // QPointer confirm the window was freed.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(fechado.isNull());
}
