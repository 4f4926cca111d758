/*
 * Builds the application object, which names the program and sets its icon through
 * IdentificarAplicacao, and wraps each event delivery so that a std::exception escaping a handler
 * is reported instead of ending the program.
 */
#include "shell/AplicacaoGedra.h"

#include <cstdio>
#include <exception>

#include "shell/SessaoGrafica.h"
#include "windows/InterfaceUsuario.h"
#include "windows/RecursosJanelas.h"
#include <QTranslator>

AplicacaoGedra::AplicacaoGedra(int& argc, char** argv)
    : QApplication(argc, argv)
{
    IdentificarAplicacao();
    CarregarTraducoesQt();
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

bool AplicacaoGedra::notify(QObject* receptor, QEvent* evento)
{
    try {
        return QApplication::notify(receptor, evento);
    } catch (const std::exception& erro) {
        // Without an interface set through definirInterface, the error text goes to the standard
        // error stream.
        if (iu_)
            MostrarExcecao(*iu_, activeWindow(), erro);
        else
            std::fprintf(stderr, "%s\n", erro.what());
    }
    // Reached only after a caught exception; the event counts as not handled.
    return false;
}
