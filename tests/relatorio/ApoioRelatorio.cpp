/*
 * Helpers for the report tests. GarantirAplicacaoGui makes sure a Qt GUI application exists before
 * anything is painted. TextoPdf and InfoPdf read a written PDF back by running the poppler tools
 * pdftotext and pdfinfo through ExecutarComando, returning only the captured output.
 * LogComProblemas builds a synthetic error log with a chosen number of problem blocks, so paging
 * and PDF tests can predict its exact line count.
 */
#include "ApoioRelatorio.h"

#include <sstream>
#include <stdexcept>

#include <QGuiApplication>

#include "apoio/Processo.h"

namespace {

// Wraps the text in single quotes so that a path with spaces reaches the command line as one
// argument.
std::string Aspas(const std::string& texto)
{
    return "'" + texto + "'";
}

} // namespace

void GarantirAplicacaoGui()
{
    // Only one Qt application may exist per process, so every call after the first returns here,
    // including the ones from each test's SetUp.
    if (QCoreApplication::instance() != nullptr)
        return;
    // A platform the caller already chose is kept; otherwise "offscreen" lets the tests paint
    // without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // These are static because QGuiApplication keeps referring to argc and argv for as long as it
    // lives.
    static int argc = 1;
    static char nome[] = "testes_relatorio";
    static char* argv[] = {nome, nullptr};
    // Never destroyed: torn down among the static destructors it would outlive the
    // Qt internals it owns and crash the test program on exit.
    new QGuiApplication(argc, argv);
}

std::string TextoPdf(const std::string& caminho, int pagina)
{
    std::string opcoes = "-layout -enc UTF-8 ";
    // A page of zero or less extracts the whole document; a positive page limits pdftotext to that
    // one page with -f and -l, and the trailing "-" sends the text to standard output.
    if (pagina > 0)
        opcoes += "-f " + std::to_string(pagina) + " -l " + std::to_string(pagina) + " ";
    return ExecutarComando("pdftotext " + opcoes + Aspas(caminho) + " -").saida;
}

std::string InfoPdf(const std::string& caminho, const std::string& campo)
{
    std::istringstream linhas(ExecutarComando("pdfinfo " + Aspas(caminho)).saida);
    for (std::string linha; std::getline(linhas, linha);) {
        // Only a line that starts with the field name and a colon matches. For example, with campo
        // "Pages" the line "Pages:          3" skips the spaces after the colon and returns "3".
        // The first match wins, and a missing field returns an empty string.
        if (linha.rfind(campo + ":", 0) != 0)
            continue;
        const auto inicio = linha.find_first_not_of(' ', campo.size() + 1);
        return inicio == std::string::npos ? std::string() : linha.substr(inicio);
    }
    return {};
}

std::vector<std::string> LogComProblemas(int blocos)
{
    // The log has 2 opening lines, 6 lines per block and 3 closing lines, so 21 blocks give 2 +
    // 126 + 3 = 131 lines.
    std::vector<std::string> log = {"====================== RELACAO DE ERROS E INCONCISTENCIAS =========", ""};
    for (int i = 1; i <= blocos; ++i) {
        // Account numbers start at 1001, so every block's text is distinct.
        const std::string numero = std::to_string(1000 + i);
        log.push_back("====================== PROBLEMA ===================================");
        log.push_back("CONTA " + numero + " SEM DESCRI\xC7\xC3O NO PLANO DE CONTAS");
        log.push_back("SOLUCAO: ----------------------------------------------------------");
        log.push_back("INFORME A DESCRI\xC7\xC3O DA CONTA " + numero + " NO PLANO DE CONTAS");
        log.push_back("-------------------------------------------------------------------");
        log.push_back("");
    }
    const std::string igual(67, '=');
    log.push_back(igual);
    log.push_back("FORAM ENCONTRADOS " + std::to_string(blocos) + " ERROS NA GERACAO DOS ARQUIVOS");
    log.push_back(igual);
    return log;
}
