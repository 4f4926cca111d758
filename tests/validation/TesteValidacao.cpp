// The validator on small hand-made sets: each case breaks one thing and names every
// finding that the break should cause, nothing more.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "ApoioValidacao.h"
#include "validation/LeitorRegistros.h"
#include "validation/RegrasValidacao.h"
#include "validation/SaidaValidacao.h"

namespace fs = std::filesystem;

namespace {

using T = TipoArquivo;
// Short names for the two severities used throughout the expected tables.
constexpr Gravidade E = Gravidade::Erro;
constexpr Gravidade A = Gravidade::Aviso;

// A folder with a random name under the temporary directory, removed with its contents when the
// object is destroyed.
class PastaTemporaria {
public:
    PastaTemporaria()
    {
        std::random_device aleatorio;
        // create_directory returns false when the folder already exists, so a name collision only
        // draws another random number and tries again.
        while (caminho_.empty()) {
            const fs::path pasta = fs::temp_directory_path() / ("gedra-validacao-" + std::to_string(aleatorio()));
            if (fs::create_directory(pasta))
                caminho_ = pasta.string();
        }
    }
    ~PastaTemporaria() { fs::remove_all(caminho_); }
    const std::string& caminho() const { return caminho_; }

private:
    std::string caminho_;
};

// One expected finding: file type, record line counted from 1 (0 for a finding about the whole
// file), rule tag and severity; messages are not compared here.
struct Esperado {
    T arquivo;
    long long linha;
    std::string regra;
    Gravidade gravidade;
};

// Joins each group's diagnostic line with LF; used only to show the actual findings when an
// expectation fails.
std::string Descrever(const std::vector<GrupoAchados>& grupos)
{
    std::string s;
    for (const auto& g : grupos)
        s += LinhaDiagnostico(g) + "\n";
    return s;
}

// The folder is deleted when Validar returns, so everything the result holds must have been read
// from the files during ValidarConjunto.
ResultadoValidacao Validar(const ConjuntoTeste& conjunto)
{
    PastaTemporaria pasta;
    return ValidarConjunto(conjunto.gravar(pasta.caminho()));
}

void Trocar(std::string& registro, std::size_t posicao, const std::string& texto)
{
    // posicao counts from 1 as in a layout, so Trocar(r, 1, "32012008") overwrites indexes 0 to 7;
    // while the text fits inside the record, its length stays the same.
    registro.replace(posicao - 1, texto.size(), texto);
}

// A named break applied to the clean set, and the exact set of findings it must cause: no more, no
// fewer.
struct Caso {
    const char* nome;
    std::function<void(ConjuntoTeste&)> quebrar;
    std::vector<Esperado> esperados;
};

// Joins records with the given end; tests put the result into c.bruto when the break lies in the
// bytes between records rather than in the records themselves.
std::string Crlf(const std::vector<std::string>& registros, const char* fim = "\r\n")
{
    std::string s;
    for (const auto& r : registros)
        s += r + fim;
    return s;
}

const std::vector<Caso>& Casos()
{
    // File indexes used with ausente and bruto follow the totals order: 0 cost centres, 1 journal,
    // 2 balances, 3 chart, as the clean set's counts 1, 2, 4 and 10 show.
    static const std::vector<Caso> casos = {
        {"registro curto",
         [](ConjuntoTeste& c) { c[T::CentroCusto][0].pop_back(); },
         {{T::CentroCusto, 1, "tamanho", E}}},
        {"registro longo", [](ConjuntoTeste& c) { c[T::CentroCusto][0] += ' '; }, {{T::CentroCusto, 1, "tamanho", E}}},
        {"linha so com LF",
         [](ConjuntoTeste& c) { c.bruto[0] = Crlf(c[T::CentroCusto], "\n"); },
         {{T::CentroCusto, 1, "fim-de-linha", E}}},
        {"ultimo registro sem CR LF",
         [](ConjuntoTeste& c) {
             // The chart has 10 records; dropping the final two bytes leaves record 10 without its
             // CR LF.
             std::string s = Crlf(c[T::PlanoContas]);
             s.resize(s.size() - 2);
             c.bruto[3] = s;
         },
         {{T::PlanoContas, 10, "fim-de-linha", E}}},
        {"caractere de controle",
         [](ConjuntoTeste& c) { c[T::CentroCusto][0][40] = '\t'; },
         {{T::CentroCusto, 1, "caractere", E}}},
        {"byte indefinido no Windows-1252",
         [](ConjuntoTeste& c) { c[T::PlanoContas][2][70] = '\x8D'; },
         {{T::PlanoContas, 3, "caractere", E}}},
        {"arquivo presente e vazio",
         [](ConjuntoTeste& c) { c[T::CentroCusto].clear(); },
         {{T::CentroCusto, 0, "arquivo-vazio", E}, {T::Lancamentos, 1, "centro-custo", E}}},
        // The chart and the cost centres belong to every set; the journal and the balances
        // may only be missing together (a period without movements).
        {"centros de custo ausentes",
         [](ConjuntoTeste& c) { c.ausente[0] = true; },
         {{T::CentroCusto, 0, "arquivo-ausente", E}}},
        {"plano ausente", [](ConjuntoTeste& c) { c.ausente[3] = true; }, {{T::PlanoContas, 0, "arquivo-ausente", E}}},
        {"lancamentos e saldos ausentes",
         [](ConjuntoTeste& c) { c.ausente[1] = c.ausente[2] = true; },
         {{T::Lancamentos, 0, "arquivo-ausente", A}, {T::SaldoMensal, 0, "arquivo-ausente", A}}},
        {"saldos sem lancamentos",
         [](ConjuntoTeste& c) { c.ausente[1] = true; },
         {{T::Lancamentos, 0, "arquivo-ausente", E}}},
        {"lancamentos sem saldos",
         [](ConjuntoTeste& c) { c.ausente[2] = true; },
         {{T::SaldoMensal, 0, "arquivo-ausente", E}}},
        {"so os lancamentos",
         [](ConjuntoTeste& c) { c.ausente[0] = c.ausente[2] = c.ausente[3] = true; },
         {{T::CentroCusto, 0, "arquivo-ausente", E},
          {T::SaldoMensal, 0, "arquivo-ausente", E},
          {T::PlanoContas, 0, "arquivo-ausente", E}}},
        {"data que nao existe",
         [](ConjuntoTeste& c) { Trocar(c[T::CentroCusto][0], 1, "32012008"); },
         {{T::CentroCusto, 1, "data", E}}},
        {"data fora do exercicio",
         [](ConjuntoTeste& c) {
             Trocar(c[T::Lancamentos][0], 1, "15022007");
             Trocar(c[T::Lancamentos][1], 1, "15022007");
         },
         {{T::Lancamentos, 1, "data-exercicio", E}}},
        {"saldo fora do primeiro dia",
         [](ConjuntoTeste& c) { Trocar(c[T::SaldoMensal][2], 1, "02022008"); },
         {{T::SaldoMensal, 3, "data-mes", E}}},
        {"plano fora de 1 de janeiro",
         [](ConjuntoTeste& c) { Trocar(c[T::PlanoContas][0], 1, "02012008"); },
         {{T::PlanoContas, 1, "data-atualizacao", E}}},
        {"valor com letra",
         [](ConjuntoTeste& c) { Trocar(c[T::SaldoMensal][0], 53, "X"); },
         {{T::SaldoMensal, 1, "valor", E}}},
        {"indicador do saldo em branco",
         [](ConjuntoTeste& c) { Trocar(c[T::SaldoMensal][1], 106, " "); },
         {{T::SaldoMensal, 2, "indicador", E}}},
        // The record with the blank letter cannot be summed, so the day and the month
        // no longer match either.
        {"letra do lancamento em branco",
         [](ConjuntoTeste& c) { Trocar(c[T::Lancamentos][1], 110, " "); },
         {{T::Lancamentos, 1, "partidas-dobradas", A},
          {T::Lancamentos, 2, "indicador", E},
          {T::SaldoMensal, 4, "diario-saldos", E}}},
        {"tipo de conta invalido",
         [](ConjuntoTeste& c) { Trocar(c[T::PlanoContas][4], 37, "X"); },
         {{T::Lancamentos, 1, "conta-plano", E},
          {T::SaldoMensal, 1, "conta-plano", E},
          {T::PlanoContas, 5, "tipo-conta", E}}},
        {"totalizadora em branco fora do primeiro nivel",
         [](ConjuntoTeste& c) { Trocar(c[T::PlanoContas][1], 38, "        "); },
         {{T::PlanoContas, 2, "totalizadora", E}}},
        {"conta fora do plano",
         [](ConjuntoTeste& c) { c[T::PlanoContas].erase(c[T::PlanoContas].begin() + 4); },
         {{T::Lancamentos, 1, "conta-plano", E}, {T::SaldoMensal, 1, "conta-plano", E}}},
        {"totalizadora fora do plano",
         [](ConjuntoTeste& c) { Trocar(c[T::PlanoContas][3], 38, "11190000"); },
         {{T::PlanoContas, 4, "totalizadora-plano", E}}},
        {"centro de custo fora do arquivo",
         [](ConjuntoTeste& c) { Trocar(c[T::Lancamentos][1], 37, "009009"); },
         {{T::Lancamentos, 2, "centro-custo", E}}},
        {"conta repetida no plano",
         [](ConjuntoTeste& c) { c[T::PlanoContas].push_back(c[T::PlanoContas][4]); },
         {{T::PlanoContas, 11, "duplicado", E}}},
        {"centro de custo repetido",
         [](ConjuntoTeste& c) { c[T::CentroCusto].push_back(c[T::CentroCusto][0]); },
         {{T::CentroCusto, 2, "duplicado", E}}},
        {"conta e mes repetidos",
         [](ConjuntoTeste& c) { c[T::SaldoMensal].push_back(c[T::SaldoMensal][2]); },
         {{T::SaldoMensal, 5, "duplicado", E}}},
        {"saldo final que nao fecha",
         [](ConjuntoTeste& c) { c[T::SaldoMensal][2] = Saldo("01022008", "11110103", 0, 'D', 15000, 0, 15100, 'D'); },
         {{T::SaldoMensal, 3, "saldo-final", E}, {T::SaldoMensal, 3, "balancete", A}}},
        {"saldo final com 2 centavos de arredondamento",
         [](ConjuntoTeste& c) { c[T::SaldoMensal][2] = Saldo("01022008", "11110103", 0, 'D', 15000, 0, 15002, 'D'); },
         {{T::SaldoMensal, 3, "saldo-final", A}, {T::SaldoMensal, 3, "balancete", A}}},
        // A credit balance is negative: the same amount with the other letter is off by twice it.
        {"indicador do saldo final trocado",
         [](ConjuntoTeste& c) { c[T::SaldoMensal][3] = Saldo("01022008", "21120303", 0, 'C', 0, 15000, 15000, 'D'); },
         {{T::SaldoMensal, 3, "balancete", A}, {T::SaldoMensal, 4, "saldo-final", E}}},
        {"saldo inicial diferente do final do mes anterior",
         [](ConjuntoTeste& c) { c[T::SaldoMensal][2] = Saldo("01022008", "11110103", 100, 'D', 15000, 0, 15100, 'D'); },
         {{T::SaldoMensal, 3, "saldo-inicial", E}, {T::SaldoMensal, 3, "balancete", A}}},
        {"debitos do mes diferentes do diario",
         [](ConjuntoTeste& c) { c[T::SaldoMensal][2] = Saldo("01022008", "11110103", 0, 'D', 15100, 0, 15100, 'D'); },
         {{T::SaldoMensal, 3, "diario-saldos", E}, {T::SaldoMensal, 3, "balancete", A}}},
        {"um centavo por lancamento e arredondamento",
         [](ConjuntoTeste& c) { c[T::SaldoMensal][2] = Saldo("01022008", "11110103", 0, 'D', 15001, 0, 15001, 'D'); },
         {{T::SaldoMensal, 3, "diario-saldos", A}, {T::SaldoMensal, 3, "balancete", A}}},
        {"lancamento sem saldo do mes",
         [](ConjuntoTeste& c) { c[T::Lancamentos][0] = Lancamento("15032008", "11110103", "001001", 15000, 'D'); },
         {{T::Lancamentos, 1, "diario-saldos", E},
          {T::Lancamentos, 1, "partidas-dobradas", A},
          {T::Lancamentos, 2, "partidas-dobradas", A},
          {T::SaldoMensal, 3, "diario-saldos", E}}},
        {"dia sem partidas dobradas",
         [](ConjuntoTeste& c) {
             // The credit drops to 14000 and its balance follows, so journal and balances agree
             // while the day is 15000 D against 14000 C and February's closing balances no longer
             // sum to zero.
             c[T::Lancamentos][1] = Lancamento("15022008", "21120303", "001001", 14000, 'C');
             c[T::SaldoMensal][3] = Saldo("01022008", "21120303", 0, 'C', 0, 14000, 14000, 'C');
         },
         {{T::Lancamentos, 1, "partidas-dobradas", A}, {T::SaldoMensal, 3, "balancete", A}}},
        // Synthetic accounts carry entity 00, so the day still balances; the balances file
        // lists only analytic accounts, so its movements lose their journal.
        {"movimento em conta sintetica",
         [](ConjuntoTeste& c) {
             // Position 9 holds the account; the totalizer codes 11110000 and 21120000 replace the
             // analytic ones.
             Trocar(c[T::Lancamentos][0], 9, "11110000");
             Trocar(c[T::Lancamentos][1], 9, "21120000");
         },
         {{T::Lancamentos, 1, "conta-sintetica", A},
          {T::Lancamentos, 2, "conta-sintetica", A},
          {T::Lancamentos, 1, "sem-entidade", A},
          {T::SaldoMensal, 3, "diario-saldos", E},
          {T::SaldoMensal, 4, "diario-saldos", E}}},
        {"balancete do mes que nao fecha",
         [](ConjuntoTeste& c) {
             // January opens and closes at 500 D for 11110103 and February carries it on, so in
             // both months the closing balances miss zero by 500, reported at each month's first
             // record.
             c[T::SaldoMensal][0] = Saldo("01012008", "11110103", 500, 'D', 0, 0, 500, 'D');
             c[T::SaldoMensal][2] = Saldo("01022008", "11110103", 500, 'D', 15000, 0, 15500, 'D');
         },
         {{T::SaldoMensal, 1, "balancete", A}, {T::SaldoMensal, 3, "balancete", A}}},
    };
    return casos;
}

} // namespace

