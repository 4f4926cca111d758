// gedra-lote: the batch front end of the generation run, for automation and tests.
// `gedra-lote --help` tells the options and the exit status.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include "balances/uDataModulo.h"
#include "batch/RelatorTerminal.h"
#include "batch/ValidacaoLote.h"
#include "db/ConexaoBanco.h"
#include "format/GravacaoArquivo.h"
#include "format/Plataforma.h"
#include "format/Texto1252.h"
#include "frentes/CabecalhoCliente.h"
#include "frentes/PalavrasDesfecho.h"
#include "generation/Geracao.h"
#include "generation/GeracaoTodasEntidades.h"
#include "generation/ReciboExecucao.h"
#include "generation/SinaisEncerramento.h"
#include "linhacomando/LinhaComando.h"
#include "relatorio/RelatorioPdf.h"
#include "settings/Caminhos.h"
#include "settings/Conexao.h"
#include "settings/Configuracao.h"
#include "settings/TrataErros.h"
#include "validation/PacoteEntrega.h"
#include "validation/Recibo.h"
#include "validation/Validacao.h"

namespace {

// Builds the text that LinhaComando prints for --help. The exit statuses listed here are the ones
// main returns: CodigoSaida gives 0 to 3, the checks before the run give 2, and a validation with
// errors turns 0 into 1.
LinhaComando::Descricao Descricao()
{
    return {
        .programa = QStringLiteral("gedra-lote"),
        .sintaxe = QStringLiteral("--referencia TODOS|1..12 --saida PASTA [OP\u00C7\u00C3O]..."),
        .resumo =
            QStringLiteral("Gera, sem janela, os quatro arquivos digitais da SRP do exerc\u00EDcio do Murt.ini, da\n"
                           "entidade cont\u00E1bil escolhida ou consolidados, com o mesmo motor do GedraMURT8."),
        .codigosSaida = QStringLiteral(
            "  0  os quatro arquivos gravados, sem problemas nos dados e sem erro na valida\u00E7\u00E3o\n"
            "  1  gravados, com problemas nos dados (veja --log ou --relatorio) ou com erro na\n"
            "     valida\u00E7\u00E3o dos arquivos (veja --validacao ou --relatorio-validacao)\n"
            "  2  erro de uso ou de entrada: argumentos, Murt.ini, base de dados inexistente;\n"
            "     nada foi gravado\n"
            "  3  a gera\u00E7\u00E3o falhou, foi cancelada (Ctrl-C) ou n\u00E3o come\u00E7ou: servidor que\n"
            "     n\u00E3o responde, base em uso por outro programa ou por outra gera\u00E7\u00E3o\n"),
        .secoes =
            LinhaComando::secaoConfiguracoes() +
            QStringLiteral("\nO gedra-lote n\u00E3o altera as \u00FAltimas escolhas da janela (RARIVIDEZE.ini).\n"),
        .exemplo = QStringLiteral("  gedra-lote --referencia TODOS --empresa 3 --saida %1 --log %2\n")
                       .arg(LinhaComando::exemploDaPlataforma(QStringLiteral("~/srp"), QStringLiteral("C:\\SRP")),
                            LinhaComando::exemploDaPlataforma(QStringLiteral("~/log.txt"),
                                                              QStringLiteral("C:\\SRP\\erros.txt"))),
    };
}

// The entry of the month list for a REF argument; -1 when it is not one.
int IndiceReferencia(const QString& ref)
{
    if (ref.compare(QStringLiteral("TODOS"), Qt::CaseInsensitive) == 0)
        return 0;
    bool numero = false;
    const int m = ref.toInt(&numero);
    // toInt alone would also take forms like "+5" or "013"; the length and first-digit checks keep
    // only one or two plain digits. So "7" and "07" give 7, while "0", "13", "+5" and "013" give
    // -1. An empty REF fails toInt first, so at(0) is never reached on it.
    return numero && ref.size() <= 2 && ref.at(0).isDigit() && m >= 1 && m <= 12 ? m : -1;
}

// Takes an optional leading minus followed by at least one ASCII digit, with no range check: "-12"
// and "007" pass, while "", "-" and "1.5" fail.
bool NumeroInteiro(const QString& texto)
{
    const QString digitos = texto.startsWith(QLatin1Char('-')) ? texto.mid(1) : texto;
    if (digitos.isEmpty())
        return false;
    for (QChar c : digitos)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// SemPeriodo and EntradaInvalida are input errors (2); any other result not named here falls to
// the default, 3, a failed run.
int CodigoSaida(ResultadoGeracao r)
{
    switch (r) {
    case ResultadoGeracao::Sucesso: return 0;
    case ResultadoGeracao::ComErros: return 1;
    case ResultadoGeracao::SemPeriodo:
    case ResultadoGeracao::EntradaInvalida: return 2;
    default: return 3;
    }
}

// The run's log lines are Windows-1252. Each is converted to UTF-8 and ended with a newline, and
// the whole text is written in one call, so an empty log gives an empty file.
void GravarLog(const std::string& arquivo, const std::vector<std::string>& linhas)
{
    std::string texto;
    for (const auto& l : linhas)
        texto += Utf8De1252(l) + '\n';
    GravarArquivoInteiro(arquivo, texto);
}

// Paths and option values in this program travel as UTF-8 in std::string; this turns them back
// into QString for messages.
QString Local(const std::string& texto)
{
    return QString::fromStdString(texto);
}

// The run keeps its log in the reporting interface; this one also keeps the lines, and
// points to the log and the report where the window would point to its button, or,
// without them, tells the problems in short.
class RelatorLote : public RelatorTerminal {
public:
    RelatorLote(SinaisEncerramento& sinais, bool silencioso, std::string destinoErros)
        : RelatorTerminal(sinais, silencioso)
        , destinoErros_(std::move(destinoErros))
    {
    }

    // Every line the run logs, in order, still in Windows-1252. main hands it to GravarLog, to the
    // PDF report of a single set and to the validation request, which packs it.
    std::vector<std::string> log;
    void linhaLog(const std::string& l) override { log.push_back(l); }
    // When the run clears its log, the copy here is emptied too, so the files get only the lines
    // logged after the last clear.
    void limparLog() override { log.clear(); }

    // The closing notices of a run, of one set or of every set: a terminal has no
    // "Visualizar Erros", so they say where the problems are instead.
    void desfecho(const DesfechoGeracao& d, const EntradaGeracao& entrada)
    {
        // destinoErros_ goes into the notices so they name the --log or --relatorio file; when it
        // is empty, AvisosDesfecho gets nothing to point to.
        avisar(AvisosDesfecho(d, entrada, FrenteExecucao::LinhaComando, destinoErros_));
    }
    void desfecho(const ResultadoTodasEntidades& rodada, const EntradaGeracao& entrada)
    {
        avisar(AvisosTodas(rodada, entrada, FrenteExecucao::LinhaComando, destinoErros_));
    }

private:
    void avisar(const std::vector<AvisoDesfecho>& avisos)
    {
        for (const AvisoDesfecho& aviso : avisos)
            mostrar(aviso.texto, aviso.titulo, aviso.icone);
    }

    std::string destinoErros_; // where the log or the report goes; empty: neither is written
};

// An output folder that does not exist and can be made in one step: its parent is a
// folder, and its name one the run accepts (no control character, text in UTF-8 that
// Windows-1252 holds). Any other name is left for the checks to refuse.
bool SaidaACriar(const QString& pasta)
{
    // A path that already exists, even as a file, is not one to create. Neither is a symlink:
    // exists() follows links and reports false for a dangling one. Neither is a path whose parent
    // folder is missing, since only one level is made.
    const QFileInfo saida(pasta);
    if (saida.exists() || saida.isSymLink() || !QFileInfo(saida.absolutePath()).isDir())
        return false;
    // The name must come back unchanged from UTF-8 to Windows-1252 and back again. A character
    // that Windows-1252 cannot hold would come back different and is refused here.
    const std::string utf8 = pasta.toStdString();
    const std::string texto = Cp1252DeUtf8(utf8);
    // Only single bytes below 0x20, and 0x7F, are control characters. Every byte of a multi-byte
    // UTF-8 sequence is 0x80 or above, so accented letters never match.
    const bool controle = std::any_of(utf8.begin(), utf8.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < 0x20 || b == 0x7F;
    });
    // The search for the UTF-8 replacement character catches a name that already carried one,
    // since that character survives the round trip above.
    return !controle && Utf8De1252(texto) == utf8 && utf8.find("\xEF\xBF\xBD") == std::string::npos;
}

// Murt.ini, its year and the year's database, checked before the run so that each
// mistake gets its own words and status; empty when the run may start.
std::optional<int> VerificarInstalacao(const LinhaComando& linha)
{
    // Without Murt.ini nothing else can be read, so its absence is told first, in LinhaComando's
    // own words.
    if (const auto ausente = LinhaComando::murtIniNaoEncontrado()) {
        linha.diagnostico(*ausente);
        return 2;
    }
    const auto pasta = LocalizarPastaConfiguracao();
    const QString murt = QDir::toNativeSeparators(Local(*pasta) + QStringLiteral("/Murt.ini"));
    // Opening the file tests that it can be read. A file that exists but cannot be opened gets its
    // own message, rather than looking like a missing Ano below.
    if (!std::ifstream(CaminhoSistema(*pasta + "/Murt.ini"))) {
        linha.diagnostico(murt + QStringLiteral(": sem permiss\u00E3o de leitura"));
        return 2;
    }
    if (const std::string problema = ProblemaTamanhoIni(*pasta + "/Murt.ini"); !problema.empty()) {
        linha.diagnostico(murt + QStringLiteral(": ") + QString::fromStdString(Utf8De1252(problema)));
        return 2;
    }
    // The exercise year decides which database is opened. An empty key and a malformed one get
    // separate messages, both with status 2.
    const std::string ano = TextoIni(LerIni(*pasta + "/Murt.ini", "MURT", "Ano"));
    if (ano.empty()) {
        linha.diagnostico(murt +
                          QStringLiteral(": falta o ano do exerc\u00EDcio (chave Ano da se\u00E7\u00E3o [MURT])"));
        return 2;
    }
    // Exactly four ASCII digits: "2024" passes, while "24" and "2O24" are refused.
    // CortarParaMensagem keeps a long bad value from flooding the message.
    if (ano.size() != 4 || ano.find_first_not_of("0123456789") != std::string::npos) {
        linha.diagnostico(murt + QStringLiteral(": ano do exerc\u00EDcio inv\u00E1lido: ") +
                          QString::fromUtf8(Utf8De1252(CortarParaMensagem(ano))));
        return 2;
    }

    // Servidor is read raw, and its port part is checked before any connection is tried, so a typo
    // in it never waits on the network.
    const std::string servidor = TextoIni(LerIni(*pasta + "/Murt.ini", "MURT", "Servidor"));
    if (const std::string porta = ProblemaPortaServidor(servidor); !porta.empty()) {
        linha.diagnostico(murt + QStringLiteral(": Servidor=") +
                          QString::fromUtf8(Utf8De1252(CortarParaMensagem(servidor) + ": " + porta)));
        return 2;
    }
    // A trial connection to the year's database. When it does not fail, the run may start at once.
    const std::optional<ErroBanco> falha = FalhaTesteConexao(NomeArquivoBanco(), "D");
    if (!falha)
        return std::nullopt;
    // simplified folds the driver's message, which may span lines, onto one line for the
    // diagnostic below.
    const QString motivo = QString::fromUtf8(Utf8De1252(falha->what())).simplified();
    // With no server, the database is a local file. A missing file is the one failure told here;
    // any other failure is left for the run's connection step, which tells it with the run's own
    // words and status.
    if (servidor.empty()) {
        const std::string banco = CaminhoLocal(PEGA_CAMINHO("B") + NomeArquivoBanco());
        std::error_code erro;
        if (!std::filesystem::exists(CaminhoSistema(banco), erro)) {
            linha.diagnostico(
                QStringLiteral("Base de Dados do sistema n\u00E3o encontrada !!! O Sistema ser\u00E1 finalizado."));
            linha.diagnostico(
                QString::fromUtf8(Utf8De1252(CortarParaMensagem(Cp1252DeUtf8(banco), LIMITE_CAMINHO_MENSAGEM))) +
                QStringLiteral(": o arquivo n\u00E3o existe"));
            return 2;
        }
        return std::nullopt; // the connection step tells the rest (a file in use, ...)
    }
    // When a named server cannot be reached, the run could not start. It gets status 3, as --help
    // lists a server that does not answer; every other failure lets the run go on.
    if (falha->conexaoPerdida()) {
        // Servidor is host or host/port, with 3050 when no port is written: "db/3051" gives host
        // db and port 3051, while "db" gives host db and port 3050.
        const std::string::size_type barra = servidor.find('/');
        const std::string host = servidor.substr(0, barra);
        const std::string porta = barra == std::string::npos ? "3050" : servidor.substr(barra + 1);
        linha.diagnostico(QStringLiteral("o servidor %1 (porta %2) n\u00E3o responde: %3")
                              .arg(QString::fromUtf8(Utf8De1252(CortarParaMensagem(host))),
                                   QString::fromUtf8(Utf8De1252(CortarParaMensagem(porta))), motivo));
        return 3;
    }
    return std::nullopt;
}

} // namespace

