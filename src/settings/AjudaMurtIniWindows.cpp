// How to make a Murt.ini, in the words of a Windows installation (the zip or the
// installer): the example and LEIAME.txt travel beside the programs.
#include "format/Literal1252.h"
#include "format/Plataforma.h"
#include "format/Texto1252.h"
#include "settings/Conexao.h"

std::string ComoCriarMurtIni()
{
    // Not named Murt.ini itself: beside the programs that name would be taken as the
    // installation's settings, and a new installation would overwrite the office's own.
    const std::string exemplo = Cp1252DeUtf8(PastaDoExecutavel()) + "\\Murt-exemplo.ini";
    return "Para criar um, copie o exemplo comentado\n  " + exemplo +
           "\ncom o nome Murt.ini para a pasta %APPDATA%\\Gedra (crie-a; só para você) ou para a pasta do programa,\n"
           "e ajuste-o. O LEIAME.txt da pasta do programa diz de que Firebird o Gedra precisa e os primeiros passos."_w1252;
}
