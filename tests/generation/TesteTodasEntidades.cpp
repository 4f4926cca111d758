// Every set in one run against the single runs made one after another on a copy of the
// same database: the same files byte for byte, the same monthly balances and work
// table, each set's own log; the entity without movement skipped; a cancel in the
// middle of the second set.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>

#include "apoio/BancoTeste.h"
#include "apoio/RelatorGravador.h"
#include "balances/uDataModulo.h"
#include "db/ConexaoBanco.h"
#include "generation/Geracao.h"
#include "generation/GeracaoTodasEntidades.h"
#include "relatorio/PaginacaoRelatorio.h"
#include "settings/Configuracao.h"

namespace fs = std::filesystem;

namespace {

std::map<std::string, std::string> arquivosDaPasta(const fs::path& pasta)
{
    std::map<std::string, std::string> arquivos;
    for (const auto& entrada : fs::directory_iterator(pasta)) {
        std::ifstream f(entrada.path(), std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        arquivos[entrada.path().filename().string()] = s.str();
    }
    return arquivos;
}

// A table's rows as text, sorted: the order the engine stores them in does not matter.
std::vector<std::string> linhasTabela(const BancoTeste& banco, const std::string& tabela)
{
    std::vector<std::string> linhas;
    for (const Registro& r : banco.consultar("SELECT * FROM " + tabela)) {
        std::string l;
        for (const Valor& v : r.valores())
            l += (v.nulo() ? std::string("<null>") : v.comoTexto()) + "|";
        linhas.push_back(l);
    }
    std::sort(linhas.begin(), linhas.end());
    return linhas;
}

// One installation: the journal fixture (entities 3, 4 and 5 with movement, lines without
// entity) and entity 6 without any line.
struct Instalacao {
    BancoTeste banco{"diario.sql"};
    fs::path saida;
    std::unique_ptr<ConexaoBanco> Conexao;
    RelatorGravador relator;
    std::unique_ptr<Tdm> dm;

    Instalacao()
    {
        banco.executar("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (6, 'INSTITUTO DE PREVIDENCIA', "
                       "'006')");
        saida = fs::path(banco.pasta()) / "saida";
        fs::create_directories(saida);
    }
    void abrir()
    {
        DefinirPastaConfiguracao(banco.pasta());
        Conexao = std::make_unique<ConexaoBanco>();
        dm = std::make_unique<Tdm>(*Conexao, relator);
        ASSERT_TRUE(dm->DataModuleCreate());
    }
    EntradaGeracao entrada(const std::string& empresa) const
    {
        EntradaGeracao e = EntradaDaLista(0, "2008");
        e.empresa = empresa;
        e.caminho = saida.string() + "/";
        e.Exercicio = "2008";
        return e;
    }
};

class TodasEntidades : public ::testing::Test {
protected:
    Instalacao todas;
    Instalacao unicas;
};

} // namespace

TEST(TextoTodasEntidades, ReconheceOPedido)
{
    for (const char* sim : {"TODAS", "todas", " Todas "})
        EXPECT_TRUE(PedeTodasEntidades(sim)) << sim;
    for (const char* nao : {"", "3", "TODOS", "TODAS3"})
        EXPECT_FALSE(PedeTodasEntidades(nao)) << nao;
}

TEST_F(TodasEntidades, IgualAsExecucoesUmaAposAOutra)
{
    // The single runs, in the order the run of all sets makes them.
    unicas.abrir();
    std::map<std::string, std::vector<std::string>> logs;
    for (const char* empresa : {"3", "4", "5", ""}) {
        ASSERT_NE(GerarArquivos(*unicas.Conexao, *unicas.dm, unicas.relator, unicas.entrada(empresa)).resultado,
                  ResultadoGeracao::Falhou)
            << unicas.relator.ultimaMensagem();
        logs[empresa] = unicas.relator.log;
    }

    todas.abrir();
    const ResultadoTodasEntidades r = GerarTodasEntidades(*todas.Conexao, *todas.dm, todas.relator, todas.entrada(""));
    ASSERT_TRUE(r.resultado == ResultadoGeracao::Sucesso || r.resultado == ResultadoGeracao::ComErros)
        << todas.relator.ultimaMensagem();

    EXPECT_EQ(arquivosDaPasta(todas.saida), arquivosDaPasta(unicas.saida));
    EXPECT_EQ(linhasTabela(todas.banco, "CONPLA_MES"), linhasTabela(unicas.banco, "CONPLA_MES"));
    EXPECT_EQ(linhasTabela(todas.banco, "GEDRA_CONDIA"), linhasTabela(unicas.banco, "GEDRA_CONDIA"));

    ASSERT_EQ(r.conjuntos.size(), 4u);
    int erros = 0;
    for (const ConjuntoDaRodada& c : r.conjuntos) {
        EXPECT_EQ(c.log, logs[c.entidade.empresa]) << c.entidade.empresa;
        erros += c.erros;
    }
    EXPECT_EQ(r.conjuntos[3].entidade.empresa, "");
    ASSERT_EQ(r.semMovimento.size(), 1u);
    EXPECT_EQ(r.semMovimento[0].empresa, "6");
    EXPECT_EQ(r.semMovimento[0].nome, "INSTITUTO DE PREVIDENCIA");
    EXPECT_NE(todas.relator.ultimaMensagem().find("6 - INSTITUTO DE PREVIDENCIA"), std::string::npos);

    // One log: each set under its entity line, then the total; the report starts each
    // set on a page of its own.
    EXPECT_EQ(todas.relator.log, r.log);
    EXPECT_NE(std::find(r.log.begin(), r.log.end(),
                        "ENTIDADE: 3 - FUNDO MUNICIPAL DE SA\xDA"
                        "DE"),
              r.log.end());
    EXPECT_EQ(r.log[r.log.size() - 2],
              "TOTAL: FORAM ENCONTRADOS " + std::to_string(erros) + " ERROS NA GERACAO DOS ARQUIVOS DE 4 CONJUNTOS");
    const auto paginas = PaginarRelatorio(LogParaRelatorio(r), {84, 62});
    int inicios = 0;
    for (const auto& pagina : paginas)
        for (std::size_t i = 0; i < pagina.size(); ++i)
            if (pagina[i].rfind("ENTIDADE: ", 0) == 0) {
                // Under the log's heading on the first page, at the top of the others.
                EXPECT_EQ(i, inicios == 0 ? 3u : 1u) << pagina[i];
                ++inicios;
            }
    EXPECT_EQ(inicios, 4);
}

// "Cancelar" after the second file of the second set: the first set stays whole, the
// second goes, and the older files of the sets not reached go too.
TEST_F(TodasEntidades, CancelarNoSegundoConjunto)
{
    unicas.abrir();
    ASSERT_NE(GerarArquivos(*unicas.Conexao, *unicas.dm, unicas.relator, unicas.entrada("3")).resultado,
              ResultadoGeracao::Falhou);

    todas.abrir();
    for (const char* empresa : {"3", "4", "5", ""})
        std::ofstream(todas.saida / (std::string("ARQ_4.9.2_") + empresa + "_PLANO_DIARIO_GERAL.txt")) << "antigo";
    std::ofstream(todas.saida / "outro.txt") << "fica";
    todas.relator.cancelarAposArquivos = 6;
    const ResultadoTodasEntidades r = GerarTodasEntidades(*todas.Conexao, *todas.dm, todas.relator, todas.entrada(""));

    EXPECT_EQ(r.resultado, ResultadoGeracao::Cancelada);
    ASSERT_EQ(r.conjuntos.size(), 1u);
    EXPECT_EQ(r.conjuntos[0].entidade.empresa, "3");
    auto esperado = arquivosDaPasta(unicas.saida);
    esperado["outro.txt"] = "fica";
    EXPECT_EQ(arquivosDaPasta(todas.saida), esperado);
    const std::string mensagem = todas.relator.ultimaMensagem();
    EXPECT_EQ(mensagem.rfind("Opera\xE7\xE3o Cancelada!!", 0), 0u) << mensagem;
    EXPECT_NE(mensagem.find("3 - FUNDO MUNICIPAL"), std::string::npos) << mensagem;
    EXPECT_NE(mensagem.find("ARQ_4.9.2_3_PLANO_DIARIO_GERAL.txt"), std::string::npos) << mensagem;
    EXPECT_FALSE(todas.relator.emExecucao);
}
