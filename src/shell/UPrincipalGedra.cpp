#include "shell/UPrincipalGedra.h"

#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

#include "db/ErroBanco.h"
#include "format/Texto1252.h"
#include "frentes/CabecalhoCliente.h"
#include "frentes/PalavrasDesfecho.h"
#include "generation/GeracaoTodasEntidades.h"
#include "generation/NomeThread.h"
#include "generation/ReciboExecucao.h"
#include "relatorio/Paleta.h"
#include "relatorio/TextoQt.h"
#include "settings/Caminhos.h"
#include "settings/Conexao.h"
#include "settings/Configuracao.h"
#include "settings/TrataErros.h"
#include "shell/RelatorJanela.h"
#include "shell/VersaoExe.h"
#include "validation/PacoteEntrega.h"
#include "validation/Recibo.h"
#include "validation/SaidaValidacao.h"
#include "windows/InterfaceUsuario.h"
#include "windows/LocalizaEmpresa.h"
#include "windows/PaginaValidacao.h"
#include "windows/SobreGedra.h"
#include "windows/UErros.h"

TfrmPrincipalGedra* frmPrincipalGedra = nullptr;

const char* const TfrmPrincipalGedra::TITULO_PROJETO = "Gerador de Arquivos - Secretaria da Receita Previdenciária";

namespace {

// Runs a handler so that no exception crosses the event loop: an error reaches the
// operator as the standard error box and the program goes on.
template <typename Acao>
void Protegido(InterfaceUsuario& iu, QWidget* janela, Acao&& acao)
{
    try {
        acao();
    } catch (const std::exception& erro) {
        MostrarExcecao(iu, janela, erro);
    }
}

} // namespace

TfrmPrincipalGedra::TfrmPrincipalGedra(const QStringList& argumentos, InterfaceUsuario& iu, QWidget* pai)
    : QMainWindow(pai)
    , argumentosLinha(argumentos)
    , iu_(iu)
{
    montarTela();
    relatorExecucao_ = std::make_unique<RelatorJanela>(*this, *this);
    if (!frmPrincipalGedra)
        frmPrincipalGedra = this;
}

TfrmPrincipalGedra::~TfrmPrincipalGedra()
{
    aguardarExecucao();
    if (frmPrincipalGedra == this)
        frmPrincipalGedra = nullptr;
}

QString TfrmPrincipalGedra::usuario() const
{
    return argumentosLinha.size() > 2 ? argumentosLinha.at(2) : QString();
}

bool TfrmPrincipalGedra::criarModuloDados()
{
    try {
        dm = std::make_unique<Tdm>(Conexao, *this);
        return dm->DataModuleCreate();
    } catch (const std::exception& erro) {
        MostrarExcecao(iu_, this, erro);
        dm.reset();
        return false;
    }
}

// ---------------------------------------------------------------- start-up reading

void TfrmPrincipalGedra::showEvent(QShowEvent* evento)
{
    QMainWindow::showEvent(evento);
    if (!formShowFeito_ && !evento->spontaneous()) {
        formShowFeito_ = true;
        FormShow();
    }
}

void TfrmPrincipalGedra::FormShow()
{
    PageControl1->hide();
    Protegido(iu_, this, [this] { tituloDaJanela(); });
    StatusBar1[2]->setText(QStringLiteral("Versão : ") + QString::fromStdString(VERSAO_EXE()));
    StatusBar1[3]->setText(QStringLiteral("Usuário: ") + usuario());
    // Dates shown and read from now on are dd/mm/yyyy.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    Protegido(iu_, this, [this] { lerCliente(); });
    Protegido(iu_, this, [this] { lerParametros(); });
}

void TfrmPrincipalGedra::tituloDaJanela()
{
    const QFileInfo atualizacao(QString::fromStdString(PastaExecutavel()) + QStringLiteral("/SRP_MURT8.exe"));
    if (!atualizacao.isFile())
        return;
    // The regional formats of the operators' workstations: short date and long time.
    const QDateTime quando = atualizacao.lastModified();
    setWindowTitle(QStringLiteral("Gerador de Arquivos - SRP - Atualizado dia ") +
                   quando.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QStringLiteral("   ") +
                   QStringLiteral("Versão : ") + QString::fromStdString(VERSAO_EXE()));
}

