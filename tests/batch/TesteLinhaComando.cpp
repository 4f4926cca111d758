// The command lines as a shell user meets them: --help and --version, every mistake
// told on standard error with its exit status and nothing written, where Murt.ini is
// looked for, the progress line on a terminal, and the window's choices left alone.

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "apoio/BancoTeste.h"
#include "apoio/Processo.h"
#include "format/Texto1252.h"
#include "settings/Conexao.h"

namespace fs = std::filesystem;

namespace {

// What follows the places looked in when no Murt.ini was found.
std::string ComoCriarMurtIniUtf8()
{
    return Utf8De1252(ComoCriarMurtIni()) + "\n";
}

std::string Citado(const std::string& texto)
{
    return "'" + texto + "'";
}

// Every file and folder under `raiz`, relative to it: whatever a run creates shows.
std::set<std::string> Arvore(const std::string& raiz)
{
    std::set<std::string> r;
    for (const auto& f : fs::recursive_directory_iterator(raiz))
        r.insert(fs::relative(f.path(), raiz).string());
    return r;
}

class PastaTemporaria {
public:
    PastaTemporaria()
    {
        char modelo[] = "/tmp/gedra-linha-XXXXXX";
        caminho_ = ::mkdtemp(modelo);
    }
    ~PastaTemporaria() { fs::remove_all(caminho_); }
    const std::string& caminho() const { return caminho_; }

private:
    std::string caminho_;
};

class LinhaComandoLote : public ::testing::Test {
protected:
    BancoTeste banco{"diario.sql"};
    fs::path saida = fs::path(banco.pasta()) / "saida";

    void SetUp() override { fs::create_directories(saida); }

    std::string lote(const std::string& argumentos) const { return ProgramaCompilado("gedra-lote") + " " + argumentos; }
    std::string comuns() const { return "--config " + Citado(banco.pasta()) + " --referencia TODOS "; }
};

const std::string VERSAO = GEDRA_VERSAO;

} // namespace

TEST_F(LinhaComandoLote, AjudaEVersaoNaSaidaPadrao)
{
    const std::string codigos = "C\xC3\xB3"
                                "digos de sa\xC3\xAD"
                                "da:\n  0  ";
    // Every option, the exit status, an example; gedra-lote also where the settings are,
    // gedra-validar the form of its output.
    const struct {
        std::string programa;
        std::vector<std::string> trechos;
    } programas[] = {
        {"gedra-lote",
         {"--config=PASTA", "--referencia=REF", "--empresa=E", "--saida=PASTA", "--log=ARQUIVO",
          "--relatorio=ARQUIVO.pdf", "--validacao=ARQUIVO", "--relatorio-validacao=ARQUIVO.pdf", "-q, --silencioso",
          "--version", codigos, "\n  3  ", "GEDRA_CONFIG", "/etc/gedra/Murt.ini",
          "Cada valor do Murt.ini \xC3\xA9 lido como UTF-8 quando", "Exemplo:\n  gedra-lote "}},
        {"gedra-validar",
         {"Uso: gedra-validar PASTA ", "--empresa=E", "--ano=AAAA", "--json=ARQUIVO", "--relatorio=ARQUIVO.pdf",
          "--comparar=ANTERIOR", "--version", codigos, "\n  1  ", "\n  2  ", "ARQUIVO:LINHA: erro: texto",
          "ARQUIVO:LINHA: aviso: texto",
          "Valida\xC3\xA7\xC3\xA3o: 2 erros, 1 aviso (entidade 3: 4 arquivos, 17 registros) \xE2\x80\x94 "
          "N\xC3\x83O PODE SER ENTREGUE\n",
          "Exemplo:\n  gedra-validar "}},
    };
    for (const auto& p : programas) {
        for (const char* opcao : {"--help", "-h"}) {
            const ResultadoProcesso s = Executar(PeloShell(ProgramaCompilado(p.programa) + " " + opcao));
            EXPECT_EQ(s.codigo, 0) << p.programa << " " << opcao;
            EXPECT_EQ(s.erro, "") << p.programa << " " << opcao;
            EXPECT_EQ(s.saida.rfind("Uso: " + p.programa + " ", 0), 0u) << s.saida;
            for (const std::string& trecho : p.trechos)
                EXPECT_NE(s.saida.find(trecho), std::string::npos) << p.programa << ": " << trecho;
        }
        const ResultadoProcesso v = Executar(PeloShell(ProgramaCompilado(p.programa) + " --version"));
        EXPECT_EQ(v.codigo, 0) << p.programa;
        EXPECT_EQ(v.saida, p.programa + " " + VERSAO + "\n");
        EXPECT_EQ(v.erro, "") << p.programa;
    }
}

