/*
 * Builds the about dialog: the program's picture on the left, and beside it the title, version,
 * library versions and licence text, with an OK button underneath. The window keeps only its title
 * bar and close button.
 */
#include "windows/SobreGedra.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QtGlobal>

#include "windows/LicencasSobre.h"
#include "windows/RecursosJanelas.h"

namespace {

// Text is shown as plain text, never rich text, wraps, and can be selected with the mouse so the
// versions can be copied.
QLabel* Rotulo(QWidget* pai, const char* nome, const QString& texto)
{
    auto* rotulo = new QLabel(texto, pai);
    rotulo->setObjectName(QLatin1String(nome));
    rotulo->setTextFormat(Qt::PlainText);
    rotulo->setWordWrap(true);
    rotulo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return rotulo;
}

} // namespace

TfrmSobre::TfrmSobre(const InformacoesSobre& informacoes, QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmSobre"));
    setWindowTitle(QStringLiteral("Sobre o Gedra"));
    CarregarRecursosJanelas();

    auto* icone = new QLabel(this);
    icone->setPixmap(ImagemJanelas(QStringLiteral("gedra"), {96, 96}));
    icone->setAlignment(Qt::AlignTop);

    auto* titulo = new QLabel(QStringLiteral("Gedra \u2014 Gerador de Arquivos Digitais"), this);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    // For example, a 9 pt default font gives a 12.6 pt title.
    negrito.setPointSizeF(negrito.pointSizeF() * 1.4);
    titulo->setFont(negrito);

    lblVersao = Rotulo(this, "lblVersao", QStringLiteral("Vers\u00E3o %1").arg(informacoes.versao));
    lblBibliotecas =
        Rotulo(this, "lblBibliotecas",
               QStringLiteral("Qt %1 (compilado com Qt %2)\nCliente Firebird: %3")
                   .arg(QString::fromLatin1(qVersion()), QStringLiteral(QT_VERSION_STR), informacoes.clienteFirebird));
    lblLicencas = Rotulo(this, "lblLicencas", TextoLicencasSobre());

    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* textos = new QVBoxLayout;
    textos->addWidget(titulo);
    textos->addWidget(lblVersao);
    textos->addSpacing(8);
    textos->addWidget(lblBibliotecas);
    textos->addSpacing(8);
    textos->addWidget(lblLicencas);
    auto* lado = new QHBoxLayout;
    lado->addWidget(icone);
    lado->addSpacing(12);
    // Stretch 1 gives the text column any extra width while the picture keeps its size.
    lado->addLayout(textos, 1);
    auto* coluna = new QVBoxLayout(this);
    coluna->addLayout(lado);
    coluna->addWidget(botoes);
    setMinimumWidth(660);
}
