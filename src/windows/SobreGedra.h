#pragma once

#include <QDialog>
#include <QString>

class QLabel;

// What the "about" window tells that only the program knows.
struct InformacoesSobre {
    QString versao;          // VERSAO_EXE
    QString clienteFirebird; // the client library and its version (VersaoClienteFirebird)
};

// "Sobre o Gedra": the program's version, the versions of Qt and of the Firebird
// client it runs with, and the licences of the program and of its libraries.
class TfrmSobre : public QDialog {
    Q_OBJECT

public:
    TfrmSobre(const InformacoesSobre& informacoes, QWidget* pai = nullptr);

    QLabel* lblVersao;
    QLabel* lblBibliotecas;
    QLabel* lblLicencas;
};
