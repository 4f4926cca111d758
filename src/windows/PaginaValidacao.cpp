/*
 * Runs and shows the validation of the delivery file sets found in a folder. Validar, or
 * mostrarResultados when results come from elsewhere, stores one result per set in resultados_.
 * The combo picks which set the summary line, findings table, chart and monthly totals show. The
 * sets table, printing, the PDF and the delivery package always cover every set. The buttons that
 * act on results stay disabled until mostrarResultados enables them. The optional hooks
 * abrirErros, logErros and nomePacote add the generation's error report, its log and the package
 * name when they are set.
 */
#include "windows/PaginaValidacao.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "format/LeiauteArquivos.h"
#include "format/Texto1252.h"
#include "relatorio/Paleta.h"
#include "relatorio/RelatorioValidacao.h"
#include "relatorio/TextoQt.h"
#include "validation/PacoteEntrega.h"
#include "validation/RegrasValidacao.h"
#include "validation/SaidaValidacao.h"
#include "validation/ValoresValidacao.h"
#include "windows/GraficoValidacao.h"
#include "windows/InterfaceUsuario.h"
#include "windows/RecursosJanelas.h"
#include "windows/UErros.h"

namespace {

// A cell that sorts by its number, not by its text.
QTableWidgetItem* Numero(long long valor, const QString& texto = {})
{
    auto* item = new QTableWidgetItem;
    // Without text the display value is the number itself; with text the text is displayed. The
    // number is kept under UserRole in both cases.
    item->setData(Qt::DisplayRole, texto.isEmpty() ? QVariant(valor) : QVariant(texto));
    item->setData(Qt::UserRole, valor);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

QTableWidgetItem* Texto(const QString& texto)
{
    return new QTableWidgetItem(texto);
}

QTableWidget* Tabela(const QStringList& colunas, QWidget* pai)
{
    auto* t = new QTableWidget(0, static_cast<int>(colunas.size()), pai);
    t->setHorizontalHeaderLabels(colunas);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Read-only and selected by whole rows, with no row numbers.
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->verticalHeader()->hide();
    t->verticalHeader()->setDefaultSectionSize(20);
    t->setAlternatingRowColors(true);
    return t;
}

// Where a finding's row keeps its remedy, shown whole under the table.
constexpr int PAPEL_SOLUCAO = Qt::UserRole + 1;

// A run's log holds at least one PROBLEMA block.
bool TemProblemas(const std::vector<std::string>& log)
{
    // rfind with position 0 only tests whether the line starts with the marker, so a marker later
    // in a line does not count.
    return std::any_of(log.begin(), log.end(),
                       [](const std::string& l) { return l.rfind("====================== PROBLEMA ", 0) == 0; });
}

} // namespace

PaginaValidacao::PaginaValidacao(InterfaceUsuario& iu, std::function<CabecalhoRelatorio()> cabecalho,
                                 AbridorPrevia* abridor, QWidget* pai)
    : QWidget(pai)
    , iu_(iu)
    , cabecalho_(std::move(cabecalho))
    , abridor_(abridor)
{
    setObjectName(QStringLiteral("tabValida"));
    // The default PDF chooser. It proposes validacao.pdf in the folder typed at the moment it is
    // called, and returns nothing when the dialog is cancelled.
    escolherArquivoPdf = [this](QWidget* pai) -> std::optional<QString> {
        // Beside the files it is about, as the package is proposed.
        const QString arquivo =
            QFileDialog::getSaveFileName(pai, QStringLiteral("Salvar relatório de validação"),
                                         QDir(edPasta->text().trimmed()).filePath(QStringLiteral("validacao.pdf")),
                                         QStringLiteral("PDF (*.pdf)"));
        return arquivo.isEmpty() ? std::nullopt : std::optional(arquivo);
    };

    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(8, 8, 8, 8);
    coluna->setSpacing(6);

    auto* linhaPasta = new QHBoxLayout;
    linhaPasta->addWidget(new QLabel(QStringLiteral("Pasta dos arquivos:"), this));
    edPasta = new QLineEdit(this);
    edPasta->setObjectName(QStringLiteral("edPastaValidacao"));
    linhaPasta->addWidget(edPasta, 1);
    btnPasta = new QToolButton(this);
    btnPasta->setObjectName(QStringLiteral("btnPastaValidacao"));
    btnPasta->setIcon(IconeJanelas(QStringLiteral("pasta")));
    btnPasta->setToolTip(QStringLiteral("Escolher a pasta"));
    linhaPasta->addWidget(btnPasta);
    btnValidar = new QPushButton(QStringLiteral("Validar"), this);
    btnValidar->setObjectName(QStringLiteral("btnValidar"));
    // These buttons are kept from being auto-default, so Enter in the folder field runs only the
    // validation connected to returnPressed.
    btnValidar->setAutoDefault(false);
    linhaPasta->addWidget(btnValidar);
    coluna->addLayout(linhaPasta);

    auto* linhaResumo = new QHBoxLayout;
    cbConjunto = new QComboBox(this);
    cbConjunto->setObjectName(QStringLiteral("cbConjunto"));
    cbConjunto->setMinimumWidth(170);
    linhaResumo->addWidget(cbConjunto);
    lblResumo = new QLabel(QStringLiteral("Escolha a pasta e clique em Validar."), this);
    lblResumo->setObjectName(QStringLiteral("lblResumo"));
    lblResumo->setFont(QFont(QStringLiteral("Verdana"), 9, QFont::Bold));
    linhaResumo->addWidget(lblResumo, 1);
    coluna->addLayout(linhaResumo);

    abas = new QTabWidget(this);
    tbAchados = Tabela({QStringLiteral("Arquivo"), QStringLiteral("Linha"), QStringLiteral("Gravidade"),
                        QStringLiteral("Regra"), QStringLiteral("Mensagem"), QStringLiteral("Ocorrências"),
                        QStringLiteral("Chave")},
                       abas);
    tbAchados->setObjectName(QStringLiteral("tbAchados"));
    tbAchados->setSortingEnabled(true);
    tbAchados->setWordWrap(false);
    // The message column takes the spare width. The other columns are sized to their contents
    // after each fill.
    tbAchados->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Stretch);
    // The table and, under it, the selected finding's remedy in full.
    auto* achados = new QWidget(abas);
    auto* colunaAchados = new QVBoxLayout(achados);
    colunaAchados->setContentsMargins(0, 0, 0, 0);
    colunaAchados->setSpacing(4);
    // The findings table moves from the tab widget into this page so that the remedy label can sit
    // under it.
    tbAchados->setParent(achados);
    colunaAchados->addWidget(tbAchados, 1);
    lblSolucao = new QLabel(achados);
    lblSolucao->setObjectName(QStringLiteral("lblSolucao"));
    lblSolucao->setWordWrap(true);
    lblSolucao->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblSolucao->setMinimumHeight(34);
    colunaAchados->addWidget(lblSolucao);
    abas->addTab(achados, QStringLiteral("Achados"));

