/*
 * Test support for driving the main window inside the test process. It makes sure one QApplication
 * exists (offscreen unless the caller chose a platform) and points the configuration folder at a
 * scratch database for the life of a test. It builds the main window with a scripted user
 * interface that records messages and answers dialogs from queues. Helpers then wait on the event
 * loop for a generation run to end, a modal window to appear, a status row to complete or each
 * queued report, so a test can act or record window state at that moment.
 */
#include "ApoioJanelas.h"

#include <filesystem>
#include <fstream>

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "settings/Configuracao.h"
#include "shell/InicioGedra.h"
#include "shell/UPrincipalGedra.h"
#include "windows/PackForm.h"

void GarantirAplicacaoJanelas()
{
    if (QCoreApplication::instance() != nullptr)
        return;
    // Only an empty variable is replaced, so a platform set by the caller wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static because QApplication keeps using argc and argv for as long as it lives.
    static int argc = 1;
    static char nome[] = "testes_windows";
    static char* argv[] = {nome, nullptr};
    // Never destroyed: a QApplication torn down among the exit handlers crashes
    // in Qt's own already-destroyed globals.
    new QApplication(argc, argv);
}

void InterfaceUsuarioTeste::mensagem(QWidget*, const QString& texto, const QString& titulo, Mensageiro::Icone icone)
{
    mensagens.push_back({texto, titulo, icone});
}

std::optional<QString> InterfaceUsuarioTeste::escolherPasta(QWidget*, const QString& inicial)
{
    pastasIniciais.push_back(inicial);
    // Answers are taken front-first. An empty queue returns nullopt, as a cancelled dialog would,
    // and the initial folder is recorded either way.
    if (pastas.empty())
        return std::nullopt;
    QString pasta = pastas.front();
    pastas.erase(pastas.begin());
    return pasta;
}

bool InterfaceUsuarioTeste::confirmar(QWidget*, const QString& texto, const QString&)
{
    perguntas.push_back(texto);
    // With no queued answer the question is answered no.
    if (confirmacoes.empty())
        return false;
    const bool sim = confirmacoes.front();
    confirmacoes.erase(confirmacoes.begin());
    return sim;
}

std::optional<QString> InterfaceUsuarioTeste::escolherArquivoSalvar(QWidget*, const QString&, const QString& sugerido,
                                                                    const QString&)
{
    sugestoesSalvar.push_back(sugerido);
    if (arquivosSalvar.empty())
        return std::nullopt;
    QString arquivo = arquivosSalvar.front();
    arquivosSalvar.erase(arquivosSalvar.begin());
    return arquivo;
}

InstalacaoJanelas::InstalacaoJanelas(const std::string& scriptDados)
    : banco(scriptDados)
{
    const std::string atual = PastaConfiguracao();
    // An empty string is stored when the current folder is the executable's. The destructor
    // restores whatever was stored here.
    pastaAnterior_ = atual == PastaExecutavel() ? std::string() : atual;
    DefinirPastaConfiguracao(banco.pasta());
}

InstalacaoJanelas::~InstalacaoJanelas()
{
    DefinirPastaConfiguracao(pastaAnterior_);
}

std::string InstalacaoJanelas::pastaSaida(const std::string& nome) const
{
    const std::string pasta = banco.pasta() + "/" + nome;
    // The call does nothing if the folder already exists. For nome "saida" the result is the
    // database folder plus "/saida/".
    std::filesystem::create_directories(pasta);
    return pasta + "/";
}

JanelaTeste::JanelaTeste(const QString& usuario, const std::function<void(InstalacaoJanelas&)>& preparar,
                         const std::string& scriptDados)
    : instalacao(scriptDados)
{
    GarantirAplicacaoJanelas();
    if (preparar)
        preparar(instalacao);
    QStringList argumentos = {QStringLiteral("GedraMURT8"), QStringLiteral("MURT")};
    // Only a null QString is left out; an empty but non-null user is still passed as an argument.
    if (!usuario.isNull())
        argumentos << usuario;
    janela = std::make_unique<TfrmPrincipalGedra>(argumentos, iu);
    iniciou = IniciarGedra(*janela);
    QApplication::processEvents();
}

JanelaTeste::~JanelaTeste()
{
    // Form1 is deleted before the main window is reset, and pending events are then flushed.
    delete Form1;
    janela.reset();
    QApplication::processEvents();
}

