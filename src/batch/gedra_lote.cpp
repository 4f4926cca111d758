// gedra-lote: the batch front end of the generation run, for automation and tests.
//
//   gedra-lote --config DIR --referencia REF [--empresa E] --saida DIR [--log FILE] [--relatorio FILE.pdf]
//              [--validacao FILE] [--relatorio-validacao FILE.pdf]
//
// Exit status: 0 all files written without data problems and validated without error,
// 1 written with data problems or with a validation error, 2 usage or input error
// (nothing written), 3 the run failed or was cancelled, or did not start because the database was busy: another run holds it (server mode) or
// another program has it open (local mode). Nothing is written then.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <QGuiApplication>

#include "balances/uDataModulo.h"
#include "batch/RelatorTerminal.h"
#include "batch/ValidacaoLote.h"
#include "db/ConexaoBanco.h"
#include "generation/Geracao.h"
#include "settings/Configuracao.h"
#include "format/Texto1252.h"
#include "relatorio/RelatorioPdf.h"

namespace {

const char* const USO =
    "uso: gedra-lote --config DIR --referencia TODOS|1..12 [--empresa E] --saida DIR [--log ARQUIVO] "
    "[--relatorio ARQUIVO.pdf] [--validacao ARQUIVO] [--relatorio-validacao ARQUIVO.pdf]\n";

int erroUso(const std::string& mensagem)
{
    std::fprintf(stderr, "gedra-lote: %s\n%s", Utf8De1252(mensagem).c_str(), USO);
    return 2;
}

// The entry of the month list for a REF argument; -1 when it is not one.
int indiceReferencia(const std::string& ref)
{
    std::string r;
    for (char c : ref)
        r += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (r == "TODOS")
        return 0;
    if (r.empty() || r.size() > 2 || r.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    int m = std::stoi(r);
    return m >= 1 && m <= 12 ? m : -1;
}

int codigoSaida(ResultadoGeracao r)
{
    switch (r) {
    case ResultadoGeracao::Sucesso: return 0;
    case ResultadoGeracao::ComErros: return 1;
    case ResultadoGeracao::SemPeriodo:
    case ResultadoGeracao::EntradaInvalida: return 2;
    default: return 3;
    }
}

void gravarLog(const std::string& arquivo, const std::vector<std::string>& linhas)
{
    std::ofstream f(arquivo, std::ios::binary | std::ios::trunc);
    for (const auto& l : linhas)
        f << Utf8De1252(l) << '\n';
    if (!f.flush())
        throw std::runtime_error("N\xE3o foi poss\xEDvel gravar o log em " + Cp1252DeUtf8(arquivo));
}

} // namespace

// The run keeps its log in the reporting interface; this one also keeps the lines.
class RelatorLote : public RelatorTerminal {
public:
    std::vector<std::string> log;
    void linhaLog(const std::string& l) override { log.push_back(l); }
    void limparLog() override { log.clear(); }
};

int main(int argc, char** argv)
{
    std::map<std::string, std::string> op;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(USO, stdout);
            return 0;
        }
        if (a.rfind("--", 0) != 0 || i + 1 >= argc)
            return erroUso("argumento inv\xE1lido: " + Cp1252DeUtf8(a));
        op[a.substr(2)] = argv[++i];
    }
    for (const auto& [k, v] : op)
        if (k != "config" && k != "referencia" && k != "empresa" && k != "saida" && k != "log" && k != "relatorio" &&
            k != "validacao" && k != "relatorio-validacao")
            return erroUso("op\xE7\xE3o desconhecida: --" + Cp1252DeUtf8(k));
    if (!op.count("config") || !op.count("referencia") || !op.count("saida"))
        return erroUso("faltam --config, --referencia ou --saida");
    const int indice = indiceReferencia(op["referencia"]);
    if (indice < 0)
        return erroUso("refer\xEAncia inv\xE1lida: " + Cp1252DeUtf8(op["referencia"]) + " (use TODOS ou um m\xEAs de 1 a 12)");

    DefinirPastaConfiguracao(op["config"]);
    RelatorLote relator;
    int saida = 3;
    {
        ConexaoBanco Conexao;
        Tdm dm(Conexao, relator);
        try {
            if (!dm.DataModuleCreate())
                return 3;
            const DadosCliente cliente = LerCliente(Conexao);
            EntradaGeracao entrada = EntradaDaLista(indice, cliente.Exercicio);
            entrada.empresa = Cp1252DeUtf8(op["empresa"]);
            entrada.caminho = Cp1252DeUtf8(op["saida"]);
            const EntidadeValidada ent = ValidarEntidade(entrada.empresa);
            if (ent.numero) {
                // The entity's name, as the search window would have put it in lblNome.
                entrada.nome = NomeDaEntidade(Conexao, *ent.numero);
            }

            saida = codigoSaida(GerarArquivos(Conexao, dm, relator, entrada));

            if (op.count("log"))
                gravarLog(op["log"], relator.log);
            if (op.count("relatorio") && saida <= 1) {
                if (!std::getenv("QT_QPA_PLATFORM"))
                    setenv("QT_QPA_PLATFORM", "offscreen", 1);
                int qargc = 1;
                QGuiApplication app(qargc, argv);
                GravarRelatorioPdf(op["relatorio"], CabecalhoDoCliente(cliente, entrada.Exercicio), relator.log);
            }
            // The set just written, checked as the authority would check it; the findings
            // stay apart from the run's error log.
            if (saida <= 1) {
                const PedidoValidacaoLote pedido{op.count("validacao") ? op["validacao"] : "",
                                                 op.count("relatorio-validacao") ? op["relatorio-validacao"] : ""};
                if (!ValidarSaidaDoLote(entrada, pedido, CabecalhoDoCliente(cliente, entrada.Exercicio)))
                    saida = 1;
            }
        } catch (const std::exception& e) {
            relator.mostrar(e.what(), "Erro", Mensageiro::Icone::Erro);
            saida = saida <= 1 ? 3 : saida;
        }
    }
    EncerrarBibliotecasCliente();
    return saida;
}
