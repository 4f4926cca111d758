/*
 * Returns the licence text for the About box on Windows, naming the DLLs shipped in the program's
 * folder and inserting that folder's path.
 */
#include "windows/LicencasSobre.h"

#include <QCoreApplication>
#include <QDir>

QString TextoLicencasSobre()
{
    // The libraries travel in the program's folder, with their licences in the bundle.
    const QString pasta = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
    // The folder replaces %1. Inserting it with arg() instead of concatenation leaves the literal
    // in one piece.
    return QStringLiteral(
               "Licen\u00E7as\n"
               "Gedra: \u00A9 Equipe Gedra, todos os direitos reservados (LICENCA.txt).\n"
               "Na pasta do programa, %1:\n"
               "Qt 6 (Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll, Qt6PrintSupport.dll e os plugins): GNU LGPL "
               "vers\u00E3o 3.\n"
               "libgcrypt-20.dll e libgpg-error-0.dll: GNU LGPL vers\u00E3o 2.1 ou posterior.\n"
               "libstdc++-6.dll e libgcc_s_seh-1.dll (GCC): GNU GPL vers\u00E3o 3 com a exce\u00E7\u00E3o da "
               "biblioteca de execu\u00E7\u00E3o do GCC; libwinpthread-1.dll (MinGW-w64): licen\u00E7a MIT.\n"
               "Cliente Firebird (fbclient.dll) e motor embutido: Initial Developer's Public License 1.0 e "
               "InterBase Public License 1.0.\n"
               "SimpleIni (leitura dos arquivos INI): licen\u00E7a MIT.\n"
               "Os textos completos est\u00E3o em LICENCA.txt e na pasta licencas da pasta do programa.")
        .arg(pasta);
}
