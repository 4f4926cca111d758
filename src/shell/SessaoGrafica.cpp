#include "shell/SessaoGrafica.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

bool Definida(const char* variavel)
{
    const char* valor = std::getenv(variavel);
    return valor && *valor;
}

QString programaAtual;
QtMessageHandler anterior = nullptr;

void TratarMensagem(QtMsgType tipo, const QMessageLogContext& contexto, const QString& mensagem)
{
    if (tipo == QtFatalMsg && mensagem.contains(QStringLiteral("platform plugin"))) {
        const QByteArray texto =
            (programaAtual +
             QStringLiteral(": n\u00E3o foi poss\u00EDvel abrir a janela: a sess\u00E3o gr\u00E1fica n\u00E3o "
                            "respondeu (DISPLAY=%1). Entre numa sess\u00E3o gr\u00E1fica, ou use gedra-lote "
                            "para gerar os arquivos sem janela.\n")
                 .arg(qEnvironmentVariable("DISPLAY")))
                .toUtf8();
        std::fputs(texto.constData(), stderr);
        std::fflush(stderr);
        std::_Exit(2);
    }
    if (anterior)
        anterior(tipo, contexto, mensagem);
}

// Qt 6 asks for the kind of a listed entry ("Folder", "Drive", "Shortcut") under a context
// that its Portuguese translations of this version do not have yet; Qt's own translation
// of the same words is under the file dialog's context, where Qt 5 asked for them.
class TraducaoTiposDeEntrada : public QTranslator {
public:
    TraducaoTiposDeEntrada(const QTranslator& qt, QObject* pai)
        : QTranslator(pai)
        , qt_(qt)
    {
    }
    bool isEmpty() const override { return false; }
    QString translate(const char* contexto, const char* texto, const char* desambiguacao, int n) const override
    {
        if (qstrcmp(contexto, "QAbstractFileIconProvider") != 0)
            return {};
        const QString propria = qt_.translate(contexto, texto, desambiguacao, n);
        return propria.isEmpty() ? qt_.translate("QFileDialog", texto, desambiguacao, n) : propria;
    }

private:
    const QTranslator& qt_;
};

} // namespace

std::optional<QString> FaltaSessaoGrafica(int argc, char** argv)
{
    if (Definida("DISPLAY") || Definida("WAYLAND_DISPLAY") || Definida("QT_QPA_PLATFORM"))
        return std::nullopt;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return std::nullopt;
    return QStringLiteral("\u00E9 preciso uma sess\u00E3o gr\u00E1fica: nenhuma tela foi encontrada (DISPLAY e "
                          "WAYLAND_DISPLAY vazias). Entre numa sess\u00E3o gr\u00E1fica, ou use gedra-lote para gerar "
                          "os arquivos sem janela.");
}

void TratarFalhaDaPlataforma(const QString& programa)
{
    programaAtual = programa;
    anterior = qInstallMessageHandler(TratarMensagem);
}

bool CarregarTraducoesQt()
{
    // Owned by the application: it lives as long as the texts are asked for.
    // The Windows package puts them beside the program; elsewhere they are Qt's own.
    auto* traducao = new QTranslator(QCoreApplication::instance());
    const QLocale portugues(QLocale::Portuguese, QLocale::Brazil);
    if (!traducao->load(portugues, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QCoreApplication::applicationDirPath() + QStringLiteral("/translations")) &&
        !traducao->load(portugues, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traducao;
        return false;
    }
    if (!QCoreApplication::installTranslator(traducao))
        return false;
    return QCoreApplication::installTranslator(new TraducaoTiposDeEntrada(*traducao, traducao));
}
