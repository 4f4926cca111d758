// The validation page's comparison with an earlier delivery: the folder being checked
// against a folder or a package delivered before, the differences in a list of their own.

#include <QApplication>
#include <QBoxLayout>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "relatorio/TextoQt.h"
#include "validation/ComparacaoEntregas.h"
#include "validation/FonteEntrega.h"
#include "validation/SaidaComparacao.h"
#include "validation/SaidaValidacao.h"
#include "windows/InterfaceUsuario.h"
#include "windows/PaginaValidacao.h"

namespace {

// Plain text cell; setItem hands the item to the table, which then owns it.
QTableWidgetItem* Celula(const QString& texto)
{
    return new QTableWidgetItem(texto);
}

// The number goes in as display data, not text, so sorting the column orders 9 before 10 as
// numbers rather than as strings. It is right-aligned like other figures.
QTableWidgetItem* Linha(long long linha)
{
    auto* item = new QTableWidgetItem;
    item->setData(Qt::DisplayRole, linha);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

// Call only after the page's layout exists. The button joins the layout's first item only when
// that item is a box layout (the folder row); otherwise the button is created but sits in no
// layout. The default chooser set here can be replaced by a test afterwards.
void PaginaValidacao::criarComparacao()
{
    // A package is a file and a delivery folder a folder: the Qt dialog takes either.
    escolherEntregaAnterior = [](QWidget* pai) -> std::optional<QString> {
        QFileDialog dialogo(pai, QStringLiteral("Entrega anterior: a pasta ou o pacote (.zip)"));
        dialogo.setOption(QFileDialog::DontUseNativeDialog);
        dialogo.setFileMode(QFileDialog::AnyFile);
        dialogo.setNameFilters({QStringLiteral("Pacote de entrega (*.zip)"), QStringLiteral("Pasta (*)")});
        // A cancelled dialog, or one accepted with nothing selected, gives nullopt, which the
        // click handler treats as "cancelled".
        if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
            return std::nullopt;
        return dialogo.selectedFiles().first();
    };
    btnComparar = new QPushButton(QStringLiteral("Comparar com entrega anterior\u2026"), this);
    btnComparar->setObjectName(QStringLiteral("btnComparar"));
    btnComparar->setAutoDefault(false);
    if (auto* linhaPasta = qobject_cast<QBoxLayout*>(layout()->itemAt(0)->layout()))
        linhaPasta->addWidget(btnComparar);
    // Five columns: file, current line, earlier line, kind of difference, and record with what
    // changed. Column 4 stretches into the spare width while the others fit their contents.
    tbComparacao = new QTableWidget(0, 5, abas);
    tbComparacao->setObjectName(QStringLiteral("tbComparacao"));
    tbComparacao->setHorizontalHeaderLabels({QStringLiteral("Arquivo"), QStringLiteral("Linha atual"),
                                             QStringLiteral("Linha anterior"), QStringLiteral("Diferen\u00E7a"),
                                             QStringLiteral("Registro e o que mudou")});
    tbComparacao->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tbComparacao->setSelectionBehavior(QAbstractItemView::SelectRows);
    tbComparacao->verticalHeader()->hide();
    tbComparacao->setAlternatingRowColors(true);
    // Each difference stays on one line; the full text is in the last cell's tooltip.
    tbComparacao->setWordWrap(false);
    tbComparacao->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tbComparacao->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Stretch);
    abas->addTab(tbComparacao, QStringLiteral("Compara\u00E7\u00E3o"));
    connect(btnComparar, &QPushButton::clicked, this, &PaginaValidacao::btnCompararClick);
}

// Needs the folder field, asks for the earlier delivery, and compares both sources under the busy
// cursor. It then refills the comparison tab, writes one summary line per set into lblResumo and
// switches to that tab.
void PaginaValidacao::btnCompararClick()
{
    const QString pasta = edPasta->text().trimmed();
    // With an empty folder field it only informs the user and focuses the field; nothing is
    // compared.
    if (pasta.isEmpty()) {
        iu_.mensagem(this, QStringLiteral("Informe a pasta dos arquivos a comparar."),
                     QStringLiteral("Aten\u00E7\u00E3o"), Mensageiro::Icone::Informacao);
        edPasta->setFocus();
        return;
    }
    const std::optional<QString> anterior = escolherEntregaAnterior(this);
    if (!anterior)
        return;
    std::vector<ComparacaoConjunto> comparacoes;
    // The cursor is restored on both paths. If either FonteEntrega or CompararEntregas throws, the
    // error is shown and the table and summary keep the previous comparison.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        const FonteEntrega atual(pasta.toStdString());
        const FonteEntrega entregue(anterior->toStdString());
        comparacoes = CompararEntregas(atual, entregue);
    } catch (const std::exception& erro) {
        QApplication::restoreOverrideCursor();
        MostrarExcecao(iu_, this, erro);
        return;
    }
    QApplication::restoreOverrideCursor();

