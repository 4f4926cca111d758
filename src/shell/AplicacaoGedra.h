#pragma once

#include <QApplication>

class InterfaceUsuario;

// Gedra's name, organisation, version, desktop entry and window icon, for the task bar
// and the desktop. The application object sets them; tests call it on theirs.
void IdentificarAplicacao();

// The application object. An error that no handler caught reaches the operator as the
// standard error box, and the program goes on.
class AplicacaoGedra : public QApplication {
    Q_OBJECT

public:
    AplicacaoGedra(int& argc, char** argv);

    void definirInterface(InterfaceUsuario* iu) { iu_ = iu; }
    bool notify(QObject* receptor, QEvent* evento) override;

private:
    InterfaceUsuario* iu_ = nullptr;
};
