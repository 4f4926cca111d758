// gedra-lote as automation uses it: exit codes, status rows, the log file and the
// error report as a PDF.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apoio/BancoTeste.h"
#include "apoio/Processo.h"

namespace fs = std::filesystem;

namespace {

class GedraLote : public ::testing::Test {
protected:
    BancoTeste banco{"diario.sql"};
    fs::path saida = fs::path(banco.pasta()) / "saida";

    void SetUp() override { fs::create_directories(saida); }

    ResultadoProcesso lote(const std::string& argumentos)
    {
        return ExecutarComando(ProgramaCompilado("gedra-lote") + " --config '" + banco.pasta() + "' --saida '" +
                               saida.string() + "' " + argumentos);
    }
};

} // namespace

TEST_F(GedraLote, ExecucaoComProblemasGravaLogERelatorio)
{
    const fs::path log = saida / "erros.txt";
    const fs::path pdf = saida / "erros.pdf";
    const ResultadoProcesso r =
        lote("--referencia TODOS --empresa 3 --log '" + log.string() + "' --relatorio '" + pdf.string() + "'");
    ASSERT_EQ(r.codigo, 1) << r.saida;

    // One status row per file, printed as it finishes.
    for (const char* nome : {"ARQ_4.9.3_3_CENTRO_CUSTO_DESPESA.txt", "ARQ_4.1.1_3_LANC_DIARIO_GERAL.txt",
                             "ARQ_4.1.2_3_SALDO_MESAL_DIARIO_GERAL.txt", "ARQ_4.9.2_3_PLANO_DIARIO_GERAL.txt"}) {
        EXPECT_NE(r.saida.find(nome), std::string::npos) << nome << "\n" << r.saida;
        EXPECT_TRUE(fs::exists(saida / nome)) << nome;
    }
    EXPECT_NE(r.saida.find("Dados incorretos no arquivo"), std::string::npos);

    // The log in UTF-8, one line per log line.
    const std::string texto = LerArquivo(log.string());
    EXPECT_EQ(texto.rfind("====================== RELACAO DE ERROS E INCONCISTENCIAS =========\n\n", 0), 0u);
    EXPECT_NE(texto.find("CENTRO_CUSTO_DESPESA == DESCRI\xC3\x87\xC3\x83O INV\xC3\x81LIDA (CODIGO. 001003)\n"),
              std::string::npos);
    EXPECT_NE(texto.find("FORAM ENCONTRADOS 2 ERROS NA GERACAO DOS ARQUIVOS\n"), std::string::npos);

    // The report: the header on its page and every line of each PROBLEMA block.
    const ResultadoProcesso pt = ExecutarComando("pdftotext -layout '" + pdf.string() + "' -");
    ASSERT_EQ(pt.codigo, 0) << pt.saida;
    for (const char* trecho :
         {"PREFEITURA MUNICIPAL DE TESTE", "RUA DAS FLORES, 100", "12.345.678/0001-90",
          "Exerc\xC3\xAD"
          "cio: 2008",
          "RELATORIO DE ERROS EXPORTA\xC3\x87\xC3\x83O GEDRA", "P\xC3\xA1gina 1",
          "====================== PROBLEMA ===================================",
          "CENTRO_CUSTO_DESPESA == DESCRI\xC3\x87\xC3\x83O INV\xC3\x81LIDA (CODIGO. 001003)",
          "CENTRO_CUSTO_DESPESA == DESCRI\xC3\x87\xC3\x83O INV\xC3\x81LIDA (CODIGO. 002002)",
          "SOLUCAO: ----------------------------------------------------------",
          "INFORME NO MODULO \"CONTAS\" MENU \"CADASTRO AUXILIAREES\" ITEM \"CADASTRO DE VINCULOS\"",
          "FORAM ENCONTRADOS 2 ERROS NA GERACAO DOS ARQUIVOS"})
        EXPECT_NE(pt.saida.find(trecho), std::string::npos) << trecho << "\n" << pt.saida;
}