void AoAbrirModal(std::function<void(QWidget*)> acao)
{
    GarantirAplicacaoJanelas();
    auto* relogio = new QTimer;
    // The timer polls every 5 ms, so 2000 attempts give about ten seconds.
    relogio->setInterval(5);
    auto tentativas = std::make_shared<int>(0);
    QObject::connect(relogio, &QTimer::timeout, [relogio, acao, tentativas] {
        if (++*tentativas > 2000) { // ten seconds: the window never came
            relogio->stop();
            relogio->deleteLater();
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // The timer is stopped before the action runs, so an action that opens its own event loop
        // cannot trigger the lambda a second time.
        relogio->stop();
        relogio->deleteLater();
        acao(modal);
        // A window that the action failed to close is closed after a while, so a
        // failing test fails instead of hanging.
        QPointer<QWidget> aindaAberta = modal;
        QTimer::singleShot(3000, [aindaAberta] {
            if (aindaAberta && aindaAberta->isVisible()) {
                ADD_FAILURE() << "a janela modal " << aindaAberta->objectName().toStdString() << " continuou aberta";
                aindaAberta->close();
            }
        });
    });
    relogio->start();
}

int ContarLinhas(const std::string& caminho)
{
    std::ifstream arquivo(caminho, std::ios::binary);
    std::string conteudo((std::istreambuf_iterator<char>(arquivo)), std::istreambuf_iterator<char>());
    int linhas = 0;
    // Only CRLF pairs count. "a\r\nb" gives 1 pair plus 1 for the unterminated tail, so 2;
    // "a\r\nb\r\n" also gives 2. A missing or empty file gives 0.
    for (std::size_t i = 0; i + 1 < conteudo.size(); ++i)
        if (conteudo[i] == '\r' && conteudo[i + 1] == '\n')
            ++linhas;
    if (!conteudo.empty() && !(conteudo.size() >= 2 && conteudo.substr(conteudo.size() - 2) == "\r\n"))
        ++linhas;
    return linhas;
}

void GerarEAguardar(TfrmPrincipalGedra& janela)
{
    GerarEAguardar(janela, {});
}

void GerarEAguardar(TfrmPrincipalGedra& janela, const std::function<void()>& depoisDoClique)
{
    QEventLoop laco;
    // The connection is made before the click. If the run already ended during the click or the
    // callback, emExecucao is false and the loop is skipped rather than waiting for a signal that
    // already fired.
    QObject::connect(&janela, &TfrmPrincipalGedra::execucaoTerminada, &laco, &QEventLoop::quit);
    janela.btnGeraArqClick();
    if (depoisDoClique)
        depoisDoClique();
    if (janela.emExecucao())
        laco.exec();
}

QMetaObject::Connection AoCompletarLinha(TfrmPrincipalGedra& janela, const std::string& arquivo,
                                         std::function<void()> acao)
{
    // The shared flag makes the action fire only on the first row named arquivo whose second
    // column is filled. The returned connection lets the caller disconnect.
    auto feito = std::make_shared<bool>(false);
    return QObject::connect(janela.lstStatus, &QTreeWidget::itemChanged, janela.lstStatus,
                            [nome = QString::fromStdString(arquivo), acao = std::move(acao),
                             feito](QTreeWidgetItem* item, int) {
                                if (!*feito && item->text(0) == nome && !item->text(1).isEmpty()) {
                                    *feito = true;
                                    acao();
                                }
                            });
}

struct AntesDeCadaRelato::Filtro : QObject {
    std::function<void()> acao;
    // The action runs before each queued call is delivered. The base result is returned, so the
    // event still reaches the window.
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        // The run's reports reach the window as queued calls.
        if (evento->type() == QEvent::MetaCall)
            acao();
        return QObject::eventFilter(objeto, evento);
    }
};

AntesDeCadaRelato::AntesDeCadaRelato(TfrmPrincipalGedra& janela, std::function<void()> acao)
    : filtro_(std::make_unique<Filtro>())
{
    filtro_->acao = std::move(acao);
    // The filter is owned through filtro_ and installed on the window for this object's lifetime.
    janela.installEventFilter(filtro_.get());
}

AntesDeCadaRelato::~AntesDeCadaRelato() = default;

GravadorEstadosJanela::GravadorEstadosJanela(TfrmPrincipalGedra& janela, std::function<std::string()> estado)
    : estado_(std::move(estado))
    , antes_(janela, [this] { gravar(); })
{
}

void GravadorEstadosJanela::gravar()
{
    std::string e = estado_();
    // Consecutive equal states are collapsed, so A, A, B, A records A, B, A.
    if (estados_.empty() || estados_.back() != e)
        estados_.push_back(std::move(e));
}