// The clean set: no findings, deliverable, year 2008; February's 15000 of debits and of credits
// are the same in the journal and in the balances, and January has two balance records and no
// entries.
TEST(Validacao, ConjuntoLimpoNaoTemAchados)
{
    const ResultadoValidacao r = Validar(ConjuntoTeste::Limpo());
    EXPECT_TRUE(r.grupos.empty()) << Descrever(r.grupos);
    EXPECT_TRUE(r.entregavel());
    EXPECT_EQ(r.ano, 2008);
    EXPECT_EQ(r.totais.registros, (std::array<long long, 4>{1, 2, 4, 10}));
    const TotaisMes& fevereiro = r.totais.meses[1];
    EXPECT_EQ(fevereiro.debitosDiario, 15000);
    EXPECT_EQ(fevereiro.creditosDiario, 15000);
    EXPECT_EQ(fevereiro.debitosSaldos, 15000);
    EXPECT_EQ(fevereiro.creditosSaldos, 15000);
    EXPECT_EQ(r.totais.meses[0].registrosSaldos, 2);
    EXPECT_EQ(r.totais.meses[0].registrosDiario, 0);
}

TEST(Validacao, CadaFalhaDaSuaRegraGravidadeELinha)
{
    // Each case mutates its own copy of the clean set, so breaks never add up between cases.
    for (const Caso& caso : Casos()) {
        ConjuntoTeste conjunto = ConjuntoTeste::Limpo();
        caso.quebrar(conjunto);
        const ResultadoValidacao r = Validar(conjunto);
        std::vector<Esperado> achados;
        for (const GrupoAchados& g : r.grupos)
            achados.push_back({static_cast<T>(g.arquivo), g.linha, g.regra, g.gravidade});
        std::vector<Esperado> esperados = caso.esperados;
        const auto chave = [](const Esperado& e) { return std::tie(e.arquivo, e.linha, e.regra, e.gravidade); };
        const auto ordem = [&](const Esperado& a, const Esperado& b) { return chave(a) < chave(b); };
        // Both sides are sorted by the same tuple and compared with both ranges, so a missing,
        // extra or duplicated finding fails the case.
        std::sort(achados.begin(), achados.end(), ordem);
        std::sort(esperados.begin(), esperados.end(), ordem);
        const bool iguais = std::equal(achados.begin(), achados.end(), esperados.begin(), esperados.end(),
                                       [&](const Esperado& a, const Esperado& b) { return chave(a) == chave(b); });
        EXPECT_TRUE(iguais) << caso.nome << ":\n" << Descrever(r.grupos);
        long long erros = 0;
        for (const Esperado& e : esperados)
            erros += e.gravidade == E;
        // A set is deliverable only when none of its expected findings is an error; warnings alone
        // keep it deliverable.
        EXPECT_EQ(r.entregavel(), erros == 0) << caso.nome;
    }
}

