// gedra-bench-janela: one run of the window program, timed from the press of "Gerar
// Arquivos" to the end of the run, repaint and gauges included: the main window is
// created and started as GedraMURT8 starts it, on the platform that QT_QPA_PLATFORM
// names (offscreen or an X display), and its message boxes are answered at once.
//
//   gedra-bench-janela --config DIR --saida DIR [--empresa E]
//
// Prints the seconds alone on stdout.

#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <string>

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QLineEdit>

#include "settings/Configuracao.h"
#include "shell/InicioGedra.h"
#include "shell/UPrincipalGedra.h"
#include "windows/InterfaceUsuario.h"

namespace {

class Respostas : public InterfaceUsuario {
public:
    void mensagem(QWidget*, const QString& texto, const QString&, Mensageiro::Icone) override
    {
        std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData());
    }
    std::optional<QString> escolherPasta(QWidget*, const QString&) override { return std::nullopt; }
    bool confirmar(QWidget*, const QString&, const QString&) override { return false; }
    std::optional<QString> escolherArquivoSalvar(QWidget*, const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
};

} // namespace

int main(int argc, char** argv)
{
    std::map<std::string, std::string> op;
    for (int i = 1; i + 1 < argc; i += 2)
        op[argv[i]] = argv[i + 1];
    if (!op.count("--config") || !op.count("--saida")) {
        std::fputs("uso: gedra-bench-janela --config DIR --saida DIR [--empresa E]\n", stderr);
        return 2;
    }
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("GedraMURT8"));
    DefinirPastaConfiguracao(op["--config"]);
    Respostas iu;
    TfrmPrincipalGedra janela(QStringList{QStringLiteral("GedraMURT8"), QStringLiteral("MURT"),
                                          QStringLiteral("bench")},
                              iu);
    if (!IniciarGedra(janela))
        return 3;
    QApplication::processEvents();
    janela.spGeraClick();
    janela.edEmpresa->setText(QString::fromStdString(op.count("--empresa") ? op["--empresa"] : std::string()));
    std::string saida = op["--saida"];
    if (saida.back() != '/')
        saida += '/';
    janela.edCaminho->setText(QString::fromStdString(saida));
    janela.cbMesRef->setCurrentIndex(0); // TODOS
    QApplication::processEvents();

    // The run goes on its own thread; the window's loop runs meanwhile (repaints, gauges),
    // up to the window's closing steps.
    QEventLoop laco;
    QObject::connect(&janela, &TfrmPrincipalGedra::execucaoTerminada, &laco, &QEventLoop::quit);
    const auto inicio = std::chrono::steady_clock::now();
    janela.btnGeraArqClick();
    if (janela.emExecucao())
        laco.exec();
    const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    std::printf("%.3f\n", segundos);
    return 0;
}