// Each mistake: its status, a diagnostic "programa: ..." on standard error and nothing
// on standard output, and nothing written anywhere (no file or folder in the
// installation, no row of the tables a run rewrites): each gedra-lote line asks for a
// log, each gedra-validar line for a JSON file.
TEST_F(LinhaComandoLote, CadaErroDeUsoTemCodigoEMensagem)
{
    const std::string pasta = Citado(saida.string());
    const std::string arquivo = banco.pasta() + "/um-arquivo";
    EscreverArquivo(arquivo, "x");
    // A folder with a (faulty) set of files: a check that came after the validation
    // would show among its findings on standard output.
    const fs::path conjunto = fs::path(banco.pasta()) / "conjunto";
    fs::create_directories(conjunto);
    EscreverArquivo((conjunto / "ARQ_4.9.3__CENTRO_CUSTO_DESPESA.txt").string(), "curto\r\n");
    const std::string arquivos = Citado(conjunto.string());
    // Destinations that exist but cannot be used: a tab in the name, a name that is not
    // UTF-8, one with letters that Windows-1252 does not have.
    const std::string destinos = banco.pasta() + "/destinos";
    const std::string tab = destinos + "/a\tb";
    const std::string ilegivel = destinos + "/Exporta\xE7\xE3o";
    const std::string ilegivelLido = destinos + "/Exporta\xEF\xBF\xBD\xEF\xBF\xBDo";
    const std::string lodz = destinos + "/\xC5\x81\xC3\xB3"
                                        "d\xC5\xBA";
    for (const std::string& p : {tab, ilegivel, lodz})
        fs::create_directories(p);
    const std::string ILEGIVEL = "o nome n\xC3\xA3o \xC3\xA9 um texto v\xC3\xA1lido na codifica\xC3\xA7\xC3\xA3o do "
                                 "sistema (UTF-8); renomeie-o";
    const std::string GRAVA = ": \xC3\xA9 um dos arquivos digitais que esta gera\xC3\xA7\xC3\xA3o grava; escolha outro "
                              "arquivo";
    const std::string NAO_INTEIRO = "\" n\xC3\xA3o \xC3\xA9 um n\xC3\xBAmero inteiro";
    const std::string comSaida = comuns() + "--saida " + pasta + " ";
    const std::string LOTE = "gedra-lote";
    const std::string VALIDAR = "gedra-validar";
    // dica: a mistake in the command line itself also points to --help.
    const struct {
        std::string programa;
        std::string argumentos;
        int codigo;
        std::string mensagem;
        bool dica = true;
    } casos[] = {
        {LOTE, comuns() + "--saida", 2, "falta o valor de --saida"},
        {LOTE, comuns() + "--saida=", 2, "falta o valor de --saida"},
        {LOTE, comuns() + "--saida " + pasta + " --log", 2, "falta o valor de --log"},
        {LOTE, comuns() + "--saida " + pasta + " --xyz 1", 2, "op\xC3\xA7\xC3\xA3o desconhecida: --xyz"},
        {LOTE, comuns() + "--saida " + pasta + " --xyz=1", 2, "op\xC3\xA7\xC3\xA3o desconhecida: --xyz"},
        {LOTE, comuns() + "--saida " + pasta + " -x", 2, "op\xC3\xA7\xC3\xA3o desconhecida: -x"},
        {LOTE, comuns() + "--saida " + pasta + " sobra", 2, "argumento inesperado: sobra"},
        {LOTE, comuns() + "--saida " + pasta + " --silencioso=sim", 2,
         "a op\xC3\xA7\xC3\xA3o --silencioso n\xC3\xA3o aceita valor"},
        {LOTE, "--config " + Citado(banco.pasta()) + " --saida " + pasta, 2,
         "falta a op\xC3\xA7\xC3\xA3o --referencia"},
        {LOTE, comuns(), 2, "falta a op\xC3\xA7\xC3\xA3o --saida"},
        {LOTE, "--config " + Citado(banco.pasta()) + " --referencia 13 --saida " + pasta, 2,
         "refer\xC3\xAAncia inv\xC3\xA1lida: 13 (use TODOS ou um m\xC3\xAAs de 1 a 12)"},
        {LOTE, comuns() + "--saida " + Citado(arquivo), 2, arquivo + ": n\xC3\xA3o \xC3\xA9 uma pasta", false},
        // A folder is made in its parent; without the parent, the operator is told what to do.
        {LOTE, comuns() + "--saida /nao/existe", 2,
         "/nao/existe: a pasta n\xC3\xA3o existe, nem a pasta /nao onde ela seria criada; crie-as (mkdir -p) ou "
         "escolha outra pasta",
         false},
        {LOTE, comuns() + "--saida " + pasta + " --log /nao/existe/erros.txt", 2,
         "--log /nao/existe/erros.txt: a pasta /nao/existe n\xC3\xA3o existe", false},
        {LOTE, comuns() + "--saida " + pasta + " --relatorio " + pasta, 2,
         "--relatorio " + saida.string() + ": \xC3\xA9 uma pasta", false},
        {LOTE, comuns() + "--saida " + pasta + " --relatorio " + Citado(arquivo + "/r.pdf"), 2,
         "--relatorio " + arquivo + "/r.pdf: " + arquivo + " n\xC3\xA3o \xC3\xA9 uma pasta", false},
        {LOTE, comuns() + "--saida " + pasta + " --empresa=", 2, "falta o valor de --empresa"},
        {LOTE, comuns() + "--saida " + pasta + " --empresa ''", 2, "falta o valor de --empresa"},
        {LOTE, comuns() + "--saida " + pasta + " --empresa ' 3'", 2,
         "--empresa: \" 3\" n\xC3\xA3o \xC3\xA9 um n\xC3\xBAmero inteiro"},
        {LOTE, comuns() + "--saida " + pasta + " --empresa 3a", 2,
         "--empresa: \"3a\" n\xC3\xA3o \xC3\xA9 um n\xC3\xBAmero inteiro"},
        {LOTE, "--config /nao/existe --referencia 1 --saida " + pasta, 2,
         "--config /nao/existe: a pasta n\xC3\xA3o existe", false},
        {LOTE, "--config " + Citado(banco.pasta()) + " --referencia JANEIRO --saida " + pasta, 2,
         "refer\xC3\xAAncia inv\xC3\xA1lida: JANEIRO (use TODOS ou um m\xC3\xAAs de 1 a 12)"},
        {LOTE, comSaida + "--desconhecida x", 2, "op\xC3\xA7\xC3\xA3o desconhecida: --desconhecida"},
        // The entity goes into statements and file names only as a validated number:
        // injection and traversal never get that far.
        {LOTE, comSaida + "--empresa '3) OR (1=1'", 2, "--empresa: \"3) OR (1=1" + NAO_INTEIRO},
        {LOTE, comSaida + "--empresa '3; DELETE FROM CONDIA'", 2, "--empresa: \"3; DELETE FROM CONDIA" + NAO_INTEIRO},
        {LOTE, comSaida + "--empresa ../x", 2, "--empresa: \"../x" + NAO_INTEIRO},
        {LOTE, comSaida + "--empresa ../3", 2, "--empresa: \"../3" + NAO_INTEIRO},
        {LOTE, comSaida + "--empresa abc", 2, "--empresa: \"abc" + NAO_INTEIRO},
        {LOTE, comSaida + "--empresa \xEF\xBC\x90\xEF\xBC\x93", 2, // fullwidth digits
         "--empresa: \"\xEF\xBC\x90\xEF\xBC\x93" + NAO_INTEIRO},
        {LOTE, comSaida + "--empresa 6", 2, "Entidade 6 n\xC3\xA3o cadastrada.", false},
        {LOTE, comSaida + "--todas-entidades --empresa 3", 2, "--todas-entidades n\xC3\xA3o combina com --empresa 3"},
        {LOTE, comSaida + "--empresa 3 --mesmo-com-erros", 2, "--mesmo-com-erros s\xC3\xB3 vale com --pacote"},
        {LOTE, comuns() + "--empresa 3 --saida " + Citado(saida.string() + "/\t"), 2,
         saida.string() + "/\t: a pasta n\xC3\xA3o existe", false},
        {LOTE, comuns() + "--saida " + Citado(tab), 2,
         "Pasta de destino inv\xC3\xA1lida: o nome tem uma tabula\xC3\xA7\xC3\xA3o (" + std::to_string(tab.size() - 1) +
             "\xC2\xBA caractere), que o Windows n\xC3\xA3o aceita em nomes de pastas: " + tab,
         false},
        {LOTE, comuns() + "--empresa 3 --saida " + Citado(lodz), 2,
         "Pasta de destino inv\xC3\xA1lida: o nome tem caracteres que n\xC3\xA3o existem no Windows-1252 (U+0141, "
         "U+017A): " +
             destinos +
             "/?\xC3\xB3"
             "d?\nEscolha uma pasta cujo nome use apenas letras, n\xC3\xBAmeros e acentos do portugu\xC3\xAAs.",
         false},
        {LOTE, comuns() + "--saida " + Citado(ilegivel), 2, ilegivelLido + ": " + ILEGIVEL, false},
        {LOTE, comSaida + "--log " + Citado(ilegivel + "/l.txt"), 2, "--log " + ilegivelLido + "/l.txt: " + ILEGIVEL,
         false},
        {LOTE, "--config " + Citado(ilegivel) + " --referencia 1 --saida " + pasta, 2,
         "--config " + ilegivelLido + ": " + ILEGIVEL, false},
        // No report may fall on a file of the set the run writes, however it is spelt,
        // nor two reports on one file.
        {LOTE, comSaida + "--empresa 3 --log " + Citado(saida.string() + "/ARQ_4.1.1_3_LANC_DIARIO_GERAL.txt"), 2,
         "--log " + saida.string() + "/ARQ_4.1.1_3_LANC_DIARIO_GERAL.txt" + GRAVA, false},
        {LOTE,
         comSaida + "--empresa 3 --validacao " + Citado(saida.string() + "/./ARQ_4.1.2_3_SALDO_MESAL_DIARIO_GERAL.txt"),
         2, "--validacao " + saida.string() + "/./ARQ_4.1.2_3_SALDO_MESAL_DIARIO_GERAL.txt" + GRAVA, false},
        {LOTE,
         comSaida + "--empresa 3 --relatorio " +
             Citado(saida.string() + "/../saida/ARQ_4.9.2_3_PLANO_DIARIO_GERAL.txt"),
         2, "--relatorio " + saida.string() + "/../saida/ARQ_4.9.2_3_PLANO_DIARIO_GERAL.txt" + GRAVA, false},
        {LOTE,
         comSaida + "--empresa 3 --relatorio-validacao " +
             Citado(saida.string() + "/ARQ_4.9.3_3_CENTRO_CUSTO_DESPESA.txt"),
         2, "--relatorio-validacao " + saida.string() + "/ARQ_4.9.3_3_CENTRO_CUSTO_DESPESA.txt" + GRAVA, false},
        {LOTE,
         comSaida + "--empresa 3 --log " + Citado(saida.string() + "/e.txt") + " --validacao " +
             Citado(saida.string() + "/e.txt"),
         2,
         "--validacao " + saida.string() +
             "/e.txt: \xC3\xA9 o mesmo arquivo de --log; cada op\xC3\xA7\xC3\xA3o precisa do seu",
         false},

        {VALIDAR, "", 2, "falta a PASTA dos arquivos"},
        {VALIDAR, arquivos + " " + pasta, 2, "argumento inesperado: " + saida.string()},
        {VALIDAR, arquivos + " --xyz", 2, "op\xC3\xA7\xC3\xA3o desconhecida: --xyz"},
        {VALIDAR, "-v " + arquivos, 2, "op\xC3\xA7\xC3\xA3o desconhecida: -v"},
        {VALIDAR, arquivos + " --ano", 2, "falta o valor de --ano"},
        {VALIDAR, arquivos + " --ano=", 2, "falta o valor de --ano"},
        {VALIDAR, arquivos + " --ano 08", 2, "ano inv\xC3\xA1lido: 08 (use quatro algarismos)"},
        {VALIDAR, arquivos + " --ano=+200", 2, "ano inv\xC3\xA1lido: +200 (use quatro algarismos)"},
        {VALIDAR, arquivos + " --empresa", 2, "falta o valor de --empresa"},
        {VALIDAR, arquivos + " --json", 2, "falta o valor de --json"},
        // An empty entity asks for the consolidated set; it is no forgotten value.
        {VALIDAR, pasta + " --empresa=", 2, saida.string() + ": nenhum conjunto de arquivos digitais consolidado",
         false},
        {VALIDAR, arquivos + " --empresa 9", 2,
         conjunto.string() + ": nenhum conjunto de arquivos digitais da entidade 9", false},
        {VALIDAR, pasta, 2, saida.string() + ": nenhum conjunto de arquivos digitais", false},
        {VALIDAR, "/nao/existe", 2, "/nao/existe: a pasta n\xC3\xA3o existe", false},
        {VALIDAR, Citado(arquivo), 2, arquivo + ": n\xC3\xA3o \xC3\xA9 uma pasta", false},
        {VALIDAR, arquivos + " --json /nao/existe/v.json", 2,
         "--json /nao/existe/v.json: a pasta /nao/existe n\xC3\xA3o existe", false},
        {VALIDAR, arquivos + " --relatorio " + pasta, 2, "--relatorio " + saida.string() + ": \xC3\xA9 uma pasta",
         false},
        // Nor on the folder's receipt, nor on a file named as a set's, wherever it is.
        {VALIDAR, arquivos + " --relatorio " + Citado(conjunto.string() + "/SHA256SUMS"), 2,
         "--relatorio " + conjunto.string() +
             "/SHA256SUMS: \xC3\xA9 o recibo dos arquivos digitais (SHA256SUMS); escolha outro arquivo",
         false},
        {VALIDAR, arquivos + " --relatorio " + pasta + "/ARQ_4.1.1_9_LANC_DIARIO_GERAL.txt", 2,
         "--relatorio " + saida.string() +
             "/ARQ_4.1.1_9_LANC_DIARIO_GERAL.txt: tem o nome de um arquivo digital; escolha outro arquivo",
         false},
    };
    const std::string escrito = Citado(saida.string() + "/escrito");
    // The tables a run rewrites, with rows in them.
    banco.executar("INSERT INTO CONPLA_MES (MES, UG, BALCO, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL, TIPO_FINAL) "
                   "VALUES (3, 0, '211203', 1, 1, 1, 1, 'CO')");
    banco.executar(
        "INSERT INTO GEDRA_CONDIA (UG, DATAE, BALCO, CREDI, DEBIT) VALUES (3, '2008-01-02', '111111', 1, 0)");
    const auto tabelas = [this] {
        return banco
            .consultar("SELECT (SELECT COUNT(*) FROM CONPLA_MES), (SELECT COUNT(*) FROM GEDRA_CONDIA) "
                       "FROM RDB$DATABASE")
            .at(0)
            .valores();
    };
    const auto antes = tabelas();
    const std::set<std::string> arvore = Arvore(banco.pasta());
    for (const auto& c : casos) {
        const std::string pede = (c.programa == LOTE ? " --log " : " --json ") + escrito + " ";
        const ResultadoProcesso s = Executar(PeloShell(ProgramaCompilado(c.programa) + pede + c.argumentos));
        const std::string mensagem = c.programa + ": " + c.mensagem + "\n";
        const std::string dica = "Tente \"" + c.programa +
                                 " --help\" para mais informa\xC3\xA7\xC3\xB5"
                                 "es.\n";
        EXPECT_EQ(s.codigo, c.codigo) << c.programa << " " << c.argumentos << "\n" << s.erro;
        EXPECT_EQ(s.saida, "") << c.programa << " " << c.argumentos;
        EXPECT_EQ(s.erro, c.dica ? mensagem + dica : mensagem) << c.programa << " " << c.argumentos;
        EXPECT_EQ(Arvore(banco.pasta()), arvore) << c.programa << " " << c.argumentos;
    }
    const auto depois = tabelas();
    for (size_t i = 0; i < antes.size(); ++i)
        EXPECT_EQ(depois.at(i).comoInteiro(), antes.at(i).comoInteiro()) << i;
}