void TfrmPrincipalGedra::lerCliente()
{
    if (!Conexao.aberta() && !ConexaoBeforeConnect(Conexao, *this))
        return;
    const DadosCliente cliente = ::LerCliente(Conexao);
    cliente_ = cliente;
    if (cliente.encontrado) {
        Exercicio = cliente.Exercicio;
        StatusBar1[1]->setText(ParaQString(cliente.nome));
    }
}

void TfrmPrincipalGedra::lerParametros()
{
    const std::string arquivo = CaminhoLocal(PEGA_CAMINHO("D") + "RARIVIDEZE.ini");
    edEmpresa->setText(ParaQString(LerIni(arquivo, "SRP", "EMPRESA")));
    lblNome->setText(ParaQString(LerIni(arquivo, "SRP", "NOME")));
    edCaminho->setText(ParaQString(LerIni(arquivo, "SRP", "CAMINHO")));
}

// ---------------------------------------------------------------- small handlers

void TfrmPrincipalGedra::SpeedButton1Click()
{
    // A run in progress stops at its next check; the program ends as soon as it returns.
    if (emExecucao_) {
        encerrarAoTerminar(true);
        return;
    }
    close();
    QApplication::quit();
}

void TfrmPrincipalGedra::encerrarAoTerminar(bool sair)
{
    execucao_.cancelar();
    fecharAoTerminar_ = true;
    sairAoTerminar_ = sairAoTerminar_ || sair;
    // Bounded: a run that does not end in time is waited for by the window's destructor,
    // which never lets the connection go under it. A statement stopped by the cancel ends
    // in moments, and the run checks the request after each file and month.
    QTimer::singleShot(execucao_.limite(), this, [this] {
        if (emExecucao_ && sairAoTerminar_)
            QApplication::quit();
    });
}

void TfrmPrincipalGedra::aguardarExecucao()
{
    if (!execucao_.ativa())
        return;
    // A message of the run waiting for the operator returns at once: nobody will answer it.
    relatorExecucao_->desligar();
    execucao_.encerrar();
}

void TfrmPrincipalGedra::pedidoDeEncerramento()
{
    if (isVisible()) {
        SpeedButton1Click();
        return;
    }
    encerramentoPedido_ = true;
    if (QWidget* caixa = QApplication::activeModalWidget())
        caixa->close();
    QApplication::quit();
}

void TfrmPrincipalGedra::closeEvent(QCloseEvent* evento)
{
    if (emExecucao_) {
        // Closed when the run has ended: the connection stays while the run uses it.
        encerrarAoTerminar(false);
        evento->ignore();
        return;
    }
    QMainWindow::closeEvent(evento);
}

void TfrmPrincipalGedra::btnSobreClick()
{
    auto* sobre = new TfrmSobre({QString::fromStdString(VERSAO_EXE()), ParaQString(VersaoClienteFirebird())}, this);
    sobre->setAttribute(Qt::WA_DeleteOnClose);
    sobre->open();
}

void TfrmPrincipalGedra::spGeraClick()
{
    PageControl1->show();
    PageControl1->setCurrentWidget(tabGera);
}

void TfrmPrincipalGedra::spValidaClick()
{
    PageControl1->show();
    PageControl1->setCurrentWidget(tabValida);
}

void TfrmPrincipalGedra::btnValidacaoClick()
{
    tabValida->mostrarResultados(ultimaValidacao_, pastaUltimaValidacao_);
    tabValida->destacarErros();
    spValidaClick();
}

void TfrmPrincipalGedra::lstStatusClick(QTreeWidgetItem* item, int coluna)
{
    if (coluna != COLUNA_VALIDACAO || ultimaValidacao_.empty() || !item ||
        !item->data(COLUNA_VALIDACAO, Qt::UserRole).isValid())
        return;
    tabValida->mostrarResultados(ultimaValidacao_, pastaUltimaValidacao_);
    spValidaClick();
    tabValida->destacarArquivo(item->text(0));
}

