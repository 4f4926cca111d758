/*
 * Paints the receipt box: a bold title, four rows of origin fields, a table with one row per file,
 * and a closing line on how to check the hashes. AlturaRecibo adds up the same rows that
 * PintarRecibo steps through, so a caller can reserve the height before painting; the two must
 * change together. All sizes are millimetres converted through Escala.
 */
#include "relatorio/ReciboRelatorio.h"

#include <QFont>

#include "relatorio/GeometriaRelatorio.h"
#include "relatorio/TextoQt.h"

namespace G = GeometriaRelatorio;

namespace {

constexpr double LINHA = 4.3;
constexpr double TITULO = 6.5;
constexpr int LINHAS_ORIGEM = 4;

QFont Fonte(double pontos, bool negrito = false, bool fixa = false)
{
    // The style hint lets Qt fall back to some monospace or sans serif face when the named family
    // is not installed.
    QFont fonte(fixa ? QStringLiteral("Courier New") : QStringLiteral("Sans Serif"));
    fonte.setStyleHint(fixa ? QFont::Monospace : QFont::SansSerif);
    fonte.setPointSizeF(pontos);
    fonte.setBold(negrito);
    return fonte;
}

QString Ou(const std::string& texto)
{
    // An empty field prints a placeholder instead of nothing, so a blank reads as not given.
    return texto.empty() ? QStringLiteral("não informado") : ParaQString(texto);
}

// "Rótulo: valor", the label in bold.
void Campo(QPainter& p, const Escala& e, double x, double y, double largura, const QString& rotulo,
           const QString& valor)
{
    p.setFont(Fonte(7.5, true));
    const QRectF caixa = e.caixa(x, y, largura, LINHA);
    QRectF usado;
    // The bold label's drawn extent comes back in usado, so the value starts right where the label
    // ends.
    p.drawText(caixa, Qt::AlignLeft | Qt::AlignVCenter, rotulo + QStringLiteral(": "), &usado);
    p.setFont(Fonte(7.5));
    // The value is measured in the plain font set just before it and elided in the middle, so both
    // ends of a long name stay visible within the field.
    p.drawText(QRectF(usado.right(), caixa.top(), caixa.right() - usado.right(), caixa.height()),
               Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(valor, Qt::ElideMiddle, static_cast<int>(caixa.right() - usado.right())));
}

QString Milhares(unsigned long long n)
{
    QString texto = QString::number(n);
    // A dot goes every three digits from the right, stopping before the first digit: 1234567
    // becomes "1.234.567", and 123 gets none.
    for (int i = static_cast<int>(texto.size()) - 3; i > 0; i -= 3)
        texto.insert(i, QLatin1Char('.'));
    return texto;
}

} // namespace

double AlturaRecibo(const Recibo& recibo)
{
    // The sum is the title, four origin rows, a 2 mm gap, the header row plus one row per file, a
    // 2 mm gap, the closing line and 2 mm below it. With three files: 6.5 + 17.2 + 2 + 17.2 + 2 +
    // 4.3 + 2 = 51.2 mm.
    return TITULO + LINHAS_ORIGEM * LINHA + 2 + LINHA * (1 + static_cast<double>(recibo.arquivos.size())) + 2 + LINHA +
           2;
}

