/*
 * Runs the command-line comparison of two deliveries. It checks the options, opens both deliveries
 * and lists their sets, and refuses any output file that would overwrite a file of either
 * delivery. It then prints each set's lines and summary on standard output and writes the optional
 * JSON and PDF report. Any exception along the way becomes a diagnostic and code 2, even after
 * lines were already printed; otherwise the result is 1 when any set differs and 0 when none does.
 */
#include "batch/ComparacaoLinhaComando.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <QGuiApplication>

#include "format/GravacaoArquivo.h"
#include "format/Plataforma.h"
#include "format/Texto1252.h"
#include "linhacomando/LinhaComando.h"
#include "relatorio/RelatorioComparacao.h"
#include "validation/ComparacaoEntregas.h"
#include "validation/FonteEntrega.h"
#include "validation/Recibo.h"
#include "validation/SaidaComparacao.h"

namespace {

constexpr int IGUAIS = 0;
constexpr int DIFEREM = 1;
constexpr int PROBLEMA = 2;

QString Utf8(const std::string& cp1252)
{
    return QString::fromStdString(Utf8De1252(cp1252));
}

// What the reports must never overwrite: the files of either delivery, a package itself
// and the receipts beside the files.
QStringList ArquivosProtegidos(const FonteEntrega& fonte, const std::vector<ConjuntoArquivos>& conjuntos)
{
    QStringList protegidos;
    // A package is protected only as the package file itself; a folder protects its manifest and
    // every file of every listed set.
    if (fonte.pacote()) {
        protegidos << QString::fromStdString(fonte.caminho());
        return protegidos;
    }
    protegidos << QString::fromStdString(fonte.caminho() + '/' + NOME_MANIFESTO);
    for (const ConjuntoArquivos& c : conjuntos)
        for (const ArquivoDoConjunto& a : c.arquivos)
            protegidos << QString::fromStdString(fonte.caminho() + '/' + a.nome);
    return protegidos;
}

CabecalhoRelatorio CabecalhoComparacao(const std::string& atual, const std::string& anterior)
{
    const auto absoluto = [](const std::string& caminho) {
        std::error_code erro;
        const auto a = std::filesystem::absolute(CaminhoSistema(caminho), erro);
        // When the absolute path cannot be built, the path as given is kept; either way the header
        // text ends up in CP-1252 like the rest of the report.
        return Cp1252DeUtf8(erro ? caminho : TextoCaminho(a.lexically_normal()));
    };
    CabecalhoRelatorio cabecalho;
    cabecalho.nome = "Entrega atual: " + absoluto(atual);
    cabecalho.endereco = "Comparada com a entrega anterior: " + absoluto(anterior);
    return cabecalho;
}

} // namespace

int ExecutarComparacao(const LinhaComando& linha, const QString& atualArg, int argc, char** argv)
{
    if (linha.tem(QStringLiteral("ano")))
        return linha.erroUso(QStringLiteral("--ano n\u00E3o vale com --comparar"));
    const QString anteriorArg = linha.valor(QStringLiteral("comparar"));
    if (anteriorArg.isEmpty())
        return linha.erroUso(QStringLiteral("--comparar pede a pasta ou o pacote (.zip) da entrega anterior"));
    // Output paths are checked before anything is read, so an unusable --json or --relatorio path
    // fails with code 2 without opening either delivery.
    for (const char* opcao : {"json", "relatorio"})
        if (linha.tem(QString::fromLatin1(opcao)))
            if (const auto motivo = LinhaComando::impedimentoArquivo(linha.valor(QString::fromLatin1(opcao)))) {
                linha.diagnostico(QStringLiteral("--%1 ").arg(QString::fromLatin1(opcao)) + *motivo);
                return PROBLEMA;
            }
    // Left empty, every company is compared; the same value filters both listings and
    // CompararEntregas, so both sides are always cut alike.
    std::optional<std::string> soEmpresa;
    if (linha.tem(QStringLiteral("empresa")))
        soEmpresa = linha.valor(QStringLiteral("empresa")).toStdString();
    const std::string atualCaminho = atualArg.toStdString();
    const std::string anteriorCaminho = anteriorArg.toStdString();

    std::vector<ComparacaoConjunto> comparacoes;
    try {
        const FonteEntrega atual(atualCaminho);
        const FonteEntrega anterior(anteriorCaminho);
        const auto conjuntosAtual = atual.conjuntos(soEmpresa);
        const auto conjuntosAnterior = anterior.conjuntos(soEmpresa);
        QList<LinhaComando::ArquivoDeOpcao> saidas;
        for (const char* opcao : {"json", "relatorio"})
            if (linha.tem(QString::fromLatin1(opcao)))
                saidas.append({QString::fromLatin1(opcao), linha.valor(QString::fromLatin1(opcao))});
        // This runs only after both deliveries are listed, because the protected names come from
        // their sets; both output files are checked against the files of both deliveries at once.
        if (const auto conflito = LinhaComando::conflitoDeArquivos(
                saidas, ArquivosProtegidos(atual, conjuntosAtual) + ArquivosProtegidos(anterior, conjuntosAnterior),
                QStringLiteral("\u00E9 um arquivo das entregas comparadas; escolha outro arquivo"))) {
            linha.diagnostico(*conflito);
            return PROBLEMA;
        }
        // Only two empty sides stop the run; one empty side still goes on to the comparison.
        if (conjuntosAtual.empty() && conjuntosAnterior.empty()) {
            linha.diagnostico(
                QStringLiteral("nenhum conjunto de arquivos digitais em %1 nem em %2").arg(atualArg, anteriorArg));
            return PROBLEMA;
        }
        comparacoes = CompararEntregas(atual, anterior, soEmpresa);
        for (const ComparacaoConjunto& c : comparacoes) {
            for (const std::string& texto : LinhasComparacao(c))
                std::printf("%s\n", Utf8De1252(texto).c_str());
            std::printf("%s\n", Utf8De1252(LinhaResumoComparacao(c)).c_str());
        }
        // Flushed before the output files are written, so the printed lines are out before a
        // diagnostic that a failed write may print.
        std::fflush(stdout);
        if (linha.tem(QStringLiteral("json")))
            GravarArquivoInteiro(linha.valor(QStringLiteral("json")).toStdString(),
                                 JsonComparacao(comparacoes, Cp1252DeUtf8(atualCaminho),
                                                Cp1252DeUtf8(anteriorCaminho)));
        if (linha.tem(QStringLiteral("relatorio"))) {
            // Qt receives at most the program name, so it does not parse the command's own
            // options; the application exists only for the PDF and ends with this block.
            int qargc = argc > 0 ? 1 : 0;
            QGuiApplication app(qargc, argv);
            GravarRelatorioComparacaoPdf(linha.valor(QStringLiteral("relatorio")).toStdString(),
                                         CabecalhoComparacao(atualCaminho, anteriorCaminho), comparacoes);
        }
    } catch (const std::exception& e) {
        linha.diagnostico(Utf8(e.what()));
        return PROBLEMA;
    }
    // This is reached only when everything was read and written; the first set that is not equal
    // decides code 1.
    for (const ComparacaoConjunto& c : comparacoes)
        if (!c.igual())
            return DIFEREM;
    return IGUAIS;
}
