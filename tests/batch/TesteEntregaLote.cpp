// What gedra-lote leaves for delivery: the folder's SHA256SUMS, the receipt on the
// validation report's first page, and the package.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "apoio/BancoTeste.h"
#include "apoio/Processo.h"

namespace fs = std::filesystem;

namespace {

// Runs gedra-lote against a database loaded from diario.sql, writing into a saida folder inside
// the database's own folder; SetUp creates that folder before each test.
class EntregaLote : public ::testing::Test {
protected:
    // banco must be declared before saida: members are initialised in declaration order, and
    // saida's initialiser calls banco.pasta().
    BancoTeste banco{"diario.sql"};
    fs::path saida = fs::path(banco.pasta()) / "saida";

    void SetUp() override { fs::create_directories(saida); }

    ResultadoProcesso lote(const std::string& argumentos)
    {
        return ExecutarComando("LOGNAME=operadora USER=operadora " + ProgramaCompilado("gedra-lote") + " --config '" +
                               banco.pasta() + "' --saida '" + saida.string() + "' --referencia TODOS " + argumentos);
    }
    // sha256sum --strict exits with 0 only when every file listed in SHA256SUMS matches and the
    // manifest has no malformed line.
    static ResultadoProcesso conferir(const fs::path& pasta)
    {
        return ExecutarComando("cd '" + pasta.string() + "' && sha256sum -c --strict SHA256SUMS");
    }
};

// The four files of entity 3's set; the 3 between underscores is the entity number.
const char* const ARQUIVOS_3[] = {"ARQ_4.9.3_3_CENTRO_CUSTO_DESPESA.txt", "ARQ_4.1.1_3_LANC_DIARIO_GERAL.txt",
                                  "ARQ_4.1.2_3_SALDO_MESAL_DIARIO_GERAL.txt", "ARQ_4.9.2_3_PLANO_DIARIO_GERAL.txt"};

} // namespace

TEST_F(EntregaLote, ReciboNaPastaNoRelatorioENoPacote)
{
    const fs::path pdf = saida / "validacao.pdf";
    const fs::path log = saida / "erros.txt";
    const fs::path zip = fs::path(banco.pasta()) / "entrega.zip";
    // --mesmo-com-erros lets the package be built even though this set has validation errors.
    const ResultadoProcesso r = lote("--empresa 3 --log '" + log.string() + "' --relatorio-validacao '" + pdf.string() +
                                     "' --pacote '" + zip.string() + "' --mesmo-com-erros");
    // Exit code 1, meaning files written with problems, is accepted alongside 0.
    ASSERT_LE(r.codigo, 1) << r.saida;

    ResultadoProcesso c = conferir(saida);
    EXPECT_EQ(c.codigo, 0) << c.saida;
    for (const char* nome : ARQUIVOS_3)
        EXPECT_NE(c.saida.find(std::string(nome) + ": OK"), std::string::npos) << c.saida;
    const std::string manifesto = LerArquivo((saida / "SHA256SUMS").string());
    // Each manifest line is 64 hex characters, two spaces and a name, so the journal file's hash
    // is the 64 characters just before the two spaces that precede its name.
    const std::string hashDiario = manifesto.substr(manifesto.find("  ARQ_4.1.1_3") - 64, 64);

    // The receipt leads the report's first page; this set has an error in the validation,
    // so it is the files written, not a receipt of a delivery.
    const ResultadoProcesso pagina1 = ExecutarComando("pdftotext -layout -f 1 -l 1 '" + pdf.string() + "' -");
    ASSERT_EQ(pagina1.codigo, 0) << pagina1.saida;
    for (const std::string& trecho :
         {std::string("ARQUIVOS GERADOS"), std::string("01/01/2008 a 31/12/2008"),
          std::string("3 \xE2\x80\x93 FUNDO MUNICIPAL DE SA\xC3\x9A"
                      "DE"),
          std::string("CODAUDESP: 003"), std::string("MURT2008.FDB"), std::string("Operador: operadora"),
          std::string("ARQ_4.1.1_3_LANC_DIARIO_GERAL.txt"), hashDiario, std::string("sha256sum -c SHA256SUMS")})
        EXPECT_NE(pagina1.saida.find(trecho), std::string::npos) << trecho << "\n" << pagina1.saida;
    // The delivery receipt heading must be absent, because this set failed validation.
    EXPECT_EQ(pagina1.saida.find("RECIBO DOS ARQUIVOS ENTREGUES"), std::string::npos);

    // The package: the set, its own SHA256SUMS, the report and the log, and nothing half
    // written beside it.
    const fs::path aberto = fs::path(banco.pasta()) / "aberto";
    // The package is unpacked into a new folder, so its contents can be compared with the files in
    // saida.
    const ResultadoProcesso u = ExecutarComando("unzip -q '" + zip.string() + "' -d '" + aberto.string() + "'");
    ASSERT_EQ(u.codigo, 0) << u.saida;
    c = conferir(aberto);
    EXPECT_EQ(c.codigo, 0) << c.saida;
    for (const char* nome : ARQUIVOS_3)
        EXPECT_EQ(LerArquivo((aberto / nome).string()), LerArquivo((saida / nome).string())) << nome;
    EXPECT_EQ(LerArquivo((aberto / "erros.txt").string()), LerArquivo(log.string()));
    EXPECT_TRUE(fs::exists(aberto / "validacao.pdf"));
    // No temporary .tmp file is left beside the finished package.
    EXPECT_FALSE(fs::exists(zip.string() + ".tmp"));
}

