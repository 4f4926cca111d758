// The journal's groups do not depend on how the lines fall into blocks: a group whose
// lines lie in several blocks is one group, summed over all, in the same place.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apoio/BancoTeste.h"
#include "db/ConexaoBanco.h"
#include "generation/DiarioAgrupado.h"

namespace {

std::vector<std::string> Grupos(ConexaoBanco& conexao, const std::string& filtro, std::size_t porBloco)
{
    std::vector<std::string> grupos;
    auto valor = [](const std::optional<Moeda>& m) { return m ? m->texto() : std::string("-"); };
    DiarioAgrupado::ler(conexao, filtro, "'01.01.2008'", "'31.12.2008'", porBloco).percorrer([&](const GrupoDiario& g) {
        grupos.push_back(g.data.textoCurto() + "|" + g.conta + "|" + g.centro + "|" + g.sequencia + "|" + g.ie + "|" +
                         g.historico + "|" + std::to_string(g.empresa) + "|" + valor(g.debito) + "|" +
                         valor(g.credito));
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
