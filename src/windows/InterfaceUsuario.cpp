/*
 * Implements the dialogs with real Qt boxes, plus helpers that the windows share. Message and
 * question boxes force plain text and normalise line breaks through TextoDaCaixa. The folder
 * dialog opens at a folder derived from the typed text by PastaInicialDoDialogo. Cancelled file
 * and folder dialogs come back as nullopt. MostrarErro and MostrarExcecao route errors through
 * whatever InterfaceUsuario they are given, so tests can intercept them.
 */
#include "windows/InterfaceUsuario.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "relatorio/TextoQt.h"

namespace {

QMessageBox::Icon IconeCaixa(Mensageiro::Icone icone)
{
    switch (icone) {
    case Mensageiro::Icone::Informacao: return QMessageBox::Information;
    case Mensageiro::Icone::Aviso: return QMessageBox::Warning;
    case Mensageiro::Icone::Erro: return QMessageBox::Critical;
    case Mensageiro::Icone::Nenhum: break;
    }
    // Nenhum, and any value outside the enum, gives a box with no icon.
    return QMessageBox::NoIcon;
}

} // namespace

void InterfaceUsuarioQt::mensagem(QWidget* pai, const QString& texto, const QString& titulo, Mensageiro::Icone icone)
{
    QMessageBox caixa(IconeCaixa(icone), titulo, TextoDaCaixa(texto), QMessageBox::Ok, pai);
    // Plain text keeps a message that contains "<" from being taken as rich text by Qt's automatic
    // detection.
    caixa.setTextFormat(Qt::PlainText);
    caixa.exec();
}

std::optional<QString> InterfaceUsuarioQt::escolherPasta(QWidget* pai, const QString& inicial)
{
    const QString pasta =
        QFileDialog::getExistingDirectory(pai, QStringLiteral("Procurar Pasta"), PastaInicialDoDialogo(inicial));
    if (pasta.isEmpty())
        return std::nullopt;
    // On Windows the dialog's forward slashes come back as backslashes, matching what the operator
    // types.
    return QDir::toNativeSeparators(pasta);
}

bool InterfaceUsuarioQt::confirmar(QWidget* pai, const QString& texto, const QString& titulo)
{
    QMessageBox caixa(QMessageBox::Question, titulo, TextoDaCaixa(texto), QMessageBox::Yes | QMessageBox::No, pai);
    caixa.setTextFormat(Qt::PlainText);
    // With "No" as the default, pressing Enter never confirms by accident.
    caixa.setDefaultButton(QMessageBox::No);
    return caixa.exec() == QMessageBox::Yes;
}

std::optional<QString> InterfaceUsuarioQt::escolherArquivoSalvar(QWidget* pai, const QString& titulo,
                                                                 const QString& sugerido, const QString& filtro)
{
    const QString arquivo = QFileDialog::getSaveFileName(pai, titulo, sugerido, filtro);
    if (arquivo.isEmpty())
        return std::nullopt;
    return arquivo;
}

QString PastaInicialDoDialogo(const QString& digitada)
{
    const QString texto = QDir::fromNativeSeparators(digitada.trimmed());
    // A relative text would be taken from wherever the program happened to start.
    if (texto.isEmpty() || !QDir::isAbsolutePath(texto))
        return QDir::homePath();
    const QString limpo = QDir::cleanPath(texto);
    QString pasta = limpo;
    // The loop climbs one level at a time until it finds a folder that exists. Example:
    // "/home/a/x/y" with x missing gives "/home/a". The top level is its own parent, which ends
    // the climb there.
    while (!QFileInfo(pasta).isDir()) {
        const QString acima = QFileInfo(pasta).path();
        if (acima == pasta)
            return QDir::homePath();
        pasta = acima;
    }
    // Climbing all the way to the top of the file system finds nothing of the operator's.
    if (pasta != limpo && QDir(pasta).isRoot())
        return QDir::homePath();
    return pasta;
}

QString TextoDaCaixa(const QString& texto)
{
    QString t = texto;
    // "\r\n" must be replaced before a lone "\r", or each pair would become two line breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

void MostrarErro(InterfaceUsuario& iu, QWidget* pai, const QString& texto)
{
    iu.mensagem(pai, texto, QString::fromUtf8(TITULO_APLICACAO), Mensageiro::Icone::Erro);
}

void MostrarExcecao(InterfaceUsuario& iu, QWidget* pai, const std::exception& erro)
{
    // The exception text is converted by ParaQString before it is shown.
    MostrarErro(iu, pai, ParaQString(erro.what()));
}
