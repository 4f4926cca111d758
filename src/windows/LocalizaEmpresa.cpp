/*
 * Implements the "Pesquisa de Empresas" dialog. Each show that the program itself requests runs
 * SQL_LOC_EMPRESA into cdsLocEmpresa. FonteLocEmpresa then copies EMPRESA and NOME into its own
 * rows, with a "TODAS" row in front, and PintorGridPesquisa paints them in bands. A read error is
 * caught in showEvent and stored, and the dialog rejects itself afterwards. After the dialog
 * closes, the caller reads empresaAtual, nomeAtual or erroAbertura. The destructor closes the
 * dataset and clears the global pointer when it points at this dialog.
 */
#include "windows/LocalizaEmpresa.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include "relatorio/TextoQt.h"
#include "windows/RecursosJanelas.h"

// The destructor resets this pointer only when it still points at the dialog being destroyed.
TFrmPesquisaEmpresa* FrmPesquisaEmpresa = nullptr;

// The query also selects CODAUDESP, but the model copies only EMPRESA and NOME.
const char* const TFrmPesquisaEmpresa::SQL_LOC_EMPRESA =
    "select EMPRESA, NOME, CODAUDESP \r\nfrom TABEMPRESA \r\norder by NOME";

namespace {

// FUNDO_GRID matches the background colour in the grid's style sheet, so the odd bands blend with
// the empty area below the rows.
const QColor FUNDO_GRID(239, 239, 230);
const QColor FAIXA_PAR(247, 247, 239);
const QColor SELECIONADA(247, 222, 156);
const QColor LINHA_COLUNA(192, 192, 180);

} // namespace

// ---------------------------------------------------------------- dsLocEmpresa

void FonteLocEmpresa::carregar(ConjuntoDados& dados)
{
    // The rows are replaced as a whole, so views drop their current index and selection.
    beginResetModel();
    linhas_.clear();
    // An empty result leaves the model with no rows at all, not even "TODAS", so the accessors
    // return empty texts.
    if (dados.contar() > 0) {
        // Every set in one run comes first, above the entities it stands for: the entity
        // text the run takes for it and the name the main window shows.
        linhas_.push_back({"TODAS", "Todas as entidades"});
        for (dados.primeiro(); !dados.fim(); dados.proximo())
            linhas_.push_back({dados.campo("EMPRESA").comoTexto(), dados.campo("NOME").comoTexto()});
        // The dataset is rewound to its first row after the copy.
        dados.primeiro();
    }
    endResetModel();
}

void FonteLocEmpresa::definirLinhaAtual(int linha)
{
    const int anterior = linhaAtual_;
    linhaAtual_ = linha;
    // Only the old and new rows are repainted in the vertical header, which moves the indicator. A
    // row out of range, such as -1 when nothing is current, is skipped.
    if (anterior >= 0 && anterior < rowCount())
        emit headerDataChanged(Qt::Vertical, anterior, anterior);
    if (linha >= 0 && linha < rowCount())
        emit headerDataChanged(Qt::Vertical, linha, linha);
}

void FonteLocEmpresa::limpar()
{
    beginResetModel();
    linhas_.clear();
    endResetModel();
}

std::string FonteLocEmpresa::empresa(int linha) const
{
    // Any row out of range, including the -1 that an empty list gives, yields an empty string.
    return linha >= 0 && linha < rowCount() ? linhas_[static_cast<size_t>(linha)].empresa : std::string();
}

std::string FonteLocEmpresa::nome(int linha) const
{
    return linha >= 0 && linha < rowCount() ? linhas_[static_cast<size_t>(linha)].nome : std::string();
}

int FonteLocEmpresa::rowCount(const QModelIndex& pai) const
{
    // The model is a flat table: a valid parent has no children.
    return pai.isValid() ? 0 : static_cast<int>(linhas_.size());
}

int FonteLocEmpresa::columnCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : 2;
}

QVariant FonteLocEmpresa::data(const QModelIndex& indice, int papel) const
{
    // Only the display role is answered; the background, text colour and alignment come from
    // PintorGridPesquisa.
    if (!indice.isValid() || papel != Qt::DisplayRole)
        return {};
    return ParaQString(indice.column() == 0 ? empresa(indice.row()) : nome(indice.row()));
}

