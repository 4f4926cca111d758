/*
 * Tests how a generation's outcome becomes the notices each front end shows. AvisosDesfecho turns
 * one run's DesfechoGeracao into text, title and icon triples, and AvisosTodas does the same for a
 * ResultadoTodasEntidades from a run over every entity; each takes the window or the command line
 * and an error destination. The helpers build a log in the layout the run writes and the short
 * summary of its problems, and Tuplas flattens notices so whole lists compare at once.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "format/Literal1252.h"
#include "frentes/PalavrasDesfecho.h"
#include "generation/GeracaoTodasEntidades.h"
#include "generation/RegistroExecucao.h"

namespace {

using Icone = Mensageiro::Icone;
using Avisos = std::vector<std::tuple<std::string, std::string, Icone>>;

// The refusal when another run holds the database; both tests expect it with the warning icon and
// no tail.
const std::string EM_ANDAMENTO = "Outra geração de arquivos está em andamento nesta base de dados."_w1252;

// Flattens each notice into a tuple, so a whole list of notices compares in one EXPECT_EQ.
Avisos Tuplas(const std::vector<AvisoDesfecho>& avisos)
{
    Avisos t;
    for (const AvisoDesfecho& a : avisos)
        t.emplace_back(a.texto, a.titulo, a.icone);
    return t;
}

// A run's error log with `n` problem blocks, as the run writes them.
std::vector<std::string> LogComProblemas(int n)
{
    // The log opens with the header and a blank line; each problem then adds eight lines:
    // separator, text, dashes, blank, solution separator, solution, dashes, blank.
    std::vector<std::string> log{CABECALHO_LOG, ""};
    for (int i = 1; i <= n; ++i)
        for (const std::string& l : {std::string(SEPARADOR_PROBLEMA), "PROBLEMA " + std::to_string(i),
                                     std::string(LINHA_TRACOS), std::string(), std::string(SEPARADOR_SOLUCAO),
                                     "SOLUCAO " + std::to_string(i), std::string(LINHA_TRACOS), std::string()})
            log.push_back(l);
    return log;
}

// The command line's summary of problems primeiro to ultimo: each after a carriage return and two
// spaces, its text, then its solution, matching the log LogComProblemas builds.
std::string Resumo(int primeiro, int ultimo)
{
    std::string texto;
    for (int i = primeiro; i <= ultimo; ++i)
        texto += "\r  PROBLEMA " + std::to_string(i) + "; solução: SOLUCAO "_w1252 + std::to_string(i);
    return texto;
}

} // namespace

// One table of outcomes and front ends: the window's words, and the command line's own
// where it has no "Visualizar Erros" (where its log went, or the problems in short, cut
// after twenty). The run itself shows none of them, its refusals included.
TEST(PalavrasDesfecho, CadaDesfechoNasPalavrasDeCadaFrente)
{
    const std::string atencao = "Atenção"_w1252;
    EntradaGeracao entrada;
    entrada.caminho = "C:\\SRP\\Saída\\"_w1252;
    const std::vector<std::string> arquivos{"ARQ_4.9.3_3_CENTRO_CUSTO_DESPESA.txt"};
    // Every case starts from the same outcome and differs only in result, so each expected notice
    // shows which fields its result reads: the files for Cancelada, and the cause and files for
    // Falhou.
    const auto desfecho = [&](ResultadoGeracao r) {
        DesfechoGeracao d;
        d.resultado = r;
        d.arquivos = arquivos;
        d.causa = "Servidor fora do ar";
        d.log = LogComProblemas(2);
        return d;
    };
    // With database messages set, a failure shows one Erro notice per message, titled Erro,
    // instead of its cause.
    DesfechoGeracao bloqueio = desfecho(ResultadoGeracao::Falhou);
    bloqueio.mensagensBanco = {"bloqueado por JOSE", "tente mais tarde"};
    DesfechoGeracao recusada = desfecho(ResultadoGeracao::EntradaInvalida);
    recusada.recusa = "Entidade 6 não cadastrada."_w1252;
    // Twenty-three problems: the summary keeps the first twenty and counts the other three.
    DesfechoGeracao muitos = desfecho(ResultadoGeracao::ComErros);
    muitos.log = LogComProblemas(23);

    // Success names the output folder; cancel and failure append the list of files written.
    const std::string sucesso = "Operação Concluida com Sucesso!\r\rArquivos Gerados em: "_w1252 + entrada.caminho;
    const std::string cancelada = "Operação Cancelada!!"_w1252 + ArquivosGravadosTexto(arquivos);
    const std::string falha = "Servidor fora do ar" + ArquivosGravadosTexto(arquivos);
    const struct {
        const char* nome;
        DesfechoGeracao desfecho;
        FrenteExecucao frente;
        // When not empty, a command-line run with problems ends its notice with this text instead
        // of the summary; success shows the same notice either way.
        std::string destinoErros;
        std::vector<std::tuple<std::string, std::string, Icone>> avisos;
    } casos[] = {
        {"sucesso na janela",
         desfecho(ResultadoGeracao::Sucesso),
         FrenteExecucao::Janela,
         "",
         {{sucesso, atencao, Icone::Informacao}}},
        {"sucesso no terminal",
         desfecho(ResultadoGeracao::Sucesso),
         FrenteExecucao::LinhaComando,
         "veja log.txt",
         {{sucesso, atencao, Icone::Informacao}}},
        {"com erros na janela",
         desfecho(ResultadoGeracao::ComErros),
         FrenteExecucao::Janela,
         "",
         {{FECHO_COM_ERROS, atencao, Icone::Aviso}}},
        {"com erros e log",
         desfecho(ResultadoGeracao::ComErros),
         FrenteExecucao::LinhaComando,
         "veja log.txt",
         {{"arquivos gerados com problemas nos dados: veja log.txt", atencao, Icone::Aviso}}},
        {"com erros sem log",
         desfecho(ResultadoGeracao::ComErros),
         FrenteExecucao::LinhaComando,
         "",
         {{"arquivos gerados com problemas nos dados:" + Resumo(1, 2), atencao, Icone::Aviso}}},
        {"vinte e três problemas",
         muitos,
         FrenteExecucao::LinhaComando,
         "",
         {{"arquivos gerados com problemas nos dados:" + Resumo(1, 20) + "\r  ... e mais 3 (--log ARQUIVO grava todos)",
           atencao, Icone::Aviso}}},
        {"cancelada",
         desfecho(ResultadoGeracao::Cancelada),
         FrenteExecucao::LinhaComando,
         "",
         {{cancelada, atencao, Icone::Informacao}}},
        {"falhou",
         desfecho(ResultadoGeracao::Falhou),
         FrenteExecucao::Janela,
         "",
         {{falha, TITULO_APLICACAO, Icone::Erro}}},
        {"bloqueio de manutenção",
         bloqueio,
         FrenteExecucao::LinhaComando,
         "",
         {{"bloqueado por JOSE", "Erro", Icone::Erro}, {"tente mais tarde", "Erro", Icone::Erro}}},
        {"sem período",
         desfecho(ResultadoGeracao::SemPeriodo),
         FrenteExecucao::Janela,
         "",
         {{"Escolha o Mês de Referência ou Informe um Período !"_w1252, atencao, Icone::Informacao}}},
        {"entrada recusada", recusada, FrenteExecucao::LinhaComando, "", {{recusada.recusa, atencao, Icone::Aviso}}},
        {"outra em andamento",
         desfecho(ResultadoGeracao::EmAndamento),
         FrenteExecucao::Janela,
         "",
         {{EM_ANDAMENTO, atencao, Icone::Aviso}}},
    };
    // The case name follows each failure, so the row that broke is named.
    for (const auto& c : casos)
        EXPECT_EQ(Tuplas(AvisosDesfecho(c.desfecho, entrada, c.frente, c.destinoErros)), c.avisos) << c.nome;
}

// The closing notices of a run of every set, in each front end's words: its end with the
// entities without movement, its cancel and what stopped it with the sets written before.
TEST(PalavrasDesfecho, FechoDeTodasAsEntidades)
{
    const std::string atencao = "Atenção"_w1252;
    EntradaGeracao entrada;
    entrada.caminho = "/srp/";
    // Each rodada has one written set for entity 3, one entity without movement and a short log,
    // so the expected texts share the same tails.
    const auto rodada = [](ResultadoGeracao r) {
        ResultadoTodasEntidades t;
        t.resultado = r;
        // Blank lines are left out of the summary: the entity line shows as it is, and the problem
        // is joined to its solution.
        t.log = {"ENTIDADE: 3 - PREFEITURA", "", SEPARADOR_PROBLEMA, "CONTA SEM VINCULO", SEPARADOR_SOLUCAO,
                 "INFORME O VINCULO"};
        t.semMovimento = {{"4", "CAMARA", ""}};
        ConjuntoDaRodada c;
        c.entidade = {"3", "PREFEITURA", ""};
        c.arquivos = {"ARQ_4.9.3_3_CENTRO_CUSTO_DESPESA.txt"};
        t.conjuntos = {c};
        return t;
    };
    // The tail appended to success and with-errors notices, listing the entities that had no
    // movement.
    const std::string semMovimento =
        "\r\rEntidades sem movimento no período (nenhum arquivo gerado):\r4 - CAMARA"_w1252;
    // The tail for a cancel and a failed set: each set written, its entity and then its files,
    // indented.
    const std::string gravados = "\r\rConjuntos gravados nesta execução:\r3 - PREFEITURA:\r   "
                                 "ARQ_4.9.3_3_CENTRO_CUSTO_DESPESA.txt"_w1252;

    // A set that failed on database messages: one Erro notice per message, with the written sets
    // added to the last.
    ResultadoTodasEntidades falhaConjunto = rodada(ResultadoGeracao::Falhou);
    falhaConjunto.parada.resultado = ResultadoGeracao::Falhou;
    falhaConjunto.parada.mensagensBanco = {"bloqueado por JOSE", "tente mais tarde"};
    // Failing before any set: falhaInicio is the whole notice, under the application's title, with
    // no tails.
    ResultadoTodasEntidades falhaInicio = rodada(ResultadoGeracao::Falhou);
    falhaInicio.conjuntos.clear();
    falhaInicio.falhaInicio = "Tabela TABEMPRESA desconhecida";
    // For EmAndamento and SemPeriodo, parada carries the result and the notice is the one a single
    // run gives, with no tails.
    ResultadoTodasEntidades emAndamento = rodada(ResultadoGeracao::EmAndamento);
    emAndamento.conjuntos.clear();
    emAndamento.parada.resultado = ResultadoGeracao::EmAndamento;
    ResultadoTodasEntidades semPeriodo = rodada(ResultadoGeracao::SemPeriodo);
    semPeriodo.conjuntos.clear();
    semPeriodo.parada.resultado = ResultadoGeracao::SemPeriodo;
    // Cancelled before any set was written: the notice says that no set was written instead of
    // listing them.
    ResultadoTodasEntidades canceladaAntes = rodada(ResultadoGeracao::Cancelada);
    canceladaAntes.conjuntos.clear();

    const struct {
        const char* nome;
        ResultadoTodasEntidades rodada;
        FrenteExecucao frente;
        std::string destinoErros;
        Avisos avisos;
    } casos[] = {
        {"sucesso",
         rodada(ResultadoGeracao::Sucesso),
         FrenteExecucao::LinhaComando,
         "",
         {{"Operação Concluida com Sucesso!\r\rArquivos Gerados em: /srp/"_w1252 + semMovimento, atencao,
           Icone::Informacao}}},
        {"com erros na janela",
         rodada(ResultadoGeracao::ComErros),
         FrenteExecucao::Janela,
         "",
         {{FECHO_COM_ERROS + semMovimento, atencao, Icone::Aviso}}},
        {"com erros no terminal",
         rodada(ResultadoGeracao::ComErros),
         FrenteExecucao::LinhaComando,
         "",
         {{"arquivos gerados com problemas nos dados:\r  ENTIDADE: 3 - PREFEITURA\r  CONTA SEM VINCULO; "
           "solução: INFORME O VINCULO"_w1252 +
               semMovimento,
           atencao, Icone::Aviso}}},
        {"com erros e log",
         rodada(ResultadoGeracao::ComErros),
         FrenteExecucao::LinhaComando,
         "veja erros.txt",
         {{"arquivos gerados com problemas nos dados: veja erros.txt" + semMovimento, atencao, Icone::Aviso}}},
        {"cancelada",
         rodada(ResultadoGeracao::Cancelada),
         FrenteExecucao::Janela,
         "",
         {{"Operação Cancelada!!"_w1252 + gravados, atencao, Icone::Informacao}}},
        {"cancelada antes do primeiro",
         canceladaAntes,
         FrenteExecucao::LinhaComando,
         "",
         {{"Operação Cancelada!!\r\rNenhum conjunto foi gravado nesta execução."_w1252, atencao, Icone::Informacao}}},
        {"conjunto que falhou",
         falhaConjunto,
         FrenteExecucao::Janela,
         "",
         {{"bloqueado por JOSE", "Erro", Icone::Erro}, {"tente mais tarde" + gravados, "Erro", Icone::Erro}}},
        {"falha antes dos conjuntos",
         falhaInicio,
         FrenteExecucao::LinhaComando,
         "",
         {{"Tabela TABEMPRESA desconhecida", TITULO_APLICACAO, Icone::Erro}}},
        {"outra em andamento", emAndamento, FrenteExecucao::Janela, "", {{EM_ANDAMENTO, atencao, Icone::Aviso}}},
        {"sem período",
         semPeriodo,
         FrenteExecucao::LinhaComando,
         "",
         {{"Escolha o Mês de Referência ou Informe um Período !"_w1252, atencao, Icone::Informacao}}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Tuplas(AvisosTodas(c.rodada, entrada, c.frente, c.destinoErros)), c.avisos) << c.nome;
}
