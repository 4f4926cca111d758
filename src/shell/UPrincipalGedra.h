#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <QIcon>
#include <QMainWindow>
#include <QStringList>

#include "balances/uDataModulo.h"
#include "db/ConexaoBanco.h"
#include "db/ConjuntoDados.h"
#include "generation/Geracao.h"
#include "generation/Relator.h"
#include "shell/ExecucaoJanela.h"
#include "validation/Validacao.h"

struct AvisoDesfecho;
class InterfaceUsuario;
class RelatorJanela;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class BarraLateral;
class MedidorSegmentado;
class PaginaValidacao;
struct ResultadoTodasEntidades;
struct CabecalhoRelatorio;

// The main window: the generation page with its choices, the status list, the error
// log and the gauges. It is also what the run reports to (Relator, on this window's
// thread; the run itself runs on a thread of its own and reaches these through
// RelatorJanela), and the messenger of the connection and the data module.
class TfrmPrincipalGedra : public QMainWindow, public Relator {
    Q_OBJECT

public:
    // argumentos: the command line as given, the program's path first; the user name
    // is argument 2.
    TfrmPrincipalGedra(const QStringList& argumentos, InterfaceUsuario& iu, QWidget* pai = nullptr);
    ~TfrmPrincipalGedra() override;

    // Start-up: the data module (which opens Conexao through ConexaoBeforeConnect).
    // False when the database could not be opened; the operator has been told.
    bool criarModuloDados();

    // Handlers.
    void FormShow();
    void SpeedButton1Click();
    // The system asks the program to end (SIGTERM, SIGHUP, Ctrl-C): before the main
    // window is up, the start-up's message box is closed and the start-up given up.
    void pedidoDeEncerramento();
    // The header's "Sobre o Gedra": the about window, modal to this window, without
    // holding up the caller (it frees itself when closed).
    void btnSobreClick();
    void spGeraClick();
    // Starts the run on its own thread and returns; execucaoTerminada() when it ended and
    // the window has done its closing steps.
    void btnGeraArqClick();
    void BitPararClick();
    void btnVisualizarClick();
    void cbMesRefChange();
    void btnAbrirClick();
    void btnEntidadeClick();
    void edEmpresaExit();
    void spValidaClick();
    void btnValidacaoClick();
    // A click on a status row's count of findings: that file's findings.
    void lstStatusClick(QTreeWidgetItem* item, int coluna);

    // Mensageiro.
    void mostrar(const std::string& texto, const std::string& titulo, Icone icone) override;
    void encerrarAplicacao() override;
    bool encerramentoPedido() const { return encerramentoPedido_; }

    // Relator.
    void novaLinhaStatus(const std::string& arquivo) override;
    void completarLinhaStatus(const LinhaStatus& linha) override;
    void limparStatus() override;
    void linhaLog(const std::string& linha) override;
    void limparLog() override;
    void medidor(Medidor qual, int maximo, int progresso) override;
    void etapa(const std::string& rotulo) override;
    void inicioExecucao() override;
    void fimExecucao() override;
    void inicioEtapaLonga(const std::string& legenda) override;
    void fimEtapaLonga() override;
    void aguardandoBanco(int milissegundos) override;
    void fimAguardandoBanco() override;
    bool cancelamentoPedido() override { return execucao_.cancelamentoPedido(); }

    // Takes what the run's thread reported (RelatorJanela), on this window's thread.
    Q_INVOKABLE void esvaziarRelatos();

signals:
    // The run ended and its closing steps (the check of the set, the focus) are done.
    void execucaoTerminada();

public:
    // The selected entry of cbMesRef: its index when the text is one of the entries,
    // -1 otherwise (nothing chosen, or a text typed by hand).
    int indiceReferencia() const;
    // The choices of the window as the run takes them.
    EntradaGeracao entradaDaTela() const;
    bool emExecucao() const { return emExecucao_; }
    // The run's thread, its cancel and the wait at close.
    ExecucaoJanela& execucao() { return execucao_; }
    ResultadoGeracao ultimoResultado() const { return ultimoResultado_; }
    // The installation's header for the printed reports: the client's record (CADCLI) as
    // read at start-up and again before each run, never while a run holds the connection.
    CabecalhoRelatorio cabecalhoDoRelatorio() const;

    // The command line.
    QStringList argumentosLinha;
    QString usuario() const;

    // The shared connection, the data module and the main window's own dataset.
    ConexaoBanco Conexao;
    std::unique_ptr<Tdm> dm;

