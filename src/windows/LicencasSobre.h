#pragma once

#include <QString>

// What "Sobre o Gedra" says of the licences, in this platform's facts: where the
// libraries come from (the system's packages on Linux, the program's folder on Windows)
// and where their full texts are. One twin per platform (LicencasSobrePosix.cpp,
// LicencasSobreWindows.cpp).
QString TextoLicencasSobre();
