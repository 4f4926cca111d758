// The validation page's "Comparar com entrega anterior…": the folder typed compared with
// the delivery chosen, the differences in the page's own list and the summary above it.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "ApoioJanelas.h"
#include "windows/PaginaValidacao.h"

namespace fs = std::filesystem;

namespace {

// A journal record of the layout: day, account, cost centre, amount in cents, side.
std::string Lancamento(const std::string& conta, long long centavos)
{
    const auto largura = [](std::string s, std::size_t n) {
        s.resize(n, ' ');
        return s;
    };
    const std::string valor = std::to_string(centavos);
    return "15032008" + largura(conta, 28) + largura("001001", 28) + std::string(28, ' ') +
           std::string(17 - valor.size(), '0') + valor + "D" + largura("9", 12) + largura("9", 12) +
           largura("EMPENHO", 150);
}

void Gravar(const fs::path& pasta, const std::vector<std::string>& diario)
{
    fs::create_directories(pasta);
    std::ofstream f(pasta / "ARQ_4.1.1_3_LANC_DIARIO_GERAL.txt", std::ios::binary);
    for (const std::string& r : diario)
        f << r << "\r\n";
}

} // namespace

TEST(ComparacaoJanela, BotaoComparaAPastaComAEntregaEscolhida)
{
    GarantirAplicacaoJanelas();
    std::string modelo = (fs::temp_directory_path() / "gedra-comparar-janela-XXXXXX").string();
    const fs::path raiz = mkdtemp(modelo.data());
    Gravar(raiz / "anterior", {Lancamento("11110103", 100000), Lancamento("21120303", 5000)});
    Gravar(raiz / "atual", {Lancamento("21120303", 5000), Lancamento("11110103", 115000)});

    InterfaceUsuarioTeste iu;
    PaginaValidacao pagina(iu, [] { return CabecalhoRelatorio{}; });
    pagina.escolherEntregaAnterior = [&](QWidget*) -> std::optional<QString> {
        return QString::fromStdString((raiz / "anterior").string());
    };
    EXPECT_EQ(pagina.btnComparar->text(), QStringLiteral("Comparar com entrega anterior\u2026"));

    // Without a folder there is nothing to compare: said, and nothing asked.
    QTest::mouseClick(pagina.btnComparar, Qt::LeftButton);
    ASSERT_NE(iu.ultima(), nullptr);
    EXPECT_EQ(iu.ultima()->texto, QStringLiteral("Informe a pasta dos arquivos a comparar."));

    pagina.edPasta->setText(QString::fromStdString((raiz / "atual").string()));
    QTest::mouseClick(pagina.btnComparar, Qt::LeftButton);
    EXPECT_EQ(pagina.abas->currentWidget(), pagina.tbComparacao);
    ASSERT_EQ(pagina.tbComparacao->rowCount(), 1);
    EXPECT_EQ(pagina.tbComparacao->item(0, 1)->text(), QStringLiteral("2"));
    EXPECT_EQ(pagina.tbComparacao->item(0, 2)->text(), QStringLiteral("1"));
    EXPECT_EQ(pagina.tbComparacao->item(0, 3)->text(), QStringLiteral("alterado"));
    EXPECT_TRUE(pagina.tbComparacao->item(0, 4)->text().startsWith(
        QStringLiteral("valor de 1.000,00 para 1.150,00 (diferen\u00E7a 150,00)")))
        << pagina.tbComparacao->item(0, 4)->text().toStdString();
    EXPECT_EQ(pagina.lblResumo->text(),
              QStringLiteral("Compara\u00E7\u00E3o: 0 lan\u00E7amentos inclu\u00EDdos, 0 exclu\u00EDdos, 1 alterado; "
                             "saldos de 0 contas em 0 meses diferem (entidade 3)"));

    // A delivery that cannot be read is told, and the list stays as it was.
    pagina.escolherEntregaAnterior = [&](QWidget*) -> std::optional<QString> {
        return QString::fromStdString((raiz / "nada").string());
    };
    const std::size_t mensagens = iu.mensagens.size();
    QTest::mouseClick(pagina.btnComparar, Qt::LeftButton);
    EXPECT_EQ(iu.mensagens.size(), mensagens + 1);
    EXPECT_EQ(pagina.tbComparacao->rowCount(), 1);
    fs::remove_all(raiz);
}