    auto* movimento = new QWidget(abas);
    auto* colunaMovimento = new QVBoxLayout(movimento);
    colunaMovimento->setContentsMargins(0, 0, 0, 0);
    grafico = new GraficoValidacao(movimento);
    colunaMovimento->addWidget(grafico, 3);
    tbTotais = Tabela({QStringLiteral("Mês"), QStringLiteral("Lanç."), QStringLiteral("Débitos lanç."),
                       QStringLiteral("Créditos lanç."), QStringLiteral("Saldos"), QStringLiteral("Débitos saldos"),
                       QStringLiteral("Créditos saldos")},
                      movimento);
    tbTotais->setObjectName(QStringLiteral("tbTotais"));
    // The amounts whole; the month's name takes what is left.
    tbTotais->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tbTotais->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    colunaMovimento->addWidget(tbTotais, 2);
    abas->addTab(movimento, QStringLiteral("Movimento mensal e totais"));
    QStringList colunasConjuntos{QStringLiteral("Entidade"), QStringLiteral("Nome"), QStringLiteral("CODAUDESP")};
    // One record-count column per layout sits between the first three columns and Erros, Avisos
    // and Situação. preencherConjuntos writes the counts at column 3 + t and the last three at
    // columns 7 to 9, which matches this header when there are four layouts.
    for (const LeiauteArquivo* leiaute : LEIAUTES)
        colunasConjuntos << QString::fromLatin1(leiaute->item);
    colunasConjuntos << QStringLiteral("Erros") << QStringLiteral("Avisos") << QStringLiteral("Situação");
    tbConjuntos = Tabela(colunasConjuntos, abas);
    tbConjuntos->setObjectName(QStringLiteral("tbConjuntos"));
    tbConjuntos->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tbConjuntos->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    abas->addTab(tbConjuntos, QStringLiteral("Conjuntos"));
    criarComparacao();
    coluna->addWidget(abas, 1);

