// The demo installation generator, run as the operator runs it, and its database
// read back through our own connection.

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "apoio/Processo.h"
#include "db/ConexaoBanco.h"
#include "settings/Caminhos.h"
#include "settings/Conexao.h"
#include "settings/Configuracao.h"

namespace fs = std::filesystem;

namespace {

// Exit status and the merged output of one run of the generator; tests keep the output so that a
// failed assertion can print it.
struct Execucao {
    int codigo;
    std::string saida; // stdout and stderr together
};

// Builds the command from the compiled gedra-demo path, one space and the caller's option string,
// and returns the exit code and output of that run unchanged.
Execucao executarDemo(const std::string& argumentos)
{
    const ResultadoProcesso r = ExecutarComando(ProgramaCompilado("gedra-demo") + " " + argumentos);
    return {r.codigo, r.saida};
}

// Owns a fresh, uniquely named directory under the system temporary folder and deletes it with
// everything inside when the object goes out of scope, so every generator run writes into an empty
// place.
class PastaTemporaria {
public:
    PastaTemporaria()
    {
        // mkdtemp replaces the trailing XXXXXX in place, which is why the template is a mutable
        // std::string whose data() is passed; after success modelo holds the real directory name.
        std::string modelo = (fs::temp_directory_path() / "gedra_demo_XXXXXX").string();
        // mkdtemp returns null on failure, and the constructor throws, so no object ever exists
        // with a path that was not created.
        if (!mkdtemp(modelo.data()))
            throw std::runtime_error("mkdtemp falhou");
        caminho_ = modelo;
    }
    ~PastaTemporaria()
    {
        // The error_code overload keeps remove_all from throwing inside a destructor; a folder
        // that cannot be removed is simply left behind.
        std::error_code ignorado;
        fs::remove_all(caminho_, ignorado);
    }
    const std::string& caminho() const { return caminho_; }
    // The database file the generator is expected to create: MURT2008.FDB in the year folder
    // ARQ2008 below the output folder. Tests open this path directly instead of asking the
    // generator where it wrote.
    std::string banco() const { return caminho_ + "/ARQ2008/MURT2008.FDB"; }

private:
    std::string caminho_;
};

// Opens a connection to the given file with SENHA_BANCO as password and every other parameter at
// its default; abrir is called before returning, so callers receive a connection that was already
// opened.
std::unique_ptr<ConexaoBanco> conectar(const std::string& banco)
{
    ParametrosConexao p;
    p.DataBase = banco;
    p.Password = SENHA_BANCO;
    auto c = std::make_unique<ConexaoBanco>();
    c->abrir(p);
    return c;
}

// Reads the whole file as raw bytes, so two reads compare byte for byte; a file that cannot be
// opened gives an empty string.
std::string lerArquivo(const std::string& caminho)
{
    std::ifstream f(caminho, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Every column of every row, in row order: two databases with the same dump hold the same data.
std::string despejo(ConexaoBanco& c, const std::string& tabela, const std::string& ordem)
{
    std::string texto;
    // ORDER BY makes the text independent of the engine's physical row order; without it two
    // identical databases could dump differently. A row (1, NULL, X) becomes "1|<nulo>|X|"
    // followed by a newline.
    for (const auto& r : c.consultar("SELECT * FROM " + tabela + " ORDER BY " + ordem)) {
        for (const auto& v : r.valores())
            texto += (v.nulo() ? std::string("<nulo>") : v.comoTexto()) + "|";
        texto += "\n";
    }
    return texto;
}

// One installation of 2000 lines, seed 7, shared by the tests that only read it.
class TesteDemo : public ::testing::Test {
protected:
    // Runs the generator once for every TesteDemo test. The folder and the result are heap objects
    // behind static pointers because they must outlive each test; TearDownTestSuite frees them.
    static void SetUpTestSuite()
    {
        pasta_ = new PastaTemporaria;
        // These options are what the read-only tests check against, for example 2000 rows in
        // CONDIA and the "2000 linhas" message.
        execucao_ = new Execucao(executarDemo("--out " + pasta_->caminho() + " --linhas 2000 --semente 7"));
    }
    static void TearDownTestSuite()
    {
        delete execucao_;
        // Deleting the folder object removes the whole generated installation from disk.
        delete pasta_;
    }
    void SetUp() override
    {
        // If the shared run did not exit with 0, every test stops here and prints the generator's
        // output, before trying to open a database that may not exist.
        ASSERT_EQ(execucao_->codigo, 0) << execucao_->saida;
        // Each test gets its own connection to the shared database; the unique_ptr releases it
        // when the fixture object is destroyed after the test.
        conexao_ = conectar(pasta_->banco());
    }

    static PastaTemporaria* pasta_;
    static Execucao* execucao_;
    std::unique_ptr<ConexaoBanco> conexao_;
};

// Both pointers start null, and SetUpTestSuite assigns them before any test of the suite runs.
PastaTemporaria* TesteDemo::pasta_ = nullptr;
Execucao* TesteDemo::execucao_ = nullptr;

TEST_F(TesteDemo, MurtIniLevaOResolvedorABaseCriada)
{
    EXPECT_NE(execucao_->saida.find(pasta_->caminho()), std::string::npos) << execucao_->saida;
    EXPECT_NE(execucao_->saida.find("2000 linhas"), std::string::npos) << execucao_->saida;

    // Caminho_Base_Dados is stored in Windows form: every slash becomes a backslash and one more
    // is appended. For example, /tmp/gedra_demo_ab12cd is expected as \tmp\gedra_demo_ab12cd\.
    std::string esperado = pasta_->caminho();
    for (char& c : esperado)
        if (c == '/')
            c = '\\';
    esperado += '\\';
    const std::string ini = pasta_->caminho() + "/Murt.ini";
    EXPECT_EQ(LerIni(ini, "MURT", "Ano"), "2008");
    EXPECT_EQ(LerIni(ini, "MURT", "Caminho_Base_Dados"), esperado);
    // With "?" as the default, expecting "" means the key must read back as empty rather than fall
    // back to the default.
    EXPECT_EQ(LerIni(ini, "MURT", "Servidor", "?"), "");
    EXPECT_EQ(LerIni(ini, "MURT", "DLL", "?"), "");

    // The real resolver and connection test, reading this Murt.ini.
    const std::string anterior = PastaConfiguracao();
    // The configuration folder is pointed at the demo folder only for the two calls that follow,
    // so they read this Murt.ini. It is restored before the checks, so later tests see the
    // previous folder.
    DefinirPastaConfiguracao(pasta_->caminho());
    const std::string pastaBanco = CaminhoLocal(PEGA_CAMINHO("B"));
    const bool conecta = TESTA_CONEXAO(NomeArquivoBanco(), "D");
    DefinirPastaConfiguracao(anterior);
    // CaminhoLocal turns the stored backslash path back into a local one, giving the demo folder's
    // ARQ2008 with a trailing slash.
    EXPECT_EQ(pastaBanco, pasta_->caminho() + "/ARQ2008/");
    EXPECT_TRUE(conecta);
}

TEST_F(TesteDemo, DiarioDoAnoComLancamentosQueFecham)
{
    EXPECT_EQ(conexao_->consultar("SELECT MEXER FROM CADCLI")[0][0].comoTexto(), "2008");

    const auto totais =
        conexao_->consultar("SELECT COUNT(*), SUM(DEBIT), SUM(CREDI), MIN(DATAE), MAX(DATAE) FROM CONDIA")[0];
    EXPECT_EQ(totais[0].comoInteiro(), 2000);
    // Comparing with a default Moeda means a journal of zero amounts fails, even though its sums
    // would balance.
    EXPECT_GT(totais[1].comoMoeda(), Moeda());
    EXPECT_EQ(totais[1].comoMoeda(), totais[2].comoMoeda());
    EXPECT_EQ(totais[3].comoData().ano, 2008);
    EXPECT_EQ(totais[4].comoData().ano, 2008);

    // Each entry balances by itself and has one date and one entity.
    EXPECT_TRUE(conexao_
                    ->consultar("SELECT SEQUENCIA FROM CONDIA GROUP BY SEQUENCIA "
                                "HAVING SUM(DEBIT) <> SUM(CREDI) OR COUNT(*) < 2 "
                                "OR COUNT(DISTINCT DATAE) <> 1 OR COUNT(DISTINCT COALESCE(EMPRESA, -1)) <> 1")
                    .empty());
    // Amounts in cents; a few reversals are negative.
    EXPECT_EQ(conexao_
                  ->consultar("SELECT COUNT(*) FROM CONDIA WHERE DEBIT * 100 <> CAST(DEBIT * 100 AS BIGINT) "
                              "OR CREDI * 100 <> CAST(CREDI * 100 AS BIGINT)")[0][0]
                  .comoInteiro(),
              0);
}

TEST_F(TesteDemo, ContasDoDiarioTemTodosOsNiveisNoPlano)
{
    std::set<std::string> plano;
    for (const auto& r : conexao_->consultar("SELECT BALCO FROM CONPLA"))
        plano.insert(r[0].comoTexto());
    const auto usadas = conexao_->consultar("SELECT DISTINCT BALCO FROM CONDIA");
    // More than 20 distinct accounts, so the per-account loop below cannot pass vacuously on a
    // nearly empty journal.
    ASSERT_GT(usadas.size(), 20u);
    for (const auto& r : usadas) {
        const std::string balco = r[0].comoTexto();
        // The level checks assume six characters; ASSERT stops the test on the first code of
        // another length.
        ASSERT_EQ(balco.size(), 6u);
        EXPECT_FALSE(balco.ends_with("00")) << balco << " é sintética";
        EXPECT_TRUE(plano.count(balco)) << balco;
        // Level n keeps the first n digits and pads with zeros to six. For 111203 the parents
        // looked up are 100000, 110000, 111000 and 111200.
        for (size_t n = 1; n <= 4; ++n)
            EXPECT_TRUE(plano.count(balco.substr(0, n) + std::string(6 - n, '0'))) << balco << " nível " << n;
    }
    // Natures follow the first digit, where there is one.
    EXPECT_EQ(conexao_
                  ->consultar("SELECT COUNT(*) FROM CONPLA WHERE D_C <> '' AND "
                              "D_C <> IIF(MOD(CAST(SUBSTRING(BALCO FROM 1 FOR 1) AS INTEGER), 2) = 1, 'D', 'C')")[0][0]
                  .comoInteiro(),
              0);
    // Accounts per entity: exactly those each entity moved.
    EXPECT_EQ(conexao_
                  ->consultar("SELECT COUNT(*) FROM (SELECT DISTINCT BALCO, EMPRESA FROM CONDIA "
                              "WHERE EMPRESA IS NOT NULL)")[0][0]
                  .comoInteiro(),
              conexao_->consultar("SELECT COUNT(*) FROM CONPLA_MURT")[0][0].comoInteiro());
    // Every CONPLA_MURT row has a journal line with the same account and entity. Together with the
    // equal count above, this makes the two sets identical as long as CONPLA_MURT holds no
    // duplicate pair.
    EXPECT_TRUE(conexao_
                    ->consultar("SELECT * FROM CONPLA_MURT M WHERE NOT EXISTS "
                                "(SELECT 1 FROM CONDIA D WHERE D.BALCO = M.BALCO AND D.EMPRESA = M.EMPRESA)")
                    .empty());
}

// The expected texts use single-byte escapes for accented letters, so equality fails if a column
// comes back in a multibyte encoding.
TEST_F(TesteDemo, TextosEmWindows1252)
{
    EXPECT_EQ(conexao_->consultar("SELECT CLNT1 FROM CADCLI")[0][0].comoTexto(),
              "PREFEITURA MUNICIPAL DE S\xC3O JOS\xC9 DO VALE");
    EXPECT_EQ(conexao_->consultar("SELECT TITCO FROM CONPLA WHERE BALCO = '111000'")[0][0].comoTexto(),
              "DISPON\xCDVEL");
    EXPECT_EQ(conexao_->consultar("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = 5")[0][0].comoTexto(),
              "SERVI\xC7O AUT\xD4NOMO DE \xC1GUA E ESGOTO");
    EXPECT_EQ(conexao_
                  ->consultar("SELECT VINCODIGONOME FROM VINCODIGO WHERE VINGRUPO = '002' AND VINCODIGO = '001'")[0][0]
                  .comoTexto(),
              "Secretaria de Sa\xFA"
              "de");

    // The first counter proves that accented text appears at all; without it, a zero in the second
    // counter could mean only that no accents were written.
    int comCedilha = 0, utf8 = 0;
    for (const auto& r : conexao_->consultar("SELECT DISCRI FROM CONDIA WHERE DISCRI IS NOT NULL")) {
        const std::string t = r[0].comoTexto();
        comCedilha += t.find('\xC7') != std::string::npos;
        // "Ç" and "Ã" in UTF-8 would show as these pairs.
        utf8 += t.find("\xC3\x87") != std::string::npos || t.find("\xC3\x83") != std::string::npos;
    }
    EXPECT_GT(comCedilha, 0);
    EXPECT_EQ(utf8, 0);
}

// The flaws the demo keeps on purpose, so that the error log has something to show.
TEST_F(TesteDemo, TrazOsProblemasComunsDosDadosReais)
{
    // Returns the first column of the first row as an integer, for single-value COUNT queries.
    auto contar = [&](const std::string& sql) { return conexao_->consultar(sql)[0][0].comoInteiro(); };
    EXPECT_GE(contar("SELECT COUNT(*) FROM CONPLA WHERE TITCO IS NULL"), 1);
    EXPECT_GE(contar("SELECT COUNT(*) FROM CONPLA WHERE TITCO = '...'"), 1);
    EXPECT_GE(contar("SELECT COUNT(*) FROM CONPLA WHERE D_C = ''"), 1);
    // Exactly one such row, unlike the other checks, which only need at least one.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM VINCODIGO WHERE VINCODIGONOME = '- A'"), 1);
    EXPECT_GT(contar("SELECT COUNT(*) FROM CONDIA WHERE EMPRESA IS NULL"), 0);
    EXPECT_GT(contar("SELECT COUNT(*) FROM CONDIA WHERE VINGRUPO IS NULL AND VINCODIGO IS NULL"), 0);
    EXPECT_GT(contar("SELECT COUNT(*) FROM CONDIA WHERE TRIM(COALESCE(DISCRI, '')) = '' AND IE IN (7, 9, 13)"), 0);
    EXPECT_GT(contar("SELECT COUNT(*) FROM CONDIA WHERE DEBIT < 0"), 0);
    // Mostly small shares, not the rule.
    EXPECT_LT(contar("SELECT COUNT(*) FROM CONDIA WHERE EMPRESA IS NULL"), 100);
}

// Two runs with seed 42 in separate folders must dump every table identically, and a run with seed
// 43 must produce a different journal.
TEST(TesteDemoSemente, MesmaSementeMesmaBaseOutraSementeOutraBase)
{
    PastaTemporaria a, b, c;
    ASSERT_EQ(executarDemo("--out " + a.caminho() + " --linhas 600 --semente 42").codigo, 0);
    ASSERT_EQ(executarDemo("--out " + b.caminho() + " --linhas 600 --semente 42").codigo, 0);
    ASSERT_EQ(executarDemo("--out " + c.caminho() + " --linhas 600 --semente 43").codigo, 0);
    auto ca = conectar(a.banco());
    auto cb = conectar(b.banco());
    auto cc = conectar(c.banco());
    // Each table is paired with columns that give its rows a fixed order, so the dumps are
    // comparable.
    for (const auto& [tabela, ordem] :
         std::vector<std::pair<std::string, std::string>>{{"CONDIA", "ID"},
                                                          {"CONPLA", "BALCO"},
                                                          {"CONPLA_MURT", "BALCO, EMPRESA"},
                                                          {"VINCODIGO", "VINGRUPO, VINCODIGO"},
                                                          {"TABEMPRESA", "EMPRESA"},
                                                          {"CADCLI", "MEXER"}})
        EXPECT_EQ(despejo(*ca, tabela, ordem), despejo(*cb, tabela, ordem)) << tabela;
    // Only the journal is required to differ between seeds; the other tables may coincide.
    EXPECT_NE(despejo(*ca, "CONDIA", "ID"), despejo(*cc, "CONDIA", "ID"));
}

// A second run into an existing installation must exit with 2, mention --substituir and leave the
// 10-line database alone. With --substituir it rebuilds the database with 20 lines.
TEST(TesteDemoArgumentos, RecusaSobrescreverABaseSemSubstituir)
{
    PastaTemporaria pasta;
    ASSERT_EQ(executarDemo("--out " + pasta.caminho() + " --linhas 10").codigo, 0);

    const Execucao recusada = executarDemo("--out " + pasta.caminho() + " --linhas 20");
    EXPECT_EQ(recusada.codigo, 2);
    EXPECT_NE(recusada.saida.find("--substituir"), std::string::npos) << recusada.saida;
    EXPECT_EQ(conectar(pasta.banco())->consultar("SELECT COUNT(*) FROM CONDIA")[0][0].comoInteiro(), 10);

    const std::string ini = lerArquivo(pasta.caminho() + "/Murt.ini");
    const Execucao substituida = executarDemo("--out " + pasta.caminho() + " --linhas 20 --substituir");
    EXPECT_EQ(substituida.codigo, 0) << substituida.saida;
    EXPECT_EQ(conectar(pasta.banco())->consultar("SELECT COUNT(*) FROM CONDIA")[0][0].comoInteiro(), 20);
    // Replacing the database rewrites Murt.ini with the same bytes it had before.
    EXPECT_EQ(lerArquivo(pasta.caminho() + "/Murt.ini"), ini);
    // Nothing left behind by the work files.
    for (const auto& e : fs::directory_iterator(pasta.caminho() + "/ARQ2008"))
        EXPECT_EQ(e.path().filename(), "MURT2008.FDB");
}

// A run that fails (here the embedded engine's lock folder cannot be used) leaves no
// half-made installation: none of the folders it created.
TEST(TesteDemoArgumentos, FalhaNaoDeixaInstalacaoPelaMetade)
{
    PastaTemporaria pasta;
    const std::string alvo = pasta.caminho() + "/inst";
    // FIREBIRD_LOCK is set for this command only, pointing at a folder that does not exist, which
    // makes the run fail with exit code 1.
    const ResultadoProcesso r = ExecutarComando("FIREBIRD_LOCK=" + pasta.caminho() + "/nao/existe " +
                                                ProgramaCompilado("gedra-demo") + " --out " + alvo + " --linhas 10");
    EXPECT_EQ(r.codigo, 1) << r.saida;
    EXPECT_NE(r.saida.find("n\u00E3o foi poss\u00EDvel criar a instala\u00E7\u00E3o"), std::string::npos) << r.saida;
    // The target folder itself must be absent, not merely empty.
    EXPECT_FALSE(fs::exists(alvo));
}

TEST(TesteDemoArgumentos, ArgumentosInvalidosNaoCriamNada)
{
    PastaTemporaria pasta;
    const std::string alvo = pasta.caminho() + "/inst";
    // Each case pairs an argument line with a fragment that the error output must contain.
    const struct {
        std::string argumentos;
        std::string mensagem;
    } casos[] = {
        {"", "--out"},
        {"--linhas 10", "--out"},
        {"--out " + alvo + " --linhas abc", "valor inválido para --linhas"},
        {"--out " + alvo + " --linhas 1", "pelo menos 2"},
        {"--out " + alvo + " --linhas -5", "pelo menos 2"},
        {"--out " + alvo + " --semente x1", "valor inválido para --semente"},
        {"--out " + alvo + " --linhas", "falta o valor de --linhas"},
        {"--out " + alvo + " --tamanho 3", "op\u00E7\u00E3o desconhecida: --tamanho"},
    };
    for (const auto& c : casos) {
        const Execucao e = executarDemo(c.argumentos);
        EXPECT_EQ(e.codigo, 2) << c.argumentos;
        EXPECT_NE(e.saida.find(c.mensagem), std::string::npos) << c.argumentos << "\n" << e.saida;
        EXPECT_NE(e.saida.find("Tente \"gedra-demo --help\""), std::string::npos) << c.argumentos;
    }
    // Checked after all cases have run: no invalid argument line created the target folder.
    EXPECT_FALSE(fs::exists(alvo));
}

} // namespace