TEST(Validacao, AchadoRepetidoViraUmGrupoComContagemEPrimeirasLinhas)
{
    ConjuntoTeste c = ConjuntoTeste::Limpo();
    for (int i = 0; i < 8; ++i) {
        c[T::Lancamentos].push_back(Lancamento("20022008", "11110103", "005005", 100, 'D'));
        c[T::Lancamentos].push_back(Lancamento("20022008", "21120303", "005005", 100, 'C'));
    }
    // Balances raised to 15800 = 15000 + 8 × 100 so that journal and balances still agree and the
    // unknown centre is the only rule broken.
    c[T::SaldoMensal][2] = Saldo("01022008", "11110103", 0, 'D', 15800, 0, 15800, 'D');
    c[T::SaldoMensal][3] = Saldo("01022008", "21120303", 0, 'C', 0, 15800, 15800, 'C');
    const ResultadoValidacao r = Validar(c);
    ASSERT_EQ(r.grupos.size(), 1u) << Descrever(r.grupos);
    const GrupoAchados& g = r.grupos[0];
    EXPECT_EQ(g.regra, "centro-custo");
    EXPECT_EQ(g.ocorrencias, 16);
    EXPECT_EQ(r.erros, 16);
    // The group keeps the first five lines; the diagnostic ends its list with "..." and also names
    // the two distinct accounts.
    EXPECT_EQ(g.linhas, (std::vector<long long>{3, 4, 5, 6, 7}));
    EXPECT_EQ(LinhaDiagnostico(g),
              "ARQ_4.1.1_3_LANC_DIARIO_GERAL.txt:3: erro: conta \xAB"
              "11110103\xBB, dia \xAB"
              "20022008\xBB: centro de custo \xAB"
              "005005\xBB n\xE3o est\xE1 no arquivo de centros de custo [centro-custo] (16 ocorr\xEAncias em 2 "
              "contas: 11110103, 21120303; linhas 3, 4, 5, 6, 7, ...)");
}

