#pragma once

#include <functional>

#include "generation/SinaisEncerramento.h"

class QObject;

// The requests to end that the system sends the program (the session ending, Ctrl-C
// in a terminal), taken by `sinais`, which main owns: from then on each request runs
// `aoPedir` on the user-interface thread. `dono` owns the notifier.
void EncerrarAoReceberSinal(QObject* dono, SinaisEncerramento& sinais, std::function<void()> aoPedir);