TEST_F(EntregaLote, DoisConjuntosNaMesmaPastaEUmArquivoAlteradoDepois)
{
    ASSERT_LE(lote("--empresa 3").codigo, 1);
    // An empty option string gives the consolidated set, whose file names have nothing between the
    // underscores.
    ASSERT_LE(lote("").codigo, 1);
    // The consolidated run kept entity 3's lines: one manifest for the folder.
    ResultadoProcesso c = conferir(saida);
    EXPECT_EQ(c.codigo, 0) << c.saida;
    EXPECT_NE(c.saida.find("ARQ_4.1.1_3_LANC_DIARIO_GERAL.txt: OK"), std::string::npos) << c.saida;
    EXPECT_NE(c.saida.find("ARQ_4.1.1__LANC_DIARIO_GERAL.txt: OK"), std::string::npos) << c.saida;

    // Edited after the receipt: sha256sum and gedra-validar both say so.
    const fs::path diario = saida / "ARQ_4.1.1_3_LANC_DIARIO_GERAL.txt";
    std::string texto = LerArquivo(diario.string());
    // Flips character 10 between '1' and '2', so the content changes whatever that character was.
    texto[10] = texto[10] == '1' ? '2' : '1';
    // The temporary stream writes and closes at the end of the statement, before the checksum is
    // checked again.
    std::ofstream(diario, std::ios::binary | std::ios::trunc) << texto;
    c = conferir(saida);
    EXPECT_NE(c.codigo, 0);
    const ResultadoProcesso v =
        ExecutarComando(ProgramaCompilado("gedra-validar") + " '" + saida.string() + "' --empresa 3");
    // gedra-validar exits with 1 and names the file as changed after the receipt.
    EXPECT_EQ(v.codigo, 1) << v.saida;
    EXPECT_NE(v.saida.find("ARQ_4.1.1_3_LANC_DIARIO_GERAL.txt:0: erro: ARQ_4.1.1_3_LANC_DIARIO_GERAL.txt alterado "
                           "depois do recibo (SHA256SUMS) [recibo]"),
              std::string::npos)
        << v.saida;
}

TEST_F(EntregaLote, PacoteRecusadoComErros)
{
    const fs::path zip = fs::path(banco.pasta()) / "entrega.zip";
    // Entity 3's set has validation errors (its data problems reach the files).
    const ResultadoProcesso r = lote("--empresa 3 --pacote '" + zip.string() + "'");
    EXPECT_EQ(r.codigo, 1) << r.saida;
    EXPECT_NE(r.saida.find("n\xC3\xA3o foi empacotado (use --mesmo-com-erros"), std::string::npos) << r.saida;
    EXPECT_FALSE(fs::exists(zip));
}

// Every set in one run: the summary names each set and the entity left out, the folder's
// SHA256SUMS holds every set, and the package unpacks into a folder that checks.
TEST_F(EntregaLote, TodasAsEntidadesResumoManifestoEPacote)
{
    // Entity 6 has no journal lines, so the summary must list it as having no movement and no
    // files are written for it.
    banco.executar("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (6, 'INSTITUTO DE PREVIDENCIA', '006')");
    const fs::path zip = fs::path(banco.pasta()) / "todas.zip";
    const ResultadoProcesso r = lote("--empresa todas --pacote '" + zip.string() + "' --mesmo-com-erros");
    ASSERT_LE(r.codigo, 1) << r.saida;
    for (const std::string& trecho :
         {std::string("3        FUNDO MUNICIPAL DE SA\xC3\x9A"
                      "DE       003"),
          std::string("4        C\xC3\x82MARA MUNICIPAL"), std::string("5        PREFEITURA MUNICIPAL"),
          std::string("-        Consolidado"), std::string("6        INSTITUTO DE PREVIDENCIA"),
          std::string("sem movimento no per\xC3\xADodo"), std::string("Total: 4 conjuntos")})
        EXPECT_NE(r.saida.find(trecho), std::string::npos) << trecho << "\n" << r.saida;
    EXPECT_FALSE(fs::exists(saida / "ARQ_4.9.2_6_PLANO_DIARIO_GERAL.txt"));

    ResultadoProcesso c = conferir(saida);
    EXPECT_EQ(c.codigo, 0) << c.saida;
    // One journal file for each of entities 3, 4 and 5, plus the consolidated one.
    for (const char* nome : {"ARQ_4.1.1_3_LANC_DIARIO_GERAL.txt", "ARQ_4.1.1_4_LANC_DIARIO_GERAL.txt",
                             "ARQ_4.1.1_5_LANC_DIARIO_GERAL.txt", "ARQ_4.1.1__LANC_DIARIO_GERAL.txt"})
        EXPECT_NE(c.saida.find(std::string(nome) + ": OK"), std::string::npos) << nome << "\n" << c.saida;

    const fs::path aberto = fs::path(banco.pasta()) / "aberto";
    const ResultadoProcesso u = ExecutarComando("unzip -q '" + zip.string() + "' -d '" + aberto.string() + "'");
    ASSERT_EQ(u.codigo, 0) << u.saida;
    c = conferir(aberto);
    EXPECT_EQ(c.codigo, 0) << c.saida;
    // The unpacked package holds the consolidated chart and entity 4's chart.
    EXPECT_TRUE(fs::exists(aberto / "ARQ_4.9.2__PLANO_DIARIO_GERAL.txt"));
    EXPECT_TRUE(fs::exists(aberto / "ARQ_4.9.2_4_PLANO_DIARIO_GERAL.txt"));
}
