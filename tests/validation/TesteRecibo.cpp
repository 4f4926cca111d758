// The receipt of a set: the folder's SHA256SUMS as sha256sum reads it, kept right when
// several sets share a folder, and gedra-validar finding a file changed after it.

#include <algorithm>
#include <filesystem>
#include <fstream>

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
        std::string modelo = (fs::temp_directory_path() / "gedra-recibo-XXXXXX").string();
        pasta = mkdtemp(modelo.data());
    }
    void TearDown() override { fs::remove_all(pasta); }

    void escrever(const std::string& nome, const std::string& conteudo) const
    {
        std::ofstream(pasta / nome, std::ios::binary | std::ios::trunc) << conteudo;
    }
    ResultadoProcesso sha256sum() const
    {
        return ExecutarComando("cd '" + pasta.string() + "' && sha256sum -c --strict SHA256SUMS");
    }
    std::string manifesto() const { return LerArquivo((pasta / "SHA256SUMS").string()); }
};

const char* const DIARIO = "ARQ_4.1.1_3_LANC_DIARIO_GERAL.txt";
const char* const PLANO = "ARQ_4.9.2_3_PLANO_DIARIO_GERAL.txt";

} // namespace

TEST(Sha256, ValoresConhecidos)
{
    const fs::path arquivo = fs::temp_directory_path() / "gedra-sha256-teste";
    std::ofstream(arquivo, std::ios::binary | std::ios::trunc) << "abc";
    EXPECT_EQ(Sha256Arquivo(arquivo.string()), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    std::ofstream(arquivo, std::ios::binary | std::ios::trunc) << "";
    EXPECT_EQ(Sha256Arquivo(arquivo.string()), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    fs::remove(arquivo);
    EXPECT_THROW(Sha256Arquivo(arquivo.string()), std::runtime_error);
}

TEST_F(Recibo_, ManifestoQueOSha256sumAceitaComOsRegistrosEOsBytes)
{
    ConjuntoTeste::Limpo().gravar(pasta.string());
    const ResultadoValidacao r = ValidarComRecibo(pasta.string(), "3", OrigemRecibo{});
    ASSERT_TRUE(r.recibo);
    ASSERT_EQ(r.recibo->arquivos.size(), 4u);
    for (int i = 0; i < TIPOS_ARQUIVO; ++i) {
        const ArquivoRecibo& a = r.recibo->arquivos[static_cast<std::size_t>(i)];
        EXPECT_EQ(a.nome, r.conjunto.arquivos[i].nome);
        EXPECT_EQ(a.registros, r.totais.registros[i]);
        EXPECT_EQ(a.bytes, fs::file_size(pasta / a.nome));
    }
    const ResultadoProcesso c = sha256sum();
    EXPECT_EQ(c.codigo, 0) << c.saida;
    EXPECT_NE(c.saida.find(std::string(DIARIO) + ": OK"), std::string::npos) << c.saida;
    // Four lines, "HASH  NAME" with LF ends, in name order.
    const std::string m = manifesto();
    EXPECT_EQ(std::count(m.begin(), m.end(), '\n'), 4);
    EXPECT_EQ(m.find('\r'), std::string::npos);
    EXPECT_EQ(m.substr(64, 2), "  ");
}

TEST_F(Recibo_, OutrosArquivosDaPastaSoFicamEnquantoOHashConfere)
{
    escrever("ARQ_4.1.1_LANC_DIARIO_GERAL.txt", "consolidado\r\n");
    escrever("outro.txt", "mudou depois\r\n");
    const std::string sem = std::string(64, '0');
    escrever("SHA256SUMS", Sha256Arquivo((pasta / "ARQ_4.1.1_LANC_DIARIO_GERAL.txt").string()) +
                               "  ARQ_4.1.1_LANC_DIARIO_GERAL.txt\n" + sem + "  outro.txt\n" + sem + "  sumiu.txt\n" +
                               sem + "  " + DIARIO + "\n" + sem + "  " + PLANO + "\n");
    ConjuntoTeste c = ConjuntoTeste::Limpo();
    c.ausente[static_cast<int>(TipoArquivo::PlanoContas)] = true;
    c.gravar(pasta.string());
    ValidarComRecibo(pasta.string(), "3", OrigemRecibo{});

    const std::string m = manifesto();
    // The other set's file still matches: kept. A changed or vanished file: dropped. This
    // set's lines: replaced, and its absent chart no longer claimed.
    EXPECT_NE(m.find("  ARQ_4.1.1_LANC_DIARIO_GERAL.txt\n"), std::string::npos) << m;
    EXPECT_EQ(m.find("outro.txt"), std::string::npos) << m;
    EXPECT_EQ(m.find("sumiu.txt"), std::string::npos) << m;
    EXPECT_EQ(m.find(PLANO), std::string::npos) << m;
    EXPECT_EQ(m.find(sem), std::string::npos) << m;
    EXPECT_EQ(std::count(m.begin(), m.end(), '\n'), 4) << m;
    const ResultadoProcesso r = sha256sum();
    EXPECT_EQ(r.codigo, 0) << r.saida;
    EXPECT_FALSE(fs::exists(pasta / "SHA256SUMS.tmp"));
}

TEST_F(Recibo_, GedraValidarAchaArquivoAlteradoAusenteOuForaDoRecibo)
{
    ConjuntoTeste::Limpo().gravar(pasta.string());
    ValidarComRecibo(pasta.string(), "3", OrigemRecibo{});
    const std::string p = "'" + pasta.string() + "'";
    ResultadoProcesso r = ExecutarComando(ProgramaCompilado("gedra-validar") + " " + p);
    EXPECT_EQ(r.codigo, 0) << r.saida;

    // One byte of a record changed in place (the chart's description): the set still
    // validates, only the receipt tells.
    std::string diario = LerArquivo((pasta / DIARIO).string());
    const std::string centro = "ARQ_4.9.3_3_CENTRO_CUSTO_DESPESA.txt";
    std::string cc = LerArquivo((pasta / centro).string());
    cc[cc.size() - 3] = cc[cc.size() - 3] == 'X' ? 'Y' : 'X';
    escrever(centro, cc);
    fs::remove(pasta / PLANO);
    // A line taken out of the manifest: that file is not covered.
    std::string m = manifesto();
    const auto linha = m.find(std::string("  ") + DIARIO);
    m.erase(linha - 64, 64 + 2 + std::string(DIARIO).size() + 1);
    escrever("SHA256SUMS", m);

    r = ExecutarComando(ProgramaCompilado("gedra-validar") + " " + p + " --json " + p + "/v.json");
    EXPECT_EQ(r.codigo, 1) << r.saida;
    for (const std::string& esperado :
         {centro + ":0: erro: " + centro + " alterado depois do recibo (SHA256SUMS) [recibo]",
          std::string(PLANO) + ":0: erro: " + PLANO + " ausente: consta do recibo (SHA256SUMS) [recibo]",
          std::string(DIARIO) + ":0: aviso: " + DIARIO + " n\xC3\xA3o consta do recibo (SHA256SUMS) [fora-do-recibo]"})
        EXPECT_NE(r.saida.find(esperado + "\n"), std::string::npos) << esperado << "\n" << r.saida;

    // The JSON's receipt: the files as they are now.
    const std::string json = LerArquivo((pasta / "v.json").string());
    EXPECT_NE(json.find("\"recibo\":{\"exercicio\":\"2008\""), std::string::npos) << json;
    EXPECT_NE(json.find("{\"nome\":\"" + std::string(DIARIO) +
                        "\",\"registros\":2,\"bytes\":" + std::to_string(diario.size()) + ",\"sha256\":\"" +
                        Sha256Arquivo((pasta / DIARIO).string()) + "\"}"),
              std::string::npos)
        << json;
}