// No output option may land on a digital file of any entity, on the folder's receipt or
// on another option's file, however the path is spelt: through a link to the file, or
// through a link to the output folder (the file named by its real path, and the
// reverse). Each of the consolidated, one-entity and all-entities runs, each of the five
// options: status 2, nothing on standard output, nothing written.
TEST_F(LinhaComandoLote, NenhumaSaidaCaiNumArquivoEntregueOuNoRecibo)
{
    const std::string real = saida.string();
    const std::string ligacao = banco.pasta() + "/saida-ligacao"; // the output folder through a link
    fs::create_directory_symlink(real, ligacao);
    const std::string outroDiario = "ARQ_4.1.1_7_LANC_DIARIO_GERAL.txt";
    EscreverArquivo(real + "/" + outroDiario, "ENTREGUE\r\n");
    EscreverArquivo(real + "/SHA256SUMS", "");
    const std::string fora = banco.pasta() + "/fora";
    fs::create_directories(fora);
    fs::create_symlink(real + "/" + outroDiario, fora + "/diario.txt");
    fs::create_symlink(real + "/SHA256SUMS", fora + "/recibo.txt");
    // Named like a delivered file, leading elsewhere: writing there would still replace
    // the name in the folder.
    fs::create_symlink(fora + "/nada.txt", real + "/ARQ_4.9.2_7_PLANO_DIARIO_GERAL.txt");

    const std::string NOME = "tem o nome de um arquivo digital; escolha outro arquivo";
    const std::string RECIBO = "\xC3\xA9 o recibo dos arquivos digitais (SHA256SUMS); escolha outro arquivo";
    const std::vector<std::string> opcoes = {"log", "relatorio", "validacao", "relatorio-validacao", "pacote"};
    struct Caso {
        std::string argumentos; // after --saida
        std::string mensagem;   // after "gedra-lote: "
    };
    const std::vector<std::pair<std::string, std::string>> modos = {{"consolidado", ""},
                                                                    {"entidade", "--empresa 3 "},
                                                                    {"todas", "--empresa todas "}};
    const std::set<std::string> arvore = Arvore(banco.pasta());
    for (const auto& [modo, empresa] : modos) {
        for (std::size_t i = 0; i < opcoes.size(); ++i) {
            const std::string& op = opcoes[i];
            // The option paired with this one: the later of the two in the command's order
            // is the one told.
            const std::size_t j = (i + 1) % opcoes.size();
            const std::string& primeira = opcoes[std::min(i, j)];
            const std::string& segunda = opcoes[std::max(i, j)];
            const std::string mesmo =
                ": \xC3\xA9 o mesmo arquivo de --" + primeira + "; cada op\xC3\xA7\xC3\xA3o precisa do seu";
            const std::vector<Caso> tabela = {
                {"--" + op + " " + real + "/" + outroDiario, "--" + op + " " + real + "/" + outroDiario + ": " + NOME},
                {"--" + op + " " + ligacao + "/" + outroDiario,
                 "--" + op + " " + ligacao + "/" + outroDiario + ": " + NOME},
                {"--" + op + " " + real + "/SHA256SUMS", "--" + op + " " + real + "/SHA256SUMS: " + RECIBO},
                {"--" + op + " " + fora + "/SHA256SUMS", "--" + op + " " + fora + "/SHA256SUMS: " + RECIBO},
                {"--" + op + " " + fora + "/diario.txt", "--" + op + " " + fora + "/diario.txt: " + NOME},
                {"--" + op + " " + fora + "/recibo.txt", "--" + op + " " + fora + "/recibo.txt: " + RECIBO},
                {"--" + op + " " + real + "/ARQ_4.9.2_7_PLANO_DIARIO_GERAL.txt",
                 "--" + op + " " + real + "/ARQ_4.9.2_7_PLANO_DIARIO_GERAL.txt: " + NOME},
                {"--" + op + " " + real + "/arq_4.1.2_7_saldo_mesal_diario_geral.txt",
                 "--" + op + " " + real + "/arq_4.1.2_7_saldo_mesal_diario_geral.txt: " + NOME},
                {"--" + opcoes[i] + " " + real + "/r.txt --" + opcoes[j] + " " + real + "/r.txt",
                 "--" + segunda + " " + real + "/r.txt" + mesmo},
                // One file, through the folder's link and by its real path, both ways.
                {"--" + opcoes[i] + " " + ligacao + "/r.txt --" + opcoes[j] + " " + real + "/r.txt",
                 "--" + segunda + " " + (segunda == opcoes[j] ? real : ligacao) + "/r.txt" + mesmo},
                {"--" + opcoes[i] + " " + real + "/r.txt --" + opcoes[j] + " " + ligacao + "/r.txt",
                 "--" + segunda + " " + (segunda == opcoes[j] ? ligacao : real) + "/r.txt" + mesmo},
            };
            // The one-entity run names its output folder through the link.
            const std::string pasta = modo == "entidade" ? ligacao : real;
            for (const Caso& c : tabela) {
                SCOPED_TRACE(modo + ", --saida " + pasta + " " + c.argumentos);
                const ResultadoProcesso r =
                    Executar(PeloShell(lote(comuns() + empresa + "--saida " + pasta + " " + c.argumentos)));
                EXPECT_EQ(r.codigo, 2);
                EXPECT_EQ(r.saida, "");
                EXPECT_EQ(r.erro, "gedra-lote: " + c.mensagem + "\n");
            }
        }
    }
    EXPECT_EQ(Arvore(banco.pasta()), arvore);
    EXPECT_EQ(LerArquivo(real + "/" + outroDiario), "ENTREGUE\r\n");
}

