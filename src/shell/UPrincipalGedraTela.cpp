// The main window's controls and their layout.
#include <algorithm>

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "generation/Geracao.h"
#include "relatorio/TextoQt.h"
#include "shell/BarraLateral.h"
#include "shell/UPrincipalGedra.h"
#include "windows/MedidorSegmentado.h"
#include "windows/PaginaValidacao.h"
#include "windows/RecursosJanelas.h"

namespace {

// Fill colour of the gauge band; montarMedidores also passes it to both gauges, so the band and
// the gauges share this one colour.
const QColor TEAL(0, 128, 127);

// An empty strip of fixed height. Its children are placed with setGeometry, which gives the layout
// no size hint, so the strip's fixed height is what the column layout reserves for them.
QWidget* Faixa(int altura, QWidget* pai)
{
    auto* faixa = new QWidget(pai);
    faixa->setFixedHeight(altura);
    return faixa;
}

// A large button placed by coordinates inside its parent: y 3, 146 x 42. montarBotoes puts them at
// x 4, 152 and 300, so each sits 148 apart with a 2 px gap in the 48-high sunken band.
QPushButton* BotaoGrande(const QString& texto, const QString& imagem, int esquerda, QWidget* pai)
{
    auto* botao = new QPushButton(IconeJanelas(imagem), texto, pai);
    botao->setGeometry(esquerda, 3, 146, 42);
    botao->setIconSize(QSize(32, 32));
    botao->setCursor(Qt::PointingHandCursor);
    // Not auto-default, so focus on this button never makes it the one that Enter presses.
    botao->setAutoDefault(false);
    return botao;
}

// A 25 x 23 tool button with a 16 px icon. It has no position of its own; each caller moves it
// beside the field it serves.
QToolButton* BotaoPequeno(const QString& imagem, QWidget* pai)
{
    auto* botao = new QToolButton(pai);
    botao->setIcon(IconeJanelas(imagem));
    botao->setIconSize(QSize(16, 16));
    botao->setFixedSize(25, 23);
    botao->setCursor(Qt::PointingHandCursor);
    return botao;
}

// One icon-and-caption pair of the status legend. The icon is drawn at 16 x 16 to match the list's
// icon size, and the caption uses a smaller Arial 8.
QWidget* ParLegenda(const QIcon& icone, const QString& texto, QWidget* pai)
{
    auto* par = new QWidget(pai);
    auto* linha = new QHBoxLayout(par);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->setSpacing(4);
    auto* imagem = new QLabel(par);
    imagem->setPixmap(icone.pixmap(16, 16));
    auto* rotulo = new QLabel(texto, par);
    rotulo->setFont(QFont(QStringLiteral("Arial"), 8));
    linha->addWidget(imagem);
    linha->addWidget(rotulo);
    return par;
}

} // namespace

