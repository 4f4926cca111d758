// Output that cannot be written: the output folder on a small file system that fills
// up during the journal file, and on one mounted read-only. gedra-lote must end with
// exit status 3 and a message that names the file, leaving no partial or temporary
// file behind; the files finished before stay whole. A report that does not fit tells
// why and leaves nothing either.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "apoio/BancoTeste.h"
#include "apoio/Processo.h"
#include "confiabilidade/ApoioConfiabilidade.h"
#include "db/ConexaoBanco.h"
#include "settings/Conexao.h"
#include "validation/PacoteEntrega.h"

namespace fs = std::filesystem;

namespace {

// A tmpfs mounted on a folder of the test for as long as the object lives.
class SistemaDeArquivosPequeno {
public:
    SistemaDeArquivosPequeno(const std::string& pasta, const std::string& opcoes, unsigned long marcas)
        : pasta_(pasta)
    {
        fs::create_directories(pasta_);
        if (::geteuid() != 0)
            motivo_ = "mounting a small file system needs root";
        else if (::mount("tmpfs", pasta_.c_str(), "tmpfs", marcas, opcoes.c_str()) != 0)
            motivo_ = std::string("mount -t tmpfs failed here: ") + std::strerror(errno);
        else
            montado_ = true;
    }
    ~SistemaDeArquivosPequeno()
    {
        if (montado_)
            ::umount2(pasta_.c_str(), MNT_DETACH);
    }
    SistemaDeArquivosPequeno(const SistemaDeArquivosPequeno&) = delete;
    SistemaDeArquivosPequeno& operator=(const SistemaDeArquivosPequeno&) = delete;

    // Empty when mounted; otherwise why not (for GTEST_SKIP).
    const std::string& motivo() const { return motivo_; }

private:
    std::string pasta_;
    std::string motivo_;
    bool montado_ = false;
};

class DiscoCheio : public ::testing::Test {
protected:
    std::string pasta;

    void SetUp() override
    {
        char modelo[] = "/tmp/gedra-disco-XXXXXX";
        ASSERT_NE(::mkdtemp(modelo), nullptr);
        pasta = modelo;
        // A year of 2000 journal lines: the journal file is about 560 Kb.
        const ResultadoProcesso demo =
            ExecutarComando(ProgramaCompilado("gedra-demo") + " --out '" + pasta + "/instalacao' --linhas 2000");
        ASSERT_EQ(demo.codigo, 0) << demo.saida;
    }
    void TearDown() override
    {
        std::error_code erro;
        fs::remove_all(pasta, erro);
    }

    ResultadoProcesso gerar(const std::string& saida)
    {
        return ExecutarLote({"--config", pasta + "/instalacao", "--referencia", "TODOS", "--saida", saida});
    }
};

} // namespace

TEST_F(DiscoCheio, DiscoEnchendoNoMeioDoDiario)
{
    const std::string saida = pasta + "/saida";
    SistemaDeArquivosPequeno disco(saida, "size=64k", 0);
    if (!disco.motivo().empty())
        GTEST_SKIP() << disco.motivo();
    // An earlier set with its receipt, which the run takes away.
    EscreverArquivo(saida + "/ARQ_4.9.3__CENTRO_CUSTO_DESPESA.txt", "ANTERIOR\r\n");
    EscreverArquivo(saida + "/ARQ_4.1.1__LANC_DIARIO_GERAL.txt", "ANTERIOR\r\n");
    ASSERT_EQ(ExecutarComando("cd '" + saida + "' && sha256sum ARQ_* > SHA256SUMS").codigo, 0);

    const ResultadoProcesso r = gerar(saida);
    EXPECT_EQ(r.codigo, 3) << r.saida;
    EXPECT_NE(r.saida.find("N\xC3\xA3o foi poss\xC3\xADvel gravar o arquivo " + saida +
                           "/ARQ_4.1.1__LANC_DIARIO_GERAL.txt: n\xC3\xA3o h\xC3\xA1 espa\xC3\xA7o livre no disco."),
              std::string::npos)
        << r.saida;

    // Only the cost-centre file, finished before the disk filled up, and it is whole; the
    // receipt lists it and nothing else.
    EXPECT_EQ(ArquivosDaPasta(saida), (std::set<std::string>{"ARQ_4.9.3__CENTRO_CUSTO_DESPESA.txt", "SHA256SUMS"}));
    std::string motivo;
    EXPECT_TRUE(ArquivoCompleto(LerArquivo(saida + "/ARQ_4.9.3__CENTRO_CUSTO_DESPESA.txt"), motivo)) << motivo;
    EXPECT_EQ(ReciboNaoConfere(saida), "");
}

