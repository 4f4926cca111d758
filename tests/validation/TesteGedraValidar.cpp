// gedra-validar as an operator or a script runs it: output form, exit status, the set
// filter, JSON and the PDF report. Its command line (help, mistakes, a folder without
// any set) is tested with the other programs' in the batch tests.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "ApoioValidacao.h"
#include "apoio/BancoTeste.h"
#include "apoio/Processo.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own temporary folder for the set, deleted on teardown.
class GedraValidar : public ::testing::Test {
protected:
    fs::path pasta;

    void SetUp() override
    {
        std::string modelo = (fs::temp_directory_path() / "gedra-validar-XXXXXX").string();
        pasta = mkdtemp(modelo.data());
    }
    void TearDown() override { fs::remove_all(pasta); }

    ResultadoProcesso validar(const std::string& argumentos)
    {
        return ExecutarComando(ProgramaCompilado("gedra-validar") + " " + argumentos);
    }
    // The folder is single-quoted so the shell passes it as one argument.
    std::string p() const { return "'" + pasta.string() + "'"; }
};

} // namespace

TEST_F(GedraValidar, ConjuntoLimpoSaiComZeroESoOResumo)
{
    ConjuntoTeste::Limpo().gravar(pasta.string());
    const ResultadoProcesso r = validar(p());
    EXPECT_EQ(r.codigo, 0) << r.saida;
    // The 17 records are Limpo's 1 + 2 + 4 + 10.
    EXPECT_EQ(r.saida, "Valida\xC3\xA7\xC3\xA3o: 0 erros, 0 avisos (entidade 3: 4 arquivos, 17 registros) "
                       "\xE2\x80\x94 PODE SER ENTREGUE\n");
}

TEST_F(GedraValidar, AchadosNaFormaDeDiagnosticoEStatusPelaGravidade)
{
    ConjuntoTeste c = ConjuntoTeste::Limpo();
    // Byte 109 of the second journal record is its debit/credit letter; a blank there is an error.
    c[TipoArquivo::Lancamentos][1].replace(109, 1, " ");
    c.gravar(pasta.string());
    ResultadoProcesso r = validar(p());
    // Errors give status 1.
    EXPECT_EQ(r.codigo, 1) << r.saida;
    // The key opens the finding and the remedy follows on its own line.
    EXPECT_NE(r.saida.find("ARQ_4.1.1_3_LANC_DIARIO_GERAL.txt:2: erro: conta \xC2\xAB"
                           "21120303\xC2\xBB, dia \xC2\xAB"
                           "15022008\xC2\xBB: indicador de d\xC3\xA9"
                           "bito/cr\xC3\xA9"
                           "dito "
                           "\xC2\xAB \xC2\xBB n\xC3\xA3o \xC3\xA9 \xC2\xAB"
                           "D\xC2\xBB nem \xC2\xAB"
                           "C\xC2\xBB [indicador]\n  solu\xC3\xA7\xC3\xA3o: Lan\xC3\xA7"
                           "amento sem d\xC3\xA9"
                           "bito/cr\xC3\xA9"
                           "dito: corrija-o"),
              std::string::npos)
        << r.saida;
    // The first journal record also gets a warning.
    EXPECT_NE(r.saida.find("ARQ_4.1.1_3_LANC_DIARIO_GERAL.txt:1: aviso: "), std::string::npos) << r.saida;
    // The JSON carries the same key as fields, the day as a date, and the remedy.
    const fs::path comChave = pasta.parent_path() / (pasta.filename().string() + "-chave.json");
    ASSERT_EQ(validar(p() + " --json '" + comChave.string() + "'").codigo, 1);
    const std::string jsonChave = LerArquivo(comChave.string());
    fs::remove(comChave);
    EXPECT_NE(jsonChave.find("\"regra\":\"indicador\",\"valor\":\" \",\"mensagem\":\"conta \xC2\xAB"),
              std::string::npos)
        << jsonChave;
    EXPECT_NE(jsonChave.find("\"chave\":{\"conta\":\"21120303\",\"empresa\":\"03\",\"dia\":\"2008-02-15\","
                             "\"centro_custo\":\"001001\"},\"chaves_distintas\":1,\"primeiras_chaves\":[\"21120303\"],"
                             "\"solucao\":\"Lan\xC3\xA7"
                             "amento sem d\xC3\xA9"
                             "bito/cr\xC3\xA9"
                             "dito: corrija-o"),
              std::string::npos)
        << jsonChave;
    // Two errors and one warning in total, and therefore not deliverable.
    EXPECT_NE(r.saida.find("\nValida\xC3\xA7\xC3\xA3o: 2 erros, 1 aviso (entidade 3: 4 arquivos, 17 registros) "
                           "\xE2\x80\x94 N\xC3\x83O PODE SER ENTREGUE\n"),
              std::string::npos)
        << r.saida;

    // Warnings alone still deliver: a period without movements, neither journal nor balances.
    fs::remove_all(pasta);
    fs::create_directories(pasta);
    ConjuntoTeste semMovimento = ConjuntoTeste::Limpo();
    // Indices 1 and 2 are the journal and the balances in TipoArquivo order.
    semMovimento.ausente[1] = semMovimento.ausente[2] = true;
    semMovimento.gravar(pasta.string());
    r = validar(p());
    // Only warnings remain, so the status is 0.
    EXPECT_EQ(r.codigo, 0) << r.saida;
    EXPECT_NE(r.saida.find("ARQ_4.1.1_3_LANC_DIARIO_GERAL.txt:0: aviso: arquivo ausente: sem movimento no per"),
              std::string::npos)
        << r.saida;

    // A folder with the journal alone is no set to deliver.
    fs::remove_all(pasta);
    fs::create_directories(pasta);
    ConjuntoTeste soDiario = ConjuntoTeste::Limpo();
    // Only index 1, the journal, is written.
    soDiario.ausente[0] = soDiario.ausente[2] = soDiario.ausente[3] = true;
    soDiario.gravar(pasta.string());
    const fs::path json = pasta.parent_path() / (pasta.filename().string() + ".json");
    r = validar(p() + " --json '" + json.string() + "'");
    EXPECT_EQ(r.codigo, 1) << r.saida;
    // Three errors, one for each missing file, over 1 file and its 2 records.
    EXPECT_NE(r.saida.find("Valida\xC3\xA7\xC3\xA3o: 3 erros, 0 avisos (entidade 3: 1 arquivo, 2 registros) "
                           "\xE2\x80\x94 N\xC3\x83O PODE SER ENTREGUE\n"),
              std::string::npos)
        << r.saida;
    EXPECT_NE(LerArquivo(json.string()).find("\"entregavel\":false"), std::string::npos);
    fs::remove(json);
}