// The order matters here. CarregarRecursosJanelas runs before any IconeJanelas or ImagemJanelas
// call. imgStatus is filled before montarPagina, because montarLista's legend reads all four
// entries.
void TfrmPrincipalGedra::montarTela()
{
    CarregarRecursosJanelas();
    setObjectName(QStringLiteral("frmPrincipalGedra"));
    setWindowTitle(QString::fromUtf8(TITULO_PROJETO));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    resize(800, 653);

    // The index is the status code: 0 data errors, 1 success, 2 being filled, 3 no data.
    // completarLinhaStatus clamps any other code to 2 before it indexes this array.
    imgStatus = {IconeJanelas(QStringLiteral("escudo_erro")), IconeJanelas(QStringLiteral("escudo_sucesso")),
                 IconeJanelas(QStringLiteral("caixa_texto")), IconeJanelas(QStringLiteral("escudo_semdados"))};

    auto* centro = new QWidget(this);
    auto* coluna = new QVBoxLayout(centro);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);
    coluna->addWidget(montarCabecalho());

    auto* corpo = new QHBoxLayout;
    corpo->setSpacing(0);
    // The side bar holds two 90-high buttons: spGera at y 0 and spValida at y 92. The group height
    // set below has to cover both.
    RzGroupBar1 = new BarraLateral(QStringLiteral("ARQUIVO DIGITAL"), centro);
    spGera = new QToolButton(RzGroupBar1->corpoGrupo());
    spGera->setObjectName(QStringLiteral("spGera"));
    spGera->setGeometry(1, 0, 140, 90);
    spGera->setAutoRaise(true);
    spGera->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    spGera->setIcon(IconeJanelas(QStringLiteral("arquivo_digital")));
    spGera->setIconSize(QSize(64, 64));
    spGera->setCursor(Qt::PointingHandCursor);
    spGera->setToolTip(QStringLiteral("Impressão dos Anexos"));
    spGera->setFont(QFont(QStringLiteral("MS Sans Serif"), 8, QFont::Bold));
    spGera->setStyleSheet(QStringLiteral(
        "QToolButton { color: white; border: 1px solid transparent; border-radius: 4px; }"
        "QToolButton:hover { background-color: rgba(255,255,255,40); border-color: rgba(255,255,255,90); }"
        "QToolButton:pressed { background-color: rgba(0,0,0,40); }"));
    // The clicked signal carries a bool; the slot is connected with the pointer form, so that
    // argument is dropped if the slot takes none.
    connect(spGera, &QToolButton::clicked, this, &TfrmPrincipalGedra::spGeraClick);
    spValida = new QToolButton(RzGroupBar1->corpoGrupo());
    spValida->setObjectName(QStringLiteral("spValida"));
    spValida->setGeometry(1, 92, 140, 90);
    spValida->setAutoRaise(true);
    spValida->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    spValida->setIcon(IconeJanelas(QStringLiteral("escudo_sucesso")));
    spValida->setIconSize(QSize(48, 48));
    spValida->setText(QStringLiteral("VALIDAR ARQUIVOS"));
    spValida->setCursor(Qt::PointingHandCursor);
    spValida->setToolTip(QStringLiteral("Validar os arquivos digitais antes da entrega"));
    spValida->setFont(spGera->font());
    // Copies spGera's font and style sheet, so both side buttons look alike with one definition.
    spValida->setStyleSheet(spGera->styleSheet());
    connect(spValida, &QToolButton::clicked, this, &TfrmPrincipalGedra::spValidaClick);
    // Title height plus 184 = two 90 px buttons, each with a 2 px gap below it.
    RzGroupBar1->definirAlturaGrupo(BarraLateral::ALTURA_TITULO + 2 * 92);
    corpo->addWidget(RzGroupBar1);

    // The tab bar is hidden, so the operator cannot switch pages; code picks the page. Page 0 is
    // tabGera and page 1 is tabValida, in the order of the addTab calls.
    PageControl1 = new QTabWidget(centro);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->tabBar()->hide();
    PageControl1->setDocumentMode(true);
    PageControl1->setFont(QFont(QStringLiteral("Verdana"), 8));
    tabGera = montarPagina();
    PageControl1->addTab(tabGera, QString());
    // The validation page gets iu_ and a callback that builds the report header only when it is
    // asked for. The callback captures this, so it reads the window's state at that moment.
    tabValida = new PaginaValidacao(iu_, [this] { return cabecalhoDoRelatorio(); });
    PageControl1->addTab(tabValida, QString());
    PageControl1->hide();
    // The page area keeps its place while it shows no page.
    auto* area = new QWidget(centro);
    auto* areaLayout = new QVBoxLayout(area);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    areaLayout->addWidget(PageControl1);
    // Stretch 1 gives the page area all the width the side bar leaves.
    corpo->addWidget(area, 1);
    coluna->addLayout(corpo, 1);
    setCentralWidget(centro);

    // Built last, after the central widget is in place.
    montarBarraStatus();
}