namespace {

// Builds a key from its parts; fields left at their defaults stand for parts a finding does not
// name.
ChaveAchado Chave(std::string conta, int mes = 0, std::string dia = {}, std::string centro = {},
                  std::string empresa = {})
{
    ChaveAchado c;
    c.conta = std::move(conta);
    c.mes = mes;
    c.dia = std::move(dia);
    c.centroCusto = std::move(centro);
    c.empresa = std::move(empresa);
    return c;
}

// A key naming only a cost centre code.
ChaveAchado Centro(std::string codigo)
{
    return Chave({}, 0, {}, std::move(codigo));
}

// What the accountant reads to act: where the remedy sends them.
const std::string PLANO = "menu \"PLANO DE CONTAS\"";
const std::string VINCULOS = "item \"CADASTRO DE VINCULOS\"";
const std::string LANCAMENTOS = "nos lan\xE7"
                                "amentos do m\xF3"
                                "dulo \"DI\xC1RIO RAZ\xC3O MURT\"";
const std::string DO_ARQUIVO = "O pr\xF3prio arquivo est\xE1 errado";

// One rule's case: the break, which group to look for (file, rule, severity), the key that group
// must carry, how its message must begin and fragments its remedy must contain.
struct CasoChave {
    const char* nome;
    std::function<void(ConjuntoTeste&)> quebrar;
    T arquivo;
    std::string regra;
    Gravidade gravidade;
    ChaveAchado chave;
    std::string inicioMensagem;       // the key as the text opens with it
    // The escape before "amentos" is split off from that literal because 'a' is a hex digit; the
    // same holds wherever an escaped byte is followed by a letter from a to f.
    std::vector<std::string> solucao; // fragments of the remedy
};

} // namespace

