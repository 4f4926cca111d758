#include "relatorio/RelatorioPdf.h"

#include <stdexcept>

#include <QBuffer>
#include <QByteArray>
#include <QDateTime>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QRegularExpression>

#include "format/GravacaoArquivo.h"
#include "relatorio/RelatorioErros.h"
#include "relatorio/TextoQt.h"

namespace {

[[noreturn]] void Falhar(const std::string& caminho, const QString& motivo)
{
    throw std::runtime_error("N\xE3o foi poss\xEDvel gravar o relat\xF3rio " +
                             DeQString(QString::fromStdString(caminho)) + ": " + DeQString(motivo));
}

// A PDF text string: UTF-16 big-endian with its byte-order mark, in hexadecimal.
QByteArray TextoPdf(const QString& texto)
{
    QByteArray bytes("\xFE\xFF", 2);
    for (const QChar c : texto) {
        bytes.append(static_cast<char>(c.unicode() >> 8));
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
    }
    return '<' + bytes.toHex().toUpper() + '>';
}

// Qt writes the title, the creator and the producer, but no author. An incremental
// update (a new information dictionary, its cross-reference section and a trailer that
// points back to Qt's) adds it without touching a byte of what Qt wrote. Left as Qt
// wrote it when its trailer is not the expected one.
QByteArray ComAutor(QByteArray pdf, const QString& titulo, const QString& autor)
{
    static const QRegularExpression TRAILER(
        QStringLiteral("trailer\\s*<<\\s*/Size (\\d+)\\s*/Info (\\d+) 0 R\\s*/Root (\\d+) 0 R\\s*>>\\s*"
                       "startxref\\s*(\\d+)\\s*%%EOF\\s*$"));
    const QRegularExpressionMatch m = TRAILER.match(QString::fromLatin1(pdf.right(256)));
    if (!m.hasMatch())
        return pdf;
    const QByteArray tamanho = m.captured(1).toLatin1();
    const QByteArray info = m.captured(2).toLatin1();
    const QByteArray raiz = m.captured(3).toLatin1();
    const QByteArray anterior = m.captured(4).toLatin1();
    if (!pdf.endsWith('\n'))
        pdf += '\n';
    const qsizetype posicao = pdf.size();
    pdf += info + " 0 obj\n<<\n/Title " + TextoPdf(titulo) + "\n/Author " + TextoPdf(autor) + "\n/Creator " +
           TextoPdf(autor) + "\n/Producer " + TextoPdf(QStringLiteral("Qt " QT_VERSION_STR)) + "\n/CreationDate (D:" +
           QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddhhmmss")).toLatin1() + "Z)\n>>\nendobj\n";
    const qsizetype xref = pdf.size();
    pdf += "xref\n" + info + " 1\n" + QByteArray::number(posicao).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<<\n/Size " + tamanho + "\n/Info " + info + " 0 R\n/Root " + raiz + " 0 R\n/Prev " + anterior +
           "\n>>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

} // namespace

void GravarRelatorioPdf(const std::string& caminhoPdf, const CabecalhoRelatorio& cabecalho,
                        const std::vector<std::string>& linhas)
{
    const RelatorioErros relatorio(cabecalho, linhas);
    GravarPdf(caminhoPdf, TITULO_RELATORIO_PDF,
              [&relatorio](QPagedPaintDevice& dispositivo) { relatorio.pintar(dispositivo); });
}

void GravarPdf(const std::string& caminhoPdf, const QString& titulo,
               const std::function<void(QPagedPaintDevice&)>& pintar)
{
    // Fonts and the PDF engine live in Qt Gui; without its application object they
    // would crash rather than fail.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        Falhar(caminhoPdf, QStringLiteral("o ambiente gráfico do Qt não foi iniciado"));

    // Drawn in memory (a report is a few pages), completed with its author, then written
    // to a temporary file and renamed at the end, so a failure never leaves a truncated
    // PDF under the requested name.
    QBuffer memoria;
    memoria.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&memoria);
        pdf.setTitle(titulo);
        pdf.setCreator(AUTOR_RELATORIO_PDF);
        try {
            pintar(pdf);
        } catch (const std::runtime_error& erro) {
            Falhar(caminhoPdf, ParaQString(erro.what()));
        }
    }
    const QByteArray conteudo = ComAutor(memoria.data(), titulo, AUTOR_RELATORIO_PDF);

    // A symbolic link under the name is replaced, as for every file the programs write,
    // never written through; the reason of a failure in the words the data files get.
    if (const int erro = GravarInteiro(caminhoPdf, conteudo.toStdString()); erro != 0)
        throw std::runtime_error("N\xE3o foi poss\xEDvel gravar o relat\xF3rio " +
                                 DeQString(QString::fromStdString(caminhoPdf)) + ": " + MotivoErroArquivo(erro));
}
