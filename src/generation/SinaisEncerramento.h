#pragma once

#include <functional>

// The requests to end that the system sends a program (Ctrl-C, SIGTERM, the session
// ending). Left to their default, the database client library's own handlers take them
// and shut the connections down, so that a run ends as a lost connection. The program
// blocks them in every thread before any thread starts; one thread of its own waits
// for them and runs `aoReceber` there, a thread that may call the database's cancel.
void BloquearSinaisDeEncerramento();
void AoReceberSinalDeEncerramento(std::function<void()> aoReceber);
