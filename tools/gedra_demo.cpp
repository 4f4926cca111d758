// gedra-demo: creates a demo installation (Murt.ini and the database of a year with
// the accounts of a fictitious municipality) for trying the programs and for the
// benchmark.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include <QFile>

#include "db/ConexaoBanco.h"
#include "demo/Instalacao.h"
#include "format/Texto1252.h"
#include "linhacomando/LinhaComando.h"
#include "settings/Conexao.h"

namespace fs = std::filesystem;

namespace {

// These defaults are repeated in the help texts of --linhas and --semente in main ("padrão 20000",
// "padrão 1"), so changing one means changing that text too.
constexpr int64_t LINHAS_PADRAO = 20000;
constexpr uint64_t SEMENTE_PADRAO = 1;
// Beyond this the plan of the year alone takes gigabytes.
constexpr int64_t LINHAS_MAXIMO = 100'000'000;

// The exit codes listed here are the ones main returns: 0 after criarBanco and gravarMurtIni
// succeed, 1 when either throws, and 2 for usage errors or an existing database without
// --substituir.
LinhaComando::Descricao descricao()
{
    return {
        .programa = QStringLiteral("gedra-demo"),
        .sintaxe = QStringLiteral("--out PASTA [OP\u00C7\u00C3O]..."),
        .resumo = QStringLiteral(
            "Cria em PASTA uma instala\u00E7\u00E3o de demonstra\u00E7\u00E3o: o Murt.ini (modo local) e a base de\n"
            "dados do exerc\u00EDcio de 2008, ARQ2008/MURT2008.FDB, com os dados de um munic\u00EDpio fict\u00EDcio."),
        .codigosSaida = QStringLiteral("  0  instala\u00E7\u00E3o criada\n"
                                       "  1  falha na cria\u00E7\u00E3o (a base anterior, se houver, fica intacta)\n"
                                       "  2  argumentos inv\u00E1lidos ou base j\u00E1 existente\n"),
        .exemplo = QStringLiteral("  gedra-demo --out ~/gedra-demo --linhas 20000\n"
                                  "  gedra-lote --config ~/gedra-demo --referencia TODOS --saida ~/srp\n"),
    };
}

// The fields start with the defaults, so an option left out of the command line keeps its default.
struct Opcoes {
    std::string pasta;
    int64_t linhas = LINHAS_PADRAO;
    uint64_t semente = SEMENTE_PADRAO;
    bool substituir = false;
};

// Reported through linha.erroUso, whose result main returns as the exit code.
struct ErroUso {
    std::string mensagem;
};

// Parses the whole string or nothing. "20k" stops at 'k', so fim falls short of the end and the
// value is rejected. A value too large for T gives result_out_of_range. For uint64_t, "-5" is not
// a number at all, while for int64_t it parses and is left to the caller's range check.
template <class T>
T numero(const QString& valor, const char* opcao)
{
    const std::string texto = valor.toStdString();
    T resultado{};
    const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), resultado);
    if (texto.empty() || erro != std::errc() || fim != texto.data() + texto.size())
        throw ErroUso{std::string("valor inv\u00E1lido para ") + opcao + ": \"" + texto + "\""};
    return resultado;
}

// --out is the only required option. The folder name goes through QFile::encodeName so the path
// bytes follow the local file-name encoding.
Opcoes lerOpcoes(const LinhaComando& linha)
{
    Opcoes o;
    if (!linha.tem(QStringLiteral("out")))
        throw ErroUso{"informe a pasta da instala\u00E7\u00E3o com --out PASTA"};
    o.pasta = QFile::encodeName(linha.valor(QStringLiteral("out"))).toStdString();
    if (linha.tem(QStringLiteral("linhas")))
        o.linhas = numero<int64_t>(linha.valor(QStringLiteral("linhas")), "--linhas");
    if (linha.tem(QStringLiteral("semente")))
        o.semente = numero<uint64_t>(linha.valor(QStringLiteral("semente")), "--semente");
    o.substituir = linha.tem(QStringLiteral("substituir"));
    // 0 is allowed (a database with no journal lines), but 1 is not, since a single line cannot
    // form an entry.
    if (o.linhas < 0 || o.linhas == 1)
        throw ErroUso{"--linhas deve ser 0 ou pelo menos 2 (um lan\u00E7amento tem ao menos duas linhas)"};
    if (o.linhas > LINHAS_MAXIMO)
        throw ErroUso{"--linhas n\u00E3o pode passar de " + std::to_string(LINHAS_MAXIMO)};
    return o;
}

