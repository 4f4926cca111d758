// gedra-validar: checks digital file sets before they are delivered, whoever wrote them.
// `gedra-validar --help` tells the options, the output form and the exit status.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <QFile>
#include <QGuiApplication>

#include "batch/ComparacaoLinhaComando.h"
#include "format/GravacaoArquivo.h"
#include "format/Plataforma.h"
#include "format/Texto1252.h"
#include "linhacomando/LinhaComando.h"
#include "relatorio/RelatorioValidacao.h"
#include "validation/JsonValidacao.h"
#include "validation/Recibo.h"
#include "validation/SaidaValidacao.h"
#include "validation/Validacao.h"

namespace {

// The exit statuses listed in --help: no error, at least one error, and usage, input or I/O
// problems.
constexpr int SEM_ERRO = 0;
constexpr int COM_ERRO = 1;
constexpr int ENTRADA = 2;

// aceitaArgumentos lets the positional PASTA through to linha.argumentos(), which main requires
// exactly once.
LinhaComando::Descricao Descricao()
{
    return {
        .programa = QStringLiteral("gedra-validar"),
        .sintaxe = QStringLiteral("PASTA [OP\u00C7\u00C3O]..."),
        .resumo =
            QStringLiteral("Confere, antes da entrega, cada conjunto de arquivos digitais da SRP (centros de custo,\n"
                           "lan\u00E7amentos, saldos mensais e plano de contas) que houver na PASTA, gravado pelo\n"
                           "Gedra ou por outro programa."),
        .codigosSaida =
            QStringLiteral("  0  nenhum erro nos arquivos (avisos n\u00E3o impedem a entrega)\n"
                           "  1  ao menos um erro: o conjunto n\u00E3o pode ser entregue\n"
                           "  2  erro de uso, nenhum conjunto de arquivos na PASTA, ou um arquivo que n\u00E3o\n"
                           "     p\u00F4de ser lido ou gravado\n"),
        // Laid out for help2man too: "TERM  description" lines become a list in the manual page.
        .secoes = QStringLiteral(
            "Sa\u00EDda:\n"
            "  Na sa\u00EDda padr\u00E3o, uma linha por conclus\u00E3o, na forma que os editores reconhecem:\n"
            "    ARQUIVO:LINHA: erro: texto   impede a entrega do conjunto\n"
            "    ARQUIVO:LINHA: aviso: texto  n\u00E3o impede, mas merece um olhar\n"
            "  (LINHA 0: o arquivo inteiro ou o conjunto). O texto come\u00E7a pela chave (conta, dia,\n"
            "  m\u00EAs, entidade ou centro de custo) e a linha seguinte, \"  solu\u00E7\u00E3o: ...\", diz\n"
            "  o que fazer. Depois, uma linha de resumo por\n"
            "  conjunto, com o veredito, como\n"
            "    Valida\u00E7\u00E3o: 2 erros, 1 aviso (entidade 3: 4 arquivos, 17 registros) \u2014 N\u00C3O PODE SER "
            "ENTREGUE\n"
            "  Os erros de uso, de leitura e de grava\u00E7\u00E3o v\u00E3o para a sa\u00EDda de erros.\n"
            "\n"
            "Compara\u00E7\u00E3o de duas entregas (--comparar ANTERIOR):\n"
            "  PASTA e ANTERIOR s\u00E3o pastas de sa\u00EDda ou pacotes de entrega (.zip), lidos sem\n"
            "  desempacotar. Cada conjunto da PASTA \u00E9 comparado com o da mesma entidade em\n"
            "  ANTERIOR, registro a registro pela chave do conte\u00FAdo (a ordem n\u00E3o importa), uma\n"
            "  linha por diferen\u00E7a, na linha da entrega atual (0 se s\u00F3 a anterior a tem):\n"
            "    ARQUIVO:LINHA: alterado (anterior: linha N): chave: campo de X para Y\n"
            "    ARQUIVO:LINHA: inclu\u00EDdo: chave: valores\n"
            "    ARQUIVO:0: exclu\u00EDdo (anterior: linha N): chave: valores\n"
            "  e uma linha de resumo por conjunto, como\n"
            "    Compara\u00E7\u00E3o: 1 lan\u00E7amento inclu\u00EDdo, 0 exclu\u00EDdos, 1 alterado; saldos de 2 "
            "contas\n"
            "    em 10 meses diferem (entidade 3)\n"
            "  Um arquivo cujo SHA-256 \u00E9 o mesmo nos recibos (SHA256SUMS) das duas entregas \u00E9\n"
            "  dado por inalterado sem ser lido. Sa\u00EDda como a do diff: 0 iguais, 1 diferem,\n"
            "  2 problema. --json e --relatorio gravam a compara\u00E7\u00E3o; --ano n\u00E3o vale aqui.\n"),
        .exemplo = QStringLiteral("  gedra-validar %1 --empresa 3 --relatorio %2\n"
                                  "  gedra-validar %1 --comparar %3 --relatorio %4\n")
                       .arg(LinhaComando::exemploDaPlataforma(QStringLiteral("~/srp"), QStringLiteral("C:\\SRP")),
                            LinhaComando::exemploDaPlataforma(QStringLiteral("~/srp/validacao.pdf"),
                                                              QStringLiteral("C:\\SRP\\validacao.pdf")),
                            LinhaComando::exemploDaPlataforma(QStringLiteral("~/srp-marco.zip"),
                                                              QStringLiteral("C:\\SRP-marco.zip")),
                            LinhaComando::exemploDaPlataforma(QStringLiteral("~/comparacao.pdf"),
                                                              QStringLiteral("C:\\comparacao.pdf"))),
        .aceitaArgumentos = true,
    };
}

bool AnoDeQuatroAlgarismos(const QString& texto)
{
    // Exactly four ASCII digits, and not 0000: "2024" passes, while "0000", "924" and " 2024"
    // fail.
    if (texto.size() != 4 || texto == QStringLiteral("0000"))
        return false;
    for (QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

std::string Local(const QString& texto)
{
    return texto.toStdString();
}

// Files on their own carry no municipality: the header names the folder instead, and
// the exercise of the first set.
CabecalhoRelatorio CabecalhoDaPasta(const std::string& pasta, const std::vector<ResultadoValidacao>& resultados)
{
    // Files alone carry no municipality, so the header names the folder and takes the exercise of
    // the first set.
    CabecalhoRelatorio cabecalho;
    std::error_code erro;
    // The error-code overload never throws. A path that cannot be made absolute falls back to the
    // argument as given.
    const auto absoluta = std::filesystem::absolute(CaminhoSistema(pasta), erro);
    cabecalho.nome = "Pasta: " + Cp1252DeUtf8(erro ? pasta : TextoCaminho(absoluta.lexically_normal()));
    // GEDRA_VERSAO is joined to the literal at compile time.
    cabecalho.endereco = "Arquivos gerados por qualquer programa, validados por gedra-validar " GEDRA_VERSAO;
    // The exercise is left unset when there are no results or when the first set's year is 0.
    if (!resultados.empty() && resultados.front().ano != 0)
        cabecalho.exercicio = std::to_string(resultados.front().ano);
    return cabecalho;
}

} // namespace

int main(int argc, char** argv)
{
    // The environment first, while this is the only thread: the PDF report needs Qt Gui,
    // and without a screen the offscreen platform will do.
    if (!std::getenv("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    SilenciarAvisosQt(true);
    LinhaComando linha(Descricao());
    linha.adicionarAceitandoVazio(
        {QStringLiteral("empresa"),
         QStringLiteral("s\u00F3 o conjunto da entidade cont\u00E1bil E; vazio (--empresa=) s\u00F3 o\n"
                        "consolidado; sem a op\u00E7\u00E3o, cada conjunto da pasta"),
         QStringLiteral("E")});
    linha.adicionar({QStringLiteral("ano"),
                     QStringLiteral("exerc\u00EDcio dos arquivos, com quatro algarismos (sem a op\u00E7\u00E3o: o\n"
                                    "ano dos registros)"),
                     QStringLiteral("AAAA")});
    linha.adicionar({QStringLiteral("json"),
                     QStringLiteral("grava as conclus\u00F5es e os totais de controle em ARQUIVO, em JSON"),
                     QStringLiteral("ARQUIVO")});
    linha.adicionar({QStringLiteral("relatorio"),
                     QStringLiteral("grava o relat\u00F3rio da valida\u00E7\u00E3o, com o gr\u00E1fico mensal, em\n"
                                    "ARQUIVO.pdf"),
                     QStringLiteral("ARQUIVO.pdf")});
    linha.adicionar({QStringLiteral("comparar"),
                     QStringLiteral("compara cada conjunto da PASTA (ou do pacote .zip) com o da mesma\n"
                                    "entidade na entrega ANTERIOR (pasta ou pacote): registros inclu\u00EDdos,\n"
                                    "exclu\u00EDdos e alterados; sa\u00EDda 0 iguais, 1 diferem, 2 problema"),
                     QStringLiteral("ANTERIOR")});
    if (const auto fim = linha.interpretar(argc, argv))
        return *fim;

    // Every argument is checked before anything is read or written.
    const QStringList posicionais = linha.argumentos();
    // Exactly one positional argument, the folder; a second one is named in the usage error.
    if (posicionais.isEmpty())
        return linha.erroUso(QStringLiteral("falta a PASTA dos arquivos"));
    if (posicionais.size() > 1)
        return linha.erroUso(QStringLiteral("argumento inesperado: %1").arg(posicionais.at(1)));
    // The comparison returns before the --ano check, which the help says does not apply to it.
    if (linha.tem(QStringLiteral("comparar")))
        return ExecutarComparacao(linha, posicionais.first(), argc, argv);
    std::optional<int> anoInformado;
    if (linha.tem(QStringLiteral("ano"))) {
        const QString ano = linha.valor(QStringLiteral("ano"));
        if (!AnoDeQuatroAlgarismos(ano))
            return linha.erroUso(QStringLiteral("ano inv\u00E1lido: %1 (use quatro algarismos)").arg(ano));
        // Only a year that passed the four-digit check reaches toInt, so the value lies between 1
        // and 9999.
        anoInformado = ano.toInt();
    }
    const QString& pastaArg = posicionais.first();
    if (const auto motivo = LinhaComando::impedimentoPasta(pastaArg)) {
        linha.diagnostico(*motivo);
        return ENTRADA;
    }
    for (const char* opcao : {"json", "relatorio"})
        if (linha.tem(QString::fromLatin1(opcao)))
            if (const auto motivo = LinhaComando::impedimentoArquivo(linha.valor(QString::fromLatin1(opcao)))) {
                linha.diagnostico(QStringLiteral("--%1 ").arg(QString::fromLatin1(opcao)) + *motivo);
                return ENTRADA;
            }
    const std::string pasta = Local(pastaArg);
    std::optional<std::string> soEmpresa;
    if (linha.tem(QStringLiteral("empresa")))
        soEmpresa = Local(linha.valor(QStringLiteral("empresa")));

    std::vector<ResultadoValidacao> resultados;
    try {
        // Inside the try, so a folder that cannot be read ends with status 2 through the catch.
        const auto conjuntos = LocalizarConjuntos(pasta, soEmpresa);
        // The findings never land on a file being checked (present or not: a file
        // written under a set's name would join the set), nor both on one file.
        QList<LinhaComando::ArquivoDeOpcao> saidas;
        for (const char* opcao : {"json", "relatorio"})
            if (linha.tem(QString::fromLatin1(opcao)))
                saidas.append({QString::fromLatin1(opcao), linha.valor(QString::fromLatin1(opcao))});
        QStringList arquivosDosConjuntos;
        // Every file of every set found, as a path under the folder; conflitoDeArquivos refuses a
        // --json or --relatorio file that is one of them.
        for (const ConjuntoArquivos& conjunto : conjuntos)
            for (const ArquivoDoConjunto& a : conjunto.arquivos)
                arquivosDosConjuntos << QString::fromStdString(pasta + '/' + a.nome);
        if (const auto conflito = LinhaComando::conflitoDeArquivos(
                saidas, arquivosDosConjuntos,
                QStringLiteral("\u00E9 um dos arquivos digitais a validar; escolha outro arquivo"))) {
            linha.diagnostico(*conflito);
            return ENTRADA;
        }
        if (const auto recusado = LinhaComando::nomeRecusado(saidas, [](const QString& nome) -> std::optional<QString> {
                const std::string motivo = MotivoNomeReservado(nome.toStdString());
                return motivo.empty() ? std::nullopt : std::optional(QString::fromStdString(Utf8De1252(motivo)));
            })) {
            linha.diagnostico(*recusado);
            return ENTRADA;
        }
        // An empty result is an input error. The message says what was looked for: --empresa 3
        // gives " da entidade 3", and --empresa= gives " consolidado".
        if (conjuntos.empty()) {
            const QString qual = !soEmpresa ? QString()
                                 : soEmpresa->empty()
                                     ? QStringLiteral(" consolidado")
                                     : QStringLiteral(" da entidade ") + linha.valor(QStringLiteral("empresa"));
            linha.diagnostico(QStringLiteral("%1: nenhum conjunto de arquivos digitais%2").arg(pastaArg, qual));
            return ENTRADA;
        }
        for (const ConjuntoArquivos& conjunto : conjuntos) {
            // The --ano year is used when given; the receipt then takes the year the validation
            // settled on, left empty when it is 0.
            resultados.push_back(ValidarConjunto(conjunto, anoInformado));
            // The reference is taken after push_back, so a reallocation of resultados cannot leave
            // it stale while the receipt is filled in.
            ResultadoValidacao& r = resultados.back();
            // Files alone tell no database, period or entity name: the receipt says what
            // they are now, and the SHA256SUMS beside them whether they changed since.
            OrigemRecibo origem;
            origem.exercicio = r.ano != 0 ? std::to_string(r.ano) : std::string();
            origem.empresa = conjunto.empresa;
            origem.versao = GEDRA_VERSAO;
            origem.operador = OperadorDoSistema();
            origem.dataHora = DataHoraAgora();
            r.recibo = ReciboDoConjunto(r, std::move(origem));
        }
        // The folder's one SHA256SUMS, checked whole against every set.
        ConferirManifesto(resultados, pasta);
        // ConferirManifesto runs only after every set has its receipt, because the folder has a
        // single SHA256SUMS. Then each set's findings and its summary line are printed, converted
        // from Windows-1252 to UTF-8.
        for (const ResultadoValidacao& r : resultados) {
            for (const std::string& achado : LinhasDiagnostico(r))
                std::printf("%s\n", Utf8De1252(achado).c_str());
            std::printf("%s\n", Utf8De1252(LinhaResumoConjunto(r)).c_str());
        }
        // Flushed before the writes below, so the printed findings come out ahead of any
        // diagnostic on standard error if a write fails.
        std::fflush(stdout);
        if (linha.tem(QStringLiteral("json")))
            GravarArquivoInteiro(Local(linha.valor(QStringLiteral("json"))), JsonValidacao(resultados));
        if (linha.tem(QStringLiteral("relatorio"))) {
            // The PDF needs Qt Gui. The application object lives only for this call and is given
            // argv[0] alone.
            int qargc = 1;
            QGuiApplication app(qargc, argv);
            GravarRelatorioValidacaoPdf(Local(linha.valor(QStringLiteral("relatorio"))),
                                        CabecalhoDaPasta(pasta, resultados), resultados);
        }
    } catch (const std::exception& e) {
        // Any exception from reading, validating or writing ends with status 2 and its message on
        // standard error; the status of the findings is not computed.
        linha.diagnostico(QString::fromStdString(Utf8De1252(e.what())));
        return ENTRADA;
    }
    // One set with errors gives 1, even when the others are clean; warnings alone leave the status
    // at 0.
    for (const ResultadoValidacao& r : resultados)
        if (!r.entregavel())
            return COM_ERRO;
    return SEM_ERRO;
}