QWidget* TfrmPrincipalGedra::montarCabecalho()
{
    // A black 68-high header strip. It holds the 611 x 68 banner at the left, a stretch, then the
    // picture buttons pushed to the right edge.
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(68);
    Panel1->setFrameShape(QFrame::NoFrame);
    Panel1->setAutoFillBackground(true);
    QPalette preto = Panel1->palette();
    preto.setColor(QPalette::Window, Qt::black);
    Panel1->setPalette(preto);

    auto* linha = new QHBoxLayout(Panel1);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->setSpacing(0);
    Image1 = new QLabel(Panel1);
    Image1->setFixedSize(611, 68);
    Image1->setPixmap(ImagemJanelas(QStringLiteral("banner"), {611, 68}));
    linha->addWidget(Image1);
    linha->addStretch(1);

    // A picture button of the header, 43 x 60, in a black strip 52 wide of its own.
    auto botaoCabecalho = [&](const char* nome, const char* figura, const char* dica) {
        auto* faixa = new QWidget(Panel1);
        faixa->setFixedSize(52, 68);
        auto* botao = new QToolButton(faixa);
        // The names and picture keys are plain ASCII literals, so Latin-1 is enough. The tips go
        // through fromUtf8, because they may carry accented text.
        botao->setObjectName(QLatin1String(nome));
        botao->setGeometry(5, 4, 43, 60);
        botao->setAutoRaise(true);
        botao->setIcon(IconeJanelas(QLatin1String(figura)));
        botao->setIconSize(QSize(43, 60));
        botao->setCursor(Qt::PointingHandCursor);
        botao->setToolTip(QString::fromUtf8(dica));
        botao->setStyleSheet(QStringLiteral("QToolButton { border: none; background: black; }"
                                            "QToolButton:hover { background: rgb(40,40,40); border-radius: 4px; }"));
        linha->addWidget(faixa);
        return botao;
    };
    // "Sobre o Gedra" left of the close button.
    btnSobre = botaoCabecalho("btnSobre", "sobre", "Sobre o Gedra");
    connect(btnSobre, &QToolButton::clicked, this, &TfrmPrincipalGedra::btnSobreClick);
    // Strips are added left to right, so "Sair" is created last and ends up at the far right.
    SpeedButton1 = botaoCabecalho("SpeedButton1", "fechar", "Sair");
    connect(SpeedButton1, &QToolButton::clicked, this, &TfrmPrincipalGedra::SpeedButton1Click);
    return Panel1;
}

QWidget* TfrmPrincipalGedra::montarPagina()
{
    // Created without a parent; addTab in montarTela takes ownership of it.
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("tabGera"));
    // Group captions sit on the frame line, as the operators know them.
    pagina->setStyleSheet(
        QStringLiteral("QGroupBox { border: 1px solid rgb(160,160,160); border-radius: 3px; margin-top: 7px; }"
                       "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 2px; }"));
    auto* coluna = new QVBoxLayout(pagina);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);
    // Top to bottom: choices, status list, gauges, buttons. Only the list has stretch 1, so it
    // alone grows with the window's height.
    coluna->addWidget(montarEscolhas());
    coluna->addWidget(montarLista(), 1);
    coluna->addWidget(montarMedidores());
    coluna->addWidget(montarBotoes());
    return pagina;
}

