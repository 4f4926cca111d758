#include "windows/PaginaValidacao.h"

#include <QApplication>
#include <QComboBox>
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

#include "relatorio/Paleta.h"
#include "relatorio/RelatorioValidacao.h"
#include "relatorio/TextoQt.h"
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
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->verticalHeader()->hide();
    t->verticalHeader()->setDefaultSectionSize(20);
    t->setAlternatingRowColors(true);
    return t;
}

} // namespace

TPaginaValidacao::TPaginaValidacao(InterfaceUsuario& iu, std::function<CabecalhoRelatorio()> cabecalho,
                                   AbridorPrevia* abridor, QWidget* pai)
    : QWidget(pai)
    , iu_(iu)
    , cabecalho_(std::move(cabecalho))
    , abridor_(abridor)
{
    setObjectName(QStringLiteral("tabValida"));
    escolherArquivoPdf = [](QWidget* pai) -> std::optional<QString> {
        const QString arquivo =
            QFileDialog::getSaveFileName(pai, QStringLiteral("Salvar relatório de validação"),
                                         QStringLiteral("validacao.pdf"), QStringLiteral("PDF (*.pdf)"));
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
    btnPasta->setIcon(IconeJanelas(QStringLiteral("pasta.svg")));
    btnPasta->setToolTip(QStringLiteral("Escolher a pasta"));
    linhaPasta->addWidget(btnPasta);
    btnValidar = new QPushButton(QStringLiteral("Validar"), this);
    btnValidar->setObjectName(QStringLiteral("btnValidar"));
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
                        QStringLiteral("Regra"), QStringLiteral("Mensagem"), QStringLiteral("Ocorrências")},
                       abas);
    tbAchados->setObjectName(QStringLiteral("tbAchados"));
    tbAchados->setSortingEnabled(true);
    tbAchados->setWordWrap(false);
    tbAchados->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Stretch);
    abas->addTab(tbAchados, QStringLiteral("Achados"));

    auto* movimento = new QWidget(abas);
    auto* colunaMovimento = new QVBoxLayout(movimento);
    colunaMovimento->setContentsMargins(0, 0, 0, 0);
    grafico = new TGraficoValidacao(movimento);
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
    coluna->addWidget(abas, 1);

    auto* linhaBotoes = new QHBoxLayout;
    linhaBotoes->addStretch(1);
    btnImprimir = new QPushButton(IconeJanelas(QStringLiteral("visualizar.svg")), QStringLiteral("Imprimir"), this);
    btnImprimir->setObjectName(QStringLiteral("btnImprimirValidacao"));
    btnSalvar = new QPushButton(QStringLiteral("Salvar PDF"), this);
    btnSalvar->setObjectName(QStringLiteral("btnSalvarValidacao"));
    for (QPushButton* b : {btnImprimir, btnSalvar}) {
        b->setAutoDefault(false);
        b->setEnabled(false);
        linhaBotoes->addWidget(b);
    }
    coluna->addLayout(linhaBotoes);

    connect(btnPasta, &QToolButton::clicked, this, &TPaginaValidacao::btnPastaClick);
    connect(btnValidar, &QPushButton::clicked, this, &TPaginaValidacao::btnValidarClick);
    connect(edPasta, &QLineEdit::returnPressed, this, &TPaginaValidacao::btnValidarClick);
    connect(cbConjunto, &QComboBox::currentIndexChanged, this, &TPaginaValidacao::cbConjuntoChange);
    connect(btnImprimir, &QPushButton::clicked, this, &TPaginaValidacao::btnImprimirClick);
    connect(btnSalvar, &QPushButton::clicked, this, &TPaginaValidacao::btnSalvarClick);
}

void TPaginaValidacao::btnPastaClick()
{
    if (const auto pasta = iu_.escolherPasta(this, edPasta->text()))
        edPasta->setText(*pasta);
}

void TPaginaValidacao::btnValidarClick()
{
    const QString pasta = edPasta->text().trimmed();
    if (pasta.isEmpty()) {
        iu_.mensagem(this, QStringLiteral("Informe a pasta dos arquivos a validar."), QStringLiteral("Atenção"),
                     Mensageiro::Icone::Informacao);
        edPasta->setFocus();
        return;
    }
    std::vector<ResultadoValidacao> resultados;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        const std::string local = QFile::encodeName(pasta).toStdString();
        for (const ConjuntoArquivos& conjunto : LocalizarConjuntos(local))
            resultados.push_back(ValidarConjunto(conjunto));
    } catch (const std::exception& erro) {
        QApplication::restoreOverrideCursor();
        MostrarExcecao(iu_, this, erro);
        return;
    }
    QApplication::restoreOverrideCursor();
    if (resultados.empty())
        iu_.mensagem(this, QStringLiteral("Nenhum conjunto de arquivos digitais encontrado em ") + pasta + ".",
                     QStringLiteral("Atenção"), Mensageiro::Icone::Aviso);
    mostrarResultados(std::move(resultados), pasta);
}

