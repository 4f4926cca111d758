#include "generation/ContextoGeracao.h"

#include <cerrno>
#include <cstdio>

#include "db/ConexaoBanco.h"
#include "format/Inteiro.h"
#include "format/Plataforma.h"
#include "format/Texto1252.h"
#include "format/funcoes_tce.h"
#include "settings/Caminhos.h"
#include "settings/Configuracao.h"

namespace {

// The first control character of a text, named as the operator knows it, with its
// place ("uma tabulação (5º caractere)"); empty when there is none.
std::string CaractereDeControle(const std::string& texto)
{
    for (size_t i = 0; i < texto.size(); ++i) {
        const auto c = static_cast<unsigned char>(texto[i]);
        if (c >= 0x20 && c != 0x7F)
            continue;
        char codigo[8];
        std::snprintf(codigo, sizeof codigo, "0x%02X", c);
        const std::string nome = c == '\t'                ? "uma tabula\xE7\xE3o"
                                 : c == '\n' || c == '\r' ? "uma quebra de linha"
                                                          : "um caractere de controle (" + std::string(codigo) + ")";
        return nome + " (" + std::to_string(i + 1) + "\xBA caractere)";
    }
    return {};
}

std::optional<RecusaEntrada> ValidarPasta(const EntradaGeracao& entrada, ContextoGeracao& ctx)
{
    const std::string& p = entrada.caminho;
    if (const std::string controle = CaractereDeControle(p); !controle.empty()) {
        return RecusaEntrada{"Pasta de destino inv\xE1lida: o nome tem " + controle +
                             ", que o Windows n\xE3o aceita em nomes de pastas: " + p};
    }
    // The text is stored and shown in Windows-1252; a name that it cannot hold would
    // name another folder (or none) once converted back.
    // A byte that is not UTF-8 reaches here as U+FFFD: a name the system cannot give as text.
    if (entrada.caminhoSistema.find("\xEF\xBF\xBD") != std::string::npos) {
        return RecusaEntrada{
            "Pasta de destino inv\xE1lida: o nome n\xE3o \xE9 um texto v\xE1lido na codifica\xE7\xE3o do "
            "sistema (UTF-8): " +
            p + "\rRenomeie a pasta ou escolha outra."};
    }
    if (!entrada.caminhoSistema.empty() && Utf8De1252(p) != entrada.caminhoSistema) {
        return RecusaEntrada{
            "Pasta de destino inv\xE1lida: o nome tem caracteres que n\xE3o existem no Windows-1252 (" +
            CaracteresForaDe1252(entrada.caminhoSistema) + "): " + p +
            "\rEscolha uma pasta cujo nome use apenas letras, n\xFAmeros e acentos do portugu\xEAs."};
    }
    std::string pasta = p.empty() ? std::string() : CaminhoLocal(p);
    if (!pasta.empty() && pasta.back() != '/')
        pasta += '/';
    const int erro = pasta.empty() ? ENOENT : ErroPasta(pasta);
    if (erro == ENAMETOOLONG) {
        return RecusaEntrada{"Pasta de destino inv\xE1lida: o nome \xE9 longo demais: " + p};
    }
    if (erro != 0) {
        return RecusaEntrada{"Pasta de destino n\xE3o encontrada: " + p};
    }
    ctx.pastaSaida = pasta;
    return std::nullopt;
}

} // namespace

std::string ContextoGeracao::nomeArquivo(const NomeLeiaute& arquivo) const
{
    return arquivo.prefixo + ("_" + entrada.empresa) + arquivo.palavra;
}

std::variant<ContextoGeracao, RecusaEntrada> PrepararContexto(const EntradaGeracao& entrada)
{
    ContextoGeracao ctx;
    ctx.entrada = entrada;
    EntidadeValidada ent = ValidarEntidade(entrada.empresa);
    if (!ent.valida) {
        return RecusaEntrada{"C\xF3"
                             "digo de entidade inv\xE1lido: " +
                             entrada.empresa};
    }
    ctx.consolidado = !ent.numero.has_value();
    if (!ctx.consolidado) {
        ctx.numeroEmpresa = *ent.numero;
        const std::string n = std::to_string(ctx.numeroEmpresa);
        ctx.filtroEmpresaDiario = "   AND (A.EMPRESA = " + n + " OR A.EMPRESA IS NULL) ";
        ctx.filtroEmpresaTrabalho = "B.EMPRESA= " + n + " AND ";
        ctx.codigoEmpresa = n;
    }

    // The year goes into the statements as it is: only digits may reach them.
    if (!entrada.periodo.valido() || !SoDigitos(entrada.Exercicio)) {
        return RecusaEntrada{"Per\xEDodo de refer\xEAncia inv\xE1lido: " + LiteralSQL(entrada.periodo.inicio) + " a " +
                             LiteralSQL(entrada.periodo.fim)};
    }
    if (auto recusa = ValidarPasta(entrada, ctx))
        return *recusa;
    ctx.DataIniSQL = LiteralSQL(entrada.periodo.inicio);
    ctx.DataFimSQL = LiteralSQL(entrada.periodo.fim);
    return ctx;
}

