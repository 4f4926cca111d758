#pragma once

#include <string>

#include <QString>

// The one crossing between the engine's Windows-1252 bytes and Qt's Unicode text, for
// the windows and the reports (over the codec of format/Texto1252.h).
QString ParaQString(const std::string& cp1252);
// Characters that Windows-1252 cannot hold become '?', one per character.
std::string DeQString(const QString& texto);
