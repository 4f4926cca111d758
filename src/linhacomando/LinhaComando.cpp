/*
 * Supplies the command-line front end on top of QCommandLineParser. LinhaComando holds the
 * options, with help and version always first. It checks missing values and switches given a value
 * itself, before the parser, then prints help, version or a usage error. Free helpers check files
 * and folders named on the command line before anything is written, and explain why Murt.ini was
 * not found. All output goes as UTF-8 through stdio, and Qt's own messages are filtered into the
 * same error stream.
 */
#include "linhacomando/LinhaComando.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include "format/Plataforma.h"
#include "format/Texto1252.h"
#include "settings/Conexao.h"
#include "settings/Configuracao.h"

namespace {

const QString AJUDA = QStringLiteral("help");
const QString VERSAO = QStringLiteral("version");
// Where the descriptions of --help start, as GNU tools align them.
constexpr int COLUNA_DESCRICAO = 29;

QString NomeComTracos(const QString& nome)
{
    // One-letter names take one dash, longer ones two.
    return (nome.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + nome;
}

// "  -q, --silencioso" or "      --saida=PASTA", padded to the description column.
QString LinhaOpcao(const QCommandLineOption& opcao)
{
    QString curta;
    QString longa;
    for (const QString& nome : opcao.names())
        (nome.size() == 1 ? curta : longa) = NomeComTracos(nome);
    // Without a short name, six blanks keep the long name under the column of "  -q, --". chop(2)
    // drops the trailing ", " when there is no long name. "  -q, --silencioso" is 18 characters
    // and is padded to column 29.
    QString linha = curta.isEmpty() ? QStringLiteral("      ") : QStringLiteral("  ") + curta + QStringLiteral(", ");
    if (!longa.isEmpty())
        linha += longa;
    else
        linha.chop(2);
    if (!opcao.valueName().isEmpty())
        linha += QLatin1Char('=') + opcao.valueName();
    // A line that reaches column 28 leaves no room for a blank before the description, so the
    // description starts on the next line at the column.
    if (linha.size() >= COLUNA_DESCRICAO - 1)
        linha += QLatin1Char('\n') + QString(COLUNA_DESCRICAO, QLatin1Char(' '));
    else
        linha = linha.leftJustified(COLUNA_DESCRICAO);
    QString descricao = opcao.description();
    // Each further line of a multi-line description is indented to the same column.
    descricao.replace(QLatin1Char('\n'), QLatin1Char('\n') + QString(COLUNA_DESCRICAO, QLatin1Char(' ')));
    return linha + descricao + QLatin1Char('\n');
}

void Escrever(std::FILE* fluxo, const QString& texto)
{
    const QByteArray bytes = texto.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), fluxo);
    // Flushed on each write, so text sent to stdout and stderr appears in the order it was
    // written.
    std::fflush(fluxo);
}

// What stands under a name that should be a regular file, looked at without opening
// it (a FIFO would block); empty when nothing is there or a regular file is.
QString NaoArquivoComum(const std::string& caminho)
{
    namespace fs = std::filesystem;
    const EntradaArquivo e = ExaminarEntrada(caminho);
    if (e.erro && e.link)
        return e.erro == std::errc::too_many_symbolic_link_levels
                   ? QStringLiteral("\u00E9 um link simb\u00F3lico em ciclo")
                   : QStringLiteral("\u00E9 um link simb\u00F3lico para algo que n\u00E3o existe");
    // Any error that is not about a link counts as nothing there, and so yields no complaint.
    switch (e.erro ? fs::file_type::not_found : e.tipo) {
    case fs::file_type::none:
    case fs::file_type::not_found:
    case fs::file_type::regular: return {};
    case fs::file_type::directory: return QStringLiteral("\u00E9 uma pasta, n\u00E3o um arquivo");
    case fs::file_type::fifo: return QStringLiteral("\u00E9 um pipe nomeado (FIFO), n\u00E3o um arquivo");
    case fs::file_type::socket: return QStringLiteral("\u00E9 um socket, n\u00E3o um arquivo");
    // Any other type, block or character device or one not recognised, is named a device.
    default: return QStringLiteral("\u00E9 um dispositivo, n\u00E3o um arquivo");
    }
}

// A name typed with a byte that is not UTF-8 arrives as U+FFFD and names no file: the
// diagnostic says so rather than that the file is not there.
bool NomeIlegivel(const QString& caminho)
{
    // Both conditions are needed: a real file whose name happens to hold U+FFFD is still used
    // normally.
    return caminho.contains(QChar::ReplacementCharacter) && !QFileInfo::exists(caminho);
}