    auto* linhaBotoes = new QHBoxLayout;
    // The findings are the files'; the run's data problems are in its error report.
    btnErros = new QPushButton(IconeJanelas(QStringLiteral("visualizar")),
                               QStringLiteral("Visualizar Erros da geração"), this);
    btnErros->setObjectName(QStringLiteral("btnErrosGeracao"));
    btnErros->setToolTip(QStringLiteral("Relatório de Inconsistência: os problemas dos dados do banco que a geração "
                                        "achou, com a solução de cada um"));
    btnErros->setAutoDefault(false);
    // Stays hidden until mostrarResultados finds a generation log with problems to show.
    btnErros->hide();
    linhaBotoes->addWidget(btnErros);
    linhaBotoes->addStretch(1);
    btnImprimir = new QPushButton(IconeJanelas(QStringLiteral("visualizar")), QStringLiteral("Imprimir"), this);
    btnImprimir->setObjectName(QStringLiteral("btnImprimirValidacao"));
    btnSalvar = new QPushButton(QStringLiteral("Salvar PDF"), this);
    btnSalvar->setObjectName(QStringLiteral("btnSalvarValidacao"));
    btnEmpacotar = new QPushButton(QStringLiteral("Empacotar para entrega"), this);
    btnEmpacotar->setObjectName(QStringLiteral("btnEmpacotar"));
    // When packing is not available the tooltip says why. The button is then never enabled,
    // because mostrarResultados also requires PacoteDisponivel.
    if (!PacoteDisponivel())
        btnEmpacotar->setToolTip(ParaQString(MotivoPacoteIndisponivel()));
    for (QPushButton* b : {btnImprimir, btnSalvar, btnEmpacotar}) {
        b->setAutoDefault(false);
        // All three act on resultados_, so they wait for mostrarResultados to enable them.
        b->setEnabled(false);
        linhaBotoes->addWidget(b);
    }
    coluna->addLayout(linhaBotoes);

    connect(tbAchados, &QTableWidget::itemSelectionChanged, this, &PaginaValidacao::mostrarSolucao);
    connect(btnPasta, &QToolButton::clicked, this, &PaginaValidacao::btnPastaClick);
    connect(btnValidar, &QPushButton::clicked, this, &PaginaValidacao::btnValidarClick);
    connect(edPasta, &QLineEdit::returnPressed, this, &PaginaValidacao::btnValidarClick);
    connect(cbConjunto, &QComboBox::currentIndexChanged, this, &PaginaValidacao::cbConjuntoChange);
    connect(btnImprimir, &QPushButton::clicked, this, &PaginaValidacao::btnImprimirClick);
    connect(btnSalvar, &QPushButton::clicked, this, &PaginaValidacao::btnSalvarClick);
    connect(btnEmpacotar, &QPushButton::clicked, this, &PaginaValidacao::btnEmpacotarClick);
    connect(btnErros, &QPushButton::clicked, this, &PaginaValidacao::btnErrosClick);
}

void PaginaValidacao::btnErrosClick()
{
    // Does nothing while no handler is set.
    if (abrirErros)
        abrirErros();
}