// No room for the receipt (the file system takes one file, the cost centres'): the run
// stops with the reason in the words the data files get, and leaves no half receipt.
TEST_F(DiscoCheio, SemLugarParaORecibo)
{
    const std::string saida = pasta + "/saida";
    SistemaDeArquivosPequeno disco(saida, "size=1m,nr_inodes=2", 0);
    if (!disco.motivo().empty())
        GTEST_SKIP() << disco.motivo();

    const ResultadoProcesso r = gerar(saida);
    EXPECT_EQ(r.codigo, 3) << r.saida;
    EXPECT_NE(r.saida.find("N\xC3\xA3o foi poss\xC3\xADvel gravar o arquivo " + saida +
                           "/SHA256SUMS: n\xC3\xA3o h\xC3\xA1 espa\xC3\xA7o livre no disco."),
              std::string::npos)
        << r.saida;
    EXPECT_EQ(ArquivosDaPasta(saida), std::set<std::string>{"ARQ_4.9.3__CENTRO_CUSTO_DESPESA.txt"});
}

TEST_F(DiscoCheio, PastaSomenteLeitura)
{
    const std::string saida = pasta + "/saida";
    SistemaDeArquivosPequeno disco(saida, "size=64k", MS_RDONLY);
    if (!disco.motivo().empty())
        GTEST_SKIP() << disco.motivo();

    const ResultadoProcesso r = gerar(saida);
    EXPECT_EQ(r.codigo, 3) << r.saida;
    EXPECT_NE(r.saida.find("N\xC3\xA3o foi poss\xC3\xADvel criar o arquivo " + saida +
                           "/ARQ_4.9.3__CENTRO_CUSTO_DESPESA.txt: a pasta est\xC3\xA1 num disco somente para leitura."),
              std::string::npos)
        << r.saida;
    EXPECT_TRUE(ArquivosDaPasta(saida).empty());
}

TEST_F(DiscoCheio, BancoDeDadosNumDiscoCheio)
{
    // After a normal run, the year's database on a file system with little room left:
    // the next run fills it up while it rewrites the work table or the balances. It stops
    // at the first failure, says why in Portuguese, and takes no balance away.
    const std::string saida = pasta + "/saida";
    fs::create_directories(saida);
    const ResultadoProcesso primeira = gerar(saida);
    ASSERT_LE(primeira.codigo, 1) << primeira.saida;

    const std::string dados = pasta + "/instalacao/ARQ2008";
    const std::string arquivoBanco = dados + "/MURT2008.FDB";
    ParametrosConexao p;
    p.DataBase = arquivoBanco;
    p.Password = SENHA_BANCO;
    auto ler = [&](const std::string& sql) {
        ConexaoBanco c;
        c.abrir(p);
        std::vector<std::string> linhas = Linhas(c, sql);
        c.fechar();
        return linhas;
    };
    const std::string SALDOS = "SELECT * FROM CONPLA_MES ORDER BY MES, TIPO_FINAL, UG, BALCO";
    const std::vector<std::string> antes = ler(SALDOS);
    ASSERT_GT(antes.size(), 100u);

    const std::string copia = pasta + "/ARQ2008.copia";
    fs::rename(dados, copia);
    const auto tamanho = fs::file_size(copia + "/MURT2008.FDB");
    SistemaDeArquivosPequeno disco(dados, "size=" + std::to_string(tamanho / 1024 + 256) + "k", 0);
    if (!disco.motivo().empty()) {
        fs::rename(copia, dados);
        GTEST_SKIP() << disco.motivo();
    }
    for (const auto& a : fs::directory_iterator(copia))
        fs::copy(a.path(), dados + "/" + a.path().filename().string());

    const ResultadoProcesso r = gerar(saida);
    EXPECT_EQ(r.codigo, 3) << r.saida;
    EXPECT_NE(r.saida.find("O disco onde est\xC3\xA1 o banco de dados est\xC3\xA1 cheio"), std::string::npos)
        << r.saida;
    EXPECT_LT(std::count(r.saida.begin(), r.saida.end(), '\n'), 40) << r.saida;
    std::istringstream linhas(r.saida);
    for (std::string l; std::getline(linhas, l);)
        EXPECT_FALSE(l.find("ARQ_4.1.2") != std::string::npos && l.find("Gerado com Sucesso") != std::string::npos)
            << l;
    const std::set<std::string> arquivos = ArquivosDaPasta(saida);
    EXPECT_EQ(arquivos.count("ARQ_4.1.2__SALDO_MESAL_DIARIO_GERAL.txt"), 0u);
    EXPECT_EQ(arquivos.count("ARQ_4.9.2__PLANO_DIARIO_GERAL.txt"), 0u);
    // Every month as it was: this run would have written the same rows, so a month it
    // undid and a month it finished look alike, and a month it emptied does not.
    EXPECT_EQ(ler(SALDOS), antes);
}

