// What the run reports, shown on the main window. The run works on a thread of its own
// and its reports arrive here queued (RelatorJanela), so the window's own event loop
// keeps it painted and "Cancelar" live.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include "relatorio/TextoQt.h"
#include "shell/UPrincipalGedra.h"
#include "windows/MedidorSegmentado.h"
#include "windows/PaginaValidacao.h"
#include "windows/UAguardeVista.h"

namespace {

// A call to the database that takes longer than this is said to be waiting for it: the
// server may be stopped for a moment, and the operator can wait or cancel.
constexpr int AVISO_ESPERA_MS = 10000;

// The icon tells the database's data problems that the run logged; whether the file
// written can be delivered is the "Validação" column's to tell.
QString DicaIcone(int icone)
{
    static const QString VALIDACAO = QStringLiteral("\nA coluna Validação diz se o arquivo gravado pode ser entregue.");
    switch (icone) {
    case 0:
        return QStringLiteral("Dados incorretos no arquivo: a geração achou problemas nos dados do banco "
                              "(veja Visualizar Erros).") +
               VALIDACAO;
    case 1: return QStringLiteral("Gerado com Sucesso: a geração não achou problemas nos dados do banco.") + VALIDACAO;
    case 3:
        return QStringLiteral("Nenhuma Informação Encontrada: a consulta não trouxe dados; nenhum arquivo gravado.");
    default: return QStringLiteral("Sendo Preenchido");
    }
}

} // namespace

void TfrmPrincipalGedra::pintar()
{
    repaint();
}

void TfrmPrincipalGedra::novaLinhaStatus(const std::string& arquivo)
{
    linhaAtual_ = new QTreeWidgetItem(lstStatus);
    linhaAtual_->setText(0, ParaQString(arquivo));
    linhaAtual_->setIcon(0, imgStatus[2]);
    linhaAtual_->setToolTip(0, DicaIcone(2));
    lstStatus->setCurrentItem(linhaAtual_);
    lstStatus->scrollToItem(linhaAtual_);
    lstStatus->setFocus();
}

void TfrmPrincipalGedra::completarLinhaStatus(const LinhaStatus& linha)
{
    if (!linhaAtual_)
        return;
    const int icone = linha.icone >= 0 && linha.icone < 4 ? linha.icone : 2;
    if (icone != 3) {
        linhaAtual_->setText(1, ParaQString(linha.linhas));
        linhaAtual_->setText(2, ParaQString(linha.data));
        linhaAtual_->setText(3, ParaQString(linha.tamanho));
    }
    linhaAtual_->setIcon(0, imgStatus[static_cast<size_t>(icone)]);
    linhaAtual_->setToolTip(0, DicaIcone(icone));
}

void TfrmPrincipalGedra::limparStatus()
{
    linhaAtual_ = nullptr;
    lstStatus->clear();
}

void TfrmPrincipalGedra::linhaLog(const std::string& linha)
{
    linhasLog.push_back(linha);
    Memo1->appendPlainText(ParaQString(linha));
}

void TfrmPrincipalGedra::limparLog()
{
    linhasLog.clear();
    Memo1->clear();
}

void TfrmPrincipalGedra::medidor(Medidor qual, int maximo, int progresso)
{
    MedidorSegmentado* m = qual == Medidor::Parte ? GParte : GTodos;
    m->definirMaximo(maximo);
    m->definirProgresso(progresso);
}

void TfrmPrincipalGedra::etapa(const std::string& rotulo)
{
    lblStatus->setText(ParaQString(rotulo));
}

void TfrmPrincipalGedra::escolhasHabilitadas(bool habilitadas)
{
    // The choices are fixed for the run: nothing opens a dialog in the middle of it. The
    // validation page prints and packs with what the run is writing, and the entity
    // search reads the connection the run holds.
    gbReferencia->setEnabled(habilitadas);
    gbCaminho->setEnabled(habilitadas);
    gbEntidade->setEnabled(habilitadas);
    spValida->setEnabled(habilitadas);
    tabValida->setEnabled(habilitadas);
}

void TfrmPrincipalGedra::inicioExecucao()
{
    btnGeraArq->setEnabled(false);
    btnVisualizar->setEnabled(false);
    btnVisualizar->hide();
    BitParar->setEnabled(true);
    escolhasHabilitadas(false);
    pintar();
}

void TfrmPrincipalGedra::fimExecucao()
{
    btnGeraArq->setEnabled(true);
    BitParar->setEnabled(true);
    btnVisualizar->setEnabled(true);
    // The choices come back when the run's thread has let the connection go
    // (aoTerminarExecucao), not at its closing steps, which it reports before it ends.
    pintar();
}

void TfrmPrincipalGedra::inicioEtapaLonga(const std::string& legenda)
{
    delete frmAguardeVista;
    frmAguardeVista = new TfrmAguardeVista(this);
    frmAguardeVista->show();
    frmAguardeVista->definirLegenda(ParaQString(legenda));
    // The step's own window: the waiting notice re-captions it from now on.
    esperaPropria_ = false;
    legendaAnterior_.clear();
}

void TfrmPrincipalGedra::fimEtapaLonga()
{
    delete frmAguardeVista;
    frmAguardeVista = nullptr;
    esperaPropria_ = false;
    legendaAnterior_.clear();
}

void TfrmPrincipalGedra::aguardandoBanco(int milissegundos)
{
    if (milissegundos >= AVISO_ESPERA_MS) {
        if (!frmAguardeVista) {
            frmAguardeVista = new TfrmAguardeVista(this);
            frmAguardeVista->show();
            esperaPropria_ = true;
        } else if (!esperaPropria_ && legendaAnterior_.isEmpty()) {
            legendaAnterior_ = frmAguardeVista->lblCaption->text();
        }
        frmAguardeVista->definirLegenda(
            QStringLiteral("Aguardando o banco de dados\r(%1 s sem resposta)").arg(milissegundos / 1000));
    }
}

void TfrmPrincipalGedra::fimAguardandoBanco()
{
    if (esperaPropria_) {
        delete frmAguardeVista;
        frmAguardeVista = nullptr;
        esperaPropria_ = false;
    } else if (frmAguardeVista && !legendaAnterior_.isEmpty()) {
        frmAguardeVista->lblCaption->setText(legendaAnterior_);
    }
    legendaAnterior_.clear();
}