TEST_F(GedraLote, BancoAusenteFalha)
{
    fs::remove(banco.caminhoBanco());
    const ResultadoProcesso r = lote("--referencia 1");
    EXPECT_EQ(r.codigo, 2) << r.saida;
    EXPECT_NE(r.saida.find("Base de Dados do sistema n\xC3\xA3o encontrada !!!"), std::string::npos) << r.saida;
    EXPECT_TRUE(fs::is_empty(saida));
}

TEST_F(GedraLote, ExercicioDoBancoQueNaoConfereNaoTocaEmNada)
{
    const auto contar = [this](const char* tabela) {
        return banco.consultar(std::string("SELECT COUNT(*) FROM ") + tabela).at(0)[0].comoTexto();
    };
    banco.executar("INSERT INTO CONPLA_MES (MES, UG, BALCO, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL, TIPO_FINAL) "
                   "VALUES (3, 0, '211203', 1, 1, 1, 1, 'CO')");
    banco.executar(
        "INSERT INTO GEDRA_CONDIA (UG, DATAE, BALCO, CREDI, DEBIT) VALUES (9, '2007-12-31', '999999', 1, 1)");
    const std::string saldos = contar("CONPLA_MES"), trabalho = contar("GEDRA_CONDIA");
    struct Caso {
        const char* mexer;
        const char* trecho; // UTF-8
    };
    const Caso casos[] = {
        {"'2009'", "o banco de dados \xC3\xA9 do exerc\xC3\xAD"
                   "cio 2009 e a instala\xC3\xA7\xC3\xA3o (chave Ano do Murt.ini) \xC3\xA9 do exerc\xC3\xAD"
                   "cio 2008."},
        {"'abcd'", "n\xC3\xA3o \xC3\xA9 um ano v\xC3\xA1lido: \"abcd\"."},
        {"NULL", "(CADCLI.MEXER) est\xC3\xA1 vazio."},
    };
    for (const Caso& c : casos) {
        banco.executar(std::string("UPDATE CADCLI SET MEXER = ") + c.mexer);
        const ResultadoProcesso r = lote("--referencia TODOS");
        EXPECT_EQ(r.codigo, 2) << c.mexer << "\n" << r.saida;
        EXPECT_NE(r.saida.find(c.trecho), std::string::npos) << r.saida;
        EXPECT_NE(r.saida.find(banco.caminhoBanco()), std::string::npos) << r.saida;
        EXPECT_EQ(r.saida.find("valid integer"), std::string::npos) << r.saida;
        EXPECT_EQ(r.saida.find("date encode"), std::string::npos) << r.saida;
        EXPECT_TRUE(fs::is_empty(saida));
        EXPECT_EQ(contar("CONPLA_MES"), saldos);
        EXPECT_EQ(contar("GEDRA_CONDIA"), trabalho);
    }
}