const QString NOME_ILEGIVEL =
    QStringLiteral("o nome n\u00E3o \u00E9 um texto v\u00E1lido na codifica\u00E7\u00E3o do sistema (UTF-8); "
                   "renomeie-o");

// Where writing to a path would land: through its links, to the real folder.
QString CaminhoResolvido(const QString& caminho)
{
    QString atual = QFileInfo(caminho).absoluteFilePath();
    // A link may lead to a file that does not exist yet, which writing would create.
    for (int i = 0; i < 40 && QFileInfo(atual).isSymLink(); ++i)
        atual = QFileInfo(atual).symLinkTarget();
    const QFileInfo arquivo(atual);
    if (arquivo.exists())
        return arquivo.canonicalFilePath();
    // When the target does not exist, the folder is made canonical and the name appended. If the
    // folder is missing too, the path is only cleaned. This lets conflitoDeArquivos see that two
    // spellings of one file are the same file.
    const QString pasta = QFileInfo(arquivo.absolutePath()).canonicalFilePath();
    return pasta.isEmpty() ? QDir::cleanPath(arquivo.absoluteFilePath())
                           : pasta + QLatin1Char('/') + arquivo.fileName();
}

} // namespace

namespace {

// Set by SilenciarAvisosQt; when true, warnings are dropped as well as debug and info messages.
bool somenteCriticos = false;

void FiltrarMensagemQt(QtMsgType tipo, const QMessageLogContext& contexto, const QString& mensagem)
{
    if (tipo == QtDebugMsg || tipo == QtInfoMsg)
        return;
    // Warnings from QStandardPaths are dropped in every mode.
    if (tipo == QtWarningMsg && (somenteCriticos || mensagem.startsWith(QStringLiteral("QStandardPaths:"))))
        return;
    EscreverErro(qFormatLogMessage(tipo, contexto, mensagem) + QLatin1Char('\n'));
}

} // namespace

void SilenciarAvisosQt(bool lote)
{
    somenteCriticos = lote;
    // Installs the handler each time, so a later call can switch the mode.
    qInstallMessageHandler(FiltrarMensagemQt);
}

void EscreverSaida(const QString& texto)
{
    Escrever(stdout, texto);
}

void EscreverErro(const QString& texto)
{
    Escrever(stderr, texto);
}

LinhaComando::LinhaComando(Descricao descricao)
    : descricao_(std::move(descricao))
{
    opcoes_.append(QCommandLineOption({QStringLiteral("h"), AJUDA}, QStringLiteral("mostra esta ajuda e termina")));
    opcoes_.append(QCommandLineOption(VERSAO, QStringLiteral("mostra a vers\u00E3o e termina")));
}

void LinhaComando::adicionar(const QCommandLineOption& opcao)
{
    opcoes_.append(opcao);
}

void LinhaComando::adicionarAceitandoVazio(const QCommandLineOption& opcao)
{
    opcoes_.append(opcao);
    // Every name of the option is recorded; faltaValor looks up the option's last name.
    aceitamVazio_.append(opcao.names());
}

QCommandLineOption LinhaComando::opcaoConfig()
{
    return {QStringLiteral("config"), QStringLiteral("pasta do Murt.ini (veja Configura\u00E7\u00F5es)"),
            QStringLiteral("PASTA")};
}

// Reads the parser, so it is only meaningful after interpretar. nullopt means go on; 2 is the exit
// code for a folder that cannot be used.
std::optional<int> LinhaComando::aplicarPastaConfiguracao() const
{
    if (!tem(QStringLiteral("config")))
        return std::nullopt;
    const QString pasta = valor(QStringLiteral("config"));
    if (NomeIlegivel(pasta)) {
        diagnostico(QStringLiteral("--config %1: ").arg(pasta) + NOME_ILEGIVEL);
        return 2;
    }
    if (!QFileInfo(pasta).isDir()) {
        diagnostico(QStringLiteral("--config %1: a pasta n\u00E3o existe").arg(pasta));
        return 2;
    }
    DefinirPastaConfiguracao(pasta.toStdString());
    return std::nullopt;
}

