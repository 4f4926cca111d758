// How to make a Murt.ini, in the words of a Linux installation (the Debian package).
#include "format/Literal1252.h"
#include "settings/Conexao.h"

namespace {

// Where the package puts its commented example of Murt.ini.
const char* const EXEMPLO_MURT_INI = "/usr/share/doc/gedra/examples/Murt.ini";

} // namespace

std::string ComoCriarMurtIni()
{
    return std::string("Para criar um, copie o exemplo comentado\n  ") + EXEMPLO_MURT_INI +
           "\npara ~/.config/gedra/Murt.ini (ou /etc/gedra/Murt.ini, para todos os usuários) e ajuste-o.\n"
           "Para experimentar com dados de demonstração:\n"
           "  gedra-demo --out ~/gedra-demo\n"
           "  GEDRA_CONFIG=~/gedra-demo GedraMURT8"_w1252;
}