// Every rule: its finding names the record it is about (the account, entity, month,
// day, cost centre that apply) and tells what to do, in the accounting suite's terms or
// as a file to generate again.
TEST(Validacao, CadaRegraDizAChaveEASolucao)
{
    // Each case breaks the clean set the same way as in Casos(), so the group looked for here
    // exists alongside any other findings that break causes.
    const CasoChave casos[] = {
        {"arquivo ausente",
         [](ConjuntoTeste& c) { c.ausente[0] = true; },
         T::CentroCusto,
         "arquivo-ausente",
         E,
         {},
         "arquivo ausente do conjunto",
         {"os quatro arquivos de uma s\xF3 gera\xE7\xE3o"}},
        {"periodo sem movimento",
         [](ConjuntoTeste& c) { c.ausente[1] = c.ausente[2] = true; },
         T::Lancamentos,
         "arquivo-ausente",
         A,
         {},
         "arquivo ausente: sem movimento",
         {"Nada a corrigir se o per\xED"
          "odo"}},
        {"arquivo vazio",
         [](ConjuntoTeste& c) { c[T::CentroCusto].clear(); },
         T::CentroCusto,
         "arquivo-vazio",
         E,
         {},
         "arquivo vazio",
         {DO_ARQUIVO}},
        {"fim de linha",
         [](ConjuntoTeste& c) { c.bruto[0] = Crlf(c[T::CentroCusto], "\n"); },
         T::CentroCusto,
         "fim-de-linha",
         E,
         Centro("001001"),
         "centro de custo \xAB"
         "001001\xBB: linha terminada",
         {DO_ARQUIVO}},
        {"caractere",
         [](ConjuntoTeste& c) { c[T::PlanoContas][2][70] = '\x8D'; },
         T::PlanoContas,
         "caractere",
         E,
         Chave("11100000"),
         "conta \xAB"
         "11100000\xBB: caractere 0x8D",
         {DO_ARQUIVO}},
        {"tamanho",
         [](ConjuntoTeste& c) { c[T::Lancamentos][0].pop_back(); },
         T::Lancamentos,
         "tamanho",
         E,
         Chave("11110103", 0, "15022008", "001001"),
         "conta \xAB"
         "11110103\xBB, dia \xAB"
         "15022008\xBB: registro com",
         {DO_ARQUIVO}},
        // The date at fault is not the key's.
        {"data",
         [](ConjuntoTeste& c) { Trocar(c[T::Lancamentos][0], 1, "32022008"); },
         T::Lancamentos,
         "data",
         E,
         Chave("11110103", 0, "", "001001"),
         "conta \xAB"
         "11110103\xBB: data do lan\xE7"
         "amento \xAB"
         "32022008\xBB",
         {DO_ARQUIVO}},
        {"data fora do exercicio",
         [](ConjuntoTeste& c) {
             Trocar(c[T::Lancamentos][0], 1, "15022007");
             Trocar(c[T::Lancamentos][1], 1, "15022007");
         },
         T::Lancamentos,
         "data-exercicio",
         E,
         Chave("11110103", 0, "", "001001"),
         "conta \xAB"
         "11110103\xBB: data do lan\xE7"
         "amento \xAB"
         "15022007\xBB fora do exerc\xED"
         "cio 2008",
         {"Murt.ini do exerc\xED"
          "cio certo"}},
        {"data do mes",
         [](ConjuntoTeste& c) { Trocar(c[T::SaldoMensal][2], 1, "02022008"); },
         T::SaldoMensal,
         "data-mes",
         E,
         Chave("11110103", 2),
         "conta \xAB"
         "11110103\xBB, m\xEAs 02: data do m\xEAs",
         {DO_ARQUIVO}},
        {"data de atualizacao",
         [](ConjuntoTeste& c) { Trocar(c[T::PlanoContas][0], 1, "02012008"); },
         T::PlanoContas,
         "data-atualizacao",
         E,
         Chave("10000000"),
         "conta \xAB"
         "10000000\xBB: data de atualiza",
         {DO_ARQUIVO}},
        {"valor",
         [](ConjuntoTeste& c) { Trocar(c[T::SaldoMensal][0], 53, "X"); },
         T::SaldoMensal,
         "valor",
         E,
         Chave("11110103", 1),
         "conta \xAB"
         "11110103\xBB, m\xEAs 01: saldo inicial",
         {DO_ARQUIVO}},
        // A blank letter of a balance is an account without nature in the chart.
        {"indicador do saldo",
         [](ConjuntoTeste& c) { Trocar(c[T::SaldoMensal][1], 106, " "); },
         T::SaldoMensal,
         "indicador",
         E,
         Chave("21120303", 1),
         "conta \xAB"
         "21120303\xBB, m\xEAs 01: indicador do saldo final",
         {"n\xE3o tem natureza (D ou C)", PLANO}},
        {"indicador do lancamento",
         [](ConjuntoTeste& c) { Trocar(c[T::Lancamentos][1], 110, " "); },
         T::Lancamentos,
         "indicador",
         E,
         Chave("21120303", 0, "15022008", "001001"),
         "conta \xAB"
         "21120303\xBB, dia \xAB"
         "15022008\xBB: indicador de d\xE9"
         "bito",
         {LANCAMENTOS}},
        {"tipo de conta",
         [](ConjuntoTeste& c) { Trocar(c[T::PlanoContas][4], 37, "X"); },
         T::PlanoContas,
         "tipo-conta",
         E,
         Chave("11110103"),
         "conta \xAB"
         "11110103\xBB: tipo da conta",
         {DO_ARQUIVO}},
        {"totalizadora em branco",
         [](ConjuntoTeste& c) { Trocar(c[T::PlanoContas][1], 38, "        "); },
         T::PlanoContas,
         "totalizadora",
         E,
         Chave("11000000"),
         "conta \xAB"
         "11000000\xBB: conta totalizadora em branco",
         {DO_ARQUIVO}},
        {"conta fora do plano",
         [](ConjuntoTeste& c) { c[T::PlanoContas].erase(c[T::PlanoContas].begin() + 4); },
         T::Lancamentos,
         "conta-plano",
         E,
         Chave("11110103", 0, "15022008", "001001"),
         "conta \xAB"
         "11110103\xBB, dia \xAB"
         "15022008\xBB: n\xE3o est\xE1 no arquivo do plano",
         {"Cadastre a conta como anal\xEDtica", PLANO}},
        {"totalizadora fora do plano",
         [](ConjuntoTeste& c) { Trocar(c[T::PlanoContas][3], 38, "11190000"); },
         T::PlanoContas,
         "totalizadora-plano",
         E,
         Chave("11110000"),
         "conta \xAB"
         "11110000\xBB: conta totalizadora \xAB"
         "11190000\xBB",
         {PLANO}},
        {"centro de custo",
         [](ConjuntoTeste& c) { Trocar(c[T::Lancamentos][1], 37, "009009"); },
         T::Lancamentos,
         "centro-custo",
         E,
         Chave("21120303", 0, "15022008", "009009"),
         "conta \xAB"
         "21120303\xBB, dia \xAB"
         "15022008\xBB: centro de custo \xAB"
         "009009\xBB",
         {VINCULOS}},
        {"conta repetida",
         [](ConjuntoTeste& c) { c[T::PlanoContas].push_back(c[T::PlanoContas][4]); },
         T::PlanoContas,
         "duplicado",
         E,
         Chave("11110103"),
         "conta \xAB"
         "11110103\xBB: repetida (j\xE1 na linha 5)",
         {"Conta repetida", PLANO}},
        {"centro repetido",
         [](ConjuntoTeste& c) { c[T::CentroCusto].push_back(c[T::CentroCusto][0]); },
         T::CentroCusto,
         "duplicado",
         E,
         Centro("001001"),
         "centro de custo \xAB"
         "001001\xBB: repetido",
         {VINCULOS}},
        {"saldo repetido",
         [](ConjuntoTeste& c) { c[T::SaldoMensal].push_back(c[T::SaldoMensal][2]); },
         T::SaldoMensal,
         "duplicado",
         E,
         Chave("11110103", 2),
         "conta \xAB"
         "11110103\xBB, m\xEAs 02: repetida",
         {DO_ARQUIVO}},
        {"saldo final",
         [](ConjuntoTeste& c) { c[T::SaldoMensal][2] = Saldo("01022008", "11110103", 0, 'D', 15000, 0, 15100, 'D'); },
         T::SaldoMensal,
         "saldo-final",
         E,
         Chave("11110103", 2),
         "conta \xAB"
         "11110103\xBB, m\xEAs 02: saldo final",
         {"recalcula os saldos"}},
        {"saldo inicial",
         [](ConjuntoTeste& c) { c[T::SaldoMensal][2] = Saldo("01022008", "11110103", 100, 'D', 15000, 0, 15100, 'D'); },
         T::SaldoMensal,
         "saldo-inicial",
         E,
         Chave("11110103", 2),
         "conta \xAB"
         "11110103\xBB, m\xEAs 02: saldo inicial",
         {"recalcula os saldos"}},
        {"diario contra saldos",
         [](ConjuntoTeste& c) { c[T::SaldoMensal][2] = Saldo("01022008", "11110103", 0, 'D', 15100, 0, 15100, 'D'); },
         T::SaldoMensal,
         "diario-saldos",
         E,
         Chave("11110103", 2),
         "conta \xAB"
         "11110103\xBB, m\xEAs 02: d\xE9"
         "bitos",
         {"numa s\xF3 execu\xE7\xE3o"}},
        {"partidas dobradas",
         [](ConjuntoTeste& c) {
             // The day is left unbalanced, so its finding is keyed by day and entity "03" instead
             // of by an account.
             c[T::Lancamentos][1] = Lancamento("15022008", "21120303", "001001", 14000, 'C');
             c[T::SaldoMensal][3] = Saldo("01022008", "21120303", 0, 'C', 0, 14000, 14000, 'C');
         },
         T::Lancamentos,
         "partidas-dobradas",
         A,
         Chave({}, 0, "15022008", {}, "03"),
         "dia \xAB"
         "15022008\xBB, entidade \xAB"
         "03\xBB: d\xE9"
         "bitos",
         {LANCAMENTOS, "devem se igualar"}},
        {"conta sintetica",
         [](ConjuntoTeste& c) { Trocar(c[T::Lancamentos][0], 9, "11110000"); },
         T::Lancamentos,
         "conta-sintetica",
         A,
         Chave("11110000", 0, "15022008", "001001"),
         "conta \xAB"
         "11110000\xBB, dia \xAB"
         "15022008\xBB: movimento em conta sint\xE9tica",
         {LANCAMENTOS}},
        {"balancete",
         [](ConjuntoTeste& c) {
             // No single account is at fault when the month fails to sum to zero, so the key holds
             // only the month, 1.
             c[T::SaldoMensal][0] = Saldo("01012008", "11110103", 500, 'D', 0, 0, 500, 'D');
             c[T::SaldoMensal][2] = Saldo("01022008", "11110103", 500, 'D', 15000, 0, 15500, 'D');
         },
         T::SaldoMensal,
         "balancete",
         A,
         Chave({}, 1),
         "m\xEAs 01: os saldos finais",
         {"devem somar zero"}},
        {"sem entidade",
         [](ConjuntoTeste& c) {
             // A new analytic account 11110100 with a balanced pair on 20 February; the key
             // carries entity "00" and the message counts the two entries.
             c[T::PlanoContas].push_back(Plano("01012008", "11110100", 'A', "11110000", "SEM ENTIDADE"));
             c[T::Lancamentos].push_back(Lancamento("20022008", "11110100", "001001", 500, 'D'));
             c[T::Lancamentos].push_back(Lancamento("20022008", "11110100", "001001", 500, 'C'));
         },
         T::Lancamentos,
         "sem-entidade",
         A,
         Chave({}, 0, {}, {}, "00"),
         "2 lan\xE7"
         "amentos sem entidade",
         {"Nada a corrigir", LANCAMENTOS}},
    };
    // The five key fields compared, in a fixed order, as one tuple.
    const auto campos = [](const ChaveAchado& c) { return std::tie(c.conta, c.empresa, c.mes, c.dia, c.centroCusto); };
    for (const CasoChave& caso : casos) {
        SCOPED_TRACE(caso.nome);
        ConjuntoTeste conjunto = ConjuntoTeste::Limpo();
        caso.quebrar(conjunto);
        const ResultadoValidacao r = Validar(conjunto);
        // The first group with that rule, file and severity; other findings the break causes are
        // ignored here.
        const auto g = std::find_if(r.grupos.begin(), r.grupos.end(), [&](const GrupoAchados& x) {
            return x.regra == caso.regra && static_cast<T>(x.arquivo) == caso.arquivo && x.gravidade == caso.gravidade;
        });
        ASSERT_NE(g, r.grupos.end()) << Descrever(r.grupos);
        EXPECT_TRUE(campos(g->chave) == campos(caso.chave)) << g->chave.texto();
        // rfind with position 0 can only match at the start, so this checks that the message
        // begins with the expected text.
        EXPECT_EQ(g->mensagem.rfind(caso.inicioMensagem, 0), 0u) << g->mensagem;
        const std::string solucao = regra::Solucao(*g);
        for (const std::string& trecho : caso.solucao)
            EXPECT_NE(solucao.find(trecho), std::string::npos) << solucao;
        // The text output says the remedy under the finding.
        const std::vector<std::string> linhas = LinhasDiagnostico(r);
        const auto achado = std::find(linhas.begin(), linhas.end(), LinhaDiagnostico(*g));
        ASSERT_NE(achado, linhas.end());
        // The search starts at the finding's line, so the remedy must come after it in the text
        // output, not before.
        EXPECT_NE(std::find(achado, linhas.end(), "  solu\xE7\xE3o: " + solucao), linhas.end());
    }
}

