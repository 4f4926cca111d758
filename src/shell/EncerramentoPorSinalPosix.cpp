/*
 * Passes each end request across threads through a local socket pair: the signal callback writes
 * one byte to one end, and a notifier on the other end reads it on the user-interface thread and
 * runs aoPedir.
 */
#include "shell/EncerramentoPorSinal.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>

#include "generation/SinaisEncerramento.h"

void EncerrarAoReceberSinal(QObject* dono, SinaisEncerramento& sinais, std::function<void()> aoPedir)
{
    int canal[2];
    // If the pair cannot be made, nothing is registered.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, canal) != 0)
        return;
    const int leitura = canal[1];
    auto* aviso = new QSocketNotifier(leitura, QSocketNotifier::Read, dono);
    QObject::connect(aviso, &QSocketNotifier::activated, aviso, [leitura, aoPedir = std::move(aoPedir)] {
        char byte = 0;
        [[maybe_unused]] const ssize_t lido = ::read(leitura, &byte, 1);
        aoPedir();
    });
    // One byte per request, from the waiting thread to the user-interface thread.
    sinais.aoReceber([escrita = canal[0]] {
        const char byte = 1;
        [[maybe_unused]] const ssize_t escrito = ::write(escrita, &byte, 1);
    });
}