std::optional<QString> LinhaComando::murtIniNaoEncontrado()
{
    if (LocalizarPastaConfiguracao())
        return std::nullopt;
    QString lugares;
    bool outraCoisa = false;
    // Every place searched is listed; a place where something other than a regular file holds the
    // name is annotated.
    for (const std::string& lugar : LugaresConfiguracao()) {
        const std::string caminho = lugar + "/Murt.ini";
        lugares += QStringLiteral("\n  ") + QDir::toNativeSeparators(QString::fromStdString(caminho));
        if (const QString oQue = NaoArquivoComum(caminho); !oQue.isEmpty()) {
            lugares += QStringLiteral(": ") + oQue;
            outraCoisa = true;
        }
    }
    // Something else under the name is the thing to mend, not a file to make.
    if (outraCoisa)
        return QStringLiteral("Murt.ini: nenhum arquivo comum com esse nome; procurado em:") + lugares;
    // The guide from ComoCriarMurtIni comes as Windows-1252 and is converted to UTF-8 for the
    // message.
    return QStringLiteral("Murt.ini: arquivo n\u00E3o encontrado; procurado em:") + lugares + QLatin1Char('\n') +
           QString::fromUtf8(Utf8De1252(ComoCriarMurtIni()));
}

namespace {

// The user's own places, after the program's (PastasConfiguracaoUsuario).
#ifdef Q_OS_WIN
const char* const LUGARES_USUARIO = "    4.  em %APPDATA%\\Gedra\\Murt.ini.\n";
// The editors that write UTF-8 on this platform.
const char* const EDITORES_UTF8 =
    "  Cada valor do Murt.ini \u00E9 lido como UTF-8 quando \u00E9 UTF-8 v\u00E1lido com acentos (como\n"
    "  o grava o Bloco de Notas); sen\u00E3o, como Windows-1252 (como o grava o sistema).\n";
#else
// Numbered 4 and 5 to follow the first three places listed by secaoConfiguracoes.
const char* const LUGARES_USUARIO = "    4.  em ~/.config/gedra/Murt.ini ($XDG_CONFIG_HOME/gedra, quando definida);\n"
                                    "    5.  em /etc/gedra/Murt.ini.\n";
const char* const EDITORES_UTF8 =
    "  Cada valor do Murt.ini \u00E9 lido como UTF-8 quando \u00E9 UTF-8 v\u00E1lido com acentos (como\n"
    "  o gravam os editores do Linux); sen\u00E3o, como Windows-1252 (como o grava o sistema).\n";
#endif

} // namespace

QString LinhaComando::secaoConfiguracoes()
{
    // Two blanks after each number: help2man makes the places a list, not one paragraph.
    return QStringLiteral(
               "Configura\u00E7\u00F5es:\n"
               "  O Murt.ini (se\u00E7\u00E3o [MURT]) \u00E9 procurado nesta ordem; vale o primeiro encontrado:\n"
               "    1.  na pasta dada com --config PASTA;\n"
               "    2.  na pasta da vari\u00E1vel de ambiente GEDRA_CONFIG;\n"
               "    3.  na pasta do execut\u00E1vel, como nas instala\u00E7\u00F5es do sistema;\n") +
           QString::fromUtf8(LUGARES_USUARIO) +
           QStringLiteral("  Com --config ou GEDRA_CONFIG, s\u00F3 aquela pasta \u00E9 consultada.\n") +
           QString::fromUtf8(EDITORES_UTF8);
}

// The unused argument is cast to void, so neither platform's build warns about it.
QString LinhaComando::exemploDaPlataforma(const QString& linux, const QString& windows)
{
#ifdef Q_OS_WIN
    (void)linux;
    return windows;
#else
    (void)windows;
    return linux;
#endif
}

// The checks run in this order: unreadable name, a folder, parent missing, parent not a folder,
// parent not writable, existing file not writable. The first problem found is returned.
std::optional<QString> LinhaComando::impedimentoArquivo(const QString& caminho)
{
    const QFileInfo arquivo(caminho);
    if (NomeIlegivel(caminho))
        return caminho + QStringLiteral(": ") + NOME_ILEGIVEL;
    if (arquivo.isDir())
        return QStringLiteral("%1: \u00E9 uma pasta").arg(caminho);
    const QFileInfo pasta(arquivo.absolutePath());
    if (!pasta.exists())
        return QStringLiteral("%1: a pasta %2 n\u00E3o existe").arg(caminho, pasta.filePath());
    if (!pasta.isDir())
        return QStringLiteral("%1: %2 n\u00E3o \u00E9 uma pasta").arg(caminho, pasta.filePath());
    // A nonzero code means the folder cannot be written to; EROFS is told apart as a read-only
    // disk.
    if (const int erro = PastaGravavel(pasta.filePath().toStdString()))
        return QStringLiteral("%1: %2 na pasta %3")
            .arg(caminho,
                 erro == EROFS ? QStringLiteral("disco somente para leitura")
                               : QStringLiteral("sem permiss\u00E3o de escrita"),
                 pasta.filePath());
    if (arquivo.exists() && !arquivo.isWritable())
        return QStringLiteral("%1: sem permiss\u00E3o de escrita").arg(caminho);
    return std::nullopt;
}