QWidget* TfrmPrincipalGedra::montarEscolhas()
{
    auto* escolhas = new QWidget;
    auto* coluna = new QVBoxLayout(escolhas);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);

    // 54 high: the group box at y 5 and 45 high ends at 50, leaving 4 px below it.
    QWidget* faixa1 = Faixa(54, escolhas);
    gbReferencia = new QGroupBox(QStringLiteral(" Por Referência "), faixa1);
    gbReferencia->setGeometry(8, 5, 149, 45);
    cbMesRef = new QComboBox(gbReferencia);
    cbMesRef->setObjectName(QStringLiteral("cbMesRef"));
    cbMesRef->setGeometry(10, 16, 129, 22);
    // Editable, so the prompt can show as edit text while no month is selected. NoInsert keeps
    // typed text out of the item list.
    cbMesRef->setEditable(true);
    cbMesRef->setInsertPolicy(QComboBox::NoInsert);
    cbMesRef->setMaxVisibleItems(12);
    cbMesRef->setCursor(Qt::PointingHandCursor);
    QFont negrito = cbMesRef->font();
    negrito.setBold(true);
    cbMesRef->setFont(negrito);
    for (const std::string& entrada : ListaReferencias())
        cbMesRef->addItem(ParaQString(entrada));
    // Index -1 then the prompt text: the combo opens with no month chosen and shows the prompt
    // instead of the first item.
    cbMesRef->setCurrentIndex(-1);
    cbMesRef->setEditText(QStringLiteral(" <Escolha o Mês>"));
    cbMesRef->lineEdit()->setCursorPosition(0); // the text from its start, not its end
    // Wide enough for the prompt in this machine's fonts, never narrower than designed.
    const int largura = std::max(129, cbMesRef->fontMetrics().horizontalAdvance(cbMesRef->currentText()) + 36);
    // For example, a prompt measuring 110 px gives 110 + 36 = 146 > 129, so the combo is 146 wide
    // and its group 166.
    cbMesRef->setFixedWidth(largura);
    gbReferencia->setFixedWidth(largura + 20);
    // Connected only after the items and the prompt are set, so building the combo never calls
    // cbMesRefChange.
    connect(cbMesRef, &QComboBox::currentTextChanged, this, &TfrmPrincipalGedra::cbMesRefChange);
    coluna->addWidget(faixa1);

    // 118 high holds three bands: gbCaminho at y 0–45, gbEntidade at y 48–93, and lblStatus at y
    // 97–115.
    QWidget* faixa2 = Faixa(118, escolhas);
    gbCaminho = new QGroupBox(QStringLiteral(" Salvar Arquivo em: "), faixa2);
    gbCaminho->setGeometry(8, 0, 613, 45);
    edCaminho = new QLineEdit(gbCaminho);
    edCaminho->setObjectName(QStringLiteral("edCaminho"));
    edCaminho->setGeometry(8, 16, 569, 22);
    btnAbrir = BotaoPequeno(QStringLiteral("pasta"), gbCaminho);
    btnAbrir->setObjectName(QStringLiteral("btnAbrir"));
    btnAbrir->move(579, 15);
    btnAbrir->setToolTip(QStringLiteral("Escolher a pasta"));
    connect(btnAbrir, &QToolButton::clicked, this, &TfrmPrincipalGedra::btnAbrirClick);

    gbEntidade =
        new QGroupBox(QStringLiteral(" Entidade Contábil: (Deixe em branco para gerar os Arquivos Consolidados)"),
                      faixa2);
    gbEntidade->setGeometry(8, 48, 613, 45);
    edEmpresa = new QLineEdit(gbEntidade);
    edEmpresa->setObjectName(QStringLiteral("edEmpresa"));
    edEmpresa->setGeometry(8, 16, 57, 22);
    // The window's eventFilter sees this field's events before the field itself does.
    edEmpresa->installEventFilter(this);
    btnEntidade = BotaoPequeno(QStringLiteral("pesquisa"), gbEntidade);
    btnEntidade->setObjectName(QStringLiteral("btnEntidade"));
    btnEntidade->move(67, 15);
    btnEntidade->setToolTip(QStringLiteral("Pesquisar a entidade"));
    connect(btnEntidade, &QToolButton::clicked, this, &TfrmPrincipalGedra::btnEntidadeClick);
    lblNome = new QLabel(QStringLiteral(". . . "), gbEntidade);
    lblNome->setObjectName(QStringLiteral("lblNome"));
    lblNome->setGeometry(100, 16, 501, 22);
    lblNome->setFont(QFont(QStringLiteral("Verdana"), 10, QFont::Bold));
    lblNome->setStyleSheet(QStringLiteral("color: navy;"));

    // The label that etapa() rewrites with the run's current step.
    lblStatus = new QLabel(QStringLiteral("..."), faixa2);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setGeometry(10, 97, 611, 18);
    lblStatus->setFont(QFont(QStringLiteral("Verdana"), 8, QFont::Bold));
    coluna->addWidget(faixa2);
    return escolhas;
}