void PaginaValidacao::btnPastaClick()
{
    // A cancelled choice leaves the field as it was.
    if (const auto pasta = iu_.escolherPasta(this, edPasta->text()))
        edPasta->setText(*pasta);
}

void PaginaValidacao::btnValidarClick()
{
    const QString pasta = edPasta->text().trimmed();
    // An empty folder is refused before any search, and the focus goes back to the field.
    if (pasta.isEmpty()) {
        iu_.mensagem(this, QStringLiteral("Informe a pasta dos arquivos a validar."), QStringLiteral("Atenção"),
                     Mensageiro::Icone::Informacao);
        edPasta->setFocus();
        return;
    }
    std::vector<ResultadoValidacao> resultados;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // If locating or validating throws, the cursor is restored and the error shown. The earlier
    // results stay on screen untouched.
    try {
        const std::string local = pasta.toStdString();
        for (const ConjuntoArquivos& conjunto : LocalizarConjuntos(local))
            resultados.push_back(ValidarConjunto(conjunto));
    } catch (const std::exception& erro) {
        QApplication::restoreOverrideCursor();
        MostrarExcecao(iu_, this, erro);
        return;
    }
    QApplication::restoreOverrideCursor();
    // An empty result is still shown, which clears the tables and disables the result buttons.
    if (resultados.empty())
        iu_.mensagem(this, QStringLiteral("Nenhum conjunto de arquivos digitais encontrado em ") + pasta + ".",
                     QStringLiteral("Atenção"), Mensageiro::Icone::Aviso);
    mostrarResultados(std::move(resultados), pasta);
    // Any folder's files: the last run's error report is not about them.
    btnErros->hide();
}

void PaginaValidacao::mostrarResultados(std::vector<ResultadoValidacao> resultados, const QString& pasta)
{
    resultados_ = std::move(resultados);
    edPasta->setText(pasta);
    // Signals are blocked while the combo is refilled, so clearing and adding items does not run
    // cbConjuntoChange for each intermediate index. It is called once at the end instead.
    const QSignalBlocker bloqueio(cbConjunto);
    cbConjunto->clear();
    for (const ResultadoValidacao& r : resultados_)
        cbConjunto->addItem(r.conjunto.empresa.empty() ? QStringLiteral("Consolidado")
                                                       : QStringLiteral("Entidade ") + ParaQString(r.conjunto.empresa));
    // With one set or none there is nothing to choose.
    cbConjunto->setEnabled(resultados_.size() > 1);
    btnImprimir->setEnabled(!resultados_.empty());
    btnSalvar->setEnabled(!resultados_.empty());
    // Only sets that carry their receipt (a run's) are packed: the package's manifest is
    // the receipt.
    bool comRecibo = !resultados_.empty();
    // Every set must carry a receipt. With three sets and one of them without a receipt, packing
    // stays disabled; no sets at all also leave it off.
    for (const ResultadoValidacao& r : resultados_)
        comRecibo = comRecibo && r.recibo.has_value();
    btnEmpacotar->setEnabled(comRecibo && PacoteDisponivel());
    // Shown only when both hooks are set, there are results, and the log holds at least one
    // PROBLEMA block.
    btnErros->setVisible(abrirErros && logErros && !resultados_.empty() && TemProblemas(logErros()));
    preencherConjuntos();
    // Index -1 for no results takes cbConjuntoChange's reset branch.
    cbConjuntoChange(resultados_.empty() ? -1 : 0);
}

void PaginaValidacao::destacarErros()
{
    // Picks the first set that cannot be delivered. Changing the index refills the findings for
    // that set before the scan below. If every set can be delivered, the current set stays.
    for (std::size_t i = 0; i < resultados_.size(); ++i)
        if (!resultados_[i].entregavel()) {
            cbConjunto->setCurrentIndex(static_cast<int>(i));
            break;
        }
    abas->setCurrentIndex(0);
    // Scans in the table's current order, sorted or not, and selects the first row whose gravity
    // stored under UserRole is an error. With no error row, only the tab changes.
    for (int i = 0; i < tbAchados->rowCount(); ++i)
        if (tbAchados->item(i, 2)->data(Qt::UserRole).toInt() == static_cast<int>(Gravidade::Erro)) {
            tbAchados->setCurrentCell(i, 0);
            tbAchados->scrollToItem(tbAchados->item(i, 0), QAbstractItemView::PositionAtTop);
            return;
        }
}

