#include "shell/AplicacaoGedra.h"

#include <cstdio>
#include <exception>

#include <QTranslator>

#include "windows/InterfaceUsuario.h"
#include "windows/RecursosJanelas.h"

TAplicacaoGedra::TAplicacaoGedra(int& argc, char** argv)
    : QApplication(argc, argv)
{
    IdentificarAplicacao();
    // Qt's own texts (the buttons of its dialogs) in Portuguese, from the translations
    // that the Windows package puts beside the program; elsewhere there are none there.
    auto* traducao = new QTranslator(this);
    if (traducao->load(QStringLiteral("qtbase_pt_BR"), applicationDirPath() + QStringLiteral("/translations")))
        installTranslator(traducao);
}

void IdentificarAplicacao()
{
    QApplication::setApplicationName(QStringLiteral("GedraMURT8"));
    QApplication::setOrganizationName(QStringLiteral("Gedra"));
    QApplication::setApplicationVersion(QStringLiteral(GEDRA_VERSAO));
    // The desktop entry's name: task bars match the running window to its entry (and so
    // to its icon) through it.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.gedra.GedraMURT8"));
    CarregarRecursosJanelas();
    QApplication::setWindowIcon(IconeJanelas(QStringLiteral("gedra")));
}

bool TAplicacaoGedra::notify(QObject* receptor, QEvent* evento)
{
    try {
        return QApplication::notify(receptor, evento);
    } catch (const std::exception& erro) {
        if (iu_)
            MostrarExcecao(*iu_, activeWindow(), erro);
        else
            std::fprintf(stderr, "%s\n", erro.what());
    }
    return false;
}