// A set whose file cannot be read as a regular file has no verdict: status 2 and the
// reason, nothing on standard output, and no wait on a FIFO.
TEST_F(GedraValidar, ArquivoQueNaoEComumSaiComDoisSemVeredito)
{
    ConjuntoTeste c = ConjuntoTeste::Limpo();
    // The balances file is not written, so its name is free to be replaced by a FIFO or a link.
    c.ausente[2] = true;
    c.gravar(pasta.string());
    const fs::path saldos = pasta / "ARQ_4.1.2_3_SALDO_MESAL_DIARIO_GERAL.txt";
    for (const char* tipo : {"fifo", "ciclo"}) {
        // Clears what the previous kind left at that name.
        fs::remove(saldos);
        if (std::string(tipo) == "fifo")
            ASSERT_EQ(ExecutarComando("mkfifo '" + saldos.string() + "'").codigo, 0);
        else
            fs::create_symlink(saldos, saldos);
        // Standard error alone, then standard output alone.
        const std::string comando = "timeout 20 " + ProgramaCompilado("gedra-validar") + " " + p();
        const ResultadoProcesso r = ExecutarComando("(" + comando + " >/dev/null)");
        EXPECT_EQ(r.codigo, 2) << tipo << ": " << r.saida;
        // rfind at position 0 checks that the output starts with the program name and the file's
        // path.
        EXPECT_EQ(r.saida.rfind("gedra-validar: " + saldos.string() + ": ", 0), 0u) << r.saida;
        EXPECT_NE(r.saida.find(std::string(tipo) == "fifo" ? "FIFO" : "ciclo"), std::string::npos) << r.saida;
        // Nothing at all may reach standard output.
        EXPECT_EQ(ExecutarComando("(" + comando + " 2>/dev/null)").saida, "") << tipo;
    }
}

// The findings never overwrite a file of the set they are about, whatever the spelling,
// nor do the two outputs share a file; refused before anything is written.
TEST_F(GedraValidar, SaidasQueCairiamSobreOConjuntoSaoRecusadas)
{
    ConjuntoTeste c = ConjuntoTeste::Limpo();
    // The cost-centre file is left absent so that its name can be tested as an output target.
    c.ausente[0] = true;
    c.gravar(pasta.string());
    const std::string diario = (pasta / "ARQ_4.1.1_3_LANC_DIARIO_GERAL.txt").string();
    const std::string antes = LerArquivo(diario);
    // atalho.json is a link to the journal, a different spelling of a file of the set.
    fs::create_symlink(diario, pasta / "atalho.json");
    const std::string outra = (pasta / "saida.json").string();
    const struct {
        std::string argumentos;
        std::string diagnostico;
    } casos[] = {
        {"--json '" + diario + "'", "--json " + diario + ": \xC3\xA9 um dos arquivos digitais a validar"},
        {"--relatorio '" + pasta.string() + "/./ARQ_4.1.1_3_LANC_DIARIO_GERAL.txt'",
         "--relatorio " + pasta.string() + "/./ARQ_4.1.1_3_LANC_DIARIO_GERAL.txt: \xC3\xA9 um dos"},
        {"--json '" + (pasta / "atalho.json").string() + "'", "--json " + (pasta / "atalho.json").string() + ": "},
        // The set's absent file: written, it would join the set.
        {"--json '" + (pasta / "ARQ_4.9.3_3_CENTRO_CUSTO_DESPESA.txt").string() + "'",
         "--json " + (pasta / "ARQ_4.9.3_3_CENTRO_CUSTO_DESPESA.txt").string() + ": \xC3\xA9 um dos"},
        {"--json '" + outra + "' --relatorio '" + outra + "'",
         "--relatorio " + outra + ": \xC3\xA9 o mesmo arquivo de --json"},
    };
    for (const auto& caso : casos) {
        const ResultadoProcesso r =
            ExecutarComando(ProgramaCompilado("gedra-validar") + " " + p() + " " + caso.argumentos);
        EXPECT_EQ(r.codigo, 2) << caso.argumentos << "\n" << r.saida;
        // Each refusal starts with the program name, the option and the path as typed.
        EXPECT_EQ(r.saida.rfind("gedra-validar: " + caso.diagnostico, 0), 0u) << r.saida;
    }
    // After all the refusals, the journal is unchanged and no output file was created.
    EXPECT_EQ(LerArquivo(diario), antes);
    EXPECT_FALSE(fs::exists(outra));
    EXPECT_FALSE(fs::exists(pasta / "ARQ_4.9.3_3_CENTRO_CUSTO_DESPESA.txt"));
}