namespace {

QString Erros(long long n)
{
    return QStringLiteral("%1 %2").arg(n).arg(n == 1 ? "erro" : "erros");
}

QString Avisos(long long n)
{
    return QStringLiteral("%1 %2").arg(n).arg(n == 1 ? "aviso" : "avisos");
}

// The column keeps the list's designed widths beside it, so it says the weightier count
// alone; its tip says both.
QString ContagemAchados(long long erros, long long avisos)
{
    return erros > 0 ? Erros(erros) : avisos > 0 ? Avisos(avisos) : QStringLiteral("nenhum");
}

} // namespace

void TfrmPrincipalGedra::validarExecucao(const EntradaGeracao& entrada, const ResultadoTodasEntidades* rodada)
{
    const std::string pasta = CaminhoLocal(entrada.caminho);
    // Large sets take a second or two to read back.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restaurar = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    // The set's receipt goes into the folder's SHA256SUMS and the report; the operator is
    // the user name the suite started the program with.
    const std::string operador = Cp1252DeUtf8(usuario().toStdString());
    // --- a run of all sets: every set validated; the verdict is the first refused set's
    if (rodada)
        ultimaValidacao_ = ValidarTodosConjuntos(Conexao, entrada, *rodada, operador);
    else
        ultimaValidacao_ = {ValidarComRecibo(pasta, entrada.empresa, OrigemDaExecucao(Conexao, entrada, operador))};
    if (ultimaValidacao_.empty())
        return;
    long long errosTodos = 0;
    long long avisosTodos = 0;
    const ResultadoValidacao* recusado = nullptr;
    for (const ResultadoValidacao& v : ultimaValidacao_) {
        errosTodos += v.erros;
        avisosTodos += v.avisos;
        if (!recusado && !v.entregavel())
            recusado = &v;
    }
    const ResultadoValidacao& r = recusado ? *recusado : ultimaValidacao_.front();
    tabValida->nomePacote = [n = NomePacotePadrao(entrada.Exercicio, entrada.indiceReferencia,
                                                  rodada ? std::string(TEXTO_TODAS_ENTIDADES) : entrada.empresa)] {
        return n;
    };
    tabValida->logErros = [this] { return linhasLog; };
    tabValida->abrirErros = [this] { btnVisualizarClick(); };
    // ---
    pastaUltimaValidacao_ = QString::fromStdString(pasta);

    const QColor& cor = r.entregavel() ? VERDE : VERMELHO;
    pnlVeredito->setStyleSheet(QStringLiteral("QFrame#pnlVeredito { background: %1; border: 1px solid %2; }"
                                              "QLabel { color: %2; }")
                                   .arg((r.entregavel() ? FUNDO_VERDE : FUNDO_VERMELHO).name(), cor.name()));
    lblVeredito->setText(ParaQString(Veredito(r)));
    lblValidacao->setText(rodada ? ParaQString(LinhaResumo(errosTodos, avisosTodos)) +
                                       QStringLiteral(" em %1 %2")
                                           .arg(ultimaValidacao_.size())
                                           .arg(ultimaValidacao_.size() == 1 ? "conjunto" : "conjuntos")
                                 : ParaQString(LinhaResumo(r)));
    const QString impedimento =
        recusado ? QStringLiteral("Impede a entrega") +
                       (rodada ? QStringLiteral(" (") + ParaQString(DescricaoConjunto(r.conjunto)) + QStringLiteral(")")
                               : QString()) +
                       QStringLiteral(": ") + ParaQString(ImpedimentoEntrega(r))
                 : QString();
    lblImpedimento->setText(impedimento);
    lblImpedimento->setToolTip(impedimento);
    btnValidacao->setToolTip(recusado
                                 ? QStringLiteral("Abre os achados que impedem a entrega, com a solução de cada um")
                                 : QStringLiteral("Abre os achados da validação"));
    pnlVeredito->show();

    // Each file's own count beside its status row (also a file the run left out: its
    // absence is a finding too).
    for (const ResultadoValidacao& r : ultimaValidacao_)
        for (int i = 0; i < TIPOS_ARQUIVO; ++i) {
            long long erros = 0;
            long long avisos = 0;
            for (const GrupoAchados& g : r.grupos)
                if (g.arquivo == i)
                    (g.gravidade == Gravidade::Erro ? erros : avisos) += g.ocorrencias;
            const QString nome = ParaQString(r.conjunto.arquivos[static_cast<std::size_t>(i)].nome);
            for (int l = 0; l < lstStatus->topLevelItemCount(); ++l) {
                QTreeWidgetItem* item = lstStatus->topLevelItem(l);
                if (item->text(0) != nome)
                    continue;
                item->setText(COLUNA_VALIDACAO, ContagemAchados(erros, avisos));
                item->setData(COLUNA_VALIDACAO, Qt::UserRole, i);
                item->setForeground(COLUNA_VALIDACAO, erros > 0 ? VERMELHO : avisos > 0 ? LARANJA : VERDE);
                QFont fonte = lstStatus->font();
                fonte.setUnderline(erros + avisos > 0);
                item->setFont(COLUNA_VALIDACAO, fonte);
                item->setToolTip(COLUNA_VALIDACAO,
                                 QStringLiteral("Validação deste arquivo: %1, %2. Clique para ver os achados.")
                                     .arg(Erros(erros), Avisos(avisos)));
            }
        }
}