void TPaginaValidacao::mostrarResultados(std::vector<ResultadoValidacao> resultados, const QString& pasta)
{
    resultados_ = std::move(resultados);
    edPasta->setText(pasta);
    const QSignalBlocker bloqueio(cbConjunto);
    cbConjunto->clear();
    for (const ResultadoValidacao& r : resultados_)
        cbConjunto->addItem(r.conjunto.empresa.empty() ? QStringLiteral("Consolidado")
                                                       : QStringLiteral("Entidade ") + ParaQString(r.conjunto.empresa));
    cbConjunto->setEnabled(resultados_.size() > 1);
    btnImprimir->setEnabled(!resultados_.empty());
    btnSalvar->setEnabled(!resultados_.empty());
    cbConjuntoChange(resultados_.empty() ? -1 : 0);
}

void TPaginaValidacao::destacarArquivo(const QString& nomeArquivo)
{
    abas->setCurrentWidget(tbAchados);
    for (int i = 0; i < tbAchados->rowCount(); ++i)
        if (tbAchados->item(i, 0)->text() == nomeArquivo) {
            tbAchados->setCurrentCell(i, 0);
            tbAchados->scrollToItem(tbAchados->item(i, 0), QAbstractItemView::PositionAtTop);
            return;
        }
}

void TPaginaValidacao::cbConjuntoChange(int indice)
{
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
    lblResumo->setStyleSheet(QStringLiteral("color: %1;").arg((r.entregavel() ? VERDE : VERMELHO).name()));
    preencherAchados(r);
    preencherTotais(r);
    grafico->definirTotais(r.totais);
}

void TPaginaValidacao::preencherAchados(const ResultadoValidacao& r)
{
    tbAchados->setSortingEnabled(false);
    tbAchados->setRowCount(static_cast<int>(r.grupos.size()));
    for (int i = 0; i < static_cast<int>(r.grupos.size()); ++i) {
        const GrupoAchados& g = r.grupos[static_cast<std::size_t>(i)];
        auto* gravidade = Texto(ParaQString(Gravidade1252(g.gravidade)));
        gravidade->setForeground(g.gravidade == Gravidade::Erro ? VERMELHO : LARANJA);
        auto* regra = Texto(ParaQString(g.regra));
        regra->setToolTip(ParaQString(regra::Titulo(g.regra)));
        QString mensagem = ParaQString(g.mensagem);
        auto* celulaMensagem = Texto(mensagem);
        celulaMensagem->setToolTip(ParaQString(LinhaDiagnostico(g)));
        tbAchados->setItem(i, 0, Texto(ParaQString(g.nomeArquivo)));
        tbAchados->setItem(i, 1, Numero(g.linha));
        tbAchados->setItem(i, 2, gravidade);
        tbAchados->setItem(i, 3, regra);
        tbAchados->setItem(i, 4, celulaMensagem);
        tbAchados->setItem(i, 5, Numero(g.ocorrencias));
    }
    // New findings come in the check's order (file, then line) until the operator sorts.
    tbAchados->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    tbAchados->setSortingEnabled(true);
    tbAchados->resizeColumnToContents(0);
    tbAchados->resizeColumnToContents(1);
    tbAchados->resizeColumnToContents(2);
    tbAchados->resizeColumnToContents(3);
}

void TPaginaValidacao::preencherTotais(const ResultadoValidacao& r)
{
    static const char* const MESES[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                        "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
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
        for (int c = 0; c < 7; ++c)
            if (divergente)
                tbTotais->item(i, c)->setForeground(VERMELHO);
    };
    for (int m = 0; m < 12; ++m) {
        const TotaisMes& t = r.totais.meses[m];
        ano += t;
        linha(m, QString::fromUtf8(MESES[m]), t, MesDivergente(t));
    }
    linha(12, QStringLiteral("Ano"), ano, false);
    QFont negrito = tbTotais->font();
    negrito.setBold(true);
    for (int c = 0; c < 7; ++c)
        tbTotais->item(12, c)->setFont(negrito);
}

void TPaginaValidacao::btnImprimirClick()
{
    AbridorPreviaPadrao padrao;
    AbridorPrevia& abridor = abridor_ ? *abridor_ : padrao;
    try {
        const RelatorioValidacao relatorio(cabecalho_(), resultados_);
        QPrinter impressora(QPrinter::HighResolution);
        QPrintPreviewDialog previa(&impressora, this);
        connect(&previa, &QPrintPreviewDialog::paintRequested, this, [this, &relatorio, &abridor](QPrinter* destino) {
            try {
                relatorio.pintar(*destino);
            } catch (const std::exception& erro) {
                abridor.mostrarErro(this, ParaQString(erro.what()));
            }
        });
        abridor.abrir(previa);
    } catch (const std::exception& erro) {
        abridor.mostrarErro(this, ParaQString(erro.what()));
    }
}

void TPaginaValidacao::btnSalvarClick()
{
    const std::optional<QString> arquivo = escolherArquivoPdf(this);
    if (!arquivo)
        return;
    try {
        GravarRelatorioValidacaoPdf(QFile::encodeName(*arquivo).toStdString(), cabecalho_(), resultados_);
    } catch (const std::exception& erro) {
        MostrarExcecao(iu_, this, erro);
    }
}
