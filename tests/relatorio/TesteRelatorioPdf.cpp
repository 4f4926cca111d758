/*
 * End-to-end tests of GravarRelatorioPdf and GravarRelatorioValidacaoPdf, which write real PDFs
 * into a temporary folder per test that pdfinfo and pdftotext then read back. They check the
 * document metadata, the header and page number on every page, and that every log line appears in
 * order. They also check the failure message for paths that cannot be written and that no file is
 * left behind, that a symbolic link at the target is replaced, and that wide amounts in the
 * validation report print whole.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ApoioRelatorio.h"
#include "relatorio/RelatorioPdf.h"
#include "relatorio/RelatorioValidacao.h"
#include "relatorio/TextoQt.h"

namespace fs = std::filesystem;

namespace {

// The header strings hold the log's single-byte accented characters, while the checks below look
// for the same words as pdftotext prints them in UTF-8.
const CabecalhoRelatorio CABECALHO{"PREFEITURA MUNICIPAL DE S\xC3O JO\xC3O DA BARRA",
                                   "RUA DA CONCEI\xC7\xC3O, 145 - CENTRO", "12.345.678/0001-90", "2008"};

std::string SemEspacosAFinal(std::string texto)
{
    // When the text is empty or all spaces, find_last_not_of returns npos and npos + 1 wraps to 0,
    // so the whole string is erased.
    texto.erase(texto.find_last_not_of(' ') + 1);
    return texto;
}

class RelatorioPdf : public ::testing::Test {
protected:
    void SetUp() override
    {
        GarantirAplicacaoGui();
        // The folder name joins the run's random seed and the test name, so different tests never
        // share a folder; remove_all first clears anything left by an earlier run with the same
        // seed.
        pasta_ = fs::temp_directory_path() /
                 ("gedra_relatorio_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(pasta_);
        fs::create_directories(pasta_);
    }
    void TearDown() override { fs::remove_all(pasta_); }

    fs::path pasta_;
};

} // namespace

TEST_F(RelatorioPdf, TresPaginasComCabecalhoNumeroDePaginaETodoOLog)
{
    std::vector<std::string> log = LogComProblemas(21);
    // The line is 6 + 78 + 26 = 110 characters and wraps after 84. The 132 log lines then print as
    // 133, which is 62 + 62 + 9, giving three pages.
    const std::string longa = "INICIO" + std::string(78, '.') + "CONTINUA NA LINHA SEGUINTE";
    log.insert(log.begin() + 40, longa);
    const std::string pdf = (pasta_ / "erros.pdf").string();

    GravarRelatorioPdf(pdf, CABECALHO, log);

    EXPECT_EQ(InfoPdf(pdf, "Pages"), "3");
    EXPECT_EQ(InfoPdf(pdf, "Title"), "Relat\xC3\xB3rio de Inconsist\xC3\xAAncia");
    EXPECT_EQ(InfoPdf(pdf, "Author"), "Gedra");
    for (int pagina = 1; pagina <= 3; ++pagina) {
        SCOPED_TRACE(pagina);
        const std::string texto = TextoPdf(pdf, pagina);
        EXPECT_NE(texto.find("PREFEITURA MUNICIPAL DE SÃO JOÃO DA BARRA"), std::string::npos) << texto;
        EXPECT_NE(texto.find("RUA DA CONCEIÇÃO, 145 - CENTRO"), std::string::npos);
        EXPECT_NE(texto.find("12.345.678/0001-90"), std::string::npos);
        EXPECT_NE(texto.find("Exercício: 2008"), std::string::npos);
        EXPECT_NE(texto.find("RELATORIO DE ERROS EXPORTAÇÃO GEDRA"), std::string::npos);
        EXPECT_NE(texto.find("Página " + std::to_string(pagina) + " de 3"), std::string::npos);
    }

    // Every line of the log, in order (pdftotext speaks UTF-8); the long one wrapped
    // after 84 characters.
    log.erase(log.begin() + 40);
    log.insert(log.begin() + 40, {longa.substr(0, 84), longa.substr(84)});
    const std::string texto = TextoPdf(pdf);
    std::size_t depois = 0;
    for (const std::string& linha : log) {
        // The log's bytes are converted through ParaQString to UTF-8 to match pdftotext. Trailing
        // spaces are stripped before searching, and blank lines are skipped because they leave
        // nothing to find.
        const std::string procurada = SemEspacosAFinal(ParaQString(linha).toStdString());
        if (procurada.empty())
            continue;
        const auto pos = texto.find(procurada, depois);
        ASSERT_NE(pos, std::string::npos) << "linha ausente ou fora de ordem: " << linha;
        // The next search starts just past this match, so a line printed earlier than expected is
        // not found and the test fails.
        depois = pos + procurada.size();
    }
}

TEST_F(RelatorioPdf, LogVazioImprimeSoOCabecalho)
{
    const std::string pdf = (pasta_ / "vazio.pdf").string();
    GravarRelatorioPdf(pdf, CABECALHO, {});

    EXPECT_EQ(InfoPdf(pdf, "Pages"), "1");
    const std::string texto = TextoPdf(pdf);
    EXPECT_NE(texto.find("Exercício: 2008"), std::string::npos);
    EXPECT_NE(texto.find("Página 1 de 1"), std::string::npos);
}

TEST_F(RelatorioPdf, CaminhoImpossivelFalhaComMensagemENaoDeixaArquivo)
{
    // Two destinations that cannot be written: a file inside a folder that does not exist, and the
    // test folder itself, which is a directory.
    for (const fs::path& destino : {pasta_ / "nao_existe" / "erros.pdf", pasta_}) {
        SCOPED_TRACE(destino.string());
        try {
            GravarRelatorioPdf(destino.string(), CABECALHO, LogComProblemas(1));
            ADD_FAILURE() << "deveria ter falhado";
        } catch (const std::runtime_error& erro) {
            const std::string mensagem = erro.what();
            EXPECT_EQ(mensagem.rfind("N\xE3o foi poss\xEDvel gravar o relat\xF3rio ", 0), 0u) << mensagem;
            EXPECT_NE(mensagem.find(destino.string()), std::string::npos) << mensagem;
        }
    }
    // Neither failed attempt may leave a file, even a partial one, in the folder.
    EXPECT_TRUE(fs::is_empty(pasta_));
}

// A symbolic link under the report's name is replaced by the report, as every file the
// programs write replaces one: what it led to is left alone.
TEST_F(RelatorioPdf, LigacaoNoLugarDoRelatorioESubstituida)
{
    const fs::path alvo = pasta_ / "ARQ_4.1.1_3_LANC_DIARIO_GERAL.txt";
    const fs::path pdf = pasta_ / "erros.pdf";
    {
        // The temporary stream is flushed and closed at the end of this statement, before the link
        // to the file is made.
        std::ofstream(alvo, std::ios::binary) << "ENTREGUE\r\n";
    }
    fs::create_symlink(alvo, pdf);
    GravarRelatorioPdf(pdf.string(), CABECALHO, LogComProblemas(1));
    EXPECT_FALSE(fs::is_symlink(pdf));
    EXPECT_EQ(InfoPdf(pdf.string(), "Pages"), "1");
    std::ifstream f(alvo, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), "ENTREGUE\r\n");
}

// Amounts as wide as a record allows, and a year's sum wider still, are printed whole
// (a clipped first digit reads as another amount); the exercise sits on the CGC's line.
TEST_F(RelatorioPdf, ValidacaoMostraValoresInteirosEExercicioNaLinhaDoCgc)
{
    // In cents, MAIOR prints as 999.999.999.999.999,99. The debits of months 1 and 2 add up to
    // twice that, 1.999.999.999.999.999,98, which is wider than any single amount.
    constexpr std::int64_t MAIOR = 99'999'999'999'999'999; // 17 digits, in cents
    ResultadoValidacao r;
    r.ano = 2008;
    r.totais.registros = {1, 2, 3, 4};
    r.totais.meses[0].registrosDiario = 1;
    r.totais.meses[0].debitosDiario = 1'424'383'720'684;
    r.totais.meses[0].creditosDiario = 1'424'383'720'684;
    r.totais.meses[0].creditosSaldos = MAIOR;
    r.totais.meses[1].debitosSaldos = MAIOR;
    r.totais.meses[2].debitosSaldos = MAIOR;
    const std::string pdf = (pasta_ / "validacao.pdf").string();
    GravarRelatorioValidacaoPdf(pdf, CABECALHO, {r});

    const std::string texto = TextoPdf(pdf, 1);
    std::string ano;
    // Scans page 1 line by line. It keeps the last line that carries the "Ano" row label, and it
    // checks that the line with the CGC also shows the exercise year.
    for (std::size_t i = 0, fim = 0; i < texto.size(); i = fim + 1) {
        fim = texto.find('\n', i);
        const std::string linha = texto.substr(i, fim - i);
        if (linha.find(" Ano ") != std::string::npos || linha.rfind("Ano ", 0) == 0)
            ano = linha;
        if (linha.find("12.345.678/0001-90") != std::string::npos) {
            EXPECT_NE(linha.find("Exercício: 2008"), std::string::npos) << linha;
        }
        if (fim == std::string::npos)
            break;
    }
    ASSERT_FALSE(ano.empty()) << texto;
    std::vector<std::string> celulas;
    for (std::size_t i = ano.find("Ano") + 3; i < ano.size();) {
        const std::size_t inicio = ano.find_first_not_of(' ', i);
        if (inicio == std::string::npos)
            break;
        // The last cell has no space after it, so find returns npos and min clamps the end to the
        // row's length.
        const std::size_t fim = std::min(ano.find(' ', inicio), ano.size());
        celulas.push_back(ano.substr(inicio, fim - inicio));
        i = fim;
    }
    EXPECT_EQ(celulas, (std::vector<std::string>{"1", "14.243.837.206,84", "14.243.837.206,84", "0",
                                                 "1.999.999.999.999.999,98", "999.999.999.999.999,99"}))
        << ano;
}
