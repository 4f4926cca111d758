// Two deliveries compared: planted changes give exactly their lines and counts, and
// gedra-validar --comparar answers as diff does, on folders and on packages, hostile
// packages included.

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ApoioValidacao.h"
#include "apoio/BancoTeste.h"
#include "apoio/Processo.h"
#include "format/Texto1252.h"
#include "validation/ComparacaoEntregas.h"
#include "validation/FonteEntrega.h"
#include "validation/SaidaComparacao.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a fresh temporary root holding an "atual" folder (current delivery) and an
// "anterior" folder (earlier delivery); TearDown deletes the whole root.
class ComparacaoEntregas : public ::testing::Test {
protected:
    fs::path raiz;
    fs::path atual;
    fs::path anterior;

    void SetUp() override
    {
        std::string modelo = (fs::temp_directory_path() / "gedra-comparar-XXXXXX").string();
        // mkdtemp rewrites the XXXXXX in the buffer itself, which is why the writable data() of a
        // local string is passed.
        raiz = mkdtemp(modelo.data());
        atual = raiz / "atual";
        anterior = raiz / "anterior";
        fs::create_directories(atual);
        fs::create_directories(anterior);
    }
    void TearDown() override { fs::remove_all(raiz); }

    // Every line the comparison prints, summaries included, as UTF-8.
    std::string comparar() const
    {
        // Compares current against earlier; each set's lines, then its summary, are converted from
        // Windows-1252 to UTF-8 so the expectations can be written as UTF-8 literals.
        const FonteEntrega a(atual.string());
        const FonteEntrega b(anterior.string());
        std::string texto;
        for (const ComparacaoConjunto& c : CompararEntregas(a, b)) {
            for (const std::string& linha : LinhasComparacao(c))
                texto += Utf8De1252(linha) + "\n";
            texto += Utf8De1252(LinhaResumoComparacao(c)) + "\n";
        }
        return texto;
    }
    ResultadoProcesso validar(const std::string& argumentos) const
    {
        return ExecutarComando(ProgramaCompilado("gedra-validar") + " " + argumentos);
    }
};

const std::string DIARIO = "ARQ_4.1.1_3_LANC_DIARIO_GERAL.txt";
// The key of Limpo's first journal record; the two «77» values are the fixed fields that
// Lancamento writes.
const std::string CHAVE_CAIXA = "dia «15022008», conta «11110103», centro de custo «001001», arquivamento «77», "
                                "lançamento «77»";
// The summary when entity 3's set is the same in both deliveries.
const std::string IGUAL_3 = "Comparação: 0 lançamentos incluídos, 0 excluídos, 0 alterados; saldos de 0 contas em 0 "
                            "meses diferem (entidade 3)\n";

struct Caso {
    const char* nome;
    // The current delivery's set, the earlier one's, and further sets of the current one.
    std::function<void(ConjuntoTeste&, ConjuntoTeste&, std::vector<ConjuntoTeste>&)> plantar;
    std::string esperado;
};

} // namespace