void TfrmPrincipalGedra::esconderValidacao()
{
    pnlVeredito->hide();
    ultimaValidacao_.clear();
}

void TfrmPrincipalGedra::BitPararClick()
{
    execucao_.cancelar();
}

// ---------------------------------------------------------------- period and folder

void TfrmPrincipalGedra::cbMesRefChange()
{
    Protegido(iu_, this,
              [this] { periodoReferencia = ::cbMesRefChange(DeQString(cbMesRef->currentText()), Exercicio); });
}

void TfrmPrincipalGedra::btnAbrirClick()
{
    const std::optional<QString> pasta = iu_.escolherPasta(this, edCaminho->text());
    if (!pasta)
        return;
    QString texto = *pasta;
    // The folder text always ends with the separator: the run puts the file names
    // right after it.
    if (!texto.endsWith(QLatin1Char('\\')) && !texto.endsWith(QLatin1Char('/')))
        texto += QDir::separator();
    edCaminho->setText(texto);
}

int TfrmPrincipalGedra::indiceReferencia() const
{
    return cbMesRef->findText(cbMesRef->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
}

// ---------------------------------------------------------------- entity

void TfrmPrincipalGedra::btnEntidadeClick()
{
    // The search window lives for this click only, whatever happens in it.
    std::unique_ptr<TFrmPesquisaEmpresa> janela;
    try {
        janela = std::make_unique<TFrmPesquisaEmpresa>(Conexao, this);
        FrmPesquisaEmpresa = janela.get();
        const int resultado = janela->exec();
        if (!janela->erroAbertura().empty()) {
            MostrarErro(iu_, this, ParaQString(janela->erroAbertura()));
        } else if (resultado == QDialog::Accepted) {
            edEmpresa->setText(ParaQString(janela->empresaAtual()));
            lblNome->setText(ParaQString(janela->nomeAtual()));
        }
    } catch (const std::exception& erro) {
        MostrarExcecao(iu_, this, erro);
    }
    edEmpresa->setFocus();
    janela.reset();
    FrmPesquisaEmpresa = nullptr;
}

void TfrmPrincipalGedra::edEmpresaExit()
{
    if (edEmpresa->text().isEmpty())
        lblNome->clear();
    else if (PedeTodasEntidades(DeQString(edEmpresa->text())))
        lblNome->setText(ParaQString(NOME_TODAS_ENTIDADES));
}

bool TfrmPrincipalGedra::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == edEmpresa && evento->type() == QEvent::FocusOut)
        edEmpresaExit();
    return QMainWindow::eventFilter(objeto, evento);
}

// ---------------------------------------------------------------- the run

EntradaGeracao TfrmPrincipalGedra::entradaDaTela() const
{
    EntradaGeracao e;
    e.indiceReferencia = indiceReferencia();
    e.referencia = DeQString(cbMesRef->currentText());
    e.periodo = periodoReferencia;
    e.empresa = DeQString(edEmpresa->text());
    e.nome = DeQString(lblNome->text());
    e.caminho = DeQString(edCaminho->text());
    e.caminhoSistema = edCaminho->text().toStdString();
    e.Exercicio = Exercicio;
    return e;
}