// The year's files come from the year's database: a copy of another year's database in
// this year's folder, or an exercise typed wrong in CADCLI, would write another year's
// set under this one's name, or rewrite the balances of months that are not this year's.
std::optional<RecusaEntrada> ConferirExercicio(ConexaoBanco& Conexao, const EntradaGeracao& entrada)
{
    const std::vector<Registro> linhas = Conexao.consultar("SELECT MEXER FROM CADCLI");
    const std::string anoInstalacao = LerIni(ArquivoMurtIni(), "MURT", "Ano");
    std::string problema;
    if (linhas.empty()) {
        problema = "o banco de dados n\xE3o tem o registro do cliente (a tabela CADCLI est\xE1 vazia), que diz o "
                   "exerc\xED"
                   "cio.";
    } else if (linhas.size() > 1) {
        // Every statement that reads the exercise takes CADCLI's one row; a second row
        // would stop the run half way with the engine's own words.
        problema = "o banco de dados tem " + std::to_string(linhas.size()) +
                   " registros do cliente (a tabela CADCLI deve ter um s\xF3), e \xE9 dele que vem o exerc\xED"
                   "cio.";
    } else if (linhas[0][0].nulo()) {
        problema = "o exerc\xED"
                   "cio do banco de dados (CADCLI.MEXER) est\xE1 vazio.";
    } else {
        std::string mexer = linhas[0][0].comoTexto();
        while (!mexer.empty() && mexer.back() == ' ')
            mexer.pop_back();
        const std::optional<int> ano = mexer.size() == 4 && SoDigitos(mexer) ? LerInteiro(mexer) : std::optional<int>();
        if (!ano || *ano < 1900) {
            problema = "o exerc\xED"
                       "cio do banco de dados (CADCLI.MEXER) n\xE3o \xE9 um ano v\xE1lido: \"" +
                       mexer + "\".";
        } else if (!anoInstalacao.empty() && mexer != anoInstalacao) {
            problema = "o banco de dados \xE9 do exerc\xED"
                       "cio " +
                       mexer +
                       " e a instala\xE7\xE3o (chave Ano do Murt.ini) \xE9 do exerc\xED"
                       "cio " +
                       anoInstalacao + ".";
        } else if (entrada.periodo.valido() && entrada.periodo.inicio.ano != *ano) {
            problema = "o per\xED"
                       "odo escolhido \xE9 de " +
                       std::to_string(entrada.periodo.inicio.ano) +
                       " e o banco de dados \xE9 do exerc\xED"
                       "cio " +
                       mexer + ".";
        }
    }
    if (problema.empty())
        return std::nullopt;
    return RecusaEntrada{"O exerc\xED"
                         "cio do banco de dados n\xE3o confere: " +
                         problema + "\rBanco de dados: " + Cp1252DeUtf8(Conexao.parametros().DataBase) +
                         "\rNenhum arquivo foi gravado e nenhuma tabela foi alterada. Confira o banco de dados da "
                         "pasta do exerc\xED"
                         "cio e o Murt.ini."};
}

// A number that no entity holds would give files with only the lines without entity,
// reported as a success.
std::optional<RecusaEntrada> ConferirEmpresa(ConexaoBanco& Conexao, const ContextoGeracao& ctx)
{
    if (ctx.consolidado)
        return std::nullopt;
    const auto linhas =
        Conexao.consultar("SELECT COUNT(*) FROM TABEMPRESA WHERE EMPRESA = " + std::to_string(ctx.numeroEmpresa));
    if (!linhas.empty() && linhas[0][0].comoTexto() != "0")
        return std::nullopt;
    return RecusaEntrada{"Entidade " + std::to_string(ctx.numeroEmpresa) + " n\xE3o cadastrada."};
}