void PintarRecibo(QPainter& p, const Escala& e, double topo, const Recibo& recibo, bool entregavel)
{
    const double x0 = G::DETALHE_ESQUERDA;
    const double largura = G::DETALHE_LARGURA;
    p.setPen(QPen(QColor(90, 90, 90), e.y(0.3)));
    p.setBrush(Qt::NoBrush);
    // The frame is drawn 1 mm shorter than AlturaRecibo, so it ends 1 mm below the closing line
    // and leaves 1 mm before whatever follows.
    p.drawRect(e.caixa(x0, topo, largura, AlturaRecibo(recibo) - 1));
    p.setPen(Qt::black);
    p.setFont(Fonte(9.0, true));
    p.drawText(e.caixa(x0 + 3, topo + 1, largura - 6, TITULO - 1), Qt::AlignLeft | Qt::AlignVCenter,
               entregavel ? QStringLiteral("RECIBO DOS ARQUIVOS ENTREGUES") : QStringLiteral("ARQUIVOS GERADOS"));

    const OrigemRecibo& o = recibo.origem;
    const double x = x0 + 3;
    const double meia = (largura - 6) / 2;
    double y = topo + TITULO;
    Campo(p, e, x, y, meia, QStringLiteral("Exercício"), Ou(o.exercicio));
    Campo(p, e, x + meia, y, meia, QStringLiteral("Período"), Ou(o.periodo));
    y += LINHA;
    // An empty company code means the consolidated set; in either case the entity's name follows
    // after a dash when it is known.
    const QString entidade =
        o.empresa.empty()
            ? QStringLiteral("consolidado") +
                  (o.nomeEmpresa.empty() ? QString() : QStringLiteral(" – ") + ParaQString(o.nomeEmpresa))
            : ParaQString(o.empresa) +
                  (o.nomeEmpresa.empty() ? QString() : QStringLiteral(" – ") + ParaQString(o.nomeEmpresa));
    Campo(p, e, x, y, meia, QStringLiteral("Entidade"), entidade);
    Campo(p, e, x + meia, y, meia, QStringLiteral("CODAUDESP"),
          o.empresa.empty() && o.codAudesp.empty() ? QStringLiteral("–") : Ou(o.codAudesp));
    y += LINHA;
    Campo(p, e, x, y, largura - 6, QStringLiteral("Banco de dados"), Ou(o.banco));
    y += LINHA;
    const double terco = (largura - 6) / 3;
    Campo(p, e, x, y, terco, QStringLiteral("Programa"),
          o.versao.empty() ? QStringLiteral("não informado") : QStringLiteral("Gedra ") + ParaQString(o.versao));
    Campo(p, e, x + terco, y, terco, QStringLiteral("Operador"), Ou(o.operador));
    Campo(p, e, x + 2 * terco, y, terco, QStringLiteral("Data e hora"), Ou(o.dataHora));
    // The extra 2 mm is the gap that AlturaRecibo counts before the table.
    y += LINHA + 2;

    // Name, records, bytes, SHA-256 (its 64 digits in a small fixed pitch, whole).
    // The counts wide enough for millions and their header; the hash keeps its whole width.
    const double colunas[] = {62, 18, 18, largura - 6 - 98};
    const auto linha = [&](double yy, const QString(&textos)[4], bool cabecalho) {
        double xx = x;
        for (int c = 0; c < 4; ++c) {
            // Only data rows use the small fixed pitch in the hash column; the header row is bold
            // in every column.
            p.setFont(c == 3 && !cabecalho ? Fonte(5.4, false, true) : Fonte(7.5, cabecalho));
            const Qt::Alignment alinhamento = (c == 1 || c == 2 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
            // The hash text is inset 2 mm from the bytes column, and the counts are right-aligned
            // so their digits line up.
            p.drawText(e.caixa(xx + (c == 3 ? 2 : 0), yy, colunas[c] - (c == 3 ? 2 : 0), LINHA), alinhamento,
                       textos[c]);
            xx += colunas[c];
        }
    };
    p.fillRect(e.caixa(x, y, largura - 6, LINHA), QColor(230, 230, 230));
    const QString cabecalho[4] = {QStringLiteral("Arquivo"), QStringLiteral("Registros"), QStringLiteral("Bytes"),
                                  QStringLiteral("SHA-256")};
    linha(y, cabecalho, true);
    y += LINHA;
    for (const ArquivoRecibo& a : recibo.arquivos) {
        const QString textos[4] = {ParaQString(a.nome), Milhares(static_cast<unsigned long long>(a.registros)),
                                   Milhares(a.bytes), QString::fromLatin1(a.sha256.c_str())};
        linha(y, textos, false);
        y += LINHA;
    }
    y += 2;
    p.setFont(Fonte(7.0));
    p.setPen(QColor(70, 70, 70));
    p.drawText(e.caixa(x, y, largura - 6, LINHA), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Para conferir, na pasta dos arquivos: sha256sum -c %1 (ou gedra-validar PASTA)")
                   .arg(QString::fromLatin1(NOME_MANIFESTO)));
}
