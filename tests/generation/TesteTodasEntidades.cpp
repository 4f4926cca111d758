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

#include "apoio/AvisosDaJanela.h"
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
    const ResultadoTodasEntidades r = GerarTodasComAvisos(*todas.Conexao, *todas.dm, todas.relator, todas.entrada(""));
    // The fixture's invalid cost centres are in every set.
    ASSERT_EQ(r.resultado, ResultadoGeracao::ComErros) << todas.relator.ultimaMensagem();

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

// The run of all sets ends as its sets do: one set with a data problem makes the whole
// run "with errors" (the box that points to "Visualizar Erros", exit status 1), each set
// keeping its own outcome; only a run whose every set is clean is a success.
TEST(TodasEntidadesDesfecho, ComErrosQuandoAlgumConjuntoTemProblemas)
{
    // The fixture's two cost centres without a valid description are in every set.
    const char* const CENTROS_VALIDOS = "UPDATE VINCODIGO SET VINCODIGONOME = 'SECRETARIA DE OBRAS'";
    // An account missing from the chart, moved by entity 4 only: its set and the
    // consolidated one.
    const char* const CONTA_FORA_DO_PLANO_NA_4 =
        "INSERT INTO CONDIA (ID, DATAE, BALCO, VINGRUPO, VINCODIGO, DEBIT, CREDI, SEQUENCIA, IE, DISCRI, EMPRESA) "
        "VALUES (40, '2008-05-02', '511101', '001', '002', 5.00, 0, 40, 3, 'conta fora do plano', 4)";
    const struct {
        const char* nome;
        std::vector<const char*> preparar;
        ResultadoGeracao resultado;
        std::map<std::string, ResultadoGeracao> conjuntos; // by entity text
    } casos[] = {
        {"centros de custo invalidos em todos",
         {},
         ResultadoGeracao::ComErros,
         {{"3", ResultadoGeracao::ComErros},
          {"4", ResultadoGeracao::ComErros},
          {"5", ResultadoGeracao::ComErros},
          {"", ResultadoGeracao::ComErros}}},
        {"sem problemas",
         {CENTROS_VALIDOS},
         ResultadoGeracao::Sucesso,
         {{"3", ResultadoGeracao::Sucesso},
          {"4", ResultadoGeracao::Sucesso},
          {"5", ResultadoGeracao::Sucesso},
          {"", ResultadoGeracao::Sucesso}}},
        {"conta fora do plano so na entidade 4",
         {CENTROS_VALIDOS, CONTA_FORA_DO_PLANO_NA_4},
         ResultadoGeracao::ComErros,
         {{"3", ResultadoGeracao::Sucesso},
          {"4", ResultadoGeracao::ComErros},
          {"5", ResultadoGeracao::Sucesso},
          {"", ResultadoGeracao::ComErros}}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        Instalacao i;
        for (const char* sql : caso.preparar)
            i.banco.executar(sql);
        i.abrir();
        const ResultadoTodasEntidades r = GerarTodasComAvisos(*i.Conexao, *i.dm, i.relator, i.entrada(""));

        EXPECT_EQ(r.resultado, caso.resultado) << i.relator.ultimaMensagem();
        std::map<std::string, ResultadoGeracao> conjuntos;
        int erros = 0;
        for (const ConjuntoDaRodada& c : r.conjuntos) {
            conjuntos[c.entidade.empresa] = c.resultado;
            EXPECT_EQ(c.erros > 0, c.resultado == ResultadoGeracao::ComErros) << c.entidade.empresa;
            erros += c.erros;
        }
        EXPECT_EQ(conjuntos, caso.conjuntos);
        EXPECT_EQ(erros > 0, caso.resultado == ResultadoGeracao::ComErros);

        ASSERT_FALSE(i.relator.mensagens.empty());
        const RelatorGravador::Mensagem& fim = i.relator.mensagens.back();
        const std::string inicio =
            caso.resultado == ResultadoGeracao::ComErros
                ? "Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!"
                : "Opera\xE7\xE3o Concluida com Sucesso!\r\rArquivos Gerados em: " + i.entrada("").caminho;
        EXPECT_EQ(fim.texto.rfind(inicio + "\r\rEntidades sem movimento", 0), 0u) << fim.texto;
        EXPECT_EQ(fim.titulo, "Aten\xE7\xE3o");
        EXPECT_EQ(fim.icone, caso.resultado == ResultadoGeracao::ComErros ? Mensageiro::Icone::Aviso
                                                                          : Mensageiro::Icone::Informacao);
    }
}

// A set whose run fails stops the run of all sets: the sets finished before stay whole
// and are named in the failure's box, and the older files under the names of the sets
// not reached go, so that nothing in the folder passes for this run's work.
TEST(TodasEntidadesDesfecho, FalhaNumConjuntoParaARodada)
{
    Instalacao i;
    // Entity 4's monthly balances are refused: its set fails while writing them.
    i.banco.executar("ALTER TABLE CONPLA_MES ADD CONSTRAINT CK_TESTE_ENTIDADE_4 CHECK (UG <> 4)");
    for (const char* empresa : {"3", "4", "5", ""})
        std::ofstream(i.saida / (std::string("ARQ_4.9.2_") + empresa + "_PLANO_DIARIO_GERAL.txt")) << "antigo";
    i.abrir();
    const ResultadoTodasEntidades r = GerarTodasComAvisos(*i.Conexao, *i.dm, i.relator, i.entrada(""));

    EXPECT_EQ(r.resultado, ResultadoGeracao::Falhou);
    ASSERT_EQ(r.conjuntos.size(), 1u);
    EXPECT_EQ(r.conjuntos[0].entidade.empresa, "3");
    const auto arquivos = arquivosDaPasta(i.saida);
    for (const char* nome : {"ARQ_4.1.1_3_LANC_DIARIO_GERAL.txt", "ARQ_4.1.2_3_SALDO_MESAL_DIARIO_GERAL.txt",
                             "ARQ_4.9.2_3_PLANO_DIARIO_GERAL.txt"}) {
        ASSERT_TRUE(arquivos.count(nome)) << nome;
        EXPECT_NE(arquivos.at(nome), "antigo") << nome;
    }
    for (const char* nome : {"ARQ_4.1.2_4_SALDO_MESAL_DIARIO_GERAL.txt", "ARQ_4.9.2_4_PLANO_DIARIO_GERAL.txt",
                             "ARQ_4.9.2_5_PLANO_DIARIO_GERAL.txt", "ARQ_4.9.2__PLANO_DIARIO_GERAL.txt"})
        EXPECT_FALSE(arquivos.count(nome)) << nome;
    const std::string mensagem = i.relator.ultimaMensagem();
    EXPECT_EQ(mensagem.rfind("O banco de dados recusou ", 0), 0u) << mensagem;
    EXPECT_NE(mensagem.find("\r\rConjuntos gravados nesta execu\xE7\xE3o:\r3 - FUNDO MUNICIPAL DE SA\xDA"
                            "DE:\r   ARQ_4.9.3_3_CENTRO_CUSTO_DESPESA.txt"),
              std::string::npos)
        << mensagem;
    EXPECT_EQ(i.relator.mensagens.back().icone, Mensageiro::Icone::Erro);
    EXPECT_FALSE(i.relator.emExecucao);
    EXPECT_EQ(std::count_if(r.log.begin(), r.log.end(), [](const std::string& l) { return l.rfind("TOTAL:", 0) == 0; }),
              0);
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
    const ResultadoTodasEntidades r = GerarTodasComAvisos(*todas.Conexao, *todas.dm, todas.relator, todas.entrada(""));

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
