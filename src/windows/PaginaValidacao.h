#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QString>
#include <QWidget>

#include "relatorio/CabecalhoRelatorio.h"
#include "validation/Validacao.h"

class AbridorPrevia;
class InterfaceUsuario;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolButton;
class GraficoValidacao;

// "Validar Arquivos": checks the digital file sets of a folder (or shows what the last
// run's check found) as the authority would, before they are delivered: findings in a
// sortable table, the month-by-month chart and control totals, and the report to print
// or save as PDF.
class PaginaValidacao : public QWidget {
    Q_OBJECT

public:
    // cabecalho gives the installation's report header when printing; abridor may be
    // null for the real print preview.
    PaginaValidacao(InterfaceUsuario& iu, std::function<CabecalhoRelatorio()> cabecalho,
                    AbridorPrevia* abridor = nullptr, QWidget* pai = nullptr);

    // Shows results already computed (the run's), and the folder they came from.
    void mostrarResultados(std::vector<ResultadoValidacao> resultados, const QString& pasta);
    const std::vector<ResultadoValidacao>& resultados() const { return resultados_; }
    // Brings one file's findings into view: the first selected and scrolled to.
    void destacarArquivo(const QString& nomeArquivo);
    // Brings what keeps delivery back into view: the first set that cannot be delivered,
    // its first error selected.
    void destacarErros();

    // Where "Salvar PDF" writes; the save dialog unless a test answers. Empty: cancelled.
    std::function<std::optional<QString>(QWidget*)> escolherArquivoPdf;
    // What "Empacotar para entrega" proposes as the package's name (the run's period and
    // set), and the run's error log that goes into the package (Windows-1252 lines).
    std::function<std::string()> nomePacote;
    std::function<std::vector<std::string>()> logErros;
    // The earlier delivery to compare with (a folder or a package); the file dialog
    // unless a test answers. Empty: cancelled.
    std::function<std::optional<QString>(QWidget*)> escolherEntregaAnterior;
    // Opens the run's error report ("Visualizar Erros"); the page offers it beside the
    // findings of a run whose log has problems.
    std::function<void()> abrirErros;

    QLineEdit* edPasta;
    QToolButton* btnPasta;
    QPushButton* btnValidar;
    QComboBox* cbConjunto;
    QLabel* lblResumo;
    QTabWidget* abas;
    QTableWidget* tbAchados;
    QLabel* lblSolucao; // the selected finding's key and remedy, whole
    GraficoValidacao* grafico;
    QTableWidget* tbTotais;
    QTableWidget* tbConjuntos; // one row per set and the total
    QPushButton* btnEmpacotar;
    QPushButton* btnImprimir;
    QPushButton* btnSalvar;
    QPushButton* btnComparar;
    QTableWidget* tbComparacao; // one row per difference of the last comparison
    QPushButton* btnErros;      // the run's error report

public slots:
    void btnPastaClick();
    void btnValidarClick();
    void cbConjuntoChange(int indice);
    void btnImprimirClick();
    void btnSalvarClick();
    void btnEmpacotarClick();
    void btnCompararClick();
    void btnErrosClick();

private:
    void preencherAchados(const ResultadoValidacao& r);
    void mostrarSolucao();
    void preencherTotais(const ResultadoValidacao& r);
    void preencherConjuntos();
    void criarComparacao();

    InterfaceUsuario& iu_;
    std::function<CabecalhoRelatorio()> cabecalho_;
    AbridorPrevia* abridor_;
    std::vector<ResultadoValidacao> resultados_;
};