// Why the installation must not be made there, or nothing.
std::optional<std::string> impedimento(const InstalacaoDemo& instalacao, bool substituir)
{
    // The error_code overloads do not throw. When the check itself fails, exists returns false and
    // the path is treated as absent.
    std::error_code erro;
    if (std::filesystem::exists(instalacao.pasta(), erro) && !std::filesystem::is_directory(instalacao.pasta(), erro))
        return instalacao.pasta().string() + " existe e não é uma pasta";
    if (std::filesystem::exists(instalacao.banco(), erro) && !substituir)
        return "a base de dados " + instalacao.banco().string() + " já existe; use --substituir para recriá-la";
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    LinhaComando linha(descricao());
    linha.adicionar({QStringLiteral("out"),
                     QStringLiteral("pasta da instala\u00E7\u00E3o (criada quando n\u00E3o existe)"),
                     QStringLiteral("PASTA")});
    linha.adicionar(
        {QStringLiteral("linhas"),
         QStringLiteral("n\u00FAmero de linhas do di\u00E1rio (CONDIA), 0 ou pelo menos 2; padr\u00E3o 20000"),
         QStringLiteral("N")});
    linha.adicionar({QStringLiteral("semente"),
                     QStringLiteral("semente dos dados: a mesma semente d\u00E1 a mesma base; padr\u00E3o 1"),
                     QStringLiteral("S")});
    linha.adicionar({QStringLiteral("substituir"), QStringLiteral("recria a base de dados quando ela j\u00E1 existe")});
    // When interpretar returns a code, parsing has already ended the run, and main returns that
    // code unchanged.
    if (const auto fim = linha.interpretar(argc, argv))
        return *fim;

    Opcoes opcoes;
    std::optional<InstalacaoDemo> instalacao;
    try {
        opcoes = lerOpcoes(linha);
        // Here a std::invalid_argument can only come from building the installation from the
        // folder name. It is answered with code 2, like any other bad argument.
        instalacao.emplace(opcoes.pasta);
    } catch (const ErroUso& e) {
        return linha.erroUso(QString::fromUtf8(e.mensagem.c_str()));
    } catch (const std::invalid_argument& e) {
        linha.diagnostico(QString::fromUtf8(e.what()));
        return 2;
    }

    if (const auto motivo = impedimento(*instalacao, opcoes.substituir)) {
        std::fprintf(stderr, "gedra-demo: %s\n", motivo->c_str());
        return 2;
    }

    // A failure leaves no half-made installation: the folders this run creates go again
    // when they are still empty (an older installation's are never touched).
    std::error_code erro;
    // Recorded before anything is created, so the cleanup below can tell which folders this run
    // made.
    const bool pastaExistia = fs::exists(instalacao->pasta(), erro);
    const bool pastaAnoExistia = fs::exists(instalacao->pastaAno(), erro);
    int codigo = 0;
    try {
        // The count printed is the one criarBanco returns, not the requested opcoes.linhas.
        const int64_t linhas = instalacao->criarBanco(opcoes.linhas, opcoes.semente);
        instalacao->gravarMurtIni();
        std::printf("Instalação de demonstração em %s: %lld linhas de diário (CONDIA) em %s\n",
                    instalacao->pasta().c_str(), static_cast<long long>(linhas), instalacao->banco().c_str());
    } catch (const std::exception& e) {
        // When FalhaPastaTravas recognises a database failure, its Windows-1252 message is
        // converted to UTF-8 and shown instead of e.what().
        const auto* falha = dynamic_cast<const ErroBanco*>(&e);
        const std::optional<std::string> travas = falha ? FalhaPastaTravas(*falha) : std::nullopt;
        std::fprintf(stderr, "gedra-demo: não foi possível criar a instalação de demonstração em %s:\n%s\n",
                     instalacao->pasta().c_str(), travas ? (Utf8De1252(*travas) + ".").c_str() : e.what());
        codigo = 1;
        // The year folder goes before the installation folder. fs::remove with an error_code
        // deletes only an empty folder and otherwise just sets erro, so files left by a partial
        // database keep their folder.
        if (!pastaAnoExistia)
            fs::remove(instalacao->pastaAno(), erro); // only when empty
        if (!pastaExistia)
            fs::remove(instalacao->pasta(), erro);
    }
    // Reached on success and failure alike, so the client libraries are always shut down before
    // main returns codigo.
    std::fflush(stdout);
    EncerrarBibliotecasCliente();
    return codigo;
}
