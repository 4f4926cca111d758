#pragma once

#include <functional>
#include <memory>

// The requests to end that the system sends a program (Ctrl-C, SIGTERM, the session
// ending). Left to their default, the database client library's own handlers take them
// and shut the connections down, so that a run ends as a lost connection. The program
// blocks them in every thread before any thread starts; one thread of its own waits
// for them and runs `aoReceber` there, a thread that may call the database's cancel.
void BloquearSinaisDeEncerramento();
void AoReceberSinalDeEncerramento(std::function<void()> aoReceber);

// The same for a program whose main owns them: constructed first thing in main, before
// any thread, it blocks them; aoReceber starts the one thread that waits for them
// ("gedra-sinais"); destroyed at the end of main, it stops that thread and waits for it.
class SinaisEncerramento {
public:
    SinaisEncerramento();
    ~SinaisEncerramento();
    SinaisEncerramento(const SinaisEncerramento&) = delete;
    SinaisEncerramento& operator=(const SinaisEncerramento&) = delete;

    // At most once.
    void aoReceber(std::function<void()> aoReceber);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
