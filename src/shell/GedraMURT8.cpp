// GedraMURT8: the window program. Command line: argument 2 is the operator's user name
// ("design" also opens the package information window first). The options (--config,
// --help, --version) are read before any window exists, so that --help and --version
// answer without a screen, and are taken out before the arguments are counted.
#include <QStringList>

#include "linhacomando/LinhaComando.h"
#include "shell/AplicacaoGedra.h"
#include "shell/EncerramentoPorSinal.h"
#include "shell/InicioGedra.h"
#include "shell/SessaoGrafica.h"
#include "shell/TabelaUnidades.h"
#include "shell/UPrincipalGedra.h"
#include "windows/InterfaceUsuario.h"
#include "windows/PackForm.h"

namespace {

// The description that the executable carries for the package window.
constexpr const char* DESCRICAO_PROGRAMA = "Gerador de Arquivos - Gedra: arquivos digitais da SRP";

LinhaComando::Descricao Descricao()
{
    return {
        .programa = QStringLiteral("GedraMURT8"),
        .sintaxe = QStringLiteral("[OP\u00C7\u00C3O]... [ARGUMENTO1 [USU\u00C1RIO]]"),
        .resumo = QStringLiteral(
            "Gerador de Arquivos - Gedra: a janela que gera os quatro arquivos digitais da SRP do\n"
            "exerc\u00EDcio do Murt.ini. O m\u00F3dulo principal do sistema o chama com o nome do\n"
            "operador no segundo argumento (mostrado na barra de estado); com \"design\" a janela de\n"
            "informa\u00E7\u00F5es de pacotes abre primeiro. As \u00FAltimas escolhas ficam no RARIVIDEZE.ini\n"
            "da pasta de dados do ano."),
        .codigosSaida = QStringLiteral(
            "  0  o programa foi fechado\n"
            "  1  a base de dados do exerc\u00EDcio n\u00E3o p\u00F4de ser aberta (a mensagem foi mostrada)\n"
            "  2  erro nos argumentos, ou nenhuma sess\u00E3o gr\u00E1fica onde abrir a janela\n"),
        .secoes = LinhaComando::secaoConfiguracoes(),
        .exemplo =
            QStringLiteral("  GedraMURT8 --config %1 \"\" operador\n")
                .arg(LinhaComando::exemploDaPlataforma(QStringLiteral("/srv/murt"), QStringLiteral("C:\\MURT_8"))),
        .aceitaArgumentos = true,
    };
}

} // namespace

int main(int argc, char** argv)
{
    // The signals first, while this is the only thread: every thread to come (Qt's, the
    // database client's) starts with them blocked, and only the program's own takes them.
    SinaisEncerramento sinais;
    SilenciarAvisosQt(false);
    LinhaComando linha(Descricao());
    linha.adicionar(LinhaComando::opcaoConfig());
    if (const auto fim = linha.interpretar(argc, argv))
        return *fim;
    if (const auto fim = linha.aplicarPastaConfiguracao())
        return *fim;
    if (const auto falta = FaltaSessaoGrafica(argc, argv)) {
        linha.diagnostico(*falta);
        return 2;
    }
    TratarFalhaDaPlataforma(linha.programa());

    // The window then says the database is missing, as it always has; this says why.
    if (const auto ausente = LinhaComando::murtIniNaoEncontrado())
        linha.diagnostico(*ausente);

    AplicacaoGedra aplicacao(argc, argv);
    InterfaceUsuarioQt iu;
    aplicacao.definirInterface(&iu);
    RegistrarUnidadesExecutavel(GEDRA_UNIDADES, GEDRA_QUANTIDADE_UNIDADES, DESCRICAO_PROGRAMA);

    // The window counts its arguments from the program's path, as the suite passes them.
    const QStringList argumentos = QStringList{QApplication::arguments().value(0)} + linha.argumentos();
    TfrmPrincipalGedra janela(argumentos, iu);
    // From the start: a message box of the start-up must not keep the program from
    // ending when the session ends.
    EncerrarAoReceberSinal(&janela, sinais, [&janela] { janela.pedidoDeEncerramento(); });
    if (!IniciarGedra(janela))
        return 1;
    const int resultado = aplicacao.exec();
    delete Form1;
    return resultado;
}
