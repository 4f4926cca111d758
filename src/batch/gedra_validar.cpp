// gedra-validar: checks digital file sets before they are delivered, whoever wrote them.
//
//   gedra-validar PASTA [--empresa E] [--ano AAAA] [--json ARQUIVO] [--relatorio ARQUIVO.pdf]
//
// Findings go to standard output in the compiler-diagnostic form, one per line, then a
// summary line per set. Exit status: 0 no error (warnings allowed), 1 at least one error,
// 2 usage error, no file set found, or a file or output that could not be read or written.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>

#include "format/Texto1252.h"
#include "relatorio/RelatorioValidacao.h"
#include "validation/JsonValidacao.h"
#include "validation/SaidaValidacao.h"
#include "validation/Validacao.h"

namespace {

constexpr int SEM_ERRO = 0;
constexpr int COM_ERRO = 1;
constexpr int USO = 2;

int FalhaUso(const std::string& mensagemUtf8)
{
    std::fprintf(stderr,
                 "gedra-validar: %s\nUse gedra-validar --help para ver as op\xC3\xA7\xC3\xB5"
                 "es.\n",
                 mensagemUtf8.c_str());
    return USO;
}

std::string Utf8(const QString& texto)
{
    return texto.toStdString();
}

void Gravar(const std::string& caminho, const std::string& conteudo)
{
    std::ofstream f(caminho, std::ios::binary | std::ios::trunc);
    f << conteudo;
    if (!f.flush())
        throw std::runtime_error("N\xE3o foi poss\xEDvel gravar " + Cp1252DeUtf8(caminho));
}

// Files on their own carry no municipality: the header names the folder instead, and
// the exercise of the first set.
CabecalhoRelatorio CabecalhoDaPasta(const std::string& pasta, const std::vector<ResultadoValidacao>& resultados)
{
    CabecalhoRelatorio cabecalho;
    std::error_code erro;
    const auto absoluta = std::filesystem::absolute(pasta, erro);
    cabecalho.nome = "Pasta: " + Cp1252DeUtf8(erro ? pasta : absoluta.lexically_normal().string());
    cabecalho.endereco = "Arquivos gerados por qualquer programa, validados por gedra-validar " GEDRA_VERSAO;
    if (!resultados.empty() && resultados.front().ano != 0)
        cabecalho.exercicio = std::to_string(resultados.front().ano);
    return cabecalho;
}

} // namespace