void PaginaValidacao::mostrarSolucao()
{
    const int linha = tbAchados->currentRow();
    // No current row, or a row without a key cell, clears the remedy.
    if (linha < 0 || !tbAchados->item(linha, 6)) {
        lblSolucao->clear();
        return;
    }
    const QString chave = tbAchados->item(linha, 6)->text();
    // The key and the remedy are escaped because the label renders the bold tags as rich text. The
    // remedy is read from column 4 of the same row, which still matches after sorting because rows
    // move whole.
    lblSolucao->setText((chave.isEmpty() ? QString() : QStringLiteral("<b>%1</b> — ").arg(chave.toHtmlEscaped())) +
                        QStringLiteral("<b>Solução:</b> ") +
                        tbAchados->item(linha, 4)->data(PAPEL_SOLUCAO).toString().toHtmlEscaped());
}

void PaginaValidacao::destacarArquivo(const QString& nomeArquivo)
{
    abas->setCurrentIndex(0);
    // Compares the exact file name in the current row order. With no match, only the Achados tab
    // is brought forward.
    for (int i = 0; i < tbAchados->rowCount(); ++i)
        if (tbAchados->item(i, 0)->text() == nomeArquivo) {
            tbAchados->setCurrentCell(i, 0);
            tbAchados->scrollToItem(tbAchados->item(i, 0), QAbstractItemView::PositionAtTop);
            return;
        }
}

void PaginaValidacao::cbConjuntoChange(int indice)
{
    // An index outside the results, -1 included, empties the summary, both tables and the chart.
    if (indice < 0 || indice >= static_cast<int>(resultados_.size())) {
        lblResumo->setText(QStringLiteral("Nenhum conjunto validado."));
        lblResumo->setStyleSheet({});
        tbAchados->setRowCount(0);
        tbTotais->setRowCount(0);
        grafico->definirTotais({});
        return;
    }
    const ResultadoValidacao& r = resultados_[static_cast<std::size_t>(indice)];
    lblResumo->setText(ParaQString(LinhaResumo(r)) + (r.entregavel() ? QStringLiteral(" — pode ser entregue")
                                                                     : QStringLiteral(" — não pode ser entregue")));
    // The summary turns green for a set that can be delivered and red otherwise.
    lblResumo->setStyleSheet(QStringLiteral("color: %1;").arg((r.entregavel() ? VERDE : VERMELHO).name()));
    preencherAchados(r);
    preencherTotais(r);
    grafico->definirTotais(r.totais);
}