// A group of findings on many records names its distinct keys, not only its lines.
TEST(Validacao, GrupoListaAsChavesDistintas)
{
    ConjuntoTeste c = ConjuntoTeste::Limpo();
    // Seven new analytic accounts 11110201 to 11110207, each with a January balance whose two
    // letters are blank.
    for (int i = 0; i < 7; ++i) {
        const std::string conta = "1111020" + std::to_string(i + 1);
        c[T::PlanoContas].push_back(Plano("01012008", conta, 'A', "11110000", "CAIXA"));
        c[T::SaldoMensal].push_back(Saldo("01012008", conta, 0, ' ', 0, 0, 0, ' '));
    }
    const ResultadoValidacao r = Validar(c);
    ASSERT_EQ(r.grupos.size(), 1u) << Descrever(r.grupos);
    const GrupoAchados& g = r.grupos[0];
    // Each new balance record breaks both the opening and the closing letter.
    EXPECT_EQ(g.ocorrencias, 14); // two letters per record
    EXPECT_EQ(g.chavesDistintas, 7);
    EXPECT_EQ(LinhaDiagnostico(g),
              "ARQ_4.1.2_3_SALDO_MESAL_DIARIO_GERAL.txt:5: erro: conta \xAB"
              "11110201\xBB, m\xEAs 01: indicador do "
              "saldo inicial \xAB \xBB n\xE3o \xE9 \xAB"
              "D\xBB nem \xAB"
              "C\xBB [indicador] (14 ocorr\xEAncias em 7 "
              "contas: 11110201, 11110202, 11110203, 11110204, 11110205, ...; linhas 5, 6, 7, 8, 9, ...)");
}

TEST(Validacao, ExercicioInformadoPrevaleceSobreOsRegistros)
{
    PastaTemporaria pasta;
    // Year 2009 is passed explicitly, while every record is dated 2008.
    const ResultadoValidacao r = ValidarConjunto(ConjuntoTeste::Limpo().gravar(pasta.caminho()), 2009);
    EXPECT_EQ(r.ano, 2009);
    // 1 + 2 + 4 + 10 = 17: the counts of records in the four files of the clean set.
    EXPECT_EQ(r.erros, 1 + 2 + 4 + 10); // every date of every record
    for (const GrupoAchados& g : r.grupos)
        EXPECT_TRUE(g.regra == "data-exercicio") << LinhaDiagnostico(g);
}

TEST(LeitorRegistros, RegistrosEFinsDeLinhaEmQualquerTamanhoDeBloco)
{
    // "D\r" then CR LF: only the CR right before LF belongs to the end, so the stray CR stays in
    // the record; "C" ends with a bare LF and "EF" has no end at all.
    const std::string texto = "AB\r\n\r\nC\nD\r\r\nEF";
    // Block sizes from 1 to one past the input length put every CR LF pair across a block boundary
    // at least once and also cover a single block larger than the input.
    for (std::size_t bloco = 1; bloco <= texto.size() + 1; ++bloco) {
        std::istringstream entrada(texto);
        LeitorRegistros leitor(entrada, bloco);
        RegistroLido r;
        std::vector<std::pair<std::string, FimLinha>> lidos;
        while (leitor.proximo(r)) {
            // For these short lines every byte is kept, so tamanho equals the length of bytes.
            EXPECT_EQ(r.tamanho, r.bytes.size());
            EXPECT_EQ(r.numero, static_cast<long long>(lidos.size() + 1));
            lidos.emplace_back(r.bytes, r.fim);
        }
        const std::vector<std::pair<std::string, FimLinha>> esperados = {{"AB", FimLinha::CrLf},
                                                                         {"", FimLinha::CrLf},
                                                                         {"C", FimLinha::SoLf},
                                                                         {"D\r", FimLinha::CrLf},
                                                                         {"EF", FimLinha::SemFim}};
        EXPECT_EQ(lidos, esperados) << "bloco de " << bloco;
    }
}

TEST(LeitorRegistros, LinhaSemFimMedidaSemGuardarTudo)
{
    std::istringstream entrada(std::string(100000, 'X') + "\r\n");
    // A 100000 byte line read in blocks of 1000 bytes.
    LeitorRegistros leitor(entrada, 1000);
    RegistroLido r;
    ASSERT_TRUE(leitor.proximo(r));
    // tamanho counts the whole line while bytes keeps only MAX_GUARDADO of it, and the CR LF after
    // the long line is still recognised.
    EXPECT_EQ(r.tamanho, 100000u);
    EXPECT_EQ(r.bytes.size(), LeitorRegistros::MAX_GUARDADO);
    EXPECT_EQ(r.fim, FimLinha::CrLf);
    EXPECT_FALSE(leitor.proximo(r));
}