QWidget* TfrmPrincipalGedra::montarLista()
{
    auto* meio = new QWidget;
    auto* coluna = new QVBoxLayout(meio);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);

    lstStatus = new QTreeWidget(meio);
    lstStatus->setObjectName(QStringLiteral("lstStatus"));
    // The four columns of the run, then what the check of the written set found in each
    // file; a click on that count opens its findings.
    lstStatus->setColumnCount(5);
    // Five headers for five columns. A row's text columns 1–3 are filled only when
    // completarLinhaStatus gets a status other than "no data".
    lstStatus->setHeaderLabels({QStringLiteral("Arquivo Gerado"), QStringLiteral("Linhas"), QStringLiteral("Data"),
                                QStringLiteral("Tamanho"), QStringLiteral("Validação")});
    // The first four widths add up to 330 + 75 + 90 + 99 = 594 px.
    lstStatus->setColumnWidth(0, 330);
    lstStatus->setColumnWidth(1, 75);
    lstStatus->setColumnWidth(2, 90);
    lstStatus->setColumnWidth(3, 99);
    // The count takes what the designed widths leave (and more when the window widens).
    lstStatus->setColumnWidth(COLUNA_VALIDACAO, 60);
    // itemClicked passes the item and its column. lstStatusClick can tell a click on the Validação
    // count from a click elsewhere in the row.
    connect(lstStatus, &QTreeWidget::itemClicked, this, &TfrmPrincipalGedra::lstStatusClick);
    // The last section, Validação, stretches to take whatever width the first four leave.
    lstStatus->header()->setStretchLastSection(true);
    // A flat list: no tree decoration, no expanding, whole-row single selection, no in-place
    // editing. novaLinhaStatus only ever adds top-level rows.
    lstStatus->setRootIsDecorated(false);
    lstStatus->setUniformRowHeights(true);
    lstStatus->setItemsExpandable(false);
    lstStatus->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstStatus->setSelectionMode(QAbstractItemView::SingleSelection);
    lstStatus->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstStatus->setFrameShape(QFrame::NoFrame);
    lstStatus->setIconSize(QSize(16, 16));
    coluna->addWidget(lstStatus, 1);

    auto* legenda = new QFrame(meio);
    legenda->setObjectName(QStringLiteral("Legenda"));
    legenda->setFixedHeight(22);
    legenda->setFrameShape(QFrame::StyledPanel);
    legenda->setFrameShadow(QFrame::Sunken);
    auto* pares = new QHBoxLayout(legenda);
    pares->setContentsMargins(8, 0, 8, 0);
    pares->setSpacing(18);
    // The legend order (success, errors, filling, no data) differs from the index order of
    // imgStatus. Each pair names its entry by index.
    pares->addWidget(ParLegenda(imgStatus[1], QStringLiteral("Gerado com Sucesso"), legenda));
    pares->addWidget(ParLegenda(imgStatus[0], QStringLiteral("Dados incorretos no arquivo"), legenda));
    pares->addWidget(ParLegenda(imgStatus[2], QStringLiteral("Sendo Preenchido"), legenda));
    pares->addWidget(ParLegenda(imgStatus[3], QStringLiteral("Nenhuma Informação Encontrada"), legenda));
    pares->addStretch(1);
    coluna->addWidget(legenda);

    // The verdict on the set just written, as the validation page and its report give it:
    // the status icons above tell the run's own data problems, this band whether the set
    // can be delivered.
    pnlVeredito = new QFrame(meio);
    pnlVeredito->setObjectName(QStringLiteral("pnlVeredito"));
    pnlVeredito->setFixedHeight(34);
    auto* faixaVeredito = new QHBoxLayout(pnlVeredito);
    faixaVeredito->setContentsMargins(10, 2, 6, 2);
    faixaVeredito->setSpacing(16);
    // The verdict text itself, in a larger font than the counts beside it.
    lblVeredito = new QLabel(pnlVeredito);
    lblVeredito->setObjectName(QStringLiteral("lblVeredito"));
    lblVeredito->setFont(QFont(QStringLiteral("Verdana"), 11, QFont::Bold));
    faixaVeredito->addWidget(lblVeredito);
    // The counts, and under them what keeps the set from delivery: cut to the band's
    // width, whole in its tip.
    auto* contagens = new QVBoxLayout;
    contagens->setSpacing(0);
    lblValidacao = new QLabel(pnlVeredito);
    lblValidacao->setObjectName(QStringLiteral("lblValidacao"));
    lblValidacao->setFont(QFont(QStringLiteral("Verdana"), 8, QFont::Bold));
    contagens->addWidget(lblValidacao);
    lblImpedimento = new QLabel(pnlVeredito);
    lblImpedimento->setObjectName(QStringLiteral("lblImpedimento"));
    lblImpedimento->setFont(QFont(QStringLiteral("Verdana"), 8));
    // The Ignored horizontal policy lets the label be narrower than its text, so a long impediment
    // is cut instead of widening the whole band.
    lblImpedimento->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    contagens->addWidget(lblImpedimento);
    // Stretch 1 puts the counts between the verdict and the button, and pushes the button to the
    // right.
    faixaVeredito->addLayout(contagens, 1);
    btnValidacao = new QPushButton(QStringLiteral("Ver Validação"), pnlVeredito);
    btnValidacao->setObjectName(QStringLiteral("btnValidacao"));
    btnValidacao->setCursor(Qt::PointingHandCursor);
    btnValidacao->setAutoDefault(false);
    connect(btnValidacao, &QPushButton::clicked, this, &TfrmPrincipalGedra::btnValidacaoClick);
    faixaVeredito->addWidget(btnValidacao);
    // The band starts hidden and takes no height in the column until it is shown.
    pnlVeredito->hide();
    coluna->addWidget(pnlVeredito);

    // The error log: kept here, shown only through the error report.
    Memo1 = new QPlainTextEdit(meio);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setFont(QFont(QStringLiteral("Courier New"), 10));
    Memo1->setReadOnly(true);
    // Memo1 is never shown here. linhaLog appends each line both to it and to linhasLog, and
    // limparLog clears both, so the two stay in step.
    Memo1->hide();
    return meio;
}