int main(int argc, char** argv)
{
    QStringList argumentos;
    for (int i = 0; i < argc; ++i)
        argumentos << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser opcoes;
    opcoes.setApplicationDescription(QStringLiteral(
        "Valida os arquivos digitais (centros de custo, lan\u00e7amentos, saldos mensais e plano de contas)\n"
        "antes da entrega. Sa\u00edda: ARQUIVO:LINHA: erro|aviso: texto, e uma linha de resumo por conjunto.\n"
        "C\u00f3digos de sa\u00edda: 0 sem erro (avisos permitidos), 1 ao menos um erro,\n"
        "2 uso incorreto ou nenhum conjunto de arquivos encontrado."));
    opcoes.addPositionalArgument(QStringLiteral("PASTA"), QStringLiteral("Pasta com os arquivos a validar."));
    const QCommandLineOption empresa(QStringLiteral("empresa"),
                                     QStringLiteral("S\u00f3 o conjunto da entidade E (vazio: o consolidado)."),
                                     QStringLiteral("E"));
    const QCommandLineOption ano(QStringLiteral("ano"),
                                 QStringLiteral("Exerc\u00edcio dos arquivos (padr\u00e3o: o dos registros)."),
                                 QStringLiteral("AAAA"));
    const QCommandLineOption json(QStringLiteral("json"),
                                  QStringLiteral("Grava os achados e os totais de controle em JSON."),
                                  QStringLiteral("ARQUIVO"));
    const QCommandLineOption relatorio(QStringLiteral("relatorio"),
                                       QStringLiteral("Grava o relat\u00f3rio de valida\u00e7\u00e3o em PDF."),
                                       QStringLiteral("ARQUIVO.pdf"));
    const QCommandLineOption ajuda({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Mostra esta ajuda."));
    const QCommandLineOption versao({QStringLiteral("v"), QStringLiteral("version")},
                                    QStringLiteral("Mostra a vers\u00e3o."));
    opcoes.addOptions({empresa, ano, json, relatorio, ajuda, versao});

    if (!opcoes.parse(argumentos))
        return FalhaUso(Utf8(opcoes.errorText()));
    if (opcoes.isSet(ajuda)) {
        // Without an application object the help names no program, and Qt writes its
        // headings in English.
        QString texto = opcoes.helpText();
        texto.replace(QStringLiteral("<executable_name>"), QStringLiteral("gedra-validar"));
        texto.replace(QStringLiteral("Usage:"), QStringLiteral("Uso:"));
        texto.replace(QStringLiteral("[options]"), QStringLiteral("[op\u00e7\u00f5es]"));
        texto.replace(QStringLiteral("Options:"), QStringLiteral("Op\u00e7\u00f5es:"));
        texto.replace(QStringLiteral("Arguments:"), QStringLiteral("Argumentos:"));
        std::fputs(Utf8(texto).c_str(), stdout);
        return SEM_ERRO;
    }
    if (opcoes.isSet(versao)) {
        std::printf("gedra-validar %s\n", GEDRA_VERSAO);
        return SEM_ERRO;
    }
    const QStringList posicionais = opcoes.positionalArguments();
    if (posicionais.size() != 1)
        return FalhaUso(posicionais.isEmpty() ? "falta a PASTA dos arquivos" : "informe uma s\xC3\xB3 PASTA");
    std::optional<int> anoInformado;
    if (opcoes.isSet(ano)) {
        bool ok = false;
        const int valor = opcoes.value(ano).toInt(&ok);
        if (!ok || opcoes.value(ano).size() != 4 || valor < 1)
            return FalhaUso("ano inv\xC3\xA1lido: " + Utf8(opcoes.value(ano)) + " (use quatro d\xC3\xADgitos)");
        anoInformado = valor;
    }
    const std::string pasta = posicionais.first().toLocal8Bit().toStdString();
    std::optional<std::string> soEmpresa;
    if (opcoes.isSet(empresa))
        soEmpresa = opcoes.value(empresa).toLocal8Bit().toStdString();

    std::vector<ResultadoValidacao> resultados;
    try {
        const auto conjuntos = LocalizarConjuntos(pasta, soEmpresa);
        if (conjuntos.empty()) {
            std::fprintf(stderr, "gedra-validar: nenhum conjunto de arquivos digitais%s em %s\n",
                         soEmpresa ? (soEmpresa->empty() ? " consolidado" : (" da entidade " + *soEmpresa).c_str())
                                   : "",
                         pasta.c_str());
            return USO;
        }
        for (const ConjuntoArquivos& conjunto : conjuntos) {
            resultados.push_back(ValidarConjunto(conjunto, anoInformado));
            const ResultadoValidacao& r = resultados.back();
            for (const std::string& linha : LinhasDiagnostico(r))
                std::printf("%s\n", Utf8De1252(linha).c_str());
            std::printf("%s\n", Utf8De1252(LinhaResumoConjunto(r)).c_str());
        }
        std::fflush(stdout);
        if (opcoes.isSet(json))
            Gravar(opcoes.value(json).toLocal8Bit().toStdString(), JsonValidacao(resultados));
        if (opcoes.isSet(relatorio)) {
            if (!std::getenv("QT_QPA_PLATFORM"))
                setenv("QT_QPA_PLATFORM", "offscreen", 1);
            int qargc = 1;
            QGuiApplication app(qargc, argv);
            GravarRelatorioValidacaoPdf(opcoes.value(relatorio).toLocal8Bit().toStdString(),
                                        CabecalhoDaPasta(pasta, resultados), resultados);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gedra-validar: %s\n", Utf8De1252(e.what()).c_str());
        return USO;
    }
    for (const ResultadoValidacao& r : resultados)
        if (!r.entregavel())
            return COM_ERRO;
    return SEM_ERRO;
}