TEST(Validacao, LocalizaOsConjuntosPeloNomeDosArquivos)
{
    PastaTemporaria pasta;
    ConjuntoTeste::Limpo().gravar(pasta.caminho());
    // Names with an empty code, a lowercase name with code 12, a .bak suffix, and an unrelated
    // name; the three sets found are "", "12" and "3".
    for (const char* nome : {"ARQ_4.1.1__LANC_DIARIO_GERAL.txt", "arq_4.9.2_12_plano_diario_geral.TXT",
                             "ARQ_4.1.1_3_LANC_DIARIO_GERAL.txt.bak", "LEIAME.txt"})
        std::ofstream(pasta.caminho() + "/" + nome) << "x\r\n";
    const auto todos = LocalizarConjuntos(pasta.caminho());
    ASSERT_EQ(todos.size(), 3u);
    // The sets are in string order of their codes, so "12" comes before "3".
    EXPECT_EQ(todos[0].empresa, "");
    EXPECT_EQ(todos[0].arquivos[1].nome, "ARQ_4.1.1__LANC_DIARIO_GERAL.txt");
    // A file that is not on disk keeps an empty caminho but still gets the name it would have.
    EXPECT_TRUE(todos[0].arquivos[0].caminho.empty());
    EXPECT_EQ(todos[0].arquivos[0].nome, "ARQ_4.9.3__CENTRO_CUSTO_DESPESA.txt");
    EXPECT_EQ(todos[1].empresa, "12");
    EXPECT_EQ(todos[2].empresa, "3");
    for (const auto& a : todos[2].arquivos)
        EXPECT_FALSE(a.caminho.empty()) << a.nome;

    const auto so3 = LocalizarConjuntos(pasta.caminho(), std::string("3"));
    ASSERT_EQ(so3.size(), 1u);
    EXPECT_EQ(so3[0].empresa, "3");
    EXPECT_TRUE(LocalizarConjuntos(pasta.caminho(), std::string("4")).empty());
    // An empty filter selects only the set whose code is empty, not every set.
    EXPECT_EQ(LocalizarConjuntos(pasta.caminho(), std::string("")).size(), 1u);
    EXPECT_THROW(LocalizarConjuntos(pasta.caminho() + "/nao-existe"), std::runtime_error);
    // The file system names the folder in UTF-8; the message, as every engine message, is
    // Windows-1252 and shows it once, not twice encoded.
    try {
        // The path holds a non-ASCII folder name that does not exist, so the call must throw.
        LocalizarConjuntos(pasta.caminho() + "/Exporta\xC3\xA7\xC3\xA3o");
        ADD_FAILURE() << "a pasta que n\xE3o existe foi lida";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(pasta.caminho() + "/Exporta\xE7\xE3o: "), std::string::npos) << e.what();
    }
}

// An entity's journal carries the movements without entity (entity 00 after the code),
// which the entity's balances leave out by design: one warning, and no comparison with
// the balances. The consolidated set has no such case: the same records there still
// lack their balances.
namespace {

// The clean set of `empresa` with two entries of entity 00 (February and March); with
// `comSaldos`, the balances file also holds their accounts, as the run of the entity
// whose code is 0 (or the consolidated run) writes it.
ConjuntoTeste ComLancamentos00(const std::string& empresa, bool comSaldos)
{
    ConjuntoTeste c = ConjuntoTeste::Limpo();
    c.empresa = empresa;
    // The parent is the account's first four digits followed by 0000: 11110000 and 21120000.
    for (const char* conta : {"11110100", "21120300"})
        c[T::PlanoContas].push_back(Plano("01012008", conta, 'A', std::string(conta, 4) + "0000", "SEM ENTIDADE"));
    // Each day balances: 500 D against 500 C on 20 February, 700 C against 700 D on 21 March.
    c[T::Lancamentos].push_back(Lancamento("20022008", "11110100", "001001", 500, 'D'));
    c[T::Lancamentos].push_back(Lancamento("20022008", "21120300", "001001", 500, 'C'));
    c[T::Lancamentos].push_back(Lancamento("21032008", "11110100", "001001", 700, 'C'));
    c[T::Lancamentos].push_back(Lancamento("21032008", "21120300", "001001", 700, 'D'));
    // 11110100 goes from 500 D in February to 500 − 700 = 200 C in March; 21120300 goes from 500 C
    // to 200 D.
    if (comSaldos)
        for (const std::string& s :
             {Saldo("01012008", "11110100", 0, 'D', 0, 0, 0, 'D'), Saldo("01012008", "21120300", 0, 'C', 0, 0, 0, 'C'),
              Saldo("01022008", "11110100", 0, 'D', 500, 0, 500, 'D'),
              Saldo("01022008", "21120300", 0, 'C', 0, 500, 500, 'C'),
              Saldo("01032008", "11110100", 500, 'D', 0, 700, 200, 'C'),
              Saldo("01032008", "21120300", 500, 'C', 700, 0, 200, 'D')})
            c[T::SaldoMensal].push_back(s);
    return c;
}

} // namespace

TEST(Validacao, LancamentosSemEntidadeNoConjuntoDeUmaEntidade)
{
    // Without balances for the accounts ending in 00, only the entity's code changes between the
    // two runs below.
    const auto semEntidade = [](const std::string& empresa) { return Validar(ComLancamentos00(empresa, false)); };

    const ResultadoValidacao entidade = semEntidade("3");
    ASSERT_EQ(entidade.grupos.size(), 1u) << Descrever(entidade.grupos);
    // The only finding is a warning, so the set of entity 3 stays deliverable.
    EXPECT_TRUE(entidade.entregavel());
    EXPECT_EQ(entidade.avisos, 1);
    EXPECT_EQ(LinhaDiagnostico(entidade.grupos[0]),
              "ARQ_4.1.1_3_LANC_DIARIO_GERAL.txt:3: aviso: 4 lan\xE7"
              "amentos sem entidade (entidade 00 depois do c\xF3"
              "digo da conta) nas contas \xAB"
              "11110100\xBB, \xAB"
              "21120300\xBB; linhas 3, 4, 5, 6: o di\xE1rio de uma entidade inclui os movimentos sem entidade e o "
              "arquivo de saldos mensais da entidade, por leiaute, n\xE3o os inclui; ficaram fora da compara\xE7\xE3o "
              "com os saldos [sem-entidade]");
    // The control totals keep every record of the journal; the month no longer differs.
    const TotaisMes& marco = entidade.totais.meses[2];
    // March still counts its two entries and 700 of debits, with both marked as without entity, so
    // no month is divergent.
    EXPECT_EQ(marco.registrosDiario, 2);
    EXPECT_EQ(marco.debitosDiario, 700);
    EXPECT_EQ(marco.registrosSemEntidade, 2);
    EXPECT_FALSE(MesDivergente(marco));
    EXPECT_FALSE(MesDivergente(entidade.totais.meses[1]));

    // An empty code is the consolidated set: the same four entries lack their balances, which
    // gives four occurrences of diario-saldos and an undeliverable set.
    const ResultadoValidacao consolidado = semEntidade("");
    EXPECT_FALSE(consolidado.entregavel());
    long long diarioSaldos = 0;
    for (const GrupoAchados& g : consolidado.grupos) {
        EXPECT_NE(g.regra, "sem-entidade") << LinhaDiagnostico(g);
        if (g.regra == "diario-saldos")
            diarioSaldos += g.ocorrencias;
    }
    EXPECT_EQ(diarioSaldos, 4) << Descrever(consolidado.grupos);
    EXPECT_TRUE(MesDivergente(consolidado.totais.meses[2]));
}