void PaginaValidacao::preencherAchados(const ResultadoValidacao& r)
{
    // Sorting is off while filling. With it on, each setItem could move the row being filled, and
    // later cells would land in other rows.
    tbAchados->setSortingEnabled(false);
    tbAchados->setRowCount(static_cast<int>(r.grupos.size()));
    for (int i = 0; i < static_cast<int>(r.grupos.size()); ++i) {
        const GrupoAchados& g = r.grupos[static_cast<std::size_t>(i)];
        auto* gravidade = Texto(ParaQString(Gravidade1252(g.gravidade)));
        // The gravity's enum value is kept under UserRole for destacarErros to test.
        gravidade->setData(Qt::UserRole, static_cast<int>(g.gravidade));
        gravidade->setForeground(g.gravidade == Gravidade::Erro ? VERMELHO : LARANJA);
        auto* regra = Texto(ParaQString(g.regra));
        regra->setToolTip(ParaQString(regra::Titulo(g.regra)));
        QString mensagem = ParaQString(g.mensagem);
        auto* celulaMensagem = Texto(mensagem);
        const QString solucao = ParaQString(regra::Solucao(g));
        celulaMensagem->setToolTip(ParaQString(LinhaDiagnostico(g)) + QStringLiteral("\nSolução: ") + solucao);
        celulaMensagem->setData(PAPEL_SOLUCAO, solucao);
        tbAchados->setItem(i, 0, Texto(ParaQString(g.nomeArquivo)));
        tbAchados->setItem(i, 1, Numero(g.linha));
        tbAchados->setItem(i, 2, gravidade);
        tbAchados->setItem(i, 3, regra);
        tbAchados->setItem(i, 4, celulaMensagem);
        tbAchados->setItem(i, 5, Numero(g.ocorrencias));
        // The key of the first occurrence, and the group's others when there are more.
        const std::string chaves = TextoChaves(g);
        auto* chave = Texto(ParaQString(g.chave.texto()));
        // The tooltip shows the TextoChaves text after its first space. With no space, find gives
        // npos and npos + 1 wraps to 0, so the whole text is shown. An empty text falls back to
        // the first key's own text.
        chave->setToolTip(ParaQString(chaves.empty() ? g.chave.texto() : chaves.substr(chaves.find(' ') + 1)));
        tbAchados->setItem(i, 6, chave);
    }
    // New findings come in the check's order (file, then line) until the operator sorts.
    tbAchados->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    tbAchados->setSortingEnabled(true);
    tbAchados->resizeColumnToContents(0);
    tbAchados->resizeColumnToContents(1);
    tbAchados->resizeColumnToContents(2);
    tbAchados->resizeColumnToContents(3);
    // Refreshes the remedy for whatever row is now current, or clears it.
    mostrarSolucao();
}