std::optional<QString> LinhaComando::conflitoDeArquivos(const QList<ArquivoDeOpcao>& opcoes,
                                                        const QStringList& protegidos, const QString& porque)
{
    // The protected paths are resolved once, and each option's path is resolved before comparing.
    // A relative path or a link to a protected file is therefore caught.
    QStringList resolvidos;
    for (const QString& p : protegidos)
        resolvidos << CaminhoResolvido(p);
    QList<QPair<QString, QString>> anteriores; // option, resolved path
    for (const ArquivoDeOpcao& o : opcoes) {
        const QString destino = CaminhoResolvido(o.caminho);
        // A protected file is checked before earlier options, and the first conflict wins.
        // "--saida a.txt" followed by "--log ./a.txt" names --log together with --saida.
        if (resolvidos.contains(destino))
            return QStringLiteral("--%1 %2: %3").arg(o.opcao, o.caminho, porque);
        for (const auto& [opcao, anterior] : anteriores)
            if (anterior == destino)
                return QStringLiteral("--%1 %2: \u00E9 o mesmo arquivo de --%3; cada op\u00E7\u00E3o precisa do seu")
                    .arg(o.opcao, o.caminho, opcao);
        anteriores.append({o.opcao, destino});
    }
    return std::nullopt;
}

std::optional<QString> LinhaComando::nomeRecusado(const QList<ArquivoDeOpcao>& opcoes,
                                                  const std::function<std::optional<QString>(const QString&)>& recusa)
{
    // Both the typed name and the name it resolves to are tested, so a link cannot slip a refused
    // file name through.
    for (const ArquivoDeOpcao& o : opcoes)
        for (const QString& caminho : {o.caminho, CaminhoResolvido(o.caminho)})
            if (const auto motivo = recusa(QFileInfo(caminho).fileName()))
                return QStringLiteral("--%1 %2: %3").arg(o.opcao, o.caminho, *motivo);
    return std::nullopt;
}

std::optional<QString> LinhaComando::impedimentoPasta(const QString& caminho)
{
    const QFileInfo pasta(caminho);
    if (NomeIlegivel(caminho))
        return caminho + QStringLiteral(": ") + NOME_ILEGIVEL;
    if (!pasta.exists())
        return QStringLiteral("%1: a pasta n\u00E3o existe").arg(caminho);
    if (!pasta.isDir())
        return QStringLiteral("%1: n\u00E3o \u00E9 uma pasta").arg(caminho);
    return std::nullopt;
}

// The console is prepared before the arguments are read; they are taken as UTF-8 and handed on as
// QStrings.
std::optional<int> LinhaComando::interpretar(int argc, char** argv)
{
    PrepararConsole();
    QStringList argumentos;
    for (const std::string& argumento : ArgumentosUtf8(argc, argv))
        argumentos.append(QString::fromStdString(argumento));
    return interpretar(argumentos);
}

const QCommandLineOption* LinhaComando::opcaoDe(const QString& argumento) const
{
    // "--saida=x" gives "saida", and "-qv" gives only "q". A lone "-" or an argument without a
    // dash matches no option.
    QString nome = argumento;
    if (nome.startsWith(QStringLiteral("--")))
        nome = nome.mid(2).section(QLatin1Char('='), 0, 0);
    else if (nome.startsWith(QLatin1Char('-')) && nome.size() >= 2)
        nome = nome.mid(1, 1);
    else
        return nullptr;
    for (const QCommandLineOption& opcao : opcoes_)
        if (opcao.names().contains(nome))
            return &opcao;
    return nullptr;
}