// However many they are, the entries without entity are one warning: their count, the
// first accounts and the first lines, and how many more.
TEST(Validacao, MuitosLancamentosSemEntidadeNumAchadoSo)
{
    ConjuntoTeste c = ConjuntoTeste::Limpo();
    // For k from 1 to 12 the account is "1111", the number padded to two digits, then "00":
    // 11110100 up to 11111200.
    for (int k = 1; k <= 12; ++k) {
        const std::string conta = "1111" + std::string(k < 10 ? "0" : "") + std::to_string(k) + "00";
        c[T::PlanoContas].push_back(Plano("01012008", conta, 'A', "11110000", "SEM ENTIDADE"));
        // Odd k debit and even k credit, 100 each, so 6 debits and 6 credits balance the day.
        c[T::Lancamentos].push_back(Lancamento("20022008", conta, "001001", 100, k % 2 ? 'D' : 'C'));
    }
    const ResultadoValidacao r = Validar(c);
    ASSERT_EQ(r.grupos.size(), 1u) << Descrever(r.grupos);
    EXPECT_EQ(r.grupos[0].regra, "sem-entidade");
    EXPECT_EQ(r.avisos, 1);
    EXPECT_TRUE(r.entregavel());
    const std::string& texto = r.grupos[0].mensagem;
    EXPECT_EQ(texto.rfind("12 lan\xE7"
                          "amentos sem entidade",
                          0),
              0u)
        << texto;
    // The tenth account, 11111000, is the last one named; the other 2 of the 12 are only counted.
    EXPECT_NE(texto.find("\xAB"
                         "11111000\xBB e em mais 2; linhas 3, 4, 5, 6, 7, ...: o di\xE1rio"),
              std::string::npos)
        << texto;
    EXPECT_EQ(r.totais.meses[1].registrosSemEntidade, 12);
}

// Entity 00 after the account code is the entity whose code is 0: in its own set those
// entries are its movements, which its balances file must hold like any other.
TEST(Validacao, LancamentosDaEntidadeZeroSaoOsSeusMovimentos)
{
    // Codes "0" and "00" both name the entity whose code is 0; only without balances should
    // diario-saldos appear, and then four times, once per entry.
    const struct {
        const char* empresa;
        bool comSaldos;
        long long diarioSaldos; // occurrences
    } casos[] = {
        {"0", true, 0},
        {"00", true, 0},
        {"0", false, 4},
        {"", true, 0},
    };
    for (const auto& caso : casos) {
        const ResultadoValidacao r = Validar(ComLancamentos00(caso.empresa, caso.comSaldos));
        long long diarioSaldos = 0;
        for (const GrupoAchados& g : r.grupos) {
            EXPECT_EQ(g.regra, "diario-saldos") << caso.empresa << ": " << LinhaDiagnostico(g);
            diarioSaldos += g.ocorrencias;
        }
        EXPECT_EQ(diarioSaldos, caso.diarioSaldos) << caso.empresa << "\n" << Descrever(r.grupos);
        EXPECT_EQ(r.entregavel(), caso.diarioSaldos == 0) << caso.empresa;
        // In none of these runs is an entry counted as without entity, the consolidated run
        // included.
        for (const TotaisMes& mes : r.totais.meses)
            EXPECT_EQ(mes.registrosSemEntidade, 0) << caso.empresa;
    }
}

// A name of the set taken by something that is not a regular file gets no verdict: the
// check fails, with the reason, and never waits on a FIFO. FIFOs, devices and links as
// made here are POSIX's: the Windows build leaves this test out.
#ifndef _WIN32
TEST(Validacao, NomeDoConjuntoQueNaoEArquivoComumNaoTemVeredito)
{
    // The journal's name for code 3 is the one each case below takes over.
    const std::string diario = NomeArquivo(T::Lancamentos, "3");
    const struct {
        const char* nome;
        std::function<void(const std::string&)> criar;
        const char* motivo;
    } casos[] = {
        {"FIFO", [](const std::string& c) { ASSERT_EQ(mkfifo(c.c_str(), 0600), 0); }, "\xE9 um FIFO"},
        {"pasta", [](const std::string& c) { fs::create_directory(c); }, "\xE9 uma pasta"},
        {"ciclo de links", [](const std::string& c) { fs::create_symlink(c, c); }, "ciclo"},
        {"link para nada", [](const std::string& c) { fs::create_symlink(c + ".nada", c); }, "n\xE3o existe"},
        {"dispositivo", [](const std::string& c) { fs::create_symlink("/dev/zero", c); }, "dispositivo"},
    };
    for (const auto& caso : casos) {
        PastaTemporaria pasta;
        ConjuntoTeste c = ConjuntoTeste::Limpo();
        // The journal is not written, so its name is free for the FIFO, folder or link the case
        // creates.
        c.ausente[1] = true;
        const ConjuntoArquivos conjunto = c.gravar(pasta.caminho());
        const std::string caminho = pasta.caminho() + "/" + diario;
        caso.criar(caminho);
        // Returns the message of the std::runtime_error thrown, or "nenhuma falha" when nothing is
        // thrown, which then fails the prefix check below.
        const auto motivo = [&](const std::function<void()>& f) -> std::string {
            try {
                f();
            } catch (const std::runtime_error& e) {
                return e.what();
            }
            return "nenhuma falha";
        };
        // Locating the sets, building the run's set and validating a set whose journal points at
        // the path must each fail.
        for (const std::string& texto : {motivo([&] { LocalizarConjuntos(pasta.caminho()); }),
                                         motivo([&] { ConjuntoDaExecucao(pasta.caminho(), "3"); }), motivo([&] {
                                             ConjuntoArquivos feito = conjunto;
                                             feito.arquivos[1].caminho = caminho;
                                             ValidarConjunto(feito);
                                         })}) {
            // Every message must begin with the full path followed by ": " and contain the case's
            // reason.
            EXPECT_EQ(texto.rfind(caminho + ": ", 0), 0u) << caso.nome << ": " << texto;
            EXPECT_NE(texto.find(caso.motivo), std::string::npos) << caso.nome << ": " << texto;
        }
    }
}
#endif