    // Sorting stays off while filling. With it on, each setItem could re-sort the rows and later
    // cells, set by the saved row index, would land in another row.
    tbComparacao->setSortingEnabled(false);
    tbComparacao->setRowCount(0);
    QStringList resumos;
    // Starts true and turns false at the first set that is not equal. With no sets it stays true,
    // so the "no set" message shows in the green colour.
    bool iguais = true;
    // Appends one full row at the end; 0 in a line column marks a row not tied to a line of that
    // delivery.
    const auto adicionar = [this](const QString& arquivo, long long atual, long long anterior, const QString& tipo,
                                  const QString& texto) {
        const int linha = tbComparacao->rowCount();
        tbComparacao->insertRow(linha);
        tbComparacao->setItem(linha, 0, Celula(arquivo));
        tbComparacao->setItem(linha, 1, Linha(atual));
        tbComparacao->setItem(linha, 2, Linha(anterior));
        tbComparacao->setItem(linha, 3, Celula(tipo));
        tbComparacao->setItem(linha, 4, Celula(texto));
    };
    for (const ComparacaoConjunto& c : comparacoes) {
        iguais = iguais && c.igual();
        resumos << ParaQString(LinhaResumoComparacao(c));
        if (c.noAtual != c.noAnterior) {
            adicionar(QString(), 0, 0,
                      ParaQString(NomeTipoDiferenca(c.noAtual ? TipoDiferenca::Incluido : TipoDiferenca::Excluido)),
                      resumos.back());
            continue;
        }
        for (const ComparacaoArquivo& a : c.arquivos)
            for (const DiferencaRegistro& d : a.diferencas) {
                // What changed first, where the eye lands; the whole line on hover.
                adicionar(ParaQString(a.nome), d.linhaAtual, d.linhaAnterior, ParaQString(NomeTipoDiferenca(d.tipo)),
                          ParaQString(TextoCampos(d) + " \x97 " + d.chave));
                // Sorting is off, so the row just added is the last one, rowCount() - 1.
                tbComparacao->item(tbComparacao->rowCount() - 1, 4)->setToolTip(ParaQString(TextoDiferenca(d)));
            }
        // The set's findings share the table: their line goes in the current-line column, 0 in the
        // earlier one, and the severity in the kind column.
        for (const GrupoAchados& g : c.achados)
            adicionar(ParaQString(g.nomeArquivo), g.linha, 0, ParaQString(Gravidade1252(g.gravidade)),
                      ParaQString(g.mensagem));
    }
    // Turning sorting back on re-sorts by whatever column header was last chosen.
    tbComparacao->setSortingEnabled(true);
    lblResumo->setText(resumos.isEmpty() ? QStringLiteral("Nenhum conjunto de arquivos nas duas entregas.")
                                         : resumos.join(QLatin1Char('\n')));
    // Green when every set is equal, amber when any differs.
    lblResumo->setStyleSheet(iguais ? QStringLiteral("color: rgb(46, 125, 50);")
                                    : QStringLiteral("color: rgb(176, 96, 0);"));
    abas->setCurrentWidget(tbComparacao);
}
