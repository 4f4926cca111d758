// The run against the reference (ReferenciaGeracao: the journal grouped by its statement,
// the work table row by row, each month by its statements, each chart account by its
// statement) over random years: the same files, the same CONPLA_MES and the same work table. And the balance
// computation in memory against the balance statements over random work tables, row
// for row and in the order read.

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apoio/BancoTeste.h"
#include "apoio/EmpatesArquivo.h"
#include "apoio/ReferenciaGeracao.h"
#include "apoio/RelatorGravador.h"
#include "balances/MovimentosTrabalho.h"
#include "balances/uDataModulo.h"
#include "db/ConexaoBanco.h"
#include "generation/Geracao.h"
#include "settings/Configuracao.h"

namespace fs = std::filesystem;

namespace {

// A mt19937_64 seeded once, so the same seed always builds the same year and a failing seed can be
// rerun as it is.
class Sorteio {
public:
    explicit Sorteio(uint64_t semente)
        : g_(semente)
    {
    }
    // Both ends are included: entre(1, 3) can give 1, 2 or 3.
    int entre(int a, int b) { return std::uniform_int_distribution<int>(a, b)(g_); }
    // A draw from 1 to 100; chance(3) is true for 3 of the 100 values.
    bool chance(int porCento) { return entre(1, 100) <= porCento; }
    template <class T>
    const T& um(const std::vector<T>& v)
    {
        // v must not be empty, because the range would be 0 to -1.
        return v[entre(0, static_cast<int>(v.size()) - 1)];
    }

private:
    std::mt19937_64 g_;
};

// Makes an SQL text literal and doubles each quote: d'agua becomes 'd''agua'.
std::string Texto(const std::string& t)
{
    std::string r = "'";
    for (char c : t)
        r += c == '\'' ? std::string("''") : std::string(1, c);
    return r + "'";
}

std::string Data2008(Sorteio& s, int primeiroMes)
{
    char buf[16];
    // A 3% draw takes the date out of the year, split evenly between 2007 and 2009. The day stops
    // at 28, so every month gives a valid date.
    const int ano = s.chance(3) ? (s.chance(50) ? 2007 : 2009) : 2008;
    std::snprintf(buf, sizeof buf, "'%d-%02d-%02d'", ano, s.entre(primeiroMes, 12), s.entre(1, 28));
    return buf;
}

// An amount: mostly cents, some ten-thousandths, some negative, some null.
std::string Quantia(Sorteio& s, bool lado)
{
    // NULL is checked first, so a null can fall on either side of a movement.
    if (s.chance(3))
        return "NULL";
    // lado marks the movement's own side. The other side is "0" 85% of the time; otherwise it also
    // gets an amount, which makes the line mixed.
    if (!lado && !s.chance(15))
        return "0";
    const int centavos = s.entre(1, 500000);
    char buf[32];
    // One amount in ten gets four decimals. The cents are then dropped for a random fraction:
    // 123456 cents gives 1234 plus, say, ".0789".
    if (s.chance(10))
        std::snprintf(buf, sizeof buf, "%s%d.%04d", s.chance(20) ? "-" : "", centavos / 100, s.entre(0, 9999));
    else
        std::snprintf(buf, sizeof buf, "%s%d.%02d", s.chance(12) ? "-" : "", centavos / 100, centavos % 100);
    return buf;
}

// A year with the cases that matter to the balances: synthetic codes used directly,
// codes missing from the chart, short codes, null codes and entities, negative and
// mixed amounts, empty months at the start, movements outside the year, and in some
// years codes with trailing blanks (which the run hands to the statements).
std::string AnoAleatorio(uint64_t semente)
{
    Sorteio s(semente);
    std::string sql =
        "INSERT INTO CADCLI (MEXER, CLNT1, ENDERE, CGC, BLOQBANCO) VALUES ('2008', 'PREFEITURA', 'RUA', '1', 'N');\n";
    // Entity 9 is registered but never drawn for the journal below, so the case with entity 9 runs
    // one entity that has no movements.
    for (int e : {1, 2, 3, 4, 9})
        sql += "INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (" + std::to_string(e) + ", 'ENTIDADE');\n";

    std::vector<std::string> analiticas, sinteticas;
    // The roots are a, b, '1', d with a in 1/2/4 and b, d in 1/2, which gives 12 roots such as
    // "2111". Each root gets the analytic codes 01 to 03, for example "211101".
    for (char a : std::string("124"))
        for (char b : std::string("12"))
            for (char d : std::string("12")) {
                const std::string raiz = std::string(1, a) + b + '1' + d;
                for (const char* fim : {"01", "02", "03"})
                    analiticas.push_back(raiz + fim);
                // The synthetic levels of root "2111" are "200000", "210000", "211000" and
                // "211100". Duplicates are skipped, leaving 3 + 6 + 6 + 12 = 27 codes.
                for (const std::string& sint : {std::string(1, a) + "00000", std::string(1, a) + b + "0000",
                                                std::string(1, a) + b + "1000", raiz + "00"})
                    if (std::find(sinteticas.begin(), sinteticas.end(), sint) == sinteticas.end())
                        sinteticas.push_back(sint);
            }
    const std::vector<std::string> titulos = {"NULL",
                                              "'Caixa - Geral'",
                                              "'Receita de IPTU'",
                                              "'.,. ,'",
                                              "'Fornecedores a pagar'",
                                              "'T\xCDTULO \xC1"
                                              "CENTUADO'"};
    const std::vector<std::string> naturezas = {"'D'", "'C'", "NULL", "''"};
    // Every synthetic code goes into the chart. Each analytic code is left out 8% of the time, so
    // the journal can use codes the chart lacks.
    for (const auto* lista : {&sinteticas, &analiticas})
        for (const std::string& c : *lista)
            if (lista == &sinteticas || !s.chance(8))
                sql += "INSERT INTO CONPLA (BALCO, TITCO, D_C) VALUES (" + Texto(c) + ", " + s.um(titulos) + ", " +
                       s.um(naturezas) + ");\n";

    // Seeds that are multiples of 3, such as 33, start their dates in March, so January and
    // February have no movements.
    const int primeiroMes = semente % 3 == 0 ? 3 : 1;
    // Seeds 11 and 47 leave 3 when divided by 4, so only their years use codes with trailing
    // blanks.
    const bool brancos = semente % 4 == 3;
    const std::vector<std::string> discris = {"NULL", "'Compra de material'", "'Pagamento'", "'--'", "'IPTU 2008'"};
    const int linhas = s.entre(120, 220);
    for (int i = 1; i <= linhas; ++i) {
        std::string balco;
        // The code depends on a draw from 1 to 100: 1–6 a synthetic code, 7–8 "511101" to "511103"
        // (the chart has no code starting with 5), 9–10 null, 11 the short "21", 12–16 a
        // four-character root with a blank when brancos is set, and the rest an analytic code.
        const int tipo = s.entre(1, 100);
        if (tipo <= 6)
            balco = Texto(s.um(sinteticas));
        else if (tipo <= 8)
            balco = "'5" + std::to_string(s.entre(11101, 11103)) + "'";
        else if (tipo <= 10)
            balco = "NULL";
        else if (tipo <= 11)
            balco = "'21'";
        else if (tipo <= 16 && brancos)
            balco = Texto(s.um(analiticas).substr(0, 4) + " ");
        else
            balco = Texto(s.um(analiticas));
        const bool debito = s.chance(50);
        // 5% of the lines have no entity; the others go to entities 1 to 4.
        const std::string empresa = s.chance(5) ? "NULL" : std::to_string(s.entre(1, 4));
        sql += "INSERT INTO CONDIA (DATAE, BALCO, VINGRUPO, VINCODIGO, DEBIT, CREDI, SEQUENCIA, IE, DISCRI, EMPRESA) "
               "VALUES (" +
               Data2008(s, primeiroMes) + ", " + balco + ", '001', " + (s.chance(10) ? "NULL" : "'002'") + ", " +
               Quantia(s, debito) + ", " + Quantia(s, !debito) + ", " + std::to_string(i) + ", " +
               std::to_string(s.entre(1, 40)) + ", " + s.um(discris) + ", " + empresa + ");\n";
    }
    // Rows of an earlier run and of other types, which the run keeps or replaces.
    sql += "INSERT INTO CONPLA_MES (MES, UG, BALCO, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL, TIPO_FINAL) "
           "VALUES (3, 2, '211101', 1, 1, 1, 1, 'UG');\n";
    sql += "INSERT INTO CONPLA_MES (MES, UG, BALCO, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL, TIPO_FINAL) "
           "VALUES (3, 2, '999999', 2, 2, 2, 2, 'XX');\n";
    sql += "INSERT INTO CONPLA_MES (MES, UG, BALCO, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL, TIPO_FINAL) "
           "VALUES (1, 0, '100000', 3, 3, 3, 3, 'CO');\n";
    // A work-table row from before the year, for entity 9. Both runs start from it, so the
    // work-table comparison shows whatever either run leaves of it.
    sql += "INSERT INTO GEDRA_CONDIA (UG, DATAE, BALCO, CREDI, DEBIT) VALUES (9, '2007-12-31', '999999', 1, 1);\n";
    return sql;
}

std::string ComoTexto(const Valor& v)
{
    // A null prints as "-", which keeps it apart from an empty text once it is put in brackets.
    return v.nulo() ? std::string("-") : v.comoTexto();
}

// The journal's records of one date and account come in the database's order, and so
// do the entities of an account first met on that date in the chart file.
std::string OrdenarEmpates(const std::string& prefixo, const std::string& arquivo)
{
    // Journal records that tie keep the database's order, which can differ between the two runs,
    // so they are put in a fixed order before the comparison.
    if (prefixo == "ARQ_4.1.1_")
        return EmpatesDoDiario(arquivo);
    // Runs of tied records in the chart file are reordered by OrdenarSeguidas; the other files are
    // compared as they are.
    if (prefixo == "ARQ_4.9.2_")
        return OrdenarSeguidas(arquivo, 8, 6);
    return arquivo;
}

// What a run leaves: its result, its messages and log, the four files, CONPLA_MES and
// the work table.
struct Resultado {
    ResultadoGeracao resultado;
    std::vector<std::string> mensagens;
    std::vector<std::string> log;
    // Each entry is the file name, a newline, and then the contents with ties put in order.
    std::vector<std::string> arquivos; // ties in the database's order sorted
    std::vector<std::string> conplaMes;
    // One text per entity, date and code: the summed credit and the summed debit.
    std::vector<std::string> trabalho;
};

// The short form gtest prints for a Resultado instead of its raw bytes.
[[maybe_unused]] void PrintTo(const Resultado& r, std::ostream* os)
{
    *os << "resultado " << static_cast<int>(r.resultado) << ", " << r.conplaMes.size() << " linhas de CONPLA_MES";
}

// Each call to Gerar builds its own connection, recorder and data module, so two runs share only
// the database.
class Diferencial : public ::testing::Test {
protected:
    Resultado Gerar(BancoTeste& banco, const std::string& empresa, int indice, bool porInstrucoes)
    {
        // This must come before DataModuleCreate, as in Saldos::abrir.
        DefinirPastaConfiguracao(banco.pasta());
        ConexaoBanco Conexao;
        RelatorGravador relator;
        Tdm dm(Conexao, relator);
        EXPECT_TRUE(dm.DataModuleCreate());
        // Each path writes to its own folder, and the folder is cleared first. The scan below
        // takes every file with a known prefix, so files left by an earlier case would be picked
        // up too.
        const fs::path saida = fs::path(banco.pasta()) / (porInstrucoes ? "instrucoes" : "rapido");
        fs::remove_all(saida);
        fs::create_directories(saida);

        EntradaGeracao e = EntradaDaLista(indice, "2008");
        e.empresa = empresa;
        e.nome = "ENTIDADE";
        e.caminho = saida.string() + "/";
        // Without a fonte the run reads its own rows. Referencia() makes it read through the
        // statements.
        if (porInstrucoes)
            e.fonte = Referencia();

        Resultado r;
        r.resultado = GerarArquivos(Conexao, dm, relator, e).resultado;
        for (const auto& m : relator.mensagens)
            r.mensagens.push_back(m.titulo + ": " + m.texto);
        r.log = relator.log;
        // Going prefix by prefix puts the files in the same order for both runs, whatever order
        // the folder lists them in.
        for (const char* prefixo : {"ARQ_4.9.3_", "ARQ_4.1.1_", "ARQ_4.1.2_", "ARQ_4.9.2_"})
            for (const auto& f : fs::directory_iterator(saida))
                if (f.path().filename().string().rfind(prefixo, 0) == 0) {
                    const std::string conteudo = LerArquivo(f.path().string());
                    r.arquivos.push_back(f.path().filename().string() + "\n" + OrdenarEmpates(prefixo, conteudo));
                }
        // The rows are sorted by MES, TIPO_FINAL, UG and BALCO. Each value is in brackets, so "[]"
        // (empty) and "[-]" (null) stay distinct.
        for (const Registro& l : Conexao.consultar("SELECT MES, TIPO_FINAL, UG, BALCO, SALDO_INICIAL, DEBIT, CREDI, "
                                                   "SALDO_FINAL, OBS FROM CONPLA_MES ORDER BY 1, 2, 3, 4")) {
            std::string t;
            for (const Valor& v : l.valores())
                t += "[" + ComoTexto(v) + "]";
            r.conplaMes.push_back(t);
        }
        // The statement-by-statement method leaves a row per movement and level, the run
        // a row per entity, day and code (the code's own bytes) with their sums: the
        // reference's rows are summed so, and each sum must be the run's, exactly.
        std::map<std::string, std::pair<Moeda, Moeda>> somas;
        std::map<std::string, int> linhas;
        // Reads the work table in any order. The map sorts the keys, so only the sums are
        // compared, not the row order.
        for (const Registro& l : Conexao.consultar("SELECT UG, DATAE, BALCO, CREDI, DEBIT FROM GEDRA_CONDIA")) {
            // The brackets keep the code's own bytes visible, trailing blanks included: "[2111 ]"
            // is a different key from "[2111]".
            const std::string chave = ComoTexto(l[0]) + " " + ComoTexto(l[1]) + " [" + ComoTexto(l[2]) + "]";
            // The columns come as CREDI then DEBIT, so first holds the credit sum and second the
            // debit sum.
            somas[chave].first += Moeda::deDuplo(l[3].comoDuplo());
            somas[chave].second += Moeda::deDuplo(l[4].comoDuplo());
            ++linhas[chave];
        }
        for (const auto& [chave, soma] : somas) {
            r.trabalho.push_back(chave + " " + soma.first.texto() + " " + soma.second.texto());
            // Only the fast run must hold a single row per key. The reference leaves one row per
            // movement and level, which are summed here.
            if (!porInstrucoes) {
                EXPECT_EQ(linhas[chave], 1) << chave;
            }
        }
        return r;
    }
};

TEST_F(Diferencial, ExecucoesIguaisAsDaReferencia)
{
    struct Caso {
        std::string empresa;
        int indice;
    };
    // The consolidated set for all months (indice 0) and for March, entity 2 for all months,
    // entity 1 for January, and entity 9, which has no movements, for May.
    const std::vector<Caso> casos = {{"", 0}, {"2", 0}, {"", 3}, {"1", 1}, {"9", 5}};
    // 33 makes the empty-start year, and 11 and 47 make the years with blank-ended codes.
    for (uint64_t semente : {11u, 22u, 33u, 47u}) {
        BancoTeste banco;
        banco.executarScript(AnoAleatorio(semente));
        for (const Caso& c : casos) {
            SCOPED_TRACE("semente " + std::to_string(semente) + ", entidade '" + c.empresa + "', refer\xEAncia " +
                         std::to_string(c.indice));
            const Resultado rapido = Gerar(banco, c.empresa, c.indice, false);
            // A year with codes ending in blanks goes through the statements; the others not.
            const bool fiel = MovimentosTrabalho::ler(*banco.conectar())->fiel();
            // Blank-ended codes must make the read unfaithful, but that is checked only for the
            // consolidated all-year run, whose table is sure to contain those codes.
            if (semente % 4 != 3) {
                EXPECT_TRUE(fiel);
            } else if (c.empresa.empty() && c.indice == 0) {
                EXPECT_FALSE(fiel);
            }
            // The reference run uses the same database and overwrites its tables. The fast run's
            // tables were already copied into rapido, so the two are compared as values.
            const Resultado instrucoes = Gerar(banco, c.empresa, c.indice, true);
            EXPECT_EQ(rapido.resultado, instrucoes.resultado);
            EXPECT_EQ(rapido.mensagens, instrucoes.mensagens);
            EXPECT_EQ(rapido.log, instrucoes.log);
            EXPECT_EQ(rapido.arquivos, instrucoes.arquivos);
            EXPECT_EQ(rapido.conplaMes, instrucoes.conplaMes);
            EXPECT_EQ(rapido.trabalho, instrucoes.trabalho);
        }
    }
}

// Journal lines whose grouping has corner cases: descriptions equal but for blanks at
// the end or for what follows their 149th character, null cost-centre parts, entity
// null beside entity 0, null and empty descriptions, amounts that cancel or round at
// half a cent (alone or only once summed), negative sums, null amounts, groups of one
// line and of many.
std::string LinhasDeCanto()
{
    // 149 characters: the descriptions below are equal up to here, so with "X" and "Y" they differ
    // only in character 150.
    const std::string a149(149, 'A');
    struct Linha {
        const char* data;
        const char* balco;
        const char* grupo;
        const char* codigo;
        const char* debito;
        const char* credito;
        const char* sequencia;
        const char* ie;
        std::string discri;
        const char* empresa;
    };
    // Sequence 901 has a null group, a null code or both. Sequence 902 puts entity null beside
    // entity 0 with null and empty descriptions. Sequence 903 cancels to a debit of 0 and a credit
    // of -5.00. Sequences 907 and 908 have null amounts on one side or both.
    std::vector<Linha> linhas = {
        {"2008-02-10", "'211101'", "'001'", "'002'", "10.00", "0", "900", "7", "'Pagamento'", "1"},
        {"2008-02-10", "'211101'", "'001'", "'002'", "5.00", "0", "900", "7", "'Pagamento   '", "1"},
        {"2008-02-10", "'211101'", "'001'", "'002'", "1.00", "0", "900", "7", "'" + a149 + "X'", "1"},
        {"2008-02-10", "'211101'", "'001'", "'002'", "2.00", "0", "900", "7", "'" + a149 + "Y'", "1"},
        {"2008-02-10", "'211101'", "'001'", "'002'", "3.00", "0", "900", "7", "'" + a149 + "'", "1"},
        {"2008-02-10", "'211101'", "NULL", "'002'", "4.00", "0", "901", "7", "'Sem grupo'", "1"},
        {"2008-02-10", "'211101'", "'001'", "NULL", "4.00", "0", "901", "7", "'Sem grupo'", "1"},
        {"2008-02-10", "'211101'", "NULL", "NULL", "4.00", "1.00", "901", "7", "'Sem grupo'", "1"},
        {"2008-02-10", "'211101'", "'001'", "'002'", "7.00", "7.00", "902", "4", "NULL", "NULL"},
        {"2008-02-10", "'211101'", "'001'", "'002'", "7.00", "7.00", "902", "4", "NULL", "0"},
        {"2008-02-10", "'211101'", "'001'", "'002'", "7.00", "7.00", "902", "4", "''", "0"},
        {"2008-02-10", "'211101'", "'001'", "'002'", "8.00", "0", "NULL", "NULL", "'Nulos'", "2"},
        {"2008-03-01", "'411101'", "'001'", "'002'", "10.00", "-3.00", "903", "9", "'Anula'", "2"},
        {"2008-03-01", "'411101'", "'001'", "'002'", "-10.00", "-2.00", "903", "9", "'Anula'", "2"},
        {"2008-03-01", "'411101'", "'001'", "'002'", "1.0050", "-1.0050", "904", "9", "'Meio'", "2"},
        {"2008-03-01", "'411101'", "'001'", "'002'", "0.0025", "-0.0049", "905", "9", "'Soma meio'", "2"},
        {"2008-03-01", "'411101'", "'001'", "'002'", "0.0025", "-0.0001", "905", "9", "'Soma meio'", "2"},
        {"2008-03-01", "'411101'", "'001'", "'002'", "0.0049", "2.0150", "906", "9", "'Abaixo'", "2"},
        {"2008-03-01", "'411101'", "'001'", "'002'", "NULL", "NULL", "907", "9", "'Sem valor'", "2"},
        {"2008-03-01", "'411101'", "'001'", "'002'", "NULL", "3.00", "908", "9", "'Meio nulo'", "2"},
        {"2008-03-01", "'411101'", "'001'", "'002'", "2.00", "NULL", "908", "9", "'Meio nulo'", "2"},
    };
    // 60 lines in one group: the debits sum to 30 × 0.0150 + 30 × (-0.0050) = 0.30, and the
    // credits to 60 × 0.0101 = 0.606.
    for (int i = 0; i < 60; ++i)
        linhas.push_back({"2008-04-15", "'111101'", "'003'", "'004'", i % 2 ? "0.0150" : "-0.0050", "0.0101", "909",
                          "12", "'Muitas linhas'", "3"});
    std::string sql;
    for (const Linha& l : linhas)
        sql += "INSERT INTO CONDIA (DATAE, BALCO, VINGRUPO, VINCODIGO, DEBIT, CREDI, SEQUENCIA, IE, DISCRI, EMPRESA) "
               "VALUES ('" +
               std::string(l.data) + "', " + l.balco + ", " + l.grupo + ", " + l.codigo + ", " + l.debito + ", " +
               l.credito + ", " + l.sequencia + ", " + l.ie + ", " + l.discri + ", " + l.empresa + ");\n";
    return sql;
}

TEST_F(Diferencial, AgrupamentoDoDiarioIgualAoDaInstrucao)
{
    BancoTeste banco;
    // The corner lines are added to a random year (seed 22, no blanks), so they are grouped among
    // ordinary movements.
    banco.executarScript(AnoAleatorio(22) + LinhasDeCanto());
    for (const std::string empresa : {"", "2"}) {
        SCOPED_TRACE("entidade '" + empresa + "'");
        const Resultado rapido = Gerar(banco, empresa, 0, false);
        const Resultado instrucoes = Gerar(banco, empresa, 0, true);
        EXPECT_EQ(rapido.resultado, instrucoes.resultado);
        EXPECT_EQ(rapido.arquivos, instrucoes.arquivos);
        EXPECT_EQ(rapido.conplaMes, instrucoes.conplaMes);
        EXPECT_EQ(rapido.trabalho, instrucoes.trabalho);

        // Half a cent rounds away from zero, on each side and once summed.
        std::string diario;
        for (const std::string& a : rapido.arquivos)
            if (a.rfind("ARQ_4.1.1_", 0) == 0)
                diario = a;
        // Counts the overlapping occurrences of trecho in the journal file, moving one character
        // past each match.
        auto vezes = [&](const std::string& trecho) {
            int n = 0;
            for (auto p = diario.find(trecho); p != std::string::npos; p = diario.find(trecho, p + 1))
                ++n;
            return n;
        };
        // Sequence 904 carries 1.0050 and -1.0050. The test expects each to round away from zero
        // to 101 cents, which gives two records.
        EXPECT_EQ(vezes("00000000000000101D904 "), 2);
        // Sequence 905: each 0.0025 debit alone would round to 0, but summed they make 0.0050, and
        // so 1 cent. The credits sum to -0.0050 and also give 1 cent.
        EXPECT_EQ(vezes("00000000000000001D905 "), 2);
        // The debit 0.0049 is below half a cent, so it rounds to zero.
        EXPECT_EQ(vezes("906 "), 2); // the credit's record only (two number fields)
        // The credit 2.0150 is exactly at the half cent and rounds up to 2.02.
        EXPECT_EQ(vezes("00000000000000202C906 "), 1);
    }
}

// A work table written directly, with what the run itself never writes: null entities,
// dates and amounts, entity 0 and negative entities, codes short, empty or ending in
// "00", movements of other years.
std::string TrabalhoAleatorio(Sorteio& s)
{
    // These codes include the empty code, the short codes "2" and "21", and codes ending in "00"
    // at every level. They also include "100000" and "111101", which saldos.sql may or may not
    // have in its chart.
    const std::vector<std::string> codigos = {"211203", "211201", "211200", "211000", "210000", "200000", "411101",
                                              "411102", "21",     "",       "2",      "412301", "100000", "111101"};
    std::string sql;
    const int n = s.entre(60, 140);
    for (int i = 0; i < n; ++i) {
        // The list holds 0 twice, so entity 0 is drawn about twice as often as 1, 2, 3 or -1; 8%
        // of the rows have no entity.
        const std::string ug = s.chance(8) ? "NULL" : std::to_string(s.um(std::vector<int>{0, 0, 1, 2, 3, -1}));
        std::string data = "NULL";
        if (!s.chance(3)) {
            char buf[16];
            // About 5% of the dated rows fall in 2007, before every month of 2008.
            std::snprintf(buf, sizeof buf, "'%d-%02d-%02d'", s.chance(5) ? 2007 : 2008, s.entre(1, 12), s.entre(1, 28));
            data = buf;
        }
        // These amounts are never negative: 0.00 to 900.99, with two decimals, or NULL 6% of the
        // time.
        auto quantia = [&] {
            if (s.chance(6))
                return std::string("NULL");
            char buf[32];
            std::snprintf(buf, sizeof buf, "%d.%02d", s.entre(0, 900), s.entre(0, 99));
            return std::string(buf);
        };
        sql += "INSERT INTO GEDRA_CONDIA (UG, DATAE, BALCO, CREDI, DEBIT) VALUES (" + ug + ", " + data + ", " +
               (s.chance(3) ? std::string("NULL") : Texto(s.um(codigos))) + ", " + quantia() + ", " + quantia() +
               ");\n";
    }
    return sql;
}

// Walks the dataset from the first row to the end and keeps its order, because the comparison is
// row by row in the order read.
std::vector<std::string> Buffer(ConjuntoDados& cds)
{
    std::vector<std::string> linhas;
    for (cds.primeiro(); !cds.fim(); cds.proximo()) {
        std::string t;
        for (const char* c : {"MES", "UG", "BALCO", "SALDO_INICIAL", "DEBIT", "CREDI", "SALDO_FINAL", "TIPO_FINAL"})
            t += "[" + ComoTexto(cds.campo(c)) + "]";
        linhas.push_back(t);
    }
    return linhas;
}

std::string Linha(const LinhaSaldo& l)
{
    // A missing entity or amount prints as "-", and the code is in brackets so that an empty code
    // still shows.
    auto m = [](const std::optional<Moeda>& v) { return v ? v->texto() : std::string("-"); };
    return (l.ug ? std::to_string(*l.ug) : std::string("-")) + " [" + l.balco + "] " + m(l.credito) + " " +
           m(l.debito) + " " + m(l.saldo);
}

TEST_F(Diferencial, PassosEmMemoriaIguaisAosDaInstrucao)
{
    for (uint64_t semente : {5u, 6u, 7u}) {
        BancoTeste banco("saldos.sql");
        Sorteio s(semente);
        // Clears the work table that saldos.sql fills, so that only the random rows below are
        // read.
        banco.executar("DELETE FROM GEDRA_CONDIA");
        banco.executarScript(TrabalhoAleatorio(s));
        auto Conexao = banco.conectar();
        // The work table is read into memory once; every entity, month and step below is summed
        // from that read.
        const auto movimentos = MovimentosTrabalho::ler(*Conexao);
        // These amounts have two decimals, so the read must be faithful. The last test shows it
        // turning unfaithful for amounts below four decimals.
        ASSERT_TRUE(movimentos->fiel());
        // No entity gives the consolidated restriction "CO". 0, 2 and -1 are UG values that
        // TrabalhoAleatorio draws, the negative one among them.
        for (const std::optional<int64_t> entidade : {std::optional<int64_t>(), std::optional<int64_t>(0),
                                                      std::optional<int64_t>(2), std::optional<int64_t>(-1)})
            for (int mes = 1; mes <= 12; ++mes) {
                const Periodo doMes = Periodo::doMes(2008, mes);
                const std::string restricao =
                    entidade ? RestricaoSaldos("UG", std::to_string(*entidade)) : RestricaoSaldos("CO", "");
                // Each month is checked twice: the movements before it and the movements within
                // it.
                for (PassoSaldos passo : {PassoSaldos::Anterior, PassoSaldos::Mes}) {
                    SCOPED_TRACE("semente " + std::to_string(semente) + ", m\xEAs " + std::to_string(mes) +
                                 (entidade ? ", entidade " + std::to_string(*entidade) : ", consolidado") +
                                 (passo == PassoSaldos::Anterior ? ", antes do m\xEAs" : ", no m\xEAs"));
                    std::vector<std::string> lidas;
                    for (const Registro& r :
                         Conexao->consultar(SqlSaldos(passo, restricao, TextoSQL(doMes.inicio), TextoSQL(doMes.fim)))) {
                        // A null amount stays an empty optional, so that a null shows as "-" on
                        // both sides.
                        auto m = [](const Valor& v) {
                            return v.nulo() ? std::optional<Moeda>()
                                            : std::optional<Moeda>(Moeda::deDuplo(v.comoDuplo()));
                        };
                        // The columns are UG, BALCO, then credit, debit and balance, in the order
                        // LinhaSaldo and Linha expect.
                        lidas.push_back(Linha({r[0].nulo() ? std::nullopt : std::optional<int64_t>(r[0].comoInteiro()),
                                               r[1].comoTexto(), m(r[2]), m(r[3]), m(r[4])}));
                    }
                    const auto passoSomado = movimentos->passo(passo, doMes, entidade);
                    // The read is faithful, so a missing answer here would mean passo refused a
                    // step the statements can compute.
                    ASSERT_TRUE(passoSomado.has_value());
                    std::vector<std::string> somadas;
                    for (const LinhaSaldo& l : *passoSomado)
                        somadas.push_back(Linha(l));
                    // The lists are compared unsorted, so the in-memory step must also match the
                    // statements' row order.
                    EXPECT_EQ(somadas, lidas);
                }
            }
    }
}

// The months as CALCULA_CONPLA_MES leaves them, against the statements. The last seed
// adds amounts that are not four-decimal amounts (two rows of 0.00004 sum to 0.0001 in
// the database, to 0 when each is rounded first), which the statements must compute.
TEST_F(Diferencial, MesesIguaisAosDasInstrucoes)
{
    for (uint64_t semente : {8u, 9u, 10u}) {
        BancoTeste banco("saldos.sql");
        Sorteio s(semente);
        banco.executar("DELETE FROM GEDRA_CONDIA");
        banco.executarScript(TrabalhoAleatorio(s));
        // Seed 10 adds two credits of 0.00004. The database sums them to 0.0001, while rounding
        // each one first would give 0, so the read must turn unfaithful and the months must come
        // from the statements.
        const bool quatroCasas = semente != 10;
        if (!quatroCasas)
            for (int i = 0; i < 2; ++i)
                banco.executar("INSERT INTO GEDRA_CONDIA (UG, DATAE, BALCO, CREDI, DEBIT) "
                               "VALUES (2, '2008-01-05', '211203', 0.00004, 0)");
        ASSERT_EQ(MovimentosTrabalho::ler(*banco.conectar())->fiel(), quatroCasas);
        DefinirPastaConfiguracao(banco.pasta());
        ConexaoBanco Conexao;
        RelatorGravador relator;
        Tdm dm(Conexao, relator);
        ASSERT_TRUE(dm.DataModuleCreate());
        // Months 1, 2, 7 and 12 cover the first month (nothing before it), a short month, mid-year
        // and the last month.
        for (const std::string tipo : {"CO", "UG"})
            for (int mes : {1, 2, 7, 12}) {
                SCOPED_TRACE("semente " + std::to_string(semente) + ", " + tipo + ", m\xEAs " + std::to_string(mes));
                const Periodo doMes = Periodo::doMes(2008, mes);
                // The UG type is checked for entity 2 only; CO takes no entity.
                const std::string entidade = tipo == "UG" ? "2" : "";
                const std::string condicao = "SELECT UG, BALCO, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL FROM "
                                             "CONPLA_MES WHERE MES = " +
                                             std::to_string(mes) + " AND TIPO_FINAL = '" + tipo +
                                             "' ORDER BY UG, BALCO";
                auto linhas = [&] {
                    std::vector<std::string> r;
                    for (const Registro& l : Conexao.consultar(condicao)) {
                        std::string t;
                        for (const Valor& v : l.valores())
                            t += "[" + ComoTexto(v) + "]";
                        r.push_back(t);
                    }
                    return r;
                };
                // The fast computation fills cdsBalancete and writes CONPLA_MES. Both are captured
                // before the statement version rewrites them.
                dm.CALCULA_CONPLA_MES(doMes, tipo, entidade);
                const std::vector<std::string> rapido = Buffer(dm.cdsBalancete), gravadoRapido = linhas();
                dm.calcularConplaMesNoBanco(doMes, tipo, entidade);
                EXPECT_EQ(rapido, Buffer(dm.cdsBalancete));
                EXPECT_EQ(gravadoRapido, linhas());
                // Without this check, two empty results would pass the comparison.
                EXPECT_FALSE(rapido.empty());
            }
    }
}

} // namespace
