#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>

// The command line of every Gedra program, the GNU way: --help/-h and --version answer
// on standard output and end with 0; "--opcao valor" and "--opcao=valor" both work; a
// mistake is told on standard error as "programa: o que: por quê" followed by a hint
// to --help, and ends with 2. Texts are UTF-8 (the terminal's), not Windows-1252.
//
// A program describes itself and its options, then calls interpretar():
//
//   LinhaComando linha({.programa = u"gedra-x"_s, .sintaxe = u"--saida PASTA"_s,
//                       .resumo = u"Faz x."_s, .codigosSaida = u"  0  feito\n"_s});
//   linha.adicionar(LinhaComando::opcaoConfig());          // reads Murt.ini
//   linha.adicionar({u"saida"_s, u"pasta dos arquivos"_s, u"PASTA"_s});
//   if (const auto fim = linha.interpretar(argc, argv)) return *fim;
//   if (const auto fim = linha.aplicarPastaConfiguracao()) return *fim;
//   const QString saida = linha.valor(u"saida"_s);
// Its text is also the program's manual page (help2man at build time).
class LinhaComando {
public:
    struct Descricao {
        QString programa{};            // "gedra-lote": the name in messages, --version and --help
        QString sintaxe{};             // what follows the name on the "Uso:" line
        QString resumo{};              // one or two lines: what the program does
        QString codigosSaida{};        // one line per exit status, under "Códigos de saída:"
        QString secoes{};              // further paragraphs of --help
        QString exemplo{};             // one or more command lines, shown under "Exemplo:"
        bool aceitaArgumentos = false; // arguments that are not options (GedraMURT8's)
    };

    explicit LinhaComando(Descricao descricao);

    void adicionar(const QCommandLineOption& opcao);
    // An option whose empty value means something ("--empresa=" for the consolidated
    // set) rather than a forgotten one.
    void adicionarAceitandoVazio(const QCommandLineOption& opcao);

    // "--config PASTA", the same in every program that reads Murt.ini.
    static QCommandLineOption opcaoConfig();
    // After interpretar(): --config, when given, must name a folder (told, and 2 when
    // not); it becomes the one place where Murt.ini is looked for.
    std::optional<int> aplicarPastaConfiguracao() const;
    // "Murt.ini: arquivo não encontrado; procurado em:" and each place looked in, or
    // nothing when one of them holds it.
    static std::optional<QString> murtIniNaoEncontrado();
    // The paragraph of --help (and so of the manual page) that tells where Murt.ini is
    // looked for.
    static QString secaoConfiguracoes();
    // The text of an example of --help as this platform's users write it: `linux`
    // ("~/srp/erros.txt") on Linux, `windows` ("C:\\SRP\\erros.txt") on Windows.
    static QString exemploDaPlataforma(const QString& linux, const QString& windows);

    // Why a file cannot be written at that path (its folder must exist and take new
    // files), or nothing: checked before anything is written, so that a mistake leaves
    // nothing behind.
    static std::optional<QString> impedimentoArquivo(const QString& caminho);
    // "PASTA: a pasta não existe", "PASTA: não é uma pasta", or nothing.
    static std::optional<QString> impedimentoPasta(const QString& caminho);
    // Files that report options would write: refused when one is a file that must not be
    // overwritten (`protegidos`, said why by `porque`) or the same file as an earlier
    // option's. Compared resolved (links followed, "." and ".." gone), so another spelling
    // of the same file is caught. The diagnostic names the option and the file.
    struct ArquivoDeOpcao {
        QString opcao; // without the dashes
        QString caminho;
    };
    static std::optional<QString> conflitoDeArquivos(const QList<ArquivoDeOpcao>& opcoes, const QStringList& protegidos,
                                                     const QString& porque);
    // Refused when the file an option would write has, as spelt or where its links lead,
    // a name that `recusa` refuses (it tells why): "--opcao caminho: why". Whatever the
    // folder, so that neither spelling of a link can hide the file it would replace.
    static std::optional<QString> nomeRecusado(const QList<ArquivoDeOpcao>& opcoes,
                                               const std::function<std::optional<QString>(const QString&)>& recusa);

    // Parses the arguments (argv[0] included). Empty: go on. Otherwise the program ends
    // with that status: 0 after --help or --version, 2 after a usage mistake (told).
    std::optional<int> interpretar(int argc, char** argv);
    std::optional<int> interpretar(const QStringList& argumentos);

    bool tem(const QString& opcao) const { return parser_.isSet(opcao); }
    QString valor(const QString& opcao) const { return parser_.value(opcao); }
    QStringList argumentos() const { return parser_.positionalArguments(); }

    QString textoAjuda() const;
    QString textoVersao() const;
    const QString& programa() const { return descricao_.programa; }

    // "programa: o que: por quê" on standard error.
    void diagnostico(const QString& texto) const;
    // A usage mistake: the diagnostic and the hint to --help; gives 2.
    int erroUso(const QString& texto) const;

private:
    // The option named by a "-x", "--xyz" or "--xyz=..." argument; null when none of ours.
    const QCommandLineOption* opcaoDe(const QString& argumento) const;
    std::optional<QString> faltaValor(const QStringList& argumentos) const;

    Descricao descricao_;
    QList<QCommandLineOption> opcoes_;
    QStringList aceitamVazio_;
    QCommandLineParser parser_;
};

// Keeps Qt's own chatter off standard error (the XDG_RUNTIME_DIR notice of a program
// started without a session, debugging lines). In a command (lote) only Qt's critical
// messages pass; in the window program its warnings pass too.
void SilenciarAvisosQt(bool lote);

// Writes UTF-8 text to standard output or standard error and flushes it.
void EscreverSaida(const QString& texto);
void EscreverErro(const QString& texto);
