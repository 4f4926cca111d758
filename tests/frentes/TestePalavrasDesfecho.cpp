#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "format/Literal1252.h"
#include "frentes/PalavrasDesfecho.h"
#include "generation/GeracaoTodasEntidades.h"
#include "generation/RegistroExecucao.h"

namespace {

using Icone = Mensageiro::Icone;

// A run's error log with `n` problem blocks, as the run writes them.
std::vector<std::string> LogComProblemas(int n)
{
    std::vector<std::string> log{CABECALHO_LOG, ""};
    for (int i = 1; i <= n; ++i)
        for (const std::string& l : {std::string(SEPARADOR_PROBLEMA), "PROBLEMA " + std::to_string(i),
                                     std::string(LINHA_TRACOS), std::string(), std::string(SEPARADOR_SOLUCAO),
                                     "SOLUCAO " + std::to_string(i), std::string(LINHA_TRACOS), std::string()})
            log.push_back(l);
    return log;
}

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
// after twenty); the outcomes the run has told itself give no notice at all.
TEST(PalavrasDesfecho, CadaDesfechoNasPalavrasDeCadaFrente)
{
    const std::string atencao = "Atenção"_w1252;
    EntradaGeracao entrada;
    entrada.caminho = "C:\\SRP\\Saída\\"_w1252;
    const std::vector<std::string> arquivos{"ARQ_4.9.3_3_CENTRO_CUSTO_DESPESA.txt"};
    const auto desfecho = [&](ResultadoGeracao r) {
        DesfechoGeracao d;
        d.resultado = r;
        d.arquivos = arquivos;
        d.causa = "Servidor fora do ar";
        d.log = LogComProblemas(2);
        return d;
    };
    DesfechoGeracao bloqueio = desfecho(ResultadoGeracao::Falhou);
    bloqueio.mensagensBanco = {"bloqueado por JOSE", "tente mais tarde"};
    DesfechoGeracao muitos = desfecho(ResultadoGeracao::ComErros);
    muitos.log = LogComProblemas(23);

    const std::string sucesso = "Operação Concluida com Sucesso!\r\rArquivos Gerados em: "_w1252 + entrada.caminho;
    const std::string cancelada = "Operação Cancelada!!"_w1252 + ArquivosGravadosTexto(arquivos);
    const std::string falha = "Servidor fora do ar" + ArquivosGravadosTexto(arquivos);
    const struct {
        const char* nome;
        DesfechoGeracao desfecho;
        FrenteExecucao frente;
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
        {"sem período", desfecho(ResultadoGeracao::SemPeriodo), FrenteExecucao::Janela, "", {}},
        {"entrada recusada", desfecho(ResultadoGeracao::EntradaInvalida), FrenteExecucao::LinhaComando, "", {}},
        {"outra em andamento", desfecho(ResultadoGeracao::EmAndamento), FrenteExecucao::Janela, "", {}},
    };
    for (const auto& c : casos) {
        std::vector<std::tuple<std::string, std::string, Icone>> avisos;
        for (const AvisoDesfecho& a : AvisosDesfecho(c.desfecho, entrada, c.frente, c.destinoErros))
            avisos.emplace_back(a.texto, a.titulo, a.icone);
        EXPECT_EQ(avisos, c.avisos) << c.nome;
    }
}

// The closing notice of a run of every set: the command line's words in place of the
// window's button, the entities without movement kept; any other notice as it was.
TEST(PalavrasDesfecho, FechoDeTodasAsEntidadesNoTerminal)
{
    const std::vector<std::string> log{"ENTIDADE: 3 - PREFEITURA", "",
                                       SEPARADOR_PROBLEMA,         "CONTA SEM VINCULO",
                                       SEPARADOR_SOLUCAO,          "INFORME O VINCULO"};
    const std::string resto = "\r\rEntidades sem movimento no período (nenhum arquivo gerado):\r4 - CAMARA"_w1252;
    EXPECT_EQ(FechoTodasLinhaComando(FECHO_COM_ERROS + resto, log, ""),
              "arquivos gerados com problemas nos dados:\r  ENTIDADE: 3 - PREFEITURA\r  CONTA SEM VINCULO; "
              "solução: INFORME O VINCULO"_w1252 +
                  resto);
    EXPECT_EQ(FechoTodasLinhaComando(FECHO_COM_ERROS, log, "veja erros.txt"),
              "arquivos gerados com problemas nos dados: veja erros.txt");
    EXPECT_EQ(FechoTodasLinhaComando("Operação Cancelada!!"_w1252, log, ""), "Operação Cancelada!!"_w1252);
}
