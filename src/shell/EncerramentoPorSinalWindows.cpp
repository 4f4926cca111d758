#include "shell/EncerramentoPorSinal.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include "generation/SinaisEncerramento.h"

void EncerrarAoReceberSinal(QObject* dono, SinaisEncerramento& sinais, std::function<void()> aoPedir)
{
    // The console control handler runs on a thread of the system's: each request is
    // queued to the user-interface thread through a receiver that `dono` owns.
    auto* receptor = new QObject(dono);
    QPointer<QObject> guarda(receptor);
    sinais.aoReceber([guarda, aoPedir = std::move(aoPedir)] {
        if (QObject* r = guarda.data())
            QMetaObject::invokeMethod(r, aoPedir, Qt::QueuedConnection);
    });
}
