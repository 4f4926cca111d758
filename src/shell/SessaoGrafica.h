#pragma once

#include <optional>

#include <QString>

// Why the window program cannot show a window here, in the operator's words, or
// nothing. Checked before the application object exists: without a display Qt would
// end the program with its own English abort.
std::optional<QString> FaltaSessaoGrafica(int argc, char** argv);

// From here on, a platform plugin that cannot start (a display that does not answer,
// a missing plugin) ends the program with a Portuguese line and status 2 instead of
// Qt's abort.
void TratarFalhaDaPlataforma(const QString& programa);

// Loads Qt's own Brazilian Portuguese texts (its dialogs' buttons, labels and titles)
// into the running application. False when the system has none installed: the
// dialogs then speak English.
bool CarregarTraducoesQt();
