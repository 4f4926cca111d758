// gedra-validar as an operator or a script runs it: output form, exit status, the set
// filter, JSON and the PDF report. Its command line (help, mistakes, a folder without
// any set) is tested with the other programs' in the batch tests.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "ApoioValidacao.h"
#include "apoio/Processo.h"

namespace fs = std::filesystem;

namespace {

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
    std::string p() const { return "'" + pasta.string() + "'"; }
};

} // namespace

TEST_F(GedraValidar, ConjuntoLimpoSaiComZeroESoOResumo)
{
    ConjuntoTeste::Limpo().gravar(pasta.string());
    const ResultadoProcesso r = validar(p());
    EXPECT_EQ(r.codigo, 0) << r.saida;
    EXPECT_EQ(r.saida, "Valida\xC3\xA7\xC3\xA3o: 0 erros, 0 avisos (entidade 3: 4 arquivos, 17 registros)\n");
}

TEST_F(GedraValidar, AchadosNaFormaDeDiagnosticoEStatusPelaGravidade)
{
    ConjuntoTeste c = ConjuntoTeste::Limpo();
    c[TipoArquivo::Lancamentos][1].replace(109, 1, " ");
    c.gravar(pasta.string());
    ResultadoProcesso r = validar(p());
    EXPECT_EQ(r.codigo, 1) << r.saida;
    EXPECT_NE(r.saida.find("ARQ_4.1.1_3_LANC_DIARIO_GERAL.txt:2: erro: indicador de d\xC3\xA9"
                           "bito/cr\xC3\xA9"
                           "dito "
                           "\xC2\xAB \xC2\xBB n\xC3\xA3o \xC3\xA9 \xC2\xAB"
                           "D\xC2\xBB nem \xC2\xAB"
                           "C\xC2\xBB [indicador]\n"),
              std::string::npos)
        << r.saida;
    EXPECT_NE(r.saida.find("ARQ_4.1.1_3_LANC_DIARIO_GERAL.txt:1: aviso: "), std::string::npos) << r.saida;
    EXPECT_NE(r.saida.find("\nValida\xC3\xA7\xC3\xA3o: 2 erros, 1 aviso (entidade 3"), std::string::npos) << r.saida;

    // Warnings alone still deliver: a set without its cost-centre file.
    fs::remove_all(pasta);
    fs::create_directories(pasta);
    ConjuntoTeste semCentros = ConjuntoTeste::Limpo();
    semCentros.ausente[0] = true;
    semCentros.gravar(pasta.string());
    r = validar(p());
    EXPECT_EQ(r.codigo, 0) << r.saida;
    EXPECT_NE(r.saida.find("ARQ_4.9.3_3_CENTRO_CUSTO_DESPESA.txt:0: aviso: arquivo ausente"), std::string::npos)
        << r.saida;
}

TEST_F(GedraValidar, CadaConjuntoDaPastaOuSoODaEmpresa)
{
    ConjuntoTeste::Limpo().gravar(pasta.string());
    std::ofstream(pasta / "ARQ_4.9.3__CENTRO_CUSTO_DESPESA.txt", std::ios::binary) << "curto\r\n";
    ResultadoProcesso r = validar(p());
    EXPECT_EQ(r.codigo, 1) << r.saida;
    const auto consolidado = r.saida.find("(conjunto consolidado: 1 arquivo, 1 registro)");
    const auto entidade = r.saida.find("(entidade 3: 4 arquivos, 17 registros)");
    EXPECT_NE(consolidado, std::string::npos) << r.saida;
    EXPECT_NE(entidade, std::string::npos) << r.saida;
    EXPECT_LT(consolidado, entidade) << r.saida;

    r = validar(p() + " --empresa 3");
    EXPECT_EQ(r.codigo, 0) << r.saida;
    EXPECT_EQ(r.saida.find("consolidado"), std::string::npos) << r.saida;
    r = validar(p() + " --empresa ''");
    EXPECT_EQ(r.codigo, 1) << r.saida;
    EXPECT_EQ(r.saida.find("entidade 3"), std::string::npos) << r.saida;
}

TEST_F(GedraValidar, JsonERelatorioEmPdf)
{
    ConjuntoTeste c = ConjuntoTeste::Limpo();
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