// The exit status of a run of every set is taken over all of them and over both checks:
// a data problem that the run logs makes it 1 even where the validation refuses nothing,
// a set that the validation refuses makes it 1 even where the run logged nothing, and
// only a run whose every set is clean ends with 0. janelas.sql moves entity 3 only: two
// sets, entity 3's and the consolidated one.
TEST(GedraLoteTodas, CodigoDeSaidaTomadoSobreTodosOsConjuntos)
{
    const struct {
        const char* nome;
        const char* preparar;
        const char* opcao;
        int centros; // records of the cost-centre file
        int codigo;
        const char* fim;   // UTF-8
        const char* total; // the summary's last line, as far as it is checked
    } casos[] = {
        {"sem problemas", "", "--empresa todas", 2, 0, "Opera\xC3\xA7\xC3\xA3o Concluida com Sucesso!",
         "Total: 2 conjuntos, 2 podem ser entregues; 0 erros"},
        {"centro de custo sem descri\xC3\xA7\xC3\xA3o v\xC3\xA1lida",
         "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('009', '001', '- A')", "--todas-entidades",
         3, 1, "arquivos gerados com problemas nos dados:", "Total: 2 conjuntos, 2 podem ser entregues; 0 erros"},
        {"centros de custo fora do arquivo", "UPDATE CONDIA SET VINGRUPO = '9', VINCODIGO = CAST(ID AS VARCHAR(3))",
         "--empresa TODAS", 2, 1, "Opera\xC3\xA7\xC3\xA3o Concluida com Sucesso!",
         "Total: 2 conjuntos, 0 podem ser entregues; "},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        BancoTeste banco("janelas.sql");
        if (*caso.preparar)
            banco.executar(caso.preparar);
        const fs::path saida = fs::path(banco.pasta()) / "saida";
        fs::create_directories(saida);
        const ResultadoProcesso r =
            ExecutarComando(ProgramaCompilado("gedra-lote") + " --config '" + banco.pasta() + "' --saida '" +
                            saida.string() + "' --referencia TODOS " + caso.opcao);
        EXPECT_EQ(r.codigo, caso.codigo) << r.saida;
        EXPECT_NE(r.saida.find(caso.fim), std::string::npos) << r.saida;
        // A terminal has no button: the window's closing words never reach it.
        EXPECT_EQ(r.saida.find("Visualizar Erros"), std::string::npos) << r.saida;
        EXPECT_NE(r.saida.find(caso.total), std::string::npos) << r.saida;
        // Entity 3's row: its name and CODAUDESP, then the records of each of its files
        // (the cost centres, the journal, the balances, the chart).
        EXPECT_NE(r.saida.find("3        FUNDO MUNICIPAL DE SA\xC3\x9A"
                               "DE       003              " +
                               std::to_string(caso.centros) + "        4       34       15"),
                  std::string::npos)
            << r.saida;
        EXPECT_TRUE(fs::exists(saida / "ARQ_4.1.1_3_LANC_DIARIO_GERAL.txt"));
        EXPECT_TRUE(fs::exists(saida / "ARQ_4.1.1__LANC_DIARIO_GERAL.txt"));
    }
}

// The log and the report of a run of every set: each set under a line naming its
// entity, then the total; the report starts each set on a page of its own.
TEST_F(GedraLote, TodasAsEntidadesNoLogENoRelatorio)
{
    const fs::path log = saida / "erros.txt";
    const fs::path pdf = saida / "erros.pdf";
    const ResultadoProcesso r =
        lote("--referencia TODOS --empresa todas --log '" + log.string() + "' --relatorio '" + pdf.string() + "'");
    ASSERT_EQ(r.codigo, 1) << r.saida;

    const std::string entidades[] = {"ENTIDADE: 3 - FUNDO MUNICIPAL DE SA\xC3\x9A"
                                     "DE",
                                     "ENTIDADE: 4 - C\xC3\x82MARA MUNICIPAL", "ENTIDADE: 5 - PREFEITURA MUNICIPAL",
                                     "ENTIDADE: CONSOLIDADO (todas as entidades)"};
    const std::string texto = LerArquivo(log.string());
    std::size_t desde = 0;
    for (const std::string& e : entidades) {
        const std::size_t onde = texto.find(e + "\n", desde);
        EXPECT_NE(onde, std::string::npos) << e << "\n" << texto;
        desde = onde == std::string::npos ? desde : onde;
    }
    EXPECT_NE(texto.find(" ERROS NA GERACAO DOS ARQUIVOS DE 4 CONJUNTOS\n", desde), std::string::npos) << texto;

    // pdftotext ends each page with a form feed.
    const ResultadoProcesso pt = ExecutarComando("pdftotext -layout '" + pdf.string() + "' -");
    ASSERT_EQ(pt.codigo, 0) << pt.saida;
    std::vector<std::string> paginas;
    std::size_t inicio = 0;
    for (std::size_t ff; (ff = pt.saida.find('\f', inicio)) != std::string::npos; inicio = ff + 1)
        paginas.push_back(pt.saida.substr(inicio, ff - inicio));
    std::vector<std::size_t> paginaDe;
    for (const std::string& e : entidades)
        for (std::size_t p = 0; p < paginas.size(); ++p)
            if (paginas[p].find(e) != std::string::npos)
                paginaDe.push_back(p);
    ASSERT_EQ(paginaDe.size(), 4u) << pt.saida;
    for (std::size_t i = 1; i < paginaDe.size(); ++i)
        EXPECT_GT(paginaDe[i], paginaDe[i - 1]) << entidades[i] << "\n" << pt.saida;
}