QVariant FonteLocEmpresa::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (papel != Qt::DisplayRole)
        return {};
    if (orientacao == Qt::Vertical)
        return secao == linhaAtual_ ? QStringLiteral("\u25B8") : QString();
    return secao == 0 ? QStringLiteral("EMPRESA") : QStringLiteral("NOME");
}

// ---------------------------------------------------------------- gridpesquisaDrawColumnCell

QColor PintorGridPesquisa::corFundo(int numeroRegistro, bool selecionada)
{
    // Selection overrides the bands. Record numbers start at 1: row 0 is record 1, which is odd
    // and gets FUNDO_GRID; row 1 gets FAIXA_PAR.
    if (selecionada)
        return SELECIONADA;
    return numeroRegistro % 2 == 1 ? FUNDO_GRID : FAIXA_PAR;
}

void PintorGridPesquisa::paint(QPainter* pintor, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const
{
    // A cell that only has focus is painted as selected too.
    const bool selecionada = opcao.state & (QStyle::State_Selected | QStyle::State_HasFocus);
    // The save/restore pair keeps this cell's pen and font from carrying over to the next cell.
    pintor->save();
    pintor->fillRect(opcao.rect, corFundo(indice.row() + 1, selecionada));
    pintor->setPen(Qt::black);
    pintor->setFont(opcao.font);
    const QRect texto = opcao.rect.adjusted(3, 0, -3, 0);
    // The text is elided to the cell's width less 3 pixels of padding on each side.
    const QString valor = opcao.fontMetrics.elidedText(indice.data().toString(), Qt::ElideRight, texto.width());
    pintor->drawText(texto, Qt::AlignLeft | Qt::AlignVCenter, valor);
    // Lines between the columns only, none between the rows.
    pintor->setPen(LINHA_COLUNA);
    pintor->drawLine(opcao.rect.topRight(), opcao.rect.bottomRight());
    pintor->restore();
}

// ---------------------------------------------------------------- the window

TFrmPesquisaEmpresa::TFrmPesquisaEmpresa(ConexaoBanco& conexao, QWidget* pai)
    : QDialog(pai)
    , Conexao(conexao)
{
    // This is called before the buttons below ask IconeJanelas for their icons.
    CarregarRecursosJanelas();
    setObjectName(QStringLiteral("FrmPesquisaEmpresa"));
    setWindowTitle(QStringLiteral("Pesquisa de Empresas"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    resize(442, 299);

    // The model is parented to the dialog and the delegate to the grid, so Qt deletes both with
    // them.
    dsLocEmpresa = new FonteLocEmpresa(this);

    gridpesquisa = new QTableView(this);
    gridpesquisa->setObjectName(QStringLiteral("gridpesquisa"));
    gridpesquisa->setModel(dsLocEmpresa);
    gridpesquisa->setItemDelegate(new PintorGridPesquisa(gridpesquisa));
    gridpesquisa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridpesquisa->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridpesquisa->setSelectionMode(QAbstractItemView::SingleSelection);
    gridpesquisa->setShowGrid(false);
    gridpesquisa->setWordWrap(false);
    gridpesquisa->setFont(QFont(QStringLiteral("Arial"), 8));
    gridpesquisa->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    gridpesquisa->horizontalHeader()->setHighlightSections(false);
    gridpesquisa->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    gridpesquisa->horizontalHeader()->setFixedHeight(19);
    gridpesquisa->verticalHeader()->setDefaultSectionSize(18);
    gridpesquisa->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    gridpesquisa->verticalHeader()->setFixedWidth(12);
    // The grid's background, rgb(239,239,230), is the same colour as FUNDO_GRID.
    gridpesquisa->setStyleSheet(
        QStringLiteral("QTableView { background-color: rgb(239,239,230); border: 1px solid rgb(51,98,115); }"
                       "QHeaderView { background-color: rgb(51,98,115); }"
                       "QHeaderView::section { background-color: rgb(51,98,115); color: white; font-family: Arial;"
                       " font-size: 8pt; padding-left: 3px; border: none; border-right: 1px solid rgb(90,135,150);"
                       " border-bottom: 1px solid rgb(90,135,150); }"
                       "QTableCornerButton::section { background-color: rgb(51,98,115); border: none; }"));
    // The columns of 64 and 334 pixels, plus the 12-pixel indicator header, fill about 410 of the
    // dialog's 442 pixels.
    gridpesquisa->setColumnWidth(0, 64);
    gridpesquisa->setColumnWidth(1, 334);

    Panel1 = new QFrame(this);
    Panel1->setFixedHeight(35);
    Panel1->setFrameShape(QFrame::NoFrame);

    btnOk = new QPushButton(IconeJanelas(QStringLiteral("ok")), QStringLiteral("&Ok"), Panel1);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    // The buttons sit at fixed positions in Panel1 rather than in a layout, so they stay put when
    // the dialog is widened.
    btnOk->setGeometry(274, 5, 75, 25);
    btnOk->setDefault(true);
    btnOk->setAutoDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);

    BitBtn1 = new QPushButton(IconeJanelas(QStringLiteral("cancela")), QStringLiteral("&Cancela"), Panel1);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(351, 5, 75, 25);
    BitBtn1->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);

    auto* disposicao = new QVBoxLayout(this);
    disposicao->setContentsMargins(0, 0, 0, 0);
    disposicao->setSpacing(0);
    disposicao->addWidget(gridpesquisa, 1);
    disposicao->addWidget(Panel1);

    // setModel replaces the grid's selection model, so this connection has to come after it. It
    // keeps the header indicator on the current row.
    connect(gridpesquisa->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) { dsLocEmpresa->definirLinhaAtual(atual.row()); });
    connect(gridpesquisa, &QAbstractItemView::doubleClicked, this, &TFrmPesquisaEmpresa::gridpesquisaDblClick);

    // The dialog is centred on the primary screen; without a screen it keeps Qt's default
    // position.
    if (const QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
}

TFrmPesquisaEmpresa::~TFrmPesquisaEmpresa()
{
    FormDestroy();
    if (FrmPesquisaEmpresa == this)
        FrmPesquisaEmpresa = nullptr;
}

void TFrmPesquisaEmpresa::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Show events that come from the window system, such as restoring a minimised dialog, do not
    // reload the list.
    if (evento->spontaneous())
        return;
    // An error while the list is read must not cross the event loop: the dialog
    // closes as cancelled and whoever opened it reports the error.
    erroAbertura_.clear();
    try {
        FormShow();
    } catch (const std::exception& erro) {
        erroAbertura_ = erro.what();
        // An exception with an empty message gets a fixed text, so an empty erroAbertura always
        // means there was no error.
        if (erroAbertura_.empty())
            erroAbertura_ = "Erro ao ler a lista de empresas.";
        // The queued call closes the dialog from the event loop, after the show in progress has
        // finished.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    }
}

void TFrmPesquisaEmpresa::FormShow()
{
    // Closing first makes every show read the table afresh.
    cdsLocEmpresa.fechar();
    cdsLocEmpresa.abrir(Conexao, SQL_LOC_EMPRESA);
    dsLocEmpresa->carregar(cdsLocEmpresa);
    if (dsLocEmpresa->rowCount() > 0)
        gridpesquisa->setCurrentIndex(dsLocEmpresa->index(0, 0));
    gridpesquisa->setFocus();
}

void TFrmPesquisaEmpresa::FormDestroy()
{
    if (cdsLocEmpresa.aberto())
        cdsLocEmpresa.fechar();
}

void TFrmPesquisaEmpresa::gridpesquisaDblClick()
{
    // A double click takes the same path as the OK button, which accepts the dialog.
    btnOk->click();
}

int TFrmPesquisaEmpresa::linhaAtual() const
{
    const QModelIndex atual = gridpesquisa->currentIndex();
    if (atual.isValid())
        return atual.row();
    // With no current index, the first row stands in; an empty list gives -1, which the model
    // turns into empty texts.
    return dsLocEmpresa->rowCount() > 0 ? 0 : -1;
}

std::string TFrmPesquisaEmpresa::empresaAtual() const
{
    return dsLocEmpresa->empresa(linhaAtual());
}

std::string TFrmPesquisaEmpresa::nomeAtual() const
{
    return dsLocEmpresa->nome(linhaAtual());
}