// The installation's mistakes: named with the file, and the year's database with the
// message the window shows, the path that was tried and why.
TEST_F(LinhaComandoLote, InstalacaoComProblemaNaoGravaNada)
{
    const std::string args = comuns() + "--saida " + Citado(saida.string());
    const std::string murt = banco.arquivoMurtIni();
    const std::string original = LerArquivo(murt);

    EscreverArquivo(murt, "[MURT]\r\nCaminho_Base_Dados=" + banco.pastaResolvedor() + "\r\n");
    ResultadoProcesso s = Executar(PeloShell(lote(args)));
    EXPECT_EQ(s.codigo, 2);
    EXPECT_EQ(s.erro, "gedra-lote: " + murt +
                          ": falta o ano do exerc\xC3\xAD"
                          "cio (chave Ano da se\xC3\xA7\xC3\xA3o [MURT])\n");

    EscreverArquivo(murt, "[MURT]\r\nAno=2009\r\nCaminho_Base_Dados=" + banco.pastaResolvedor() + "\r\n");
    s = Executar(PeloShell(lote(args)));
    EXPECT_EQ(s.codigo, 2);
    EXPECT_EQ(s.erro,
              "gedra-lote: Base de Dados do sistema n\xC3\xA3o encontrada !!! O Sistema ser\xC3\xA1 finalizado.\n"
              "gedra-lote: " +
                  banco.pasta() + "/ARQ2009/MURT2009.FDB: o arquivo n\xC3\xA3o existe\n");

    // A server that does not answer: status 3, with the host, the port and the reason.
    EscreverArquivo(murt, "[MURT]\r\nAno=2008\r\nServidor=localhost/1\r\nCaminho_Base_Dados=/x/\r\n");
    s = Executar(PeloShell(lote(args)));
    EXPECT_EQ(s.codigo, 3) << s.erro;
    EXPECT_EQ(s.erro.rfind("gedra-lote: o servidor localhost (porta 1) n\xC3\xA3o responde: ", 0), 0u) << s.erro;

    fs::remove(murt);
    s = Executar(PeloShell(lote(args)));
    EXPECT_EQ(s.codigo, 2);
    EXPECT_EQ(s.erro, "gedra-lote: Murt.ini: arquivo n\xC3\xA3o encontrado; procurado em:\n  " + murt + "\n" +
                          ComoCriarMurtIniUtf8());

    if (::geteuid() != 0) { // root reads any file
        EscreverArquivo(murt, original);
        fs::permissions(murt, fs::perms::none);
        s = Executar(PeloShell(lote(args)));
        EXPECT_EQ(s.codigo, 2);
        EXPECT_EQ(s.erro, "gedra-lote: " + murt + ": sem permiss\xC3\xA3o de leitura\n");
        fs::permissions(murt, fs::perms::owner_read | fs::perms::owner_write);
    }
    EXPECT_TRUE(fs::is_empty(saida));
}