// The option whose value is missing ("--saida" at the end) or empty ("--saida=",
// "--saida ''") where empty means nothing, or a switch given a value
// ("--silencioso=sim"): the diagnostic.
std::optional<QString> LinhaComando::faltaValor(const QStringList& argumentos) const
{
    // Starts at 1 to skip the program name, and stops at "--", after which everything is
    // positional.
    for (qsizetype i = 1; i < argumentos.size(); ++i) {
        const QString& a = argumentos.at(i);
        if (a == QStringLiteral("--"))
            break;
        const QCommandLineOption* opcao = opcaoDe(a);
        // Unknown options are left for the parser to report.
        if (!opcao)
            continue;
        const QString nome = a.section(QLatin1Char('='), 0, 0);
        const bool longa = a.startsWith(QStringLiteral("--"));
        const bool comIgual = longa && a.contains(QLatin1Char('='));
        if (opcao->valueName().isEmpty()) {
            // "-q=sim" is refused for a short switch as well, while "-qv" still passes as two
            // compacted switches.
            if (comIgual || (!longa && a.size() > 2 && a.at(2) == QLatin1Char('=')))
                return QStringLiteral("a op\u00E7\u00E3o %1 n\u00E3o aceita valor").arg(nome);
            continue;
        }
        // A value comes as "--x=v", "-xv" or the next argument; the ++i consumes that argument, so
        // it is not read again as an option.
        QString valor;
        if (comIgual)
            valor = a.section(QLatin1Char('='), 1);
        else if (!longa && a.size() > 2)
            valor = a.mid(2);
        else if (i + 1 < argumentos.size())
            valor = argumentos.at(++i);
        else
            return QStringLiteral("falta o valor de %1").arg(nome);
        // An empty value is allowed only for options added through adicionarAceitandoVazio.
        if (valor.isEmpty() && !aceitamVazio_.contains(opcao->names().constLast()))
            return QStringLiteral("falta o valor de %1").arg(nome);
    }
    return std::nullopt;
}

std::optional<int> LinhaComando::interpretar(const QStringList& argumentos)
{
    // "-qv" is read as "-q -v", matching what opcaoDe and faltaValor assume.
    parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    parser_.addOptions(opcoes_);

    // Help is looked for before any other check, so it is shown even when other arguments are
    // wrong.
    const bool ajudaPedida = [&] {
        for (qsizetype i = 1; i < argumentos.size() && argumentos.at(i) != QStringLiteral("--"); ++i)
            if (argumentos.at(i) == QStringLiteral("-h") || argumentos.at(i) == QStringLiteral("--help"))
                return true;
        return false;
    }();
    if (ajudaPedida) {
        EscreverSaida(textoAjuda());
        return 0;
    }
    if (const auto falta = faltaValor(argumentos))
        return erroUso(*falta);
    if (!parser_.parse(argumentos)) {
        // Named as it was typed: "--xyz" rather than the parser's bare "xyz".
        for (qsizetype i = 1; i < argumentos.size(); ++i) {
            const QString& a = argumentos.at(i);
            // The first argument with a dash that names no option is reported as typed; otherwise
            // the parser's own text is used.
            if (a.startsWith(QLatin1Char('-')) && a.size() > 1 && !opcaoDe(a))
                return erroUso(
                    QStringLiteral("op\u00E7\u00E3o desconhecida: %1").arg(a.section(QLatin1Char('='), 0, 0)));
        }
        return erroUso(parser_.errorText());
    }
    if (parser_.isSet(VERSAO)) {
        EscreverSaida(textoVersao());
        return 0;
    }
    // Positional arguments are refused unless the description accepts them.
    if (!descricao_.aceitaArgumentos && !parser_.positionalArguments().isEmpty())
        return erroUso(QStringLiteral("argumento inesperado: %1").arg(parser_.positionalArguments().first()));
    return std::nullopt;
}

QString LinhaComando::textoAjuda() const
{
    QString texto = QStringLiteral("Uso: %1 %2\n\n%3\n\nOp\u00E7\u00F5es:\n")
                        .arg(descricao_.programa, descricao_.sintaxe, descricao_.resumo);
    for (const QCommandLineOption& opcao : opcoes_)
        if (!(opcao.flags() & QCommandLineOption::HiddenFromHelp))
            texto += LinhaOpcao(opcao);
    if (!descricao_.codigosSaida.isEmpty())
        texto += QStringLiteral("\nC\u00F3digos de sa\u00EDda:\n") + descricao_.codigosSaida;
    if (!descricao_.secoes.isEmpty())
        texto += QLatin1Char('\n') + descricao_.secoes;
    if (!descricao_.exemplo.isEmpty())
        texto += QStringLiteral("\nExemplo:\n") + descricao_.exemplo;
    return texto;
}

QString LinhaComando::textoVersao() const
{
    return descricao_.programa + QLatin1Char(' ') + QStringLiteral(GEDRA_VERSAO) + QLatin1Char('\n');
}

void LinhaComando::diagnostico(const QString& texto) const
{
    EscreverErro(descricao_.programa + QStringLiteral(": ") + texto + QLatin1Char('\n'));
}

int LinhaComando::erroUso(const QString& texto) const
{
    diagnostico(texto);
    EscreverErro(QStringLiteral("Tente \"%1 --help\" para mais informa\u00E7\u00F5es.\n").arg(descricao_.programa));
    // Usage errors exit with 2, the same code aplicarPastaConfiguracao returns.
    return 2;
}
