/*
 * Looks up the windows' pictures in the resource folder by name. Each picture is kept as PNGs of
 * several sizes, and the resource is registered once before any lookup. Icons gather every size;
 * pixmaps take the exact size or scale the largest one.
 */
#include "windows/RecursosJanelas.h"

#include <QDir>
#include <QFile>
#include <QtGlobal>

namespace {

const QString PASTA = QStringLiteral(":/imagens");

// The rendered sizes of one picture: "banner-611x68.png", "banner-1222x136.png".
QStringList Arquivos(const QString& nome)
{
    // Files matching name-*.png, sorted by name; empty when the name has none.
    const QStringList arquivos = QDir(PASTA).entryList({nome + QStringLiteral("-*.png")}, QDir::Files, QDir::Name);
    QStringList caminhos;
    for (const QString& arquivo : arquivos)
        caminhos << PASTA + QLatin1Char('/') + arquivo;
    return caminhos;
}

} // namespace

void CarregarRecursosJanelas()
{
    // A function-local static runs the registration only on the first call, thread-safely.
    static const bool CARREGADOS = [] {
        Q_INIT_RESOURCE(janelas);
        return true;
    }();
    (void)CARREGADOS;
}

QIcon IconeJanelas(const QString& nome)
{
    CarregarRecursosJanelas();
    QIcon icone;
    for (const QString& arquivo : Arquivos(nome))
        icone.addFile(arquivo);
    return icone;
}

QPixmap ImagemJanelas(const QString& nome, const QSize& tamanho)
{
    CarregarRecursosJanelas();
    // For example, "banner" at 611x68 first looks for :/imagens/banner-611x68.png.
    const QString exato = PASTA + QStringLiteral("/%1-%2x%3.png").arg(nome).arg(tamanho.width()).arg(tamanho.height());
    if (QFile::exists(exato))
        return QPixmap(exato);
    QPixmap maior;
    for (const QString& arquivo : Arquivos(nome)) {
        const QPixmap p(arquivo);
        // Picks the largest by area; maior starts null with area 0, so any loaded file beats it.
        if (p.width() * p.height() > maior.width() * maior.height())
            maior = p;
    }
    // When no file exists for the name, the null pixmap is returned.
    if (maior.isNull())
        return maior;
    // The aspect ratio is ignored, so the result always has exactly the requested size.
    return maior.scaled(tamanho, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