// An installation the program cannot use is told with the reason, not as something
// missing or silent: a Murt.ini that is no regular file (a FIFO is never opened: that
// would block), a port out of range, and a value pasted a thousand times, quoted only
// in part.
TEST_F(LinhaComandoLote, EntradaInutilizavelDizPorQue)
{
    const std::string murt = banco.arquivoMurtIni();
    const std::string original = LerArquivo(murt);
    const std::string pastaDoIni = banco.pasta() + "/outra";
    fs::create_directories(pastaDoIni);
    const std::string outroIni = pastaDoIni + "/Murt.ini";
    const std::string longo(1000000, '9');
    const struct {
        std::string nome;
        std::function<void()> preparar;
        std::string argumentos;
        int codigo;
        std::string erro;
    } casos[] = {
        {"Murt.ini pasta", [&] { fs::create_directories(outroIni); }, "", 2,
         "Murt.ini: nenhum arquivo comum com esse nome; procurado em:\n  " + outroIni +
             ": \xC3\xA9 uma pasta, n\xC3\xA3o um arquivo\n"},
        {"Murt.ini FIFO",
         [&] {
             fs::remove_all(outroIni);
             ASSERT_EQ(::mkfifo(outroIni.c_str(), 0600), 0);
         },
         "", 2,
         "Murt.ini: nenhum arquivo comum com esse nome; procurado em:\n  " + outroIni +
             ": \xC3\xA9 um pipe nomeado (FIFO), n\xC3\xA3o um arquivo\n"},
        {"porta", [&] { EscreverArquivo(murt, "[MURT]\r\nAno=2008\r\nServidor=localhost/99999\r\n"); },
         comuns() + "--saida " + Citado(saida.string()), 2,
         murt + ": Servidor=localhost/99999: n\xC3\xBAmero de porta inv\xC3\xA1lido: 99999 (use de 1 a 65535)\n"},
        {"porta vazia", [&] { EscreverArquivo(murt, "[MURT]\r\nAno=2008\r\nServidor=localhost/\r\n"); },
         comuns() + "--saida " + Citado(saida.string()), 2,
         murt + ": Servidor=localhost/: falta o n\xC3\xBAmero da porta depois da barra\n"},
        {"ano longo", [&] { EscreverArquivo(murt, "[MURT]\r\nAno=" + longo + "\r\n"); },
         comuns() + "--saida " + Citado(saida.string()), 2,
         murt +
             ": ano do exerc\xC3\xAD"
             "cio inv\xC3\xA1lido: " +
             longo.substr(0, 80) + "\xE2\x80\xA6\n"},
        {"caminho longo",
         [&] { EscreverArquivo(murt, "[MURT]\r\nAno=2008\r\nCaminho_Base_Dados=/" + longo + "/\r\n"); },
         comuns() + "--saida " + Citado(saida.string()), 2,
         "Base de Dados do sistema n\xC3\xA3o encontrada !!! O Sistema ser\xC3\xA1 finalizado.\ngedra-lote: /" +
             longo.substr(0, 259) + "\xE2\x80\xA6: o arquivo n\xC3\xA3o existe\n"},
        // A value pasted over and over until the file holds megabytes: refused at once,
        // the file not parsed again for every value.
        {"Murt.ini enorme",
         [&] { EscreverArquivo(murt, "[MURT]\r\nAno=2008\r\nCaminho_Base_Dados=/" + longo + longo + "/\r\n"); },
         comuns() + "--saida " + Citado(saida.string()), 2,
         murt + ": tem 2000041 bytes, mais do que um arquivo de configura\xC3\xA7\xC3\xA3o pode ter (1 MB): um valor "
                "longo demais?\n"},
        // The output folder's receipt is read before anything is written; a FIFO would
        // hold the run after the set was written.
        {"SHA256SUMS FIFO",
         [&] {
             EscreverArquivo(murt, original);
             ASSERT_EQ(::mkfifo((saida.string() + "/SHA256SUMS").c_str(), 0600), 0);
         },
         comuns() + "--saida " + Citado(saida.string()), 2,
         saida.string() + "/SHA256SUMS: o recibo da pasta n\xC3\xA3o pode ser lido: \xC3\xA9 um FIFO (pipe nomeado)\n"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        c.preparar();
        const std::string argumentos = c.argumentos.empty() ? "--config " + Citado(pastaDoIni) +
                                                                  " --referencia 1 --saida " + Citado(saida.string())
                                                            : c.argumentos;
        ChamadaProcesso comando = PeloShell(lote(argumentos));
        comando.limite = std::chrono::seconds(60);
        const ResultadoProcesso s = Executar(comando);
        EXPECT_FALSE(s.tempoEsgotado);
        EXPECT_EQ(s.codigo, c.codigo) << s.erro;
        EXPECT_EQ(s.erro, "gedra-lote: " + c.erro);
        EXPECT_EQ(s.saida, "");
    }
    EscreverArquivo(murt, original);
    EXPECT_EQ(Arvore(saida.string()), std::set<std::string>{"SHA256SUMS"});
}

// --config, then GEDRA_CONFIG, then beside the executable, then the user's
// ~/.config/gedra, then /etc/gedra. Each installation here lacks its year, so the
// diagnostic names the Murt.ini that was taken, without opening any database.
TEST(LinhaComandoConfiguracao, OrdemDeProcuraDoMurtIni)
{
    PastaTemporaria casa, xdg, ambiente, opcao, saida;
    auto semAno = [](const std::string& pasta) {
        fs::create_directories(pasta);
        EscreverArquivo(pasta + "/Murt.ini", "[MURT]\r\nServidor=\r\n");
        return pasta + "/Murt.ini";
    };
    const std::string doUsuario = semAno(casa.caminho() + "/.config/gedra");
    // The user's home only, unless a variable is given: the test's own GEDRA_CONFIG and
    // XDG_CONFIG_HOME are taken away.
    auto executar = [&](std::vector<std::pair<std::string, std::optional<std::string>>> variaveis,
                        const std::vector<std::string>& argumentos) {
        ChamadaProcesso c;
        c.argumentos = {ProgramaCompilado("gedra-lote"), "--referencia", "1", "--saida", saida.caminho()};
        c.argumentos.insert(c.argumentos.end(), argumentos.begin(), argumentos.end());
        c.ambiente = {{"HOME", casa.caminho()}, {"GEDRA_CONFIG", std::nullopt}, {"XDG_CONFIG_HOME", std::nullopt}};
        c.ambiente.insert(c.ambiente.end(), variaveis.begin(), variaveis.end());
        return Executar(c);
    };
    auto tomado = [&](std::vector<std::pair<std::string, std::optional<std::string>>> variaveis,
                      const std::vector<std::string>& argumentos) {
        const ResultadoProcesso s = executar(std::move(variaveis), argumentos);
        EXPECT_EQ(s.codigo, 2) << s.erro;
        const std::string inicio = "gedra-lote: ";
        const size_t fim = s.erro.find(": falta o ano");
        return fim == std::string::npos ? s.erro : s.erro.substr(inicio.size(), fim - inicio.size());
    };
    EXPECT_EQ(tomado({}, {}), doUsuario);
    EXPECT_EQ(tomado({{"XDG_CONFIG_HOME", xdg.caminho()}}, {}), semAno(xdg.caminho() + "/gedra"));
    const std::string doAmbiente = semAno(ambiente.caminho());
    EXPECT_EQ(tomado({{"GEDRA_CONFIG", ambiente.caminho()}}, {}), doAmbiente);
    EXPECT_EQ(tomado({{"GEDRA_CONFIG", ambiente.caminho()}}, {"--config", opcao.caminho()}), semAno(opcao.caminho()));

    // A folder named on purpose is the only place: no other installation's Murt.ini
    // stands in for a missing one.
    fs::remove(doAmbiente);
    ResultadoProcesso s = executar({{"GEDRA_CONFIG", ambiente.caminho()}}, {});
    EXPECT_EQ(s.codigo, 2);
    EXPECT_EQ(s.erro, "gedra-lote: Murt.ini: arquivo n\xC3\xA3o encontrado; procurado em:\n  " + ambiente.caminho() +
                          "/Murt.ini\n" + ComoCriarMurtIniUtf8());

    // None anywhere: every place, in order.
    fs::remove(doUsuario);
    if (fs::exists("/etc/gedra/Murt.ini"))
        GTEST_SKIP() << "this machine has /etc/gedra/Murt.ini";
    s = executar({}, {});
    EXPECT_EQ(s.codigo, 2);
    EXPECT_EQ(s.erro, "gedra-lote: Murt.ini: arquivo n\xC3\xA3o encontrado; procurado em:\n  " +
                          fs::path(ProgramaCompilado("gedra-lote")).parent_path().string() + "/Murt.ini\n  " +
                          casa.caminho() + "/.config/gedra/Murt.ini\n  /etc/gedra/Murt.ini\n" + ComoCriarMurtIniUtf8());
}

// A run: "--opcao=valor" works; rows on standard output, the data problems pointed to
// the log rather than to a button; -q keeps only that; on a terminal a progress line;
// RARIVIDEZE.ini, the window's remembered choices, untouched.
TEST_F(LinhaComandoLote, ExecucaoSaidasEProgresso)
{
    const std::string parametros = banco.pastaDados() + "/RARIVIDEZE.ini";
    EscreverArquivo(parametros, "[SRP]\r\nEMPRESA=7\r\n");
    const std::string log = saida.string() + "/erros.txt";
    const std::string args = "--config=" + Citado(banco.pasta()) +
                             " --referencia=TODOS --empresa=3 --saida=" + Citado(saida.string()) +
                             " --log=" + Citado(log);

    ResultadoProcesso s = Executar(PeloShell(lote(args)));
    EXPECT_EQ(s.codigo, 1) << s.erro;
    EXPECT_NE(s.saida.find("ARQ_4.1.1_3_LANC_DIARIO_GERAL.txt"), std::string::npos) << s.saida;
    EXPECT_EQ(s.erro, "gedra-lote: arquivos gerados com problemas nos dados: veja " + log + "\n");
    EXPECT_EQ(s.erro.find("Visualizar"), std::string::npos);
    EXPECT_EQ(LerArquivo(parametros), "[SRP]\r\nEMPRESA=7\r\n");

    s = Executar(PeloShell(lote(args + " -q")));
    EXPECT_EQ(s.codigo, 1);
    EXPECT_EQ(s.saida, "");
    // The fixture's set has validation errors (see the validation tests): an error, so it stays.
    EXPECT_EQ(s.erro,
              "gedra-lote: arquivos gerados com problemas nos dados: veja " + log +
                  "\ngedra-lote: Valida\xC3\xA7\xC3\xA3o: 1 erro, 16 avisos (entidade 3: 4 arquivos, 61 registros) "
                  "\xE2\x80\x94 N\xC3\x83O PODE SER ENTREGUE\n");

    // Through a pseudo-terminal: each file's progress line, overwritten by the next.
    const ResultadoProcesso t = ExecutarComando("script -qec \"" + lote(args) + "\" /dev/null");
    EXPECT_EQ(t.codigo, 1) << t.saida;
    EXPECT_NE(t.saida.find("\r\x1B[K[  0%] ARQ_4.9.3_3_CENTRO_CUSTO_DESPESA.txt"), std::string::npos) << t.saida;
    EXPECT_NE(t.saida.find("%] ARQ_4.9.2_3_PLANO_DIARIO_GERAL.txt"), std::string::npos) << t.saida;
    // Without a terminal, none of it.
    EXPECT_EQ(s.erro.find('\r'), std::string::npos);
}

// Each run in the terminal's own words: never the window's "Clique em Visualizar Erros";
// without --log the problems in short; -q errors only, without the summary table; an
// output folder that does not exist made in its parent (and gone again when the run
// wrote nothing into it).
TEST_F(LinhaComandoLote, CadaExecucaoComAsSuasPalavras)
{
    const std::string log = Citado(banco.pasta() + "/erros.txt");
    const std::string nova = saida.string() + "/nova";
    const std::string recusada = saida.string() + "/recusada";
    const struct {
        const char* nome;
        std::string argumentos;
        int codigo;
        std::vector<std::string> saida;    // pieces of standard output
        std::vector<std::string> erro;     // pieces of standard error
        std::vector<std::string> ausentes; // in neither
    } casos[] = {
        {"todas sem log",
         "--empresa todas --saida " + Citado(saida.string()),
         1,
         {"Total: "},
         {"gedra-lote: arquivos gerados com problemas nos dados:\n  ENTIDADE: ",
          "; solu\xC3\xA7\xC3\xA3o: INFORME NO MODULO "},
         {"Visualizar"}},
        {"todas com log",
         "--empresa todas --saida " + Citado(saida.string()) + " --log " + log,
         1,
         {"Total: "},
         {"gedra-lote: arquivos gerados com problemas nos dados: veja " + banco.pasta() + "/erros.txt"},
         {"Visualizar", "INFORME NO MODULO"}},
        {"todas silencioso",
         "--empresa todas -q --saida " + Citado(saida.string()) + " --log " + log,
         1,
         {},
         {"gedra-lote: Valida\xC3\xA7\xC3\xA3o: "},
         {"Visualizar", "Total: ", "Entidade ", "CODAUDESP"}},
        {"pasta nova",
         "--empresa 3 --saida " + Citado(nova) + " --log " + log,
         1,
         {"Pasta de sa\xC3\xAD"
          "da criada: " +
              nova + "\n",
          "ARQ_4.1.1_3_LANC_DIARIO_GERAL.txt"},
         {},
         {}},
        {"pasta nova sem nada gravado",
         "--empresa 6 --saida " + Citado(recusada),
         2,
         {},
         {"gedra-lote: Entidade 6 n\xC3\xA3o cadastrada."},
         {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const ResultadoProcesso s = Executar(PeloShell(lote(comuns() + c.argumentos)));
        EXPECT_EQ(s.codigo, c.codigo) << s.erro;
        for (const std::string& trecho : c.saida)
            EXPECT_NE(s.saida.find(trecho), std::string::npos) << trecho << "\n" << s.saida;
        for (const std::string& trecho : c.erro)
            EXPECT_NE(s.erro.find(trecho), std::string::npos) << trecho << "\n" << s.erro;
        for (const std::string& trecho : c.ausentes)
            EXPECT_EQ((s.saida + s.erro).find(trecho), std::string::npos) << trecho << "\n" << s.saida << s.erro;
    }
    EXPECT_TRUE(fs::exists(nova + "/ARQ_4.1.1_3_LANC_DIARIO_GERAL.txt"));
    EXPECT_FALSE(fs::exists(recusada));
}

// The window program and the demo tool answer --help and --version without a screen;
// a mistake in the window's command line is told before any window exists.
TEST(LinhaComandoProgramas, JanelaEDemoSemTela)
{
    const std::string semTela = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb ";
    for (const char* nome : {"GedraMURT8", "gedra-demo"}) {
        const ResultadoProcesso v = Executar(PeloShell(semTela + ProgramaCompilado(nome) + " --version"));
        EXPECT_EQ(v.codigo, 0) << nome << v.erro;
        EXPECT_EQ(v.saida, std::string(nome) + " " + VERSAO + "\n");
        const ResultadoProcesso h = Executar(PeloShell(semTela + ProgramaCompilado(nome) + " --help"));
        EXPECT_EQ(h.codigo, 0) << nome << h.erro;
        EXPECT_EQ(h.saida.rfind(std::string("Uso: ") + nome, 0), 0u) << h.saida;
        EXPECT_EQ(h.erro, "");
    }
    const ResultadoProcesso h = Executar(PeloShell(semTela + ProgramaCompilado("GedraMURT8") + " -h"));
    EXPECT_NE(h.saida.find("--config=PASTA"), std::string::npos);
    EXPECT_NE(h.saida.find("/etc/gedra/Murt.ini"), std::string::npos);

    ResultadoProcesso e = Executar(PeloShell(semTela + ProgramaCompilado("GedraMURT8") + " --janela"));
    EXPECT_EQ(e.codigo, 2);
    EXPECT_EQ(e.erro, "GedraMURT8: op\xC3\xA7\xC3\xA3o desconhecida: --janela\n"
                      "Tente \"GedraMURT8 --help\" para mais informa\xC3\xA7\xC3\xB5"
                      "es.\n");
    e = Executar(PeloShell(semTela + ProgramaCompilado("GedraMURT8") + " --config /nao/existe '' operador"));
    EXPECT_EQ(e.codigo, 2);
    EXPECT_EQ(e.erro, "GedraMURT8: --config /nao/existe: a pasta n\xC3\xA3o existe\n");

    // No graphical session: one Portuguese line and 2, before Qt would abort in English;
    // the same when the display named does not answer.
    PastaTemporaria config;
    e = Executar(PeloShell("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + ProgramaCompilado("GedraMURT8") +
                           " --config " + config.caminho()));
    EXPECT_EQ(e.codigo, 2) << e.erro;
    EXPECT_EQ(e.erro, "GedraMURT8: \xC3\xA9 preciso uma sess\xC3\xA3o gr\xC3\xA1"
                      "fica: nenhuma tela foi encontrada (DISPLAY e WAYLAND_DISPLAY vazias). Entre numa "
                      "sess\xC3\xA3o gr\xC3\xA1"
                      "fica, ou use gedra-lote para gerar os arquivos sem janela.\n");
    e = Executar(PeloShell("env -u WAYLAND_DISPLAY DISPLAY=:97 QT_QPA_PLATFORM=xcb " + ProgramaCompilado("GedraMURT8") +
                           " --config " + config.caminho()));
    EXPECT_EQ(e.codigo, 2) << e.erro;
    EXPECT_NE(e.erro.find("GedraMURT8: n\xC3\xA3o foi poss\xC3\xADvel abrir a janela: a sess\xC3\xA3o "
                          "gr\xC3\xA1"
                          "fica n\xC3\xA3o respondeu (DISPLAY=:97)."),
              std::string::npos)
        << e.erro;
    EXPECT_EQ(e.erro.find("Reinstalling"), std::string::npos) << e.erro;
}
