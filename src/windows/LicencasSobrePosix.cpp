/*
 * Returns the licence text for the About box on POSIX systems as a fixed string.
 */
#include "windows/LicencasSobre.h"

QString TextoLicencasSobre()
{
    return QStringLiteral(
        "Licen\u00E7as\n"
        "Gedra: \u00A9 Equipe Gedra, todos os direitos reservados.\n"
        "Qt 6 (bibliotecas compartilhadas do sistema): GNU LGPL vers\u00E3o 3.\n"
        "Cliente Firebird (fbclient) e motor embutido: Initial Developer's Public License 1.0 e "
        "InterBase Public License 1.0.\n"
        "SimpleIni (leitura dos arquivos INI): licen\u00E7a MIT.\n"
        "Os textos completos est\u00E3o em /usr/share/doc/gedra/copyright e nos pacotes de cada biblioteca.");
}
