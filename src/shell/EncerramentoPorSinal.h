#pragma once

#include <functional>

#include "generation/SinaisEncerramento.h"

class QObject;

// The requests to end that the system sends the program (the session ending, Ctrl-C
// in a terminal), blocked in every thread (BloquearSinaisDeEncerramento) before any
// starts. From then on each request runs `aoPedir` on the user-interface thread.
// `dono` owns the notifier.
void EncerrarAoReceberSinal(QObject* dono, std::function<void()> aoPedir);
