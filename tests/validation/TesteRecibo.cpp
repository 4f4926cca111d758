// The receipt of a set: the folder's SHA256SUMS as sha256sum reads it, kept right when
// several sets share a folder, and gedra-validar finding a file changed after it.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "ApoioValidacao.h"
#include "apoio/BancoTeste.h"
#include "apoio/Processo.h"
#include "validation/Recibo.h"
#include "validation/Sha256.h"

namespace fs = std::filesystem;

namespace {

class Recibo_ : public ::testing::Test {
protected:
    fs::path pasta;

    void SetUp() override
    {
        // mkdtemp replaces the six trailing X characters in place and creates the directory, so
        // the template must be a writable buffer; passing data() of a std::string gives it one,
        // and the returned pointer names the folder it made.
        std::string modelo = (fs::temp_directory_path() / "gedra-recibo-XXXXXX").string();
        pasta = mkdtemp(modelo.data());
    }
    // The whole folder and its contents are removed, so files, FIFOs or links a case leaves inside
    // it do not reach the next test; anything created beside the folder must be removed by the
    // test itself.
    void TearDown() override { fs::remove_all(pasta); }

    void escrever(const std::string& nome, const std::string& conteudo) const
    {
        // Binary mode with truncation writes the bytes exactly as given, so a CR LF in conteudo
        // stays CR LF and an older file of the same name is fully replaced, never partly
        // overwritten.
        std::ofstream(pasta / nome, std::ios::binary | std::ios::trunc) << conteudo;
    }
    ResultadoProcesso sha256sum() const
    {
        // sha256sum runs from inside the folder so the relative names in the manifest resolve;
        // with --strict an improperly formatted line also fails, so exit code 0 means every line
        // parsed and every listed file matched. The path is single-quoted for the shell.
        return ExecutarComando("cd '" + pasta.string() + "' && sha256sum -c --strict SHA256SUMS");
    }
    std::string manifesto() const { return LerArquivo((pasta / "SHA256SUMS").string()); }
    // Set only by CadaReciboConferidoComoOSha256sum, just before each case's preparation runs, so
    // a preparation can build its damaged manifest from the good one.
    std::string manifesto_; // as the receipt of the clean set wrote it
};

const char* const DIARIO = "ARQ_4.1.1_3_LANC_DIARIO_GERAL.txt";
const char* const PLANO = "ARQ_4.9.2_3_PLANO_DIARIO_GERAL.txt";

} // namespace

