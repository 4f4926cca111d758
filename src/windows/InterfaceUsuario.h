#pragma once

#include <exception>
#include <optional>

#include <QString>

#include "settings/Mensageiro.h"

class QWidget;

// Everything the windows ask the operator through a modal platform dialog: message
// boxes and the folder dialog. The program shows real dialogs; widget tests answer
// through their own implementation, so no test blocks on a modal box.
class InterfaceUsuario {
public:
    virtual ~InterfaceUsuario() = default;

    // A modal message box with an OK button. Lines may be separated by "\r" (as the
    // run's messages are) or "\n".
    virtual void mensagem(QWidget* pai, const QString& texto, const QString& titulo, Mensageiro::Icone icone) = 0;
    // The folder dialog, opened at `inicial` (the folder already typed); empty when
    // the operator cancels it.
    virtual std::optional<QString> escolherPasta(QWidget* pai, const QString& inicial) = 0;
    // A yes/no question; true only for "Sim".
    virtual bool confirmar(QWidget* pai, const QString& texto, const QString& titulo) = 0;
    // The save dialog, proposing `sugerido`; empty when the operator cancels it.
    virtual std::optional<QString> escolherArquivoSalvar(QWidget* pai, const QString& titulo, const QString& sugerido,
                                                         const QString& filtro) = 0;
};

// Real dialogs.
class InterfaceUsuarioQt : public InterfaceUsuario {
public:
    void mensagem(QWidget* pai, const QString& texto, const QString& titulo, Mensageiro::Icone icone) override;
    std::optional<QString> escolherPasta(QWidget* pai, const QString& inicial) override;
    bool confirmar(QWidget* pai, const QString& texto, const QString& titulo) override;
    std::optional<QString> escolherArquivoSalvar(QWidget* pai, const QString& titulo, const QString& sugerido,
                                                 const QString& filtro) override;
};

// Where the folder dialog opens for a typed folder: that folder, or the nearest one
// above it that exists; the home folder when nothing usable was typed.
QString PastaInicialDoDialogo(const QString& digitada);

// The text of a message as a box shows it: "\r\n" and a lone "\r" become line breaks.
QString TextoDaCaixa(const QString& texto);

// The application's standard error display: the error's text under the application
// title with the error icon. The program goes on afterwards.
void MostrarErro(InterfaceUsuario& iu, QWidget* pai, const QString& texto);
// The same for an exception; engine messages are Windows-1252 bytes.
void MostrarExcecao(InterfaceUsuario& iu, QWidget* pai, const std::exception& erro);