namespace {

// The usual connection procedure in the middle of a session: its failure message is
// shown, but the program goes on (the next run tries again).
class MensageiroSemEncerrar : public Mensageiro {
public:
    explicit MensageiroSemEncerrar(Mensageiro& destino)
        : destino_(destino)
    {
    }
    void mostrar(const std::string& texto, const std::string& titulo, Icone icone) override
    {
        destino_.mostrar(texto, titulo, icone);
    }

private:
    Mensageiro& destino_;
};

} // namespace

bool TfrmPrincipalGedra::reabrirConexaoSePerdida()
{
    try {
        Conexao.consultar("SELECT 1 FROM RDB$DATABASE");
        return true;
    } catch (const ErroBanco& erro) {
        if (!erro.conexaoPerdida())
            return true; // not the connection: the run will say what it is
    }
    Conexao.fechar();
    try {
        MensageiroSemEncerrar mensageiro(*this);
        return ConexaoBeforeConnect(Conexao, mensageiro);
    } catch (const std::exception& erro) {
        MostrarExcecao(iu_, this, erro);
        return false;
    }
}

void TfrmPrincipalGedra::btnGeraArqClick()
{
    if (emExecucao_)
        return;
    if (!dm) {
        MostrarErro(iu_, this, QStringLiteral("Sem conexão com a base de dados."));
        return;
    }
    // A server that went away (during the last run or since) takes the connection with
    // it: it is opened again once, before the run, instead of failing until a restart.
    if (!reabrirConexaoSePerdida())
        return;
    // What the pages print in their header is read now, while the connection is still
    // this thread's; a record that cannot be read keeps the one read before.
    try {
        cliente_ = ::LerCliente(Conexao);
    } catch (const std::exception&) {
    }
    // The run has the connection and the data module to itself until it ends: the
    // choices and every control that would reach them are off from this click on, not
    // from when the run's first report arrives.
    btnGeraArq->setEnabled(false);
    btnVisualizar->setEnabled(false);
    btnVisualizar->hide();
    escolhasHabilitadas(false);
    esconderValidacao();
    emExecucao_ = true;
    const EntradaGeracao entrada = entradaDaTela();
    linhasRelatorioTodas.clear();
    execucao_.iniciar([this, entrada] {
        DesfechoGeracao desfecho;
        std::shared_ptr<const ResultadoTodasEntidades> rodada;
        std::exception_ptr erro;
        try {
            // --- "TODAS" in the entity field: every set in one run, which words its own end
            if (PedeTodasEntidades(entrada.empresa)) {
                auto r = std::make_shared<ResultadoTodasEntidades>(
                    GerarTodasEntidades(Conexao, *dm, *relatorExecucao_, entrada));
                desfecho.resultado = r->resultado;
                desfecho.iniciada = true;
                rodada = std::move(r);
            } else {
                desfecho = GerarArquivos(Conexao, *dm, *relatorExecucao_, entrada);
            }
            // ---
        } catch (...) {
            erro = std::current_exception();
        }
        relatorExecucao_->entregar(
            [this, desfecho, erro, entrada, rodada] { aoTerminarExecucao(desfecho, erro, entrada, rodada); });
    });
}

