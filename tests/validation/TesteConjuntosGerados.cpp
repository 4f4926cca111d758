// The sets that the generation tests write, from the same fixtures, validated: the
// run's own files must come out clean except where the fixture's data explain a finding.

#include <filesystem>

#include <gtest/gtest.h>

#include "apoio/BancoTeste.h"
#include "apoio/RelatorGravador.h"
#include "balances/uDataModulo.h"
#include "db/ConexaoBanco.h"
#include "generation/Geracao.h"
#include "settings/Configuracao.h"
#include "validation/SaidaValidacao.h"
#include "validation/Validacao.h"

namespace fs = std::filesystem;

namespace {

struct Geracao {
    const char* fixture;
    std::string empresa;
    // Each group as «file:line gravidade regra», the file by its type's item number.
    std::vector<std::string> esperado;
};

std::vector<std::string> GerarEValidar(const Geracao& g)
{
    BancoTeste banco(g.fixture);
    DefinirPastaConfiguracao(banco.pasta());
    ConexaoBanco conexao;
    RelatorGravador relator;
    Tdm dm(conexao, relator);
    EXPECT_TRUE(dm.DataModuleCreate());
    const fs::path saida = fs::path(banco.pasta()) / "saida";
    fs::create_directories(saida);
    EntradaGeracao e = EntradaDaLista(0, "2008");
    e.empresa = g.empresa;
    e.caminho = saida.string();
    e.Exercicio = "2008";
    const ResultadoGeracao r = GerarArquivos(conexao, dm, relator, e).resultado;
    EXPECT_TRUE(r == ResultadoGeracao::Sucesso || r == ResultadoGeracao::ComErros);
    const ResultadoValidacao v = ValidarConjunto(ConjuntoDaExecucao(saida.string(), g.empresa));
    static const char* const itens[] = {"4.9.3", "4.1.1", "4.1.2", "4.9.2"};
    std::vector<std::string> grupos;
    for (const GrupoAchados& a : v.grupos)
        grupos.push_back(std::string(itens[a.arquivo]) + ":" + std::to_string(a.linha) + " " +
                         Gravidade1252(a.gravidade) + " " + a.regra);
    return grupos;
}

} // namespace

// The fixtures are small hand-made years for the byte-exact tests of the files: their
// journals post one side of an entry at a time, so every day and every month is out of
// balance (partidas-dobradas, balancete), and each holds a few deliberate oddities that
// the validation reports as the authority would.
TEST(ConjuntosGerados, ValidamLimposSalvoOQueOsDadosExplicam)
{
    const Geracao casos[] = {
        {"diario.sql",
         "3",
         {// Entries without a cost centre get 001001, which VINCODIGO does not list.
          "4.1.1:3 erro centro-custo", "4.1.1:3 aviso partidas-dobradas", "4.1.1:4 aviso partidas-dobradas",
          "4.1.1:5 aviso partidas-dobradas",
          // A journal line without entity goes into the entity's journal as entity 00,
          // while the work table of the balances takes the entity's lines only: by
          // design, so only worth a look.
          "4.1.1:5 aviso sem-entidade", "4.1.1:6 aviso partidas-dobradas", "4.1.2:2 aviso balancete",
          "4.1.2:4 aviso balancete", "4.1.2:6 aviso balancete", "4.1.2:8 aviso balancete", "4.1.2:10 aviso balancete",
          "4.1.2:13 aviso balancete", "4.1.2:16 aviso balancete", "4.1.2:19 aviso balancete",
          "4.1.2:22 aviso balancete", "4.1.2:25 aviso balancete", "4.1.2:28 aviso balancete"}},
        {"saldos.sql",
         "5",
         {// The year has no cost centres, so no cost-centre file: a set the authority
          // would not take.
          "4.9.3:0 erro arquivo-ausente", "4.1.1:3 aviso partidas-dobradas", "4.1.1:4 aviso partidas-dobradas",
          "4.1.1:5 aviso partidas-dobradas", "4.1.1:6 aviso partidas-dobradas", "4.1.1:7 aviso partidas-dobradas",
          // Account 511101 has movements but is not in the chart of accounts: neither the
          // chart nor the balances file may list it.
          "4.1.1:10 erro conta-plano", "4.1.1:10 aviso partidas-dobradas", "4.1.1:10 erro diario-saldos",
          // A zero final balance of a 7... account with no nature, first record of the
          // file: the letter stays blank, the case the authority rejects.
          "4.1.2:1 erro indicador", "4.1.2:2 aviso balancete", "4.1.2:5 aviso balancete", "4.1.2:8 aviso balancete",
          "4.1.2:12 aviso balancete", "4.1.2:16 aviso balancete", "4.1.2:20 aviso balancete",
          "4.1.2:24 aviso balancete", "4.1.2:28 aviso balancete", "4.1.2:32 aviso balancete",
          "4.1.2:36 aviso balancete", "4.1.2:40 aviso balancete",
          // The chart lacks some upper levels of the accounts it holds.
          "4.9.2:1 erro totalizadora-plano", "4.9.2:3 erro totalizadora-plano", "4.9.2:4 erro totalizadora-plano",
          "4.9.2:6 erro totalizadora-plano"}},
    };
    for (const Geracao& g : casos)
        EXPECT_EQ(GerarEValidar(g), g.esperado) << g.fixture << " entidade " << g.empresa;
}