// Every argument and the installation are checked before any file or folder is written. Then one
// set or every set is generated, and the log, the reports, the validation and the package follow,
// each only for the statuses that allow it.
int main(int argc, char** argv)
{
    // The environment and the signals first, while this is the only thread: the PDF
    // reports need Qt Gui, and without a screen the offscreen platform will do; the
    // database client's threads must not take the requests to end.
    if (!std::getenv("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    SinaisEncerramento sinais;
    SilenciarAvisosQt(true);
    LinhaComando linha(Descricao());
    linha.adicionar(LinhaComando::opcaoConfig());
    linha.adicionar({QStringLiteral("referencia"),
                     QStringLiteral("m\u00EAs de refer\u00EAncia: 1 a 12, ou TODOS para o ano inteiro"),
                     QStringLiteral("REF")});
    linha.adicionar(
        {QStringLiteral("empresa"),
         QStringLiteral("c\u00F3digo da entidade cont\u00E1bil, um n\u00FAmero inteiro; omita a op\u00E7\u00E3o\n"
                        "para os arquivos consolidados de todas as entidades; \"todas\" gera, de uma vez,\n"
                        "o conjunto de cada entidade com movimento no per\u00EDodo e o consolidado"),
         QStringLiteral("E")});
    linha.adicionar({QStringLiteral("todas-entidades"), QStringLiteral("o mesmo que --empresa todas")});
    linha.adicionar({QStringLiteral("saida"),
                     QStringLiteral("pasta onde os arquivos s\u00E3o gravados; criada quando n\u00E3o existe\n"
                                    "e a pasta acima dela existe"),
                     QStringLiteral("PASTA")});
    linha.adicionar({QStringLiteral("log"),
                     QStringLiteral("grava o log de erros (PROBLEMA/SOLUCAO) em ARQUIVO, em UTF-8"),
                     QStringLiteral("ARQUIVO")});
    linha.adicionar({QStringLiteral("relatorio"),
                     QStringLiteral("grava o Relat\u00F3rio de Inconsist\u00EAncia em ARQUIVO.pdf"),
                     QStringLiteral("ARQUIVO.pdf")});
    linha.adicionar({QStringLiteral("validacao"),
                     QStringLiteral("grava em ARQUIVO as conclus\u00F5es da valida\u00E7\u00E3o dos arquivos gravados\n"
                                    "(as linhas do gedra-validar, em UTF-8)"),
                     QStringLiteral("ARQUIVO")});
    linha.adicionar({QStringLiteral("relatorio-validacao"),
                     QStringLiteral("grava o relat\u00F3rio da valida\u00E7\u00E3o em ARQUIVO.pdf"),
                     QStringLiteral("ARQUIVO.pdf")});
    linha.adicionar({QStringLiteral("pacote"),
                     QStringLiteral("grava em ARQUIVO.zip o pacote de entrega: os arquivos, o SHA256SUMS,\n"
                                    "o relat\u00F3rio da valida\u00E7\u00E3o e o log de erros"),
                     QStringLiteral("ARQUIVO.zip")});
    linha.adicionar({QStringLiteral("mesmo-com-erros"),
                     QStringLiteral("com --pacote, empacota mesmo quando a valida\u00E7\u00E3o acha erros")});
    linha.adicionar({{QStringLiteral("q"), QStringLiteral("silencioso")},
                     QStringLiteral("mostra s\u00F3 os erros: sem linhas de estado nem progresso")});
    // A value means the command line alone settled the run, and that status is returned unchanged.
    if (const auto fim = linha.interpretar(argc, argv))
        return *fim;

    // Every argument is checked before anything is written.
    for (const char* obrigatoria : {"referencia", "saida"})
        if (!linha.tem(QString::fromLatin1(obrigatoria)))
            return linha.erroUso(QStringLiteral("falta a op\u00E7\u00E3o --%1").arg(QString::fromLatin1(obrigatoria)));
    // The entry is used later by EntradaDaLista, so it must be 0 to 12 by the time the run starts.
    const int indice = IndiceReferencia(linha.valor(QStringLiteral("referencia")));
    if (indice < 0)
        return linha.erroUso(QStringLiteral("refer\u00EAncia inv\u00E1lida: %1 (use TODOS ou um m\u00EAs de 1 a 12)")
                                 .arg(linha.valor(QStringLiteral("referencia"))));
    bool temEmpresa = linha.tem(QStringLiteral("empresa"));
    QString empresa = linha.valor(QStringLiteral("empresa"));
    // --- every set in one run
    const bool todas =
        linha.tem(QStringLiteral("todas-entidades")) || (temEmpresa && PedeTodasEntidades(empresa.toStdString()));
    // --todas-entidades together with a numeric --empresa is a contradiction and a usage error.
    // --todas-entidades together with --empresa todas is taken as the same request.
    if (todas && temEmpresa && !PedeTodasEntidades(empresa.toStdString()))
        return linha.erroUso(QStringLiteral("--todas-entidades n\u00E3o combina com --empresa %1").arg(empresa));
    // The all-sets run drops the entity code, so the file names and the conflict checks below use
    // the same names as a run without --empresa. After this, --empresa must be an integer; only
    // its form is checked, not its range.
    if (todas) {
        temEmpresa = false;
        empresa.clear();
    }
    // ---
    if (temEmpresa && !NumeroInteiro(empresa))
        return linha.erroUso(QStringLiteral("--empresa: \"%1\" n\u00E3o \u00E9 um n\u00FAmero inteiro").arg(empresa));
    const QString saidaArg = linha.valor(QStringLiteral("saida"));
    // A folder that takes no files is the run's to tell: it names the file it could not
    // create, and why, as the window does. A folder that does not exist yet is made in
    // its parent, once everything else has been checked; without the parent, the
    // operator is told what to do.
    const bool criarSaida = SaidaACriar(saidaArg);
    if (const auto motivo = LinhaComando::impedimentoPasta(saidaArg); motivo && !criarSaida) {
        const QFileInfo saida(saidaArg);
        // When the parent is missing too, the message names both folders and how to make them,
        // instead of only saying the folder is missing.
        if (!saida.exists() && !QFileInfo(saida.absolutePath()).exists())
            linha.diagnostico(QStringLiteral("%1: a pasta n\u00E3o existe, nem a pasta %2 onde ela seria criada; "
                                             "crie-as (mkdir -p) ou escolha outra pasta")
                                  .arg(saidaArg, saida.absolutePath()));
        else
            linha.diagnostico(*motivo);
        return 2;
    }
    // --mesmo-com-erros only changes what the package holds, so without --pacote it is a usage
    // error.
    if (linha.tem(QStringLiteral("mesmo-com-erros")) && !linha.tem(QStringLiteral("pacote")))
        return linha.erroUso(QStringLiteral("--mesmo-com-erros s\u00F3 vale com --pacote"));
    // Checked before the run, so a missing packer ends with status 2 and never after a whole
    // generation.
    if (linha.tem(QStringLiteral("pacote")) && !PacoteDisponivel()) {
        linha.diagnostico(QStringLiteral("--pacote: ") + QString::fromUtf8(Utf8De1252(MotivoPacoteIndisponivel())));
        return 2;
    }
    // Each output file named on the command line is checked on its own; the first one refused ends
    // the run with status 2 and the option named.
    for (const char* opcao : {"log", "relatorio", "validacao", "relatorio-validacao", "pacote"})
        if (linha.tem(QString::fromLatin1(opcao)))
            if (const auto motivo = LinhaComando::impedimentoArquivo(linha.valor(QString::fromLatin1(opcao)))) {
                linha.diagnostico(QStringLiteral("--%1 ").arg(QString::fromLatin1(opcao)) + *motivo);
                return 2;
            }
    // A report or the package never lands on a file that the run delivers, nor on any
    // entity's digital file or the folder's receipt, nor two of them on one file.
    QList<LinhaComando::ArquivoDeOpcao> relatorios;
    for (const char* opcao : {"log", "relatorio", "validacao", "relatorio-validacao", "pacote"})
        if (linha.tem(QString::fromLatin1(opcao)))
            relatorios.append({QString::fromLatin1(opcao), linha.valor(QString::fromLatin1(opcao))});
    QStringList arquivosDoConjunto;
    // These are the TIPOS_ARQUIVO file names in the output folder for the entity code as it stands
    // after the all-sets handling above; conflitoDeArquivos refuses any output option that lands
    // on one of them.
    for (int i = 0; i < TIPOS_ARQUIVO; ++i)
        arquivosDoConjunto << saidaArg + QLatin1Char('/') +
                                  QString::fromStdString(
                                      NomeArquivo(static_cast<TipoArquivo>(i), empresa.toStdString()));
    if (const auto conflito = LinhaComando::conflitoDeArquivos(
            relatorios, arquivosDoConjunto,
            QStringLiteral(
                "\u00E9 um dos arquivos digitais que esta gera\u00E7\u00E3o grava; escolha outro arquivo"))) {
        linha.diagnostico(*conflito);
        return 2;
    }
    // MotivoNomeReservado gives a reason in Windows-1252 when a name is reserved and an empty
    // string otherwise; the lambda turns that into the optional QString that nomeRecusado expects.
    if (const auto recusado = LinhaComando::nomeRecusado(relatorios, [](const QString& nome) -> std::optional<QString> {
            const std::string motivo = MotivoNomeReservado(nome.toStdString());
            return motivo.empty() ? std::nullopt : std::optional(QString::fromStdString(Utf8De1252(motivo)));
        })) {
        linha.diagnostico(*recusado);
        return 2;
    }
    // The run keeps the folder's receipt true as it goes: one it could not read would
    // stop it half way.
    if (const LeituraManifesto recibo = LerManifesto(saidaArg.toStdString() + "/" + NOME_MANIFESTO);
        !recibo.problema.empty()) {
        linha.diagnostico(saidaArg + QStringLiteral("/") + QString::fromLatin1(NOME_MANIFESTO) +
                          QStringLiteral(": o recibo da pasta n\u00E3o pode ser lido: ") +
                          QString::fromStdString(Utf8De1252(recibo.problema)));
        return 2;
    }
    // This is the last check before the run. Like every check before it, it returns 2 with nothing
    // written.
    if (const std::string problema = ProblemaEsperaBloqueio(); !problema.empty()) {
        linha.diagnostico(QString::fromStdString(Utf8De1252(problema)));
        return 2;
    }
    // VerificarInstalacao, called later, looks for Murt.ini through LocalizarPastaConfiguracao, so
    // the configuration folder chosen on the command line must be applied first.
    if (const auto fim = linha.aplicarPastaConfiguracao())
        return *fim;
    // An option not given yields an empty value. That empty value is what the steps below, and
    // PedidoValidacaoLote, read as not asked.
    const std::string arquivoLog = linha.valor(QStringLiteral("log")).toStdString();
    const std::string arquivoRelatorio = linha.valor(QStringLiteral("relatorio")).toStdString();
    const std::string arquivoValidacao = linha.valor(QStringLiteral("validacao")).toStdString();
    const std::string arquivoRelatorioValidacao = linha.valor(QStringLiteral("relatorio-validacao")).toStdString();
    const std::string arquivoPacote = linha.valor(QStringLiteral("pacote")).toStdString();

    // The notices name the --log file when both files are asked for, and the PDF report otherwise.
    // The text is in Windows-1252 like the rest of the reporter's texts: --log erros.txt gives
    // "veja erros.txt".
    std::string destinoErros;
    if (!arquivoLog.empty() || !arquivoRelatorio.empty())
        destinoErros = "veja " + Cp1252DeUtf8(arquivoLog.empty() ? arquivoRelatorio : arquivoLog);
    RelatorLote relator(sinais, linha.tem(QStringLiteral("silencioso")), destinoErros);
    // The status stays 3 until a step sets it. A failed DataModuleCreate, or an exception before
    // generation, therefore ends as a failed run.
    int saida = 3;
    bool saidaCriada = false;
    {
        ConexaoBanco Conexao;
        Tdm dm(Conexao, relator);
        try {
            // VerificarInstalacao returns 2 or 3 for a problem it has already told about; the run
            // then skips generation and every file after it.
            if (const auto fim = VerificarInstalacao(linha)) {
                saida = *fim;
            } else if (dm.DataModuleCreate()) {
                // Reached only when DataModuleCreate succeeded. The entity and the path are kept
                // in Windows-1252 for the run's texts, and in UTF-8 in caminhoSistema for the file
                // system.
                const DadosCliente cliente = LerCliente(Conexao);
                EntradaGeracao entrada = EntradaDaLista(indice, cliente.Exercicio);
                entrada.empresa = Cp1252DeUtf8(empresa.toStdString());
                entrada.caminho = Cp1252DeUtf8(saidaArg.toStdString());
                entrada.caminhoSistema = (saidaArg).toStdString();
                const EntidadeValidada ent = ValidarEntidade(entrada.empresa);
                if (ent.numero) {
                    // The entity's name, as the search window would have put it in lblNome.
                    entrada.nome = NomeDaEntidade(Conexao, *ent.numero);
                }

                // The folder is made only here, after the installation and database checks have
                // passed, so a run refused earlier leaves no new folder behind.
                if (criarSaida) {
                    std::error_code erro;
                    // create_directory returns false when the path appeared in the meantime. That
                    // case and an error both stop the run through the catch below, with the
                    // system's message when there is one.
                    if (!std::filesystem::create_directory(CaminhoSistema(saidaArg.toStdString()), erro) || erro)
                        throw std::runtime_error("N\xE3o \xE9 poss\xEDvel criar o diret\xF3rio: " + entrada.caminho +
                                                 (erro ? " (" + erro.message() + ")" : std::string()));
                    // Set only after the folder exists, so the cleanup at the end never removes a
                    // folder this run did not make.
                    saidaCriada = true;
                    // The message is printed only without -q. The literal is split after the two
                    // hex escapes so that the following "da", whose letters are hex digits, is not
                    // read as part of the last escape.
                    if (!linha.tem(QStringLiteral("silencioso")))
                        std::printf("Pasta de sa\xC3\xAD"
                                    "da criada: %s\n",
                                    saidaArg.toStdString().c_str());
                }

                // --- every set in one run: its own generation, log, report and validation
                std::optional<ResultadoTodasEntidades> rodada;
                // Every set is generated under the all-sets name, and the status comes from the
                // round's overall result.
                if (todas) {
                    entrada.nome = NOME_TODAS_ENTIDADES;
                    rodada = GerarTodasEntidades(Conexao, dm, relator, entrada);
                    relator.desfecho(*rodada, entrada);
                    saida = CodigoSaida(rodada->resultado);
                } else {
                    const DesfechoGeracao desfecho = GerarArquivos(Conexao, dm, relator, entrada);
                    relator.desfecho(desfecho, entrada);
                    saida = CodigoSaida(desfecho.resultado);
                }
                // ---

                // Input refused (exit status 2) promises that nothing was written.
                if (!arquivoLog.empty() && saida != 2)
                    GravarLog(arquivoLog, relator.log);
                // The log above is written even after a failed or cancelled run (3). The PDF
                // report, though, needs a run that wrote its files (0 or 1). The QGuiApplication
                // lives only for this call and is given only argv[0], since qargc is 1. For all
                // sets, LogParaRelatorio builds the report's lines from the round instead of from
                // relator.log.
                if (!arquivoRelatorio.empty() && saida <= 1) {
                    int qargc = 1;
                    QGuiApplication app(qargc, argv);
                    GravarRelatorioPdf(arquivoRelatorio, CabecalhoDoCliente(cliente, entrada.Exercicio),
                                       rodada ? LogParaRelatorio(*rodada) : relator.log);
                }
                // The set just written, checked as the authority would check it; the
                // findings stay apart from the run's error log.
                if (saida <= 1) {
                    // Validation runs only for statuses 0 and 1. A validation that finds errors
                    // turns 0 into 1; it never makes a status higher than 1.
                    PedidoValidacaoLote pedido;
                    pedido.arquivoTexto = arquivoValidacao;
                    pedido.arquivoPdf = arquivoRelatorioValidacao;
                    pedido.silencioso = linha.tem(QStringLiteral("silencioso"));
                    pedido.arquivoPacote = arquivoPacote;
                    pedido.mesmoComErros = linha.tem(QStringLiteral("mesmo-com-erros"));
                    // The whole log is copied into the request so the package can carry it beside
                    // the set.
                    pedido.logErros = relator.log;
                    pedido.arquivoLog = arquivoLog;
                    pedido.arquivoRelatorioErros = arquivoRelatorio;
                    if (rodada) {
                        if (!ValidarTodasDoLote(Conexao, entrada, *rodada, pedido,
                                                CabecalhoDoCliente(cliente, entrada.Exercicio), OperadorDoSistema()))
                            saida = 1;
                    } else if (!ValidarSaidaDoLote(entrada, pedido, CabecalhoDoCliente(cliente, entrada.Exercicio),
                                                   OrigemDaExecucao(Conexao, entrada, OperadorDoSistema())))
                        saida = 1;
                }
            }
        } catch (const std::exception& e) {
            // Every exception in generation, file writing or validation ends here and is shown as
            // an error notice.
            relator.mostrar(e.what(), "Erro", Mensageiro::Icone::Erro);
            // A 2 or 3 already set is kept; a run that had reached 0 or 1 becomes a failed run
            // (3).
            saida = saida <= 1 ? 3 : saida;
        }
        // Called after the try and the catch, so it happens on the success path and the exception
        // path alike.
        relator.apagarProgresso();
    }
    // A folder made for a run that wrote nothing goes again.
    if (saidaCriada) {
        std::error_code erro;
        // is_empty with an error code returns false on any error, so a folder that cannot be read
        // is left in place. Only a folder this run made and left empty is removed.
        if (std::filesystem::is_empty(CaminhoSistema(saidaArg.toStdString()), erro))
            std::filesystem::remove(CaminhoSistema(saidaArg.toStdString()), erro);
    }
    // Called after the block above has destroyed the connection and the data module.
    EncerrarBibliotecasCliente();
    return saida;
}