TEST_F(ComparacaoEntregas, CadaMudancaPlantadaDaSuasLinhasEContagens)
{
    using T = TipoArquivo;
    const std::vector<Caso> casos = {
        {"um valor",
         [](ConjuntoTeste& c, ConjuntoTeste&, auto&) {
             c[T::Lancamentos][0] = Lancamento("15022008", "11110103", "001001", 16500, 'D');
         },
         DIARIO + ":1: alterado (anterior: linha 1): " + CHAVE_CAIXA +
             ": valor de 150,00 para 165,00 (diferença 15,00)\n"
             "Comparação: 0 lançamentos incluídos, 0 excluídos, 1 alterado; saldos de 0 contas em 0 meses diferem "
             "(entidade 3)\n"},
        {"uma linha incluída",
         [](ConjuntoTeste& c, ConjuntoTeste&, auto&) {
             c[T::Lancamentos].push_back(Lancamento("20022008", "11110103", "001001", 5000, 'D'));
         },
         DIARIO + ":3: incluído: dia «20022008», conta «11110103», centro de custo «001001», arquivamento «77», "
                  "lançamento «77»: valor 50,00; indicador «D»; histórico «PAGAMENTO DE FORNECEDOR»\n"
                  "Comparação: 1 lançamento incluído, 0 excluídos, 0 alterados; saldos de 0 contas em 0 meses diferem "
                  "(entidade 3)\n"},
        {"uma linha excluída", [](ConjuntoTeste& c, ConjuntoTeste&, auto&) { c[T::Lancamentos].pop_back(); },
         DIARIO + ":0: excluído (anterior: linha 2): dia «15022008», conta «21120303», centro de custo «001001», "
                  "arquivamento «77», lançamento «77»: valor 150,00; indicador «C»; histórico «PAGAMENTO DE "
                  "FORNECEDOR»\n"
                  "Comparação: 0 lançamentos incluídos, 1 excluído, 0 alterados; saldos de 0 contas em 0 meses diferem "
                  "(entidade 3)\n"},
        {"um histórico alterado",
         [](ConjuntoTeste& c, ConjuntoTeste&, auto&) { c[T::Lancamentos][0].replace(134 + 23, 2, "ES"); },
         DIARIO + ":1: alterado (anterior: linha 1): " + CHAVE_CAIXA +
             ": histórico de «PAGAMENTO DE FORNECEDOR» para «PAGAMENTO DE FORNECEDORES»\n"
             "Comparação: 0 lançamentos incluídos, 0 excluídos, 1 alterado; saldos de 0 contas em 0 meses diferem "
             "(entidade 3)\n"},
        // The nature shows only in the letter of a zero balance.
        {"a natureza de uma conta",
         [](ConjuntoTeste& c, ConjuntoTeste&, auto&) {
             // Only the letters change, from D to C, because the amounts stay zero; this counts as
             // a balance difference for 1 account in 1 month and adds no journal change.
             c[T::SaldoMensal][0] = Saldo("01012008", "11110103", 0, 'C', 0, 0, 0, 'C');
         },
         "ARQ_4.1.2_3_SALDO_MESAL_DIARIO_GERAL.txt:1: alterado (anterior: linha 1): conta «11110103» no mês 01: "
         "saldo inicial de 0,00 D para 0,00 C; saldo final de 0,00 D para 0,00 C\n"
         "Comparação: 0 lançamentos incluídos, 0 excluídos, 0 alterados; saldos de 1 conta em 1 mês diferem "
         "(entidade 3)\n"},
        // A record twice in both: the multiset, not the set, must match.
        {"registros iguais em outra ordem",
         [](ConjuntoTeste& c, ConjuntoTeste& antes, auto&) {
             // The earlier journal becomes entries 0, 1, 1.
             antes[T::Lancamentos].push_back(antes[T::Lancamentos][1]);
             // The current journal holds the same three records in another order, so the duplicate
             // record must be counted twice on each side.
             c[T::Lancamentos] = {c[T::Lancamentos][1], c[T::Lancamentos][0], c[T::Lancamentos][1]};
             // Swaps the first and last balance records; order alone must not make a difference.
             std::swap(c[T::SaldoMensal][0], c[T::SaldoMensal][3]);
         },
         IGUAL_3},
        {"um conjunto só na entrega atual",
         [](ConjuntoTeste&, ConjuntoTeste&, std::vector<ConjuntoTeste>& outros) {
             // A whole entity 5 set that exists only in the current folder: each of its four files
             // is reported as included, and after entity 3's summary its own summary follows.
             ConjuntoTeste cinco = ConjuntoTeste::Limpo();
             cinco.empresa = "5";
             outros.push_back(cinco);
         },
         IGUAL_3 + "ARQ_4.9.3_5_CENTRO_CUSTO_DESPESA.txt:0: incluído: arquivo só na entrega atual\n"
                   "ARQ_4.1.1_5_LANC_DIARIO_GERAL.txt:0: incluído: arquivo só na entrega atual\n"
                   "ARQ_4.1.2_5_SALDO_MESAL_DIARIO_GERAL.txt:0: incluído: arquivo só na entrega atual\n"
                   "ARQ_4.9.2_5_PLANO_DIARIO_GERAL.txt:0: incluído: arquivo só na entrega atual\n"
                   "Comparação: conjunto só na entrega atual (entidade 5)\n"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Both folders are rebuilt for every case so that files from an earlier case, such as the
        // entity 5 set, do not leak into the next one.
        fs::remove_all(atual);
        fs::remove_all(anterior);
        fs::create_directories(atual);
        fs::create_directories(anterior);
        ConjuntoTeste antes = ConjuntoTeste::Limpo();
        ConjuntoTeste depois = ConjuntoTeste::Limpo();
        std::vector<ConjuntoTeste> outros;
        // plantar receives the current set first, then the earlier one, matching the Caso field
        // order.
        caso.plantar(depois, antes, outros);
        antes.gravar(anterior.string());
        depois.gravar(atual.string());
        // Extra sets go into the current folder only.
        for (const ConjuntoTeste& o : outros)
            o.gravar(atual.string());
        EXPECT_EQ(comparar(), caso.esperado);
    }
}

// A file of the wrong record length or missing in one delivery is compared as it is and
// said so; a set's files in the two deliveries are matched by the entity of their names.
TEST_F(ComparacaoEntregas, ArquivoAusenteERegistroForaDoLeiauteViramAchados)
{
    ConjuntoTeste antes = ConjuntoTeste::Limpo();
    ConjuntoTeste depois = ConjuntoTeste::Limpo();
    // The current delivery lacks the cost-centre file.
    depois.ausente[static_cast<int>(TipoArquivo::CentroCusto)] = true;
    // Dropping the last byte of the first chart record makes it 109 bytes against the layout's
    // 110.
    depois[TipoArquivo::PlanoContas][0].pop_back();
    antes.gravar(anterior.string());
    depois.gravar(atual.string());
    const std::string saida = comparar();
    EXPECT_NE(saida.find("ARQ_4.9.3_3_CENTRO_CUSTO_DESPESA.txt:0: excluído (anterior: linha 1): centro de custo "
                         "«001001»: data «01012008»; descrição «SECRETARIA DE SAUDE»\n"),
              std::string::npos)
        << saida;
    EXPECT_NE(saida.find("ARQ_4.9.3_3_CENTRO_CUSTO_DESPESA.txt:0: aviso: o arquivo só está na entrega anterior "
                         "[comparacao-arquivo]\n"),
              std::string::npos)
        << saida;
    EXPECT_NE(saida.find("ARQ_4.9.2_3_PLANO_DIARIO_GERAL.txt:1: alterado (anterior: linha 1): conta «10000000»: "
                         "tamanho de 110 para 109\n"),
              std::string::npos)
        << saida;
    EXPECT_NE(saida.find("ARQ_4.9.2_3_PLANO_DIARIO_GERAL.txt:1: aviso: registro de 109 bytes na entrega atual, o "
                         "leiaute pede 110; comparado como está [comparacao-tamanho]\n"),
              std::string::npos)
        << saida;
}

// A receipt is trusted only while the file is not newer than it: equal SHA-256 in both
// receipts says "unchanged" without a byte of the file read, even when (here) the
// earlier file was altered behind its receipt; once the file is newer, it is read.
TEST_F(ComparacaoEntregas, ReciboIgualDispensaALeituraEnquantoOArquivoNaoMudou)
{
    ConjuntoTeste::Limpo().gravar(atual.string());
    ConjuntoTeste alterado = ConjuntoTeste::Limpo();
    // The earlier journal really differs in value (165,00 against 150,00).
    alterado[TipoArquivo::Lancamentos][0] = Lancamento("15022008", "11110103", "001001", 16500, 'D');
    alterado.gravar(anterior.string());
    // Both receipts claim the same 64-hex-digit digest for the journal, so by the receipts the
    // file is unchanged even though its contents differ.
    const std::string hash(64, 'a');
    for (const fs::path& p : {atual, anterior}) {
        std::ofstream(p / "SHA256SUMS") << hash << "  " << DIARIO << "\n";
        // Each receipt is made 5 seconds newer than its journal, so no file is newer than its
        // receipt.
        fs::last_write_time(p / "SHA256SUMS", fs::last_write_time(p / DIARIO) + std::chrono::seconds(5));
    }
    const auto arquivoDiario = [&] {
        const FonteEntrega a(atual.string()), b(anterior.string());
        // The first set is entity 3; Lancamentos indexes its journal result.
        return CompararEntregas(a, b).front().arquivos[static_cast<int>(TipoArquivo::Lancamentos)];
    };
    ComparacaoArquivo diario = arquivoDiario();
    EXPECT_TRUE(diario.inalteradoPeloRecibo);
    EXPECT_EQ(diario.alterados, 0);

    // Now the earlier journal is 5 seconds newer than its receipt, so the receipt no longer
    // counts, the bytes are read, and the altered value is found.
    fs::last_write_time(anterior / DIARIO, fs::last_write_time(anterior / "SHA256SUMS") + std::chrono::seconds(5));
    diario = arquivoDiario();
    EXPECT_FALSE(diario.inalteradoPeloRecibo);
    EXPECT_EQ(diario.alterados, 1);
}

// The command as a script runs it: exit status as diff, the JSON, packages read in place.
TEST_F(ComparacaoEntregas, LinhaDeComandoSaiComoDiffEmPastasEPacotes)
{
    ConjuntoTeste::Limpo().gravar(anterior.string());
    ConjuntoTeste::Limpo().gravar(atual.string());
    // The paths are single-quoted because the arguments pass through a shell.
    const std::string a = "'" + atual.string() + "'";
    const std::string b = "'" + anterior.string() + "'";
    // Equal deliveries: status 0 and only the summary line.
    ResultadoProcesso r = validar(a + " --comparar " + b);
    EXPECT_EQ(r.codigo, 0) << r.saida;
    EXPECT_EQ(r.saida, IGUAL_3);

    ConjuntoTeste depois = ConjuntoTeste::Limpo();
    depois[TipoArquivo::Lancamentos][0] = Lancamento("15022008", "11110103", "001001", 16500, 'D');
    // The journal is overwritten in the current folder with the 165,00 value.
    depois.gravar(atual.string());
    const fs::path json = raiz / "c.json";
    const fs::path pdf = raiz / "c.pdf";
    r = validar(a + " --comparar " + b + " --json '" + json.string() + "' --relatorio '" + pdf.string() + "'");
    // A difference gives status 1, as diff does.
    EXPECT_EQ(r.codigo, 1) << r.saida;
    const std::string pagina = ExecutarComando("pdftotext '" + pdf.string() + "' -").saida;
    for (const char* trecho : {"ENTREGAS DIFEREM", "165,00", "1 alterado"})
        EXPECT_NE(pagina.find(trecho), std::string::npos) << trecho << "\n" << pagina;
    const ResultadoProcesso lido = ExecutarComando(
        "python3 -c 'import json,sys; c=json.load(open(sys.argv[1]))[\"conjuntos\"][0][\"comparacao\"]; "
        "d=c[\"arquivos\"][1]; f=d[\"diferencas\"][0]; "
        "print(c[\"igual\"], d[\"alterados\"], f[\"linha_atual\"], f[\"linha_anterior\"], f[\"campos\"][0][\"campo\"], "
        "f[\"campos\"][0][\"diferenca_centavos\"])' '" +
        json.string() + "'");
    EXPECT_EQ(lido.saida, "False 1 1 1 valor 1500\n");

    // The current delivery as its package: the same answer, nothing unpacked.
    const fs::path zip = raiz / "atual.zip";
    // Packs the current folder's files at the top level of the zip in sorted name order, with no
    // folder prefix.
    ASSERT_EQ(ExecutarComando("cd '" + atual.string() +
                              "' && python3 -c 'import zipfile,os,sys; "
                              "z=zipfile.ZipFile(sys.argv[1],\"w\",zipfile.ZIP_DEFLATED); "
                              "[z.write(n) for n in sorted(os.listdir(\".\"))]; z.close()' '" +
                              zip.string() + "'")
                  .codigo,
              0);
    const ResultadoProcesso doPacote = validar("'" + zip.string() + "' --comparar " + b);
    EXPECT_EQ(doPacote.codigo, 1);
    // The package must produce exactly the same text as the folder it came from.
    EXPECT_EQ(doPacote.saida, r.saida);

    // Trouble is 2, and a report never lands on a file of either delivery.
    const std::string diarioAnterior = (anterior / DIARIO).string();
    const std::string antes = ExecutarComando("cat '" + diarioAnterior + "'").saida;
    // Pointing --json at a file of the earlier delivery is refused with status 2, and the file
    // must keep its bytes.
    r = validar(a + " --comparar " + b + " --json '" + diarioAnterior + "'");
    EXPECT_EQ(r.codigo, 2);
    EXPECT_EQ(ExecutarComando("cat '" + diarioAnterior + "'").saida, antes);
    // A compared folder that does not exist gives status 2.
    EXPECT_EQ(validar(a + " --comparar '" + (raiz / "nada").string() + "'").codigo, 2);
    // --ano together with --comparar also gives status 2.
    EXPECT_EQ(validar(a + " --comparar " + b + " --ano 2008").codigo, 2);
}

// Hostile packages are refused before anything is inflated or written: a name outside
// the package's folder, a member that inflates a thousandfold, a file that is no zip.
TEST_F(ComparacaoEntregas, PacoteHostilSaiComDoisSemGravarNada)
{
    // Only the earlier delivery exists; the package is always the side being compared.
    ConjuntoTeste::Limpo().gravar(anterior.string());
    const struct {
        const char* nome;
        const char* python; // writes the package at sys.argv[1]
        const char* diagnostico;
    } casos[] = {
        {"caminho fora da pasta",
         "import zipfile,sys; z=zipfile.ZipFile(sys.argv[1],\"w\"); "
         "z.writestr(\"../ARQ_4.9.3_3_CENTRO_CUSTO_DESPESA.txt\",\"x\"); z.close()",
         "fora da sua pasta"},
        {"bomba de compressão",
         "import zipfile,sys; z=zipfile.ZipFile(sys.argv[1],\"w\",zipfile.ZIP_DEFLATED); "
         "z.writestr(\"ARQ_4.1.1_3_LANC_DIARIO_GERAL.txt\",\" \"*(64<<20)); z.close()",
         "bomba de compressão"},
        {"não é zip", "import sys; open(sys.argv[1],\"w\").write(\"isto nao e um zip\")", "nem um pacote"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const fs::path zip = raiz / "hostil.zip";
        // The package from the previous case is removed so each case writes a new one.
        fs::remove(zip);
        ASSERT_EQ(ExecutarComando(std::string("python3 -c '") + caso.python + "' '" + zip.string() + "'").codigo, 0);
        const ResultadoProcesso r = validar("'" + zip.string() + "' --comparar '" + anterior.string() + "'");
        EXPECT_EQ(r.codigo, 2) << r.saida;
        EXPECT_NE(r.saida.find(caso.diagnostico), std::string::npos) << r.saida;
        // The "../" member would land in the parent of raiz, since the package sits directly in
        // raiz.
        EXPECT_FALSE(fs::exists(raiz.parent_path() / "ARQ_4.9.3_3_CENTRO_CUSTO_DESPESA.txt"));
        std::size_t arquivos = 0;
        for ([[maybe_unused]] const auto& e : fs::recursive_directory_iterator(raiz))
            ++arquivos;
        // Any file that was unpacked or written would raise this count above 7.
        EXPECT_EQ(arquivos, 7u); // the two folders, the earlier set's four files, the package
    }
}

// The real programs end to end: the package gedra-lote delivered, compared with its own
// output folder, is the same set, known by the receipts without reading the files; after
// one journal line gains 80,00 of credit and the month is written again, the line and the
// balances that follow from it are what changed.
TEST(ComparacaoEntregasReais, PacoteEntregueContraNovaExecucao)
{
    BancoTeste banco{"diario.sql"};
    const fs::path saida = fs::path(banco.pasta()) / "saida";
    const fs::path zip = fs::path(banco.pasta()) / "entrega.zip";
    const fs::path json = fs::path(banco.pasta()) / "c.json";
    fs::create_directories(saida);
    const std::string lote = ProgramaCompilado("gedra-lote") + " --config '" + banco.pasta() + "' --saida '" +
                             saida.string() + "' --referencia TODOS --empresa 3";
    // Status 0 or 1 is accepted: the fixture's data carry findings, and --mesmo-com-erros still
    // writes the package.
    ASSERT_LE(ExecutarComando(lote + " --pacote '" + zip.string() + "' --mesmo-com-erros").codigo, 1);
    const std::string comparar = ProgramaCompilado("gedra-validar") + " '" + saida.string() + "' --comparar '" +
                                 zip.string() + "' --json '" + json.string() + "'";
    ResultadoProcesso r = ExecutarComando(comparar);
    // The folder and the package the same run delivered must compare as equal.
    EXPECT_EQ(r.codigo, 0) << r.saida;
    // Every file present in the current delivery must have been judged unchanged by the receipts
    // alone.
    const ResultadoProcesso pelosRecibos = ExecutarComando(
        "python3 -c 'import json,sys; c=json.load(open(sys.argv[1]))[\"conjuntos\"][0][\"comparacao\"]; "
        "print(all(a[\"inalterado_pelo_recibo\"] for a in c[\"arquivos\"] if a[\"no_atual\"]))' '" +
        json.string() + "'");
    EXPECT_EQ(pelosRecibos.saida, "True\n");

    // Adds 80 to the credit of the journal row with ID 3.
    banco.executar("UPDATE CONDIA SET CREDI = CREDI + 80 WHERE ID = 3");
    // The run writes only the folder, with no --pacote, so the package keeps the old data to
    // compare against.
    ASSERT_LE(ExecutarComando(lote).codigo, 1);
    r = ExecutarComando(comparar);
    EXPECT_EQ(r.codigo, 1) << r.saida;
    EXPECT_NE(r.saida.find("ARQ_4.1.1_3_LANC_DIARIO_GERAL.txt:"), std::string::npos) << r.saida;
    // The literals are UTF-8 escapes of the output's accented letters, so the expected values pass
    // through unchanged.
    EXPECT_NE(r.saida.find("valor de 80,50 para 160,50 (diferen\xC3\xA7"
                           "a 80,00)"),
              std::string::npos)
        << r.saida;
    EXPECT_NE(r.saida.find("Compara\xC3\xA7\xC3\xA3o: 0 lan\xC3\xA7"
                           "amentos inclu\xC3\xAD"
                           "dos, 0 exclu\xC3\xAD"
                           "dos, 1 alterado; saldos de 1 conta em "),
              std::string::npos)
        << r.saida;
}