QWidget* TfrmPrincipalGedra::montarMedidores()
{
    // No parent yet; montarPagina's layout adopts the band.
    auto* faixa = new QWidget;
    faixa->setObjectName(QStringLiteral("FaixaMedidores"));
    faixa->setFixedHeight(35);
    faixa->setAutoFillBackground(true);
    QPalette teal = faixa->palette();
    teal.setColor(QPalette::Window, TEAL);
    faixa->setPalette(teal);
    auto* coluna = new QVBoxLayout(faixa);
    // Two 17-high gauges take 34 px; with the 1 px bottom margin they fill the band's fixed height
    // of 35.
    coluna->setContentsMargins(0, 0, 0, 1);
    coluna->setSpacing(0);
    GParte = new MedidorSegmentado(faixa);
    GParte->setObjectName(QStringLiteral("GParte"));
    GTodos = new MedidorSegmentado(faixa);
    GTodos->setObjectName(QStringLiteral("GTodos"));
    for (MedidorSegmentado* m : {GParte, GTodos}) {
        m->setFixedHeight(17);
        // Range 0–100 to start. medidor() sets a new maximum and progress on each report, so this
        // range only holds until the first report.
        m->definirFaixa(0, 100);
        // Reads the window palette's button colour once, at build time; a later palette change
        // does not reach the gauges.
        m->definirCores(TEAL, palette().color(QPalette::Button), Qt::black);
        coluna->addWidget(m);
    }
    return faixa;
}

QWidget* TfrmPrincipalGedra::montarBotoes()
{
    // 48 high, so 42-high buttons at y 3 leave 3 px below them inside the sunken frame.
    auto* faixa = new QFrame;
    faixa->setObjectName(QStringLiteral("FaixaBotoes"));
    faixa->setFixedHeight(48);
    faixa->setFrameShape(QFrame::Panel);
    faixa->setFrameShadow(QFrame::Sunken);
    btnGeraArq = BotaoGrande(QStringLiteral("Gerar Arquivos"), QStringLiteral("gerar"), 4, faixa);
    btnGeraArq->setObjectName(QStringLiteral("btnGeraArq"));
    connect(btnGeraArq, &QPushButton::clicked, this, &TfrmPrincipalGedra::btnGeraArqClick);
    // inicioExecucao enables this button and fimExecucao leaves it enabled, so "Cancelar" is
    // always clickable.
    BitParar = BotaoGrande(QStringLiteral("Cancelar"), QStringLiteral("parar"), 152, faixa);
    BitParar->setObjectName(QStringLiteral("BitParar"));
    connect(BitParar, &QPushButton::clicked, this, &TfrmPrincipalGedra::BitPararClick);
    btnVisualizar = BotaoGrande(QStringLiteral("Visualizar Erros"), QStringLiteral("visualizar"), 300, faixa);
    btnVisualizar->setObjectName(QStringLiteral("btnVisualizar"));
    // Hidden at start. inicioExecucao hides it again for each run, and fimExecucao only enables
    // it, so something else must show it.
    btnVisualizar->hide();
    connect(btnVisualizar, &QPushButton::clicked, this, &TfrmPrincipalGedra::btnVisualizarClick);
    return faixa;
}

void TfrmPrincipalGedra::montarBarraStatus()
{
    // statusBar() creates the bar on its first call, and the main window owns it.
    QStatusBar* barra = statusBar();
    barra->setObjectName(QStringLiteral("StatusBar1"));
    barra->setSizeGripEnabled(false);
    // Three fixed panels of 139, 260 and 110 px, 509 in all. The 0 entry gets no fixed width and
    // stretch factor 1, so it takes the rest of the bar.
    const int larguras[] = {139, 260, 110, 0};
    for (int i = 0; i < 4; ++i) {
        auto* painel = new QLabel(barra);
        painel->setAlignment(Qt::AlignCenter);
        painel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (larguras[i] > 0)
            painel->setFixedWidth(larguras[i]);
        barra->addWidget(painel, larguras[i] > 0 ? 0 : 1);
        // StatusBar1 keeps the panels by index 0–3, in the order they appear left to right.
        StatusBar1[static_cast<size_t>(i)] = painel;
    }
}