// A report that does not fit on its disk: the reason, and nothing left under its name
// nor beside it (the earlier file of that name stays as it was).
TEST_F(DiscoCheio, RelatoriosNumDiscoCheio)
{
    const std::string saida = pasta + "/saida";
    const std::string relatorios = pasta + "/relatorios";
    fs::create_directories(saida);
    SistemaDeArquivosPequeno disco(relatorios, "size=64k", 0);
    if (!disco.motivo().empty())
        GTEST_SKIP() << disco.motivo();
    EscreverArquivo(relatorios + "/anterior.json", "{}");
    // Filled to the last byte.
    {
        std::FILE* f = std::fopen((relatorios + "/enchimento").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        const std::string bloco(4096, 'x');
        while (std::fwrite(bloco.data(), 1, bloco.size(), f) == bloco.size() && std::fflush(f) == 0) {
        }
        std::fclose(f);
    }
    const std::string cheio = ": n\xC3\xA3o h\xC3\xA1 espa\xC3\xA7o livre no disco.";

    const ResultadoProcesso r = ExecutarLote({"--config", pasta + "/instalacao", "--referencia", "TODOS", "--saida",
                                              saida, "--log", relatorios + "/erros.txt"});
    EXPECT_EQ(r.codigo, 3) << r.saida;
    EXPECT_NE(r.saida.find("N\xC3\xA3o foi poss\xC3\xADvel gravar o arquivo " + relatorios + "/erros.txt" + cheio),
              std::string::npos)
        << r.saida;

    const ResultadoProcesso v = ExecutarComando(ProgramaCompilado("gedra-validar") + " '" + saida + "' --json '" +
                                                relatorios + "/anterior.json' 2>&1");
    EXPECT_EQ(v.codigo, 2) << v.saida;
    EXPECT_NE(v.saida.find("gedra-validar: N\xC3\xA3o foi poss\xC3\xADvel gravar o arquivo " + relatorios +
                           "/anterior.json" + cheio),
              std::string::npos)
        << v.saida;
    EXPECT_EQ(LerArquivo(relatorios + "/anterior.json"), "{}");

    // A PDF report: the same reason, in the same words.
    const ResultadoProcesso pdf = ExecutarComando(ProgramaCompilado("gedra-validar") + " '" + saida +
                                                  "' --relatorio '" + relatorios + "/validacao.pdf' 2>&1");
    EXPECT_EQ(pdf.codigo, 2) << pdf.saida;
    EXPECT_NE(pdf.saida.find("gedra-validar: N\xC3\xA3o foi poss\xC3\xADvel gravar o relat\xC3\xB3rio " + relatorios +
                             "/validacao.pdf" + cheio.substr(0, cheio.size() - 1) + "\n"),
              std::string::npos)
        << pdf.saida;
    EXPECT_EQ(ArquivosDaPasta(relatorios), (std::set<std::string>{"anterior.json", "enchimento"}));
}

// A delivery package takes the place of the earlier one of that name only when it is
// whole: a file that cannot be read, or a disk that fills up while the package is
// written, leaves the earlier package as it was and nothing beside it.
TEST(PacoteQueFalha, OAnteriorFica)
{
    if (!PacoteDisponivel())
        GTEST_SKIP() << "this build makes no packages";
    char modelo[] = "/tmp/gedra-pacote-XXXXXX";
    ASSERT_NE(::mkdtemp(modelo), nullptr);
    const std::string pasta = modelo;
    const std::string destino = pasta + "/disco";
    std::optional<SistemaDeArquivosPequeno> disco;
    disco.emplace(destino, "size=256k", 0);
    if (!disco->motivo().empty()) {
        const std::string motivo = disco->motivo();
        disco.reset();
        fs::remove_all(pasta);
        GTEST_SKIP() << motivo;
    }
    const std::string zip = destino + "/entrega.zip";
    EscreverArquivo(pasta + "/pequeno.txt", "ARQUIVO\r\n");
    GravarPacote(zip, {{pasta + "/pequeno.txt", "pequeno.txt"}});
    const std::string anterior = LerArquivo(zip);
    // What no zip makes smaller, and more than the disk has left.
    ASSERT_EQ(ExecutarComando("head -c 600000 /dev/urandom > '" + pasta + "/grande.bin'").codigo, 0);
    fs::create_directories(pasta + "/pasta.txt");
    const struct {
        std::string nome;
        std::vector<ArquivoPacote> arquivos;
        std::string motivo;
    } casos[] = {
        {"arquivo que n\xE3o se l\xEA",
         {{pasta + "/pequeno.txt", "pequeno.txt"}, {pasta + "/pasta.txt", "pasta.txt"}},
         "N\xE3o foi poss\xEDvel ler " + pasta + "/pasta.txt"},
        {"arquivo que sumiu",
         {{pasta + "/pequeno.txt", "pequeno.txt"}, {pasta + "/nao-existe.txt", "x.txt"}},
         "N\xE3o foi poss\xEDvel ler " + pasta + "/nao-existe.txt"},
        {"disco cheio",
         {{pasta + "/grande.bin", "grande.bin"}},
         "N\xE3o foi poss\xEDvel gravar o pacote " + zip + ": n\xE3o h\xE1 espa\xE7o livre no disco"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        try {
            GravarPacote(zip, c.arquivos);
            ADD_FAILURE() << "deveria ter falhado";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.motivo, 0), 0u) << e.what();
        }
        EXPECT_EQ(LerArquivo(zip), anterior);
        EXPECT_EQ(ArquivosDaPasta(destino), std::set<std::string>{"entrega.zip"});
    }
    disco.reset();
    std::error_code erro;
    fs::remove_all(pasta, erro);
}