TEST_F(GedraValidar, CadaConjuntoDaPastaOuSoODaEmpresa)
{
    ConjuntoTeste::Limpo().gravar(pasta.string());
    // An empty entity in the name makes a consolidated set of one short record, which is an error.
    std::ofstream(pasta / "ARQ_4.9.3__CENTRO_CUSTO_DESPESA.txt", std::ios::binary) << "curto\r\n";
    ResultadoProcesso r = validar(p());
    EXPECT_EQ(r.codigo, 1) << r.saida;
    const auto consolidado = r.saida.find("(conjunto consolidado: 1 arquivo, 1 registro)");
    const auto entidade = r.saida.find("(entidade 3: 4 arquivos, 17 registros)");
    EXPECT_NE(consolidado, std::string::npos) << r.saida;
    EXPECT_NE(entidade, std::string::npos) << r.saida;
    // The consolidated set is reported before entity 3.
    EXPECT_LT(consolidado, entidade) << r.saida;

    // --empresa 3 keeps only entity 3's clean set, so the status is 0.
    r = validar(p() + " --empresa 3");
    EXPECT_EQ(r.codigo, 0) << r.saida;
    EXPECT_EQ(r.saida.find("consolidado"), std::string::npos) << r.saida;
    // An empty --empresa keeps only the consolidated set.
    r = validar(p() + " --empresa ''");
    EXPECT_EQ(r.codigo, 1) << r.saida;
    EXPECT_EQ(r.saida.find("entidade 3"), std::string::npos) << r.saida;
}

TEST_F(GedraValidar, JsonERelatorioEmPdf)
{
    ConjuntoTeste c = ConjuntoTeste::Limpo();
    // Appends a copy of the analytic account "CAIXA GERAL" as the 11th chart record, a repeated
    // key.
    c[TipoArquivo::PlanoContas].push_back(c[TipoArquivo::PlanoContas][4]);
    c.gravar(pasta.string());
    const fs::path json = pasta / "validacao.json";
    const fs::path pdf = pasta / "validacao.pdf";
    const ResultadoProcesso r =
        validar(p() + " --ano 2008 --json '" + json.string() + "' --relatorio '" + pdf.string() + "'");
    EXPECT_EQ(r.codigo, 1) << r.saida;

    // The JSON parses, and says what the text said.
    const ResultadoProcesso leitura =
        ExecutarComando("python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); c=d[\"conjuntos\"][0]; "
                        "a=c[\"achados\"][0]; print(c[\"empresa\"], c[\"ano\"], c[\"erros\"], c[\"entregavel\"], "
                        "a[\"regra\"], a[\"linha\"], a[\"gravidade\"], c[\"arquivos\"][3][\"registros\"], "
                        "c[\"meses\"][1][\"diario\"][\"debitos_centavos\"])' '" +
                        json.string() + "'");
    EXPECT_EQ(leitura.saida, "3 2008 1 False duplicado 11 erro 11 15000\n");

    // -layout keeps each report line on one text line, so the phrases can be found whole.
    const ResultadoProcesso texto = ExecutarComando("pdftotext -layout '" + pdf.string() + "' -");
    ASSERT_EQ(texto.codigo, 0) << texto.saida;
    for (const char* trecho :
         {"RELAT\xC3\x93RIO DE VALIDA\xC3\x87\xC3\x83O DOS ARQUIVOS DIGITAIS",
          "Exerc\xC3\xAD"
          "cio: 2008",
          "Conjunto da entidade 3", "N\xC3\x83O PODE SER ENTREGUE", "Fevereiro", "Chave repetida [duplicado]: 1 erro",
          "ARQ_4.9.2_3_PLANO_DIARIO_GERAL.txt:11: erro: conta"})
        EXPECT_NE(texto.saida.find(trecho), std::string::npos) << trecho << "\n" << texto.saida;
}
