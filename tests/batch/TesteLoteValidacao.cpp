// gedra-lote validates the set it wrote: the summary line, the findings as text, the
// validation report, and exit status 1 when the set could not be delivered.

#include <filesystem>

#include <gtest/gtest.h>

#include "apoio/BancoTeste.h"
#include "apoio/Processo.h"

namespace fs = std::filesystem;

namespace {

struct Lote {
    BancoTeste banco;
    fs::path saida;

    explicit Lote(const std::string& fixture)
        : banco(fixture)
        , saida(fs::path(banco.pasta()) / "saida")
    {
        fs::create_directories(saida);
    }
    ResultadoProcesso executar(const std::string& argumentos)
    {
        return ExecutarComando(ProgramaCompilado("gedra-lote") + " --config '" + banco.pasta() + "' --saida '" +
                               saida.string() + "' --referencia TODOS " + argumentos);
    }
};

} // namespace

TEST(LoteValidacao, ResumoAchadosERelatorioAParteDoLog)
{
    Lote lote("diario.sql");
    const fs::path texto = lote.saida / "validacao.txt";
    const fs::path pdf = lote.saida / "validacao.pdf";
    const fs::path log = lote.saida / "erros.txt";
    const ResultadoProcesso r = lote.executar("--empresa 3 --log '" + log.string() + "' --validacao '" +
                                              texto.string() + "' --relatorio-validacao '" + pdf.string() + "'");
    ASSERT_EQ(r.codigo, 1) << r.saida;
    // The journal line without entity is one warning: the entity's balances leave it out by design.
    const std::string resumo = "Valida\xC3\xA7\xC3\xA3o: 1 erro, 16 avisos (entidade 3: 4 arquivos, 61 registros) "
                               "\xE2\x80\x94 N\xC3\x83O PODE SER ENTREGUE\n";
    EXPECT_NE(r.saida.find(resumo), std::string::npos) << r.saida;

    // The same lines gedra-validar prints for the folder.
    const ResultadoProcesso validar =
        ExecutarComando(ProgramaCompilado("gedra-validar") + " '" + lote.saida.string() + "' --empresa 3");
    EXPECT_EQ(validar.codigo, 1);
    EXPECT_EQ(LerArquivo(texto.string()), validar.saida);

    // The run's own log keeps its problems only.
    const std::string textoLog = LerArquivo(log.string());
    EXPECT_NE(textoLog.find("FORAM ENCONTRADOS 2 ERROS NA GERACAO DOS ARQUIVOS\n"), std::string::npos);
    EXPECT_EQ(textoLog.find("Valida"), std::string::npos) << textoLog;

    const ResultadoProcesso pt = ExecutarComando("pdftotext -layout '" + pdf.string() + "' -");
    ASSERT_EQ(pt.codigo, 0) << pt.saida;
    for (const char* trecho : {"PREFEITURA MUNICIPAL DE TESTE", "RELAT\xC3\x93RIO DE VALIDA\xC3\x87\xC3\x83O",
                               "Conjunto da entidade 3", "N\xC3\x83O PODE SER ENTREGUE", "[centro-custo]"})
        EXPECT_NE(pt.saida.find(trecho), std::string::npos) << trecho << "\n" << pt.saida;
}

TEST(LoteValidacao, ErroDeValidacaoSemProblemaNoLogSaiComUm)
{
    // With every cost centre named, the run finds no data problem; the journal still uses
    // the default cost centre 001001, which the cost-centre file does not list.
    Lote lote("diario.sql");
    lote.banco.executar("UPDATE VINCODIGO SET VINCODIGONOME = 'SECRETARIA DE OBRAS'");
    const fs::path log = lote.saida / "erros.txt";
    const ResultadoProcesso r = lote.executar("--empresa 3 --log '" + log.string() + "'");
    EXPECT_NE(LerArquivo(log.string()).find("FORAM ENCONTRADOS 0 ERROS NA GERACAO DOS ARQUIVOS\n"), std::string::npos);
    EXPECT_EQ(r.codigo, 1) << r.saida;
    EXPECT_NE(r.saida.find("Valida\xC3\xA7\xC3\xA3o: 1 erro, "), std::string::npos) << r.saida;
}
