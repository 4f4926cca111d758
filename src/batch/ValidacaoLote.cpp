/*
 * Validates what a batch run generated, either one entity's set against its receipt or every
 * entity's set of a run, and hands the results to EntregarConjuntos. That function prints the
 * summary table, or only the undeliverable sets when silent. When asked, it writes the findings as
 * text, writes the PDF validation report and builds the delivery package. The return value says
 * whether every set can be delivered, whether or not a package was written.
 */
#include "batch/ValidacaoLote.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>

#include <QGuiApplication>

#include "format/GravacaoArquivo.h"
#include "format/Plataforma.h"
#include "format/Texto1252.h"
#include "generation/GeracaoTodasEntidades.h"
#include "relatorio/RelatorioValidacao.h"
#include "settings/Configuracao.h"
#include "validation/PacoteEntrega.h"
#include "validation/SaidaValidacao.h"
#include "validation/Validacao.h"

namespace {

std::string NomeBase(const std::string& caminho)
{
    return std::filesystem::path(caminho).filename().string();
}

// Each line is converted to UTF-8 and written in binary mode, so "\n" stays unchanged; a failed
// flush throws a CP-1252 message.
void GravarLinhas(const std::string& caminho, const std::vector<std::string>& linhas)
{
    std::ofstream f(caminho, std::ios::binary | std::ios::trunc);
    for (const std::string& l : linhas)
        f << Utf8De1252(l) << '\n';
    if (!f.flush())
        throw std::runtime_error("N\xE3o foi poss\xEDvel gravar " + Cp1252DeUtf8(caminho));
}

// What follows the validation of a run's sets: the summary, and when asked the
// findings as text, the validation report and the package.
bool EntregarConjuntos(const std::vector<ResultadoValidacao>& conjuntos, const std::vector<std::string>& resumo,
                       const PedidoValidacaoLote& pedido, const CabecalhoRelatorio& cabecalho)
{
    // An empty list counts as deliverable.
    bool entregaveis = true;
    for (const ResultadoValidacao& r : conjuntos)
        entregaveis = entregaveis && r.entregavel();
    // Silent: no summary table, only each set that cannot be delivered, as an error.
    if (!pedido.silencioso)
        for (const std::string& linha : resumo)
            std::printf("%s\n", Utf8De1252(linha).c_str());
    else
        for (const ResultadoValidacao& r : conjuntos)
            if (!r.entregavel())
                std::fprintf(stderr, "gedra-lote: %s\n", Utf8De1252(LinhaResumoConjunto(r)).c_str());
    std::fflush(stdout);

    // The text file holds each set's diagnostics first, then the summary lines.
    if (!pedido.arquivoTexto.empty()) {
        std::string texto;
        for (const ResultadoValidacao& r : conjuntos)
            for (const std::string& linha : LinhasDiagnostico(r))
                texto += Utf8De1252(linha) + '\n';
        for (const std::string& linha : resumo)
            texto += Utf8De1252(linha) + '\n';
        GravarArquivoInteiro(pedido.arquivoTexto, texto);
    }
    // Example: three sets, one with errors, without --mesmo-com-erros: nothing is packaged, the
    // plural message is printed and the function returns false.
    const bool empacotar = !pedido.arquivoPacote.empty() && (entregaveis || pedido.mesmoComErros);
    if (!pedido.arquivoPacote.empty() && !empacotar)
        std::fprintf(stderr, "gedra-lote: %s\n",
                     Utf8De1252(std::string(conjuntos.size() > 1 ? "h\xE1 conjuntos com erros na valida\xE7\xE3o e "
                                                                   "nada foi empacotado"
                                                                 : "o conjunto tem erros na valida\xE7\xE3o e n\xE3o "
                                                                   "foi empacotado") +
                                " (use --mesmo-com-erros para empacotar assim mesmo)")
                         .c_str());
    // The temporary folder lives until the function returns, so the PDF and log written there
    // still exist when the package is built.
    std::optional<PastaTemporaria> temporaria;
    std::string arquivoPdf = pedido.arquivoPdf;
    if (empacotar) {
        temporaria.emplace();
        // A package always carries the report, so without a --pdf path the PDF is written into the
        // temporary folder.
        if (arquivoPdf.empty())
            arquivoPdf = temporaria->caminho("relatorio_validacao.pdf");
    }
    if (!arquivoPdf.empty()) {
        // The PDF needs Qt Gui; main chose the platform (offscreen without a screen).
        std::unique_ptr<QGuiApplication> aplicacao;
        // A second application is never created; argc and argv are static because QGuiApplication
        // keeps references to them for its whole life.
        if (QCoreApplication::instance() == nullptr) {
            static int argc = 1;
            static char nome[] = "gedra-lote";
            static char* argv[] = {nome, nullptr};
            aplicacao = std::make_unique<QGuiApplication>(argc, argv);
        }
        GravarRelatorioValidacaoPdf(arquivoPdf, cabecalho, conjuntos);
    }
    if (empacotar) {
        // The attachments are the PDF, the error log and, when given, the error report, each
        // stored under its file name.
        std::vector<ArquivoPacote> anexos{{arquivoPdf, NomeBase(arquivoPdf)}};
        std::string log = pedido.arquivoLog;
        // Without a log file of its own, the run's logged errors are written to a temporary file
        // for the package.
        if (log.empty()) {
            log = temporaria->caminho("log_erros.txt");
            GravarLinhas(log, pedido.logErros);
        }
        anexos.push_back({log, NomeBase(log)});
        if (!pedido.arquivoRelatorioErros.empty())
            anexos.push_back({pedido.arquivoRelatorioErros, NomeBase(pedido.arquivoRelatorioErros)});
        GravarPacoteEntrega(pedido.arquivoPacote, conjuntos, anexos);
        if (!pedido.silencioso)
            std::printf("Pacote de entrega: %s\n", pedido.arquivoPacote.c_str());
    }
    return entregaveis;
}

} // namespace

bool ValidarSaidaDoLote(const EntradaGeracao& entrada, const PedidoValidacaoLote& pedido,
                        const CabecalhoRelatorio& cabecalho, const OrigemRecibo& origem)
{
    // A single set, summarized in one line.
    const ResultadoValidacao r = ValidarComRecibo(CaminhoLocal(entrada.caminho), entrada.empresa, origem);
    return EntregarConjuntos({r}, {LinhaResumoConjunto(r)}, pedido, cabecalho);
}

bool ValidarTodasDoLote(ConexaoBanco& Conexao, const EntradaGeracao& entrada, const ResultadoTodasEntidades& rodada,
                        const PedidoValidacaoLote& pedido, const CabecalhoRelatorio& cabecalho,
                        const std::string& operador)
{
    // Every set of the run, with the run's own summary lines.
    const std::vector<ResultadoValidacao> conjuntos = ValidarTodosConjuntos(Conexao, entrada, rodada, operador);
    return EntregarConjuntos(conjuntos, LinhasResumoTodas(rodada, conjuntos), pedido, cabecalho);
}