// Hashes a file whose contents are known, then an empty file, then a path that no longer exists,
// where a std::runtime_error is expected instead of a digest.
TEST(Sha256, ValoresConhecidos)
{
    const fs::path arquivo = fs::temp_directory_path() / "gedra-sha256-teste";
    std::ofstream(arquivo, std::ios::binary | std::ios::trunc) << "abc";
    EXPECT_EQ(Sha256Arquivo(arquivo.string()), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // Rewrites the same path with no bytes: the digest of empty input must come from a file that
    // exists but is empty, not from a read failure.
    std::ofstream(arquivo, std::ios::binary | std::ios::trunc) << "";
    EXPECT_EQ(Sha256Arquivo(arquivo.string()), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    fs::remove(arquivo);
    EXPECT_THROW(Sha256Arquivo(arquivo.string()), std::runtime_error);
}

TEST_F(Recibo_, ManifestoQueOSha256sumAceitaComOsRegistrosEOsBytes)
{
    ConjuntoTeste::Limpo().gravar(pasta.string());
    // Writes the receipt for code "3" in the same call that validates the set, so the receipt
    // entries can be compared with what that validation counted.
    const ResultadoValidacao r = ValidarComRecibo(pasta.string(), "3", OrigemRecibo{});
    ASSERT_TRUE(r.recibo);
    // One entry per file type; the loop assumes the entries come in the same order as the set's
    // files and the totals' record counts.
    ASSERT_EQ(r.recibo->arquivos.size(), 4u);
    for (int i = 0; i < TIPOS_ARQUIVO; ++i) {
        const ArquivoRecibo& a = r.recibo->arquivos[static_cast<std::size_t>(i)];
        EXPECT_EQ(a.nome, r.conjunto.arquivos[i].nome);
        // The record count in the receipt must match the validation totals, and the byte count
        // must match the file as written on disk.
        EXPECT_EQ(a.registros, r.totais.registros[i]);
        EXPECT_EQ(a.bytes, fs::file_size(pasta / a.nome));
    }
    const ResultadoProcesso c = sha256sum();
    EXPECT_EQ(c.codigo, 0) << c.saida;
    // For each verified line sha256sum prints the name followed by ": OK"; finding the journal's
    // line shows it was read and matched.
    EXPECT_NE(c.saida.find(std::string(DIARIO) + ": OK"), std::string::npos) << c.saida;
    // Four lines, "HASH  NAME" with LF ends, in name order.
    const std::string m = manifesto();
    // Four LF characters mean one line per file and no extra line; the absence of CR matters
    // because sha256sum would read a CR as part of the file name.
    EXPECT_EQ(std::count(m.begin(), m.end(), '\n'), 4);
    EXPECT_EQ(m.find('\r'), std::string::npos);
    // The two characters after the 64 hex digits are two spaces, the text form, not the space and
    // asterisk of the binary form.
    EXPECT_EQ(m.substr(64, 2), "  ");
}

TEST_F(Recibo_, OutrosArquivosDaPastaSoFicamEnquantoOHashConfere)
{
    // The folder is prepared before the set is written: another set's journal whose line below
    // carries its real digest, a file whose listed digest is 64 zeros, a listed file that does not
    // exist, and stale zero-digest lines for this set's journal and chart.
    escrever("ARQ_4.1.1_LANC_DIARIO_GERAL.txt", "consolidado\r\n");
    escrever("outro.txt", "mudou depois\r\n");
    const std::string sem = std::string(64, '0');
    // The other set's line in the binary form of `sha256sum -b`.
    escrever("SHA256SUMS", Sha256Arquivo((pasta / "ARQ_4.1.1_LANC_DIARIO_GERAL.txt").string()) +
                               " *ARQ_4.1.1_LANC_DIARIO_GERAL.txt\n" + sem + "  outro.txt\n" + sem + "  sumiu.txt\n" +
                               sem + "  " + DIARIO + "\n" + sem + "  " + PLANO + "\n");
    ConjuntoTeste c = ConjuntoTeste::Limpo();
    // The chart is left out of the written set, so the receipt must drop the stale chart line
    // instead of carrying it forward.
    c.ausente[static_cast<int>(TipoArquivo::PlanoContas)] = true;
    c.gravar(pasta.string());
    // The validation result is ignored; only the rewritten SHA256SUMS is checked.
    ValidarComRecibo(pasta.string(), "3", OrigemRecibo{});

    const std::string m = manifesto();
    // The other set's file still matches: kept, in its form. A changed or vanished file:
    // dropped. This set's lines: replaced, and its absent chart no longer claimed.
    EXPECT_NE(m.find(" *ARQ_4.1.1_LANC_DIARIO_GERAL.txt\n"), std::string::npos) << m;
    EXPECT_EQ(m.find("outro.txt"), std::string::npos) << m;
    EXPECT_EQ(m.find("sumiu.txt"), std::string::npos) << m;
    EXPECT_EQ(m.find(PLANO), std::string::npos) << m;
    EXPECT_EQ(m.find(sem), std::string::npos) << m;
    // Four lines remain: the other set's kept line plus the three files this set actually wrote.
    EXPECT_EQ(std::count(m.begin(), m.end(), '\n'), 4) << m;
    const ResultadoProcesso r = sha256sum();
    EXPECT_EQ(r.codigo, 0) << r.saida;
    // No SHA256SUMS.tmp may remain in the folder once the receipt is written.
    EXPECT_FALSE(fs::exists(pasta / "SHA256SUMS.tmp"));
}

TEST_F(Recibo_, GedraValidarAchaArquivoAlteradoAusenteOuForaDoRecibo)
{
    ConjuntoTeste::Limpo().gravar(pasta.string());
    ValidarComRecibo(pasta.string(), "3", OrigemRecibo{});
    const std::string p = "'" + pasta.string() + "'";
    ResultadoProcesso r = ExecutarComando(ProgramaCompilado("gedra-validar") + " " + p);
    // Baseline: right after the receipt is written, gedra-validar on the untouched folder exits 0.
    EXPECT_EQ(r.codigo, 0) << r.saida;

    // One byte of a record changed in place (the chart's description): the set still
    // validates, only the receipt tells.
    std::string diario = LerArquivo((pasta / DIARIO).string());
    const std::string centro = "ARQ_4.9.3_3_CENTRO_CUSTO_DESPESA.txt";
    std::string cc = LerArquivo((pasta / centro).string());
    // The file ends in CR LF, so size()-3 is the last byte of the last record; swapping it between
    // X and Y changes the byte whatever it was, and the length stays the same.
    cc[cc.size() - 3] = cc[cc.size() - 3] == 'X' ? 'Y' : 'X';
    escrever(centro, cc);
    // The chart is deleted while the manifest still lists it, which must give the absent-file
    // error.
    fs::remove(pasta / PLANO);
    // A line taken out of the manifest: that file is not covered.
    std::string m = manifesto();
    // find returns the start of the two spaces before the name; the line itself begins 64 hex
    // digits earlier, and erase removes hash, two spaces, name and LF together.
    const auto linha = m.find(std::string("  ") + DIARIO);
    m.erase(linha - 64, 64 + 2 + std::string(DIARIO).size() + 1);
    escrever("SHA256SUMS", m);

    r = ExecutarComando(ProgramaCompilado("gedra-validar") + " " + p + " --json " + p + "/v.json");
    // Exit code 1 because two of the findings below are errors; the one about the unlisted journal
    // is only a warning.
    EXPECT_EQ(r.codigo, 1) << r.saida;
    for (const std::string& esperado :
         {centro + ":0: erro: " + centro + " alterado depois do recibo (SHA256SUMS) [recibo]",
          std::string(PLANO) + ":0: erro: " + PLANO + " ausente: consta do recibo (SHA256SUMS) [recibo]",
          std::string(DIARIO) + ":0: aviso: " + DIARIO + " n\xC3\xA3o consta do recibo (SHA256SUMS) [fora-do-recibo]"})
        EXPECT_NE(r.saida.find(esperado + "\n"), std::string::npos) << esperado << "\n" << r.saida;

    // The JSON's receipt: the files as they are now.
    const std::string json = LerArquivo((pasta / "v.json").string());
    // The year comes from the records' dates in the clean set.
    EXPECT_NE(json.find("\"recibo\":{\"exercicio\":\"2008\""), std::string::npos) << json;
    // The JSON entry for the journal must describe the file as it is now: its two records, its
    // current size and a digest computed here from the current bytes, not the value in the
    // manifest.
    EXPECT_NE(json.find("{\"nome\":\"" + std::string(DIARIO) +
                        "\",\"registros\":2,\"bytes\":" + std::to_string(diario.size()) + ",\"sha256\":\"" +
                        Sha256Arquivo((pasta / DIARIO).string()) + "\"}"),
              std::string::npos)
        << json;
}

// A receipt that is no receipt, or that the files do not bear out, checked the way
// `sha256sum -c` would check it, promptly and without reading more than a receipt's
// worth: each case its finding and status, within the runner's time limit. A path that
// leaves the folder is never opened (here a FIFO: opening it would hold the program).
TEST_F(Recibo_, CadaReciboConferidoComoOSha256sum)
{
    // The FIFO sits beside the folder, not inside it, so the ".." and absolute-path cases can
    // point at it; opening it for reading would block until a writer appears, which the 30 second
    // limit and tempoEsgotado would expose.
    const std::string fora = pasta.string() + "-fora.fifo";
    // The FIFO is removed at the end of this test because TearDown only removes the folder.
    ASSERT_EQ(::mkfifo(fora.c_str(), 0600), 0);
    const std::string caminhoManifesto = (pasta / "SHA256SUMS").string();
    const std::string outroDiario = "ARQ_4.1.1_5_LANC_DIARIO_GERAL.txt";
    const std::string cc = "ARQ_4.9.3_3_CENTRO_CUSTO_DESPESA.txt";
    const std::string zeros(64, '0');
    // Wraps a preparation so the manifest is deleted first: mkfifo and create_symlink fail on a
    // path that already exists.
    const auto trocarManifesto = [&](const std::function<void()>& fazer) {
        return [&, fazer] {
            fs::remove(caminhoManifesto);
            fazer();
        };
    };
    const auto acrescentar = [&](const std::string& linhas) {
        return [&, linhas] { escrever("SHA256SUMS", manifesto_ + linhas); };
    };
    // The literal is split after the escape because 'd' and 'e' are hex digits and would otherwise
    // be read as part of the escape sequence.
    const std::string ERRO = ":0: erro: o recibo (SHA256SUMS) n\xC3\xA3o p\xC3\xB4"
                             "de ser lido: ";
    const struct {
        std::string nome;
        std::function<void()> preparar;
        int codigo;
        std::string achado; // a whole line of the output; empty: none of the receipt
    } casos[] = {
        {"intacto", [] {}, 0, ""},
        {"FIFO", trocarManifesto([&] { ASSERT_EQ(::mkfifo(caminhoManifesto.c_str(), 0600), 0); }), 1,
         "SHA256SUMS" + ERRO + "\xC3\xA9 um FIFO (pipe nomeado) [recibo]"},
        {"/dev/zero", trocarManifesto([&] { fs::create_symlink("/dev/zero", caminhoManifesto); }), 1,
         "SHA256SUMS" + ERRO + "\xC3\xA9 um dispositivo [recibo]"},
        {"esparso de 2 GB", trocarManifesto([&] {
             // Writes the good manifest and then extends it to 2ull << 30 = 2147483648 bytes; the
             // expected message names the 4 MB limit, so the size must be refused without reading
             // the file.
             escrever("SHA256SUMS", manifesto_);
             fs::resize_file(caminhoManifesto, 2ull << 30);
         }),
         1, "SHA256SUMS" + ERRO + "tem mais de 4 MB, grande demais para um recibo de conjuntos de arquivos [recibo]"},
        {"link em ciclo", trocarManifesto([&] {
             // Both links use relative targets inside the folder: SHA256SUMS points to
             // SHA256SUMS.b, which points back to SHA256SUMS.
             fs::create_symlink("SHA256SUMS.b", caminhoManifesto);
             fs::create_symlink("SHA256SUMS", caminhoManifesto + ".b");
         }),
         1, "SHA256SUMS" + ERRO + "os links simb\xC3\xB3licos formam um ciclo [recibo]"},
        {"linha em conflito", acrescentar(zeros + "  " + DIARIO + "\n"), 1,
         std::string(DIARIO) + ":0: erro: o recibo (SHA256SUMS) se contradiz: " + DIARIO +
             " tem hashes diferentes nas linhas 1 e 5 [recibo]"},
        {"linha repetida igual",
         [&] {
             // Appends the first line again, LF included; an identical repeated line gives no
             // finding and exit code 0.
             const auto linha = manifesto_.substr(0, manifesto_.find('\n') + 1);
             escrever("SHA256SUMS", manifesto_ + linha);
         },
         0, ""},
        {"arquivo ausente", acrescentar(zeros + "  sumiu.txt\n"), 1,
         "SHA256SUMS:5: erro: sumiu.txt ausente: consta do recibo (SHA256SUMS) [recibo]"},
        {"arquivo de outra entidade alterado",
         [&] {
             // The journal of code 5 belongs to no set being validated, yet the listed line claims
             // a digest of 64 zeros for it, and the expected finding is that it was changed after
             // the receipt: the program checks every manifest line, not only those of its own set.
             escrever(outroDiario, "alterado\r\n");
             escrever("SHA256SUMS", manifesto_ + zeros + "  " + outroDiario + "\n");
         },
         1, "SHA256SUMS:5: erro: " + outroDiario + " alterado depois do recibo (SHA256SUMS) [recibo]"},
        {"caminho com ..", acrescentar(zeros + "  ../" + fs::path(fora).filename().string() + "\n"), 1,
         "SHA256SUMS:5: erro: ../" + fs::path(fora).filename().string() +
             ": caminho fora da pasta; o recibo s\xC3\xB3 lista arquivos da sua pasta [recibo]"},
        {"caminho absoluto", acrescentar(zeros + "  " + fora + "\n"), 1,
         "SHA256SUMS:5: erro: " + fora +
             ": caminho fora da pasta; o recibo s\xC3\xB3 lista arquivos da sua pasta [recibo]"},
        {"link para fora",
         [&] {
             // The name is inside the folder but the link's target is the FIFO outside it; the
             // path must be refused without opening the target.
             fs::create_symlink(fora, pasta / "saida.txt");
             escrever("SHA256SUMS", manifesto_ + zeros + "  saida.txt\n");
         },
         1,
         "SHA256SUMS:5: erro: saida.txt: caminho fora da pasta; o recibo s\xC3\xB3 lista arquivos da sua pasta "
         "[recibo]"},
        // The binary form of `sha256sum -b` is read as the text form is.
        {"forma bin\xC3\xA1ria",
         [&] {
             std::string m = manifesto_;
             // Each search resumes at the point just replaced; " *" holds no double space there,
             // so the loop moves on to the next line and ends when no double space is left.
             for (std::size_t p = m.find("  "); p != std::string::npos; p = m.find("  ", p))
                 m.replace(p, 2, " *");
             escrever("SHA256SUMS", m);
         },
         0, ""},
        {"forma bin\xC3\xA1ria, arquivo alterado",
         [&] {
             std::string m = manifesto_;
             for (std::size_t p = m.find("  "); p != std::string::npos; p = m.find("  ", p))
                 m.replace(p, 2, " *");
             escrever("SHA256SUMS", m);
             // Doubling the file's contents changes both its size and its digest while the
             // manifest stays in binary form.
             escrever(cc, LerArquivo((pasta / cc).string()) + LerArquivo((pasta / cc).string()));
         },
         1, cc + ":0: erro: " + cc + " alterado depois do recibo (SHA256SUMS) [recibo]"},
    };
    // Each case starts again from the clean set and a fresh receipt; fs::remove removes FIFOs and
    // links themselves, not their targets, so /dev/zero and the FIFO beside the folder survive the
    // clearing.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const auto& f : fs::directory_iterator(pasta))
            fs::remove(f.path());
        ConjuntoTeste::Limpo().gravar(pasta.string());
        ValidarComRecibo(pasta.string(), "3", OrigemRecibo{});
        // Snapshotted after the receipt is written and before the preparation, so acrescentar and
        // the binary-form cases start from the receipt of the clean set.
        manifesto_ = manifesto();
        c.preparar();
        ChamadaProcesso chamada;
        chamada.argumentos = {ProgramaCompilado("gedra-validar"), pasta.string(), "--empresa", "3"};
        chamada.limite = std::chrono::seconds(30);
        const ResultadoProcesso r = Executar(chamada);
        // A run that blocks on a FIFO or device would hit the 30 second limit and set
        // tempoEsgotado.
        EXPECT_FALSE(r.tempoEsgotado);
        EXPECT_EQ(r.codigo, c.codigo) << r.saida << r.erro;
        if (!c.achado.empty()) {
            EXPECT_NE(r.saida.find(c.achado + "\n"), std::string::npos) << c.achado << "\n" << r.saida;
        } else {
            // With no finding expected, the output must contain no "[recibo]" tag at all, so a
            // line repeated with the same digest, for instance, produces nothing about the
            // receipt.
            EXPECT_EQ(r.saida.find("[recibo]"), std::string::npos) << r.saida;
        }
    }
    fs::remove(fora);
}