void TfrmPrincipalGedra::aoTerminarExecucao(const DesfechoGeracao& desfecho, const std::exception_ptr& erro,
                                            const EntradaGeracao& entrada,
                                            const std::shared_ptr<const ResultadoTodasEntidades>& rodada)
{
    // Its last act was to queue this call: the join is immediate. From here the
    // connection is this thread's again.
    execucao_.concluir();
    escolhasHabilitadas(true);
    ultimoResultado_ = desfecho.resultado;
    // What stopped a run is its last word, told before anything the window does after it;
    // a run of all sets is told whole there, however it ended.
    if (rodada)
        mostrarAvisos(AvisosTodas(*rodada, entrada, FrenteExecucao::Janela));
    else if (desfecho.resultado == ResultadoGeracao::Falhou)
        mostrarDesfecho(desfecho, entrada);
    if (desfecho.iniciada)
        lembrarEscolhas(entrada);
    if (rodada) {
        // The report holds each set's part.
        linhasRelatorioTodas = LogParaRelatorio(*rodada);
        if (desfecho.resultado == ResultadoGeracao::ComErros)
            btnVisualizar->show();
    } else if (desfecho.resultado != ResultadoGeracao::Falhou) {
        mostrarDesfecho(desfecho, entrada);
    }
    if (erro) {
        fimExecucao();
        try {
            std::rethrow_exception(erro);
        } catch (const std::exception& e) {
            MostrarExcecao(iu_, this, e);
        } catch (...) {
        }
    }
    emExecucao_ = false;
    if (fecharAoTerminar_) {
        fecharAoTerminar_ = false;
        const bool sair = sairAoTerminar_;
        sairAoTerminar_ = false;
        close();
        if (sair)
            QApplication::quit();
        emit execucaoTerminada();
        return;
    }
    // Only a run that finished its four files has a set to check; a check that cannot
    // read them is told apart from the run, which did its part.
    if (ultimoResultado_ == ResultadoGeracao::Sucesso || ultimoResultado_ == ResultadoGeracao::ComErros) {
        try {
            validarExecucao(entrada, rodada.get());
        } catch (const std::exception& e) {
            MostrarExcecao(iu_, this, e);
        }
    }
    if (ultimoResultado_ == ResultadoGeracao::SemPeriodo)
        cbMesRef->setFocus();
    emit execucaoTerminada();
}

CabecalhoRelatorio TfrmPrincipalGedra::cabecalhoDoRelatorio() const
{
    return CabecalhoDoCliente(cliente_, Exercicio);
}

void TfrmPrincipalGedra::btnVisualizarClick()
{
    // A run of all sets prints each set on pages of its own.
    ::btnVisualizarClick(this, linhasRelatorioTodas.empty() ? linhasLog : linhasRelatorioTodas,
                         [this] { return cabecalhoDoRelatorio(); });
}

void TfrmPrincipalGedra::lembrarEscolhas(const EntradaGeracao& entrada)
{
    // Kept for the window's next start.
    try {
        const std::string parametros = CaminhoLocal(PEGA_CAMINHO("D")) + "RARIVIDEZE.ini";
        GravarIni(parametros, "SRP", "EMPRESA", entrada.empresa);
        GravarIni(parametros, "SRP", "NOME", entrada.nome);
        GravarIni(parametros, "SRP", "REFERENCIA", entrada.referencia);
        GravarIni(parametros, "SRP", "CAMINHO", entrada.caminho);
    } catch (const std::exception& e) {
        MostrarExcecao(iu_, this, e);
    }
}

void TfrmPrincipalGedra::mostrarDesfecho(const DesfechoGeracao& desfecho, const EntradaGeracao& entrada)
{
    mostrarAvisos(AvisosDesfecho(desfecho, entrada, FrenteExecucao::Janela));
    if (desfecho.resultado == ResultadoGeracao::ComErros)
        btnVisualizar->show();
}

void TfrmPrincipalGedra::mostrarAvisos(const std::vector<AvisoDesfecho>& avisos)
{
    if (encerramentoPedido_ && !isVisible())
        return;
    for (const AvisoDesfecho& aviso : avisos)
        iu_.mensagem(this, ParaQString(aviso.texto), ParaQString(aviso.titulo), aviso.icone);
}

void TfrmPrincipalGedra::esvaziarRelatos()
{
    relatorExecucao_->esvaziar();
}

// ---------------------------------------------------------------- Mensageiro

void TfrmPrincipalGedra::mostrar(const std::string& texto, const std::string& titulo, Icone icone)
{
    // The data module speaks from the run's thread too: its messages wait on this one.
    if (QThread::currentThread() != thread()) {
        relatorExecucao_->mostrar(texto, titulo, icone);
        return;
    }
    if (encerramentoPedido_ && !isVisible())
        return; // the program is ending before its window was up: nobody to tell
    iu_.mensagem(this, ParaQString(texto), ParaQString(titulo), icone);
}

void TfrmPrincipalGedra::encerrarAplicacao()
{
    if (QThread::currentThread() != thread()) {
        relatorExecucao_->encerrarAplicacao();
        return;
    }
    encerramentoPedido_ = true;
    QApplication::quit();
}
