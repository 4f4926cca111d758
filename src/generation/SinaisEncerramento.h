#pragma once

#include <functional>
#include <memory>

// The requests to end that the system sends a program (Ctrl-C, SIGTERM, the session
// ending). Left to their default, the database client library's own handlers take them
// and shut the connections down, so that a run ends as a lost connection.
//
// The program's main owns them: constructed first thing in main, before any thread, this
// blocks them in every thread to come; aoReceber starts the one thread that waits for
// them ("gedra-sinais") and runs its call there, a thread that may call the database's
// cancel; destroyed at the end of main, it stops that thread and waits for it.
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
