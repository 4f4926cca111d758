// The journal's groups do not depend on how the lines fall into blocks: a group whose
// lines lie in several blocks is one group, summed over all, in the same place. One read
// serves every set, and the work table's rows come from it as the database makes them.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apoio/BancoTeste.h"
#include "apoio/TabelaTrabalhoTeste.h"
#include "db/ConexaoBanco.h"
#include "generation/DiarioAgrupado.h"
#include "generation/LinhasTrabalho.h"

namespace {

std::string Texto(const GrupoDiario& g)
{
    auto valor = [](const std::optional<Moeda>& m) { return m ? m->texto() : std::string("-"); };
    return g.data.textoCurto() + "|" + g.conta + "|" + g.centro + "|" + g.sequencia + "|" + g.ie + "|" + g.historico +
           "|" + std::to_string(g.empresa) + "|" + valor(g.debito) + "|" + valor(g.credito);
}

std::vector<std::string> Grupos(ConexaoBanco& conexao, const std::string& filtro, std::size_t porBloco)
{
    std::vector<std::string> grupos;
    DiarioAgrupado::ler(conexao, filtro, "'01.01.2008'", "'31.12.2008'", porBloco).percorrer([&](const GrupoDiario& g) {
        grupos.push_back(Texto(g));
    });
    return grupos;
}

} // namespace

TEST(DiarioAgrupado, GruposIguaisQualquerQueSejaOBloco)
{
    BancoTeste banco("diario.sql");
    // One group of many lines, read between the others, and groups that differ only in
    // the blanks at the end of their texts (one group) or in a null (two).
    std::string sql;
    for (int i = 0; i < 40; ++i) {
        sql +=
            "INSERT INTO CONDIA (ID, DATAE, BALCO, VINGRUPO, VINCODIGO, DEBIT, CREDI, SEQUENCIA, IE, DISCRI, EMPRESA) "
            "VALUES (" +
            std::to_string(1000 + i) + ", '2008-05-0" + std::to_string(1 + i % 3) + "', '211101" +
            std::string(i % 2 ? " " : "") + "', '001', '002', 0.0025, " + (i % 5 ? "NULL" : "-1.0050") +
            ", 77, 7, 'Muitas" + std::string(i % 4, ' ') + "', " + (i % 7 ? "3" : "NULL") + ");\n";
    }
    banco.executarScript(sql);
    auto conexao = banco.conectar();
    for (const std::string filtro : {"", "   AND (A.EMPRESA = 3 OR A.EMPRESA IS NULL) "}) {
        const std::vector<std::string> umBloco = Grupos(*conexao, filtro, 1 << 18);
        ASSERT_GT(umBloco.size(), 5u);
        for (std::size_t porBloco : {1u, 2u, 7u})
            EXPECT_EQ(Grupos(*conexao, filtro, porBloco), umBloco) << porBloco << " linhas por bloco";
    }
}

// One read of every entity's lines gives each set the groups of a read of its own lines.
TEST(DiarioAgrupado, UmaLeituraServeCadaConjunto)
{
    BancoTeste banco("diario.sql");
    banco.executarScript(LinhasDificeisDoDiario(5000, 120));
    auto conexao = banco.conectar();
    const DiarioAgrupado todas = DiarioAgrupado::ler(*conexao, "", "'01.01.2008'", "'31.12.2008'", 16);
    for (const int empresa : {0, 3, 5, 9}) {
        std::vector<std::string> filtrados;
        todas.percorrer(FiltroEntidade{empresa}, [&](const GrupoDiario& g) { filtrados.push_back(Texto(g)); });
        const std::string filtro = "   AND (A.EMPRESA = " + std::to_string(empresa) + " OR A.EMPRESA IS NULL) ";
        EXPECT_EQ(filtrados, Grupos(*conexao, filtro, 16)) << "entidade " << empresa;
    }
}

// The work table the program fills from its read of the journal is, double for double,
// the one the database's own grouping fills, for the consolidated set and for an entity.
TEST(TabelaTrabalho, LinhasDoProgramaIguaisAsDoBanco)
{
    BancoTeste banco("diario.sql");
    banco.executarScript(LinhasDificeisDoDiario(5000, 120));
    auto conexao = banco.conectar();
    for (const std::string empresa : {"", "3", "0", "5"}) {
        const TabelasTrabalho t = EncherTabelaTrabalhoDasDuasFormas(*conexao, empresa);
        ASSERT_FALSE(t.doBanco.empty()) << "entidade " << empresa;
        EXPECT_EQ(t.doPrograma, t.doBanco) << "entidade " << empresa;
    }
}

// Codes the database tells apart by their bytes (blanks at the end; longer than six
// characters too, where the journal's column allows them) leave the refill to the
// database.
TEST(TabelaTrabalho, CodigosQueSoOBancoSomaComoEle)
{
    for (const std::string conta : {"2111 ", "21    "}) {
        BancoTeste banco("diario.sql");
        banco.executar("INSERT INTO CONDIA (ID, DATAE, BALCO, DEBIT, CREDI, SEQUENCIA, IE, DISCRI, EMPRESA) VALUES "
                       "(900, '2008-03-01', '" +
                       conta + "', 1, 0, 1, 7, 'x', 3)");
        auto conexao = banco.conectar();
        const DiarioAgrupado diario = DiarioAgrupado::ler(*conexao, "", "'01.01.2008'", "'31.12.2008'");
        EXPECT_FALSE(diario.somasDiariasFieis()) << "[" << conta << "]";
        EXPECT_EQ(LinhasTabelaTrabalho(diario, {}), nullptr) << "[" << conta << "]";
    }
}