void PaginaValidacao::preencherTotais(const ResultadoValidacao& r)
{
    static const char* const MESES[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                        "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    // Twelve month rows and a thirteenth for the year's sum.
    tbTotais->setRowCount(13);
    TotaisMes ano;
    const auto linha = [this](int i, const QString& rotulo, const TotaisMes& t, bool divergente) {
        const QString valores[] = {QString::number(t.registrosDiario),      ParaQString(Centavos(t.debitosDiario)),
                                   ParaQString(Centavos(t.creditosDiario)), QString::number(t.registrosSaldos),
                                   ParaQString(Centavos(t.debitosSaldos)),  ParaQString(Centavos(t.creditosSaldos))};
        tbTotais->setItem(i, 0, Texto(rotulo));
        for (int c = 0; c < 6; ++c) {
            auto* item = Texto(valores[c]);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            tbTotais->setItem(i, c + 1, item);
        }
        // A divergent month has all seven cells in red. The year row is passed false and is never
        // red.
        for (int c = 0; c < 7; ++c)
            if (divergente)
                tbTotais->item(i, c)->setForeground(VERMELHO);
    };
    for (int m = 0; m < 12; ++m) {
        const TotaisMes& t = r.totais.meses[m];
        // The year row is the sum of all twelve months, accumulated as they are written.
        ano += t;
        // The month names are UTF-8 literals, hence fromUtf8.
        linha(m, QString::fromUtf8(MESES[m]), t, MesDivergente(t));
    }
    linha(12, QStringLiteral("Ano"), ano, false);
    QFont negrito = tbTotais->font();
    negrito.setBold(true);
    for (int c = 0; c < 7; ++c)
        tbTotais->item(12, c)->setFont(negrito);
}

void PaginaValidacao::btnImprimirClick()
{
    AbridorPreviaPadrao padrao;
    // Without an injected opener, a default one on the stack serves this call only.
    AbridorPrevia& abridor = abridor_ ? *abridor_ : padrao;
    try {
        const RelatorioValidacao relatorio(cabecalho_(), resultados_);
        QPrinter impressora(QPrinter::HighResolution);
        impressora.setDocName(QStringLiteral("Relatório de Validação"));
        QPrintPreviewDialog previa(&impressora, this);
        // The preview dialog is declared after the report, so it is destroyed first, and its
        // connection cannot run once relatorio or abridor are gone. An error while painting is
        // shown without leaving the preview.
        connect(&previa, &QPrintPreviewDialog::paintRequested, this, [this, &relatorio, &abridor](QPrinter* destino) {
            try {
                relatorio.pintar(*destino);
            } catch (const std::exception& erro) {
                abridor.mostrarErro(this, ParaQString(erro.what()));
            }
        });
        abridor.abrir(previa);
    } catch (const std::exception& erro) {
        // Errors while building the report or opening the preview are shown through the same
        // opener.
        abridor.mostrarErro(this, ParaQString(erro.what()));
    }
}

void PaginaValidacao::btnSalvarClick()
{
    const std::optional<QString> arquivo = escolherArquivoPdf(this);
    // A cancelled choice writes nothing.
    if (!arquivo)
        return;
    try {
        // The header is fetched through cabecalho_ at the moment of saving.
        GravarRelatorioValidacaoPdf(arquivo->toStdString(), cabecalho_(), resultados_);
    } catch (const std::exception& erro) {
        MostrarExcecao(iu_, this, erro);
    }
}

void PaginaValidacao::preencherConjuntos()
{
    // Cleared first, so an empty result leaves no stale rows.
    tbConjuntos->setRowCount(0);
    if (resultados_.empty())
        return;
    long long erros = 0;
    long long avisos = 0;
    int entregaveis = 0;
    std::array<long long, TIPOS_ARQUIVO> registros{};
    // One row per set, plus a Total row at index size().
    tbConjuntos->setRowCount(static_cast<int>(resultados_.size()) + 1);
    for (int i = 0; i < static_cast<int>(resultados_.size()); ++i) {
        const ResultadoValidacao& r = resultados_[static_cast<std::size_t>(i)];
        const std::string& empresa = r.conjunto.empresa;
        // A set without a receipt uses a default-constructed origin for the name and CODAUDESP
        // columns.
        const OrigemRecibo origem = r.recibo ? r.recibo->origem : OrigemRecibo{};
        tbConjuntos->setItem(i, 0, Texto(empresa.empty() ? QStringLiteral("Consolidado") : ParaQString(empresa)));
        tbConjuntos->setItem(i, 1, Texto(ParaQString(origem.nomeEmpresa)));
        tbConjuntos->setItem(i, 2, Texto(ParaQString(origem.codAudesp)));
        for (int t = 0; t < TIPOS_ARQUIVO; ++t) {
            const long long n = r.totais.registros[static_cast<std::size_t>(t)];
            tbConjuntos->setItem(i, 3 + t, n < 0 ? Texto(QStringLiteral("-")) : Numero(n));
            // A negative count is shown as "-" and adds nothing to the total row.
            registros[static_cast<std::size_t>(t)] += std::max(n, 0LL);
        }
        tbConjuntos->setItem(i, 7, Numero(r.erros));
        tbConjuntos->setItem(i, 8, Numero(r.avisos));
        auto* situacao =
            Texto(r.entregavel() ? QStringLiteral("pode ser entregue") : QStringLiteral("não pode ser entregue"));
        situacao->setForeground(r.entregavel() ? VERDE : VERMELHO);
        tbConjuntos->setItem(i, 9, situacao);
        erros += r.erros;
        avisos += r.avisos;
        entregaveis += r.entregavel() ? 1 : 0;
    }
    const int total = static_cast<int>(resultados_.size());
    tbConjuntos->setItem(total, 0, Texto(QStringLiteral("Total")));
    // Example: two sets with one deliverable read "2 conjuntos, 1 pode ser entregue".
    tbConjuntos->setItem(total, 1,
                         Texto(QStringLiteral("%1 %2, %3 %4")
                                   .arg(total)
                                   .arg(total == 1 ? "conjunto" : "conjuntos")
                                   .arg(entregaveis)
                                   .arg(entregaveis == 1 ? "pode ser entregue" : "podem ser entregues")));
    tbConjuntos->setItem(total, 2, Texto({}));
    for (int t = 0; t < TIPOS_ARQUIVO; ++t)
        tbConjuntos->setItem(total, 3 + t, Numero(registros[static_cast<std::size_t>(t)]));
    tbConjuntos->setItem(total, 7, Numero(erros));
    tbConjuntos->setItem(total, 8, Numero(avisos));
    // The total counts as deliverable only when every set is.
    auto* situacao =
        Texto(entregaveis == total ? QStringLiteral("pode ser entregue") : QStringLiteral("não pode ser entregue"));
    situacao->setForeground(entregaveis == total ? VERDE : VERMELHO);
    tbConjuntos->setItem(total, 9, situacao);
}

void PaginaValidacao::btnEmpacotarClick()
{
    // Nothing to pack without results.
    if (resultados_.empty())
        return;
    QStringList comErros;
    for (const ResultadoValidacao& r : resultados_)
        if (!r.entregavel())
            comErros << (r.conjunto.empresa.empty() ? QStringLiteral("Consolidado")
                                                    : QStringLiteral("Entidade ") + ParaQString(r.conjunto.empresa));
    // A set that the authority would refuse is packed only when the operator says so.
    if (!comErros.isEmpty() &&
        !iu_.confirmar(this,
                       QStringLiteral("A validação encontrou erros em: %1.\rO pacote terá arquivos que não podem "
                                      "ser entregues assim. Empacotar mesmo assim?")
                           .arg(comErros.join(QStringLiteral(", "))),
                       QStringLiteral("Atenção")))
        return;
    // The name comes from the nomePacote hook when set. The file is proposed inside the validated
    // folder, or as a bare name when the field is empty.
    const QString nome = nomePacote ? ParaQString(nomePacote()) : QStringLiteral("gedra_pacote.zip");
    const QString pasta = edPasta->text().trimmed();
    const QString sugerido = pasta.isEmpty() ? nome : QDir(pasta).filePath(nome);
    const std::optional<QString> destino = iu_.escolherArquivoSalvar(this, QStringLiteral("Empacotar para entrega"),
                                                                     sugerido, QStringLiteral("Pacote zip (*.zip)"));
    if (!destino)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // The report and the log are written under this temporary folder. The package is written
        // while the folder is still in scope, so the files it attaches exist when they are read.
        const PastaTemporaria temporaria;
        const std::string pdf = temporaria.caminho("relatorio_validacao.pdf");
        GravarRelatorioValidacaoPdf(pdf, cabecalho_(), resultados_);
        std::vector<ArquivoPacote> anexos{{pdf, "relatorio_validacao.pdf"}};
        // The log is attached only when the hook is set and returns lines.
        const std::vector<std::string> log = logErros ? logErros() : std::vector<std::string>{};
        if (!log.empty()) {
            const std::string arquivoLog = temporaria.caminho("log_erros.txt");
            // Each line is converted from code page 1252 to UTF-8. Binary mode keeps the '\n'
            // endings as written.
            std::ofstream f(arquivoLog, std::ios::binary | std::ios::trunc);
            for (const std::string& l : log)
                f << Utf8De1252(l) << '\n';
            // The stream is checked after flushing, which also catches a failure in any earlier
            // write. The exception goes to the catch below, so the package is not written.
            if (!f.flush())
                throw std::runtime_error("N\xE3o foi poss\xEDvel gravar " + Cp1252DeUtf8(arquivoLog));
            anexos.push_back({arquivoLog, "log_erros.txt"});
        }
        GravarPacoteEntrega(destino->toStdString(), resultados_, anexos);
    } catch (const std::exception& erro) {
        // The cursor is restored before the message box on both paths, so the box never shows with
        // the wait cursor.
        QApplication::restoreOverrideCursor();
        MostrarExcecao(iu_, this, erro);
        return;
    }
    QApplication::restoreOverrideCursor();
    iu_.mensagem(this, QStringLiteral("Pacote de entrega gravado em:\r%1").arg(*destino), QStringLiteral("Atenção"),
                 Mensageiro::Icone::Informacao);
}