    // Window state read by the run.
    std::string Exercicio;
    Periodo periodoReferencia;          // the period literals' days (cbMesRefChange)
    std::vector<std::string> linhasLog; // Memo1's lines, as Windows-1252 bytes
    // The last run of all sets' log as the report prints it (a page per set); empty otherwise.
    std::vector<std::string> linhasRelatorioTodas;

    // Controls.
    QFrame* Panel1;
    QLabel* Image1;
    QToolButton* SpeedButton1;
    QToolButton* btnSobre;
    BarraLateral* RzGroupBar1;
    QToolButton* spGera;
    QToolButton* spValida;
    QTabWidget* PageControl1;
    QWidget* tabGera;
    PaginaValidacao* tabValida;
    QGroupBox* gbReferencia;
    QComboBox* cbMesRef;
    QGroupBox* gbCaminho;
    QLineEdit* edCaminho;
    QToolButton* btnAbrir;
    QGroupBox* gbEntidade;
    QLineEdit* edEmpresa;
    QToolButton* btnEntidade;
    QLabel* lblNome;
    QLabel* lblStatus;
    QTreeWidget* lstStatus;
    QPlainTextEdit* Memo1;
    MedidorSegmentado* GParte;
    MedidorSegmentado* GTodos;
    QPushButton* btnGeraArq;
    QPushButton* BitParar;
    QPushButton* btnVisualizar;
    // After a run: the verdict on the files it wrote, its counts, and the way to its
    // findings; each status row's own count is in the list's last column.
    QFrame* pnlVeredito;
    QLabel* lblVeredito;
    QLabel* lblValidacao;
    QLabel* lblImpedimento; // what keeps the set from delivery; empty when it can be delivered
    QPushButton* btnValidacao;
    static constexpr int COLUNA_VALIDACAO = 4;
    std::array<QLabel*, 4> StatusBar1{};
    std::array<QIcon, 4> imgStatus;

    static const char* const TITULO_PROJETO; // the design title

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // Building the window (UPrincipalGedraTela.cpp).
    void montarTela();
    QWidget* montarCabecalho();
    QWidget* montarPagina();
    QWidget* montarEscolhas();
    QWidget* montarLista();
    QWidget* montarMedidores();
    QWidget* montarBotoes();
    void montarBarraStatus();

    // Start-up reading (FormShow).
    void tituloDaJanela();
    void lerCliente();
    void lerParametros();

    void pintar();
    bool reabrirConexaoSePerdida();
    // Back on this window's thread when the run's thread ended.
    void aoTerminarExecucao(const DesfechoGeracao& desfecho, const std::exception_ptr& erro,
                            const EntradaGeracao& entrada,
                            const std::shared_ptr<const ResultadoTodasEntidades>& rodada);
    // The closing notices of a run that wrote its set, was cancelled or stopped on an error.
    void mostrarDesfecho(const DesfechoGeracao& desfecho, const EntradaGeracao& entrada);
    void mostrarAvisos(const std::vector<AvisoDesfecho>& avisos);
    // The choices of a run that went to work, in RARIVIDEZE.ini for the next start.
    void lembrarEscolhas(const EntradaGeracao& entrada);
    // The operator or the system asked to close during a run: the run is cancelled, and
    // the window closes (and the program ends, with `sair`) when it has ended.
    void encerrarAoTerminar(bool sair);
    // Waits (bounded) for a run that is still going when the window goes.
    void aguardarExecucao();
    // The choices, and every control that reaches the connection or the run's inputs.
    void escolhasHabilitadas(bool habilitadas);
    // The files the run just wrote, checked as the authority would check them.
    // rodada: the run was of all sets; each set is validated.
    void validarExecucao(const EntradaGeracao& entrada, const ResultadoTodasEntidades* rodada = nullptr);
    void esconderValidacao();

    InterfaceUsuario& iu_;
    QTreeWidgetItem* linhaAtual_ = nullptr;
    bool formShowFeito_ = false;
    bool emExecucao_ = false;
    DadosCliente cliente_; // the client's record, for the reports' header
    std::unique_ptr<RelatorJanela> relatorExecucao_;
    ExecucaoJanela execucao_{Conexao};
    bool fecharAoTerminar_ = false;
    bool sairAoTerminar_ = false;
    bool encerramentoPedido_ = false;
    // The wait window opened (or re-captioned) because the database is slow to answer.
    bool esperaPropria_ = false;
    QString legendaAnterior_;
    ResultadoGeracao ultimoResultado_ = ResultadoGeracao::SemPeriodo;
    std::vector<ResultadoValidacao> ultimaValidacao_;
    QString pastaUltimaValidacao_;
};

// The main window of the program.
extern TfrmPrincipalGedra* frmPrincipalGedra;
