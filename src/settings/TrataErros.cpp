#include "settings/TrataErros.h"

#include <exception>
#include <vector>

#include "db/ConexaoBanco.h"
#include "format/Literal1252.h"
#include "format/funcoes_tce.h"
#include "settings/Caminhos.h"
#include "settings/Conexao.h"
#include "settings/Configuracao.h"

namespace {

const char* const MSG_VALOR_MENOR_ANULADO =
    "Atenção!!! \r\rErro de checagem! Com essa alteração o valor poderá ficar negativo devido "
    "já existir uma anulação! \rA Operação será cancelada.\r\r Checagem:"_w1252;
const char* const MSG_CHAVE_ESTRANGEIRA =
    "Atenção!!! \r\rExistem Registros que dependem do Registro que você está tentando alterar ou "
    "excluir...\rA Operação será cancelada.\r\r Erro de chave estrangeira:"_w1252;
const char* const MSG_CHAVE_PRIMARIA = "Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\rA Operação "
                                       "será cancelada.\r"_w1252;
const char* const MSG_OBRIGATORIO =
    "Atenção!!! \r\rCampo de Preencimento Obrigatório!!!\r\rFavor Informar um Valor"_w1252;
const char* const MSG_BLOQUEIO = "Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para manutenção!\r\r"
                                 "A Operação será cancelada.\r\rUsuário responsável pelo bloqueio: "_w1252;
const char* const MSG_GERAL = "Ocorreram Problemas...\r";

// The lock wording as the a-to-z upper-casing leaves the suite's mixed-case messages.
const char* const BLOQUEADO = "OPERAçãO NãO PERMITIDA, BANCO DE DADOS BLOQUEADO!"_w1252;
const char* const CATASTROFICA = "FALHA CATASTRóFICA"_w1252;

// From position p of the error text: a double quote, then the text up to and
// including the next double quote (or to its end). When a keyword begins a quoted
// name this gives the name with both quotes.
std::string NomeEntreAspas(const std::string& erro, size_t p)
{
    std::string nome = "\"";
    for (size_t i = p; i < erro.size(); ++i) {
        nome += erro[i];
        if (erro[i] == '"')
            break;
    }
    return nome;
}

// Who locked the database and why, from its own connection to the year's database.
// Gives the message to show; throws when the database cannot be asked.
std::string MensagemBloqueio(const std::string& erro)
{
    const std::string ano = LerIni(ArquivoMurtIni(), "MURT", "Ano");
    const std::string nomeBanco = PEGA_CAMINHO("B") + "MURT" + ano + ".FDB";

    ConexaoBanco conexao;
    conexao.abrir(ParametrosPara(nomeBanco));
    const std::vector<Registro> linhas = conexao.consultar("SELECT BLOQBANCO, BLOQNOME, BLOQMSG FROM CADCLI");
    conexao.fechar();

    if (linhas.empty() || linhas[0]["BLOQBANCO"].comoTexto() != "S")
        return erro;
    const Registro& r = linhas[0];
    return MSG_BLOQUEIO + r["BLOQNOME"].comoTexto() + "\r" + "Mensagem do usuário: "_w1252 + r["BLOQMSG"].comoTexto() +
           "\r\r" + "Erro:" + erro;
}

} // namespace

bool ErroDeBloqueio(const std::string& erro)
{
    const std::string maiusculo = MAIUSCULAS_AZ(erro);
    return maiusculo.find(BLOQUEADO) != std::string::npos || maiusculo.find(CATASTROFICA) != std::string::npos;
}

std::vector<std::string> MensagensErroBanco(const std::string& erro)
{
    const std::string maiusculo = MAIUSCULAS_AZ(erro);
    std::vector<std::string> mensagens;

    if (const size_t p = maiusculo.find("VALOR_MENOR_ANULADO"); p != std::string::npos)
        mensagens.push_back(MSG_VALOR_MENOR_ANULADO + NomeEntreAspas(erro, p));
    if (const size_t p = maiusculo.find("FK_"); p != std::string::npos)
        mensagens.push_back(MSG_CHAVE_ESTRANGEIRA + NomeEntreAspas(erro, p));
    if (maiusculo.find("UNIQUE INDEX") != std::string::npos || maiusculo.find("PK_") != std::string::npos)
        mensagens.push_back(MSG_CHAVE_PRIMARIA + maiusculo);
    if (maiusculo.find("MUST HAVE A VALUE") != std::string::npos)
        mensagens.push_back(MSG_OBRIGATORIO);
    bool mostrado = !mensagens.empty();
    if (ErroDeBloqueio(erro)) {
        // A lock check that cannot reach the database shows nothing of its own and
        // leaves the general message below to say what happened.
        std::string texto;
        bool consultado = false;
        try {
            texto = MensagemBloqueio(erro);
            consultado = true;
        } catch (const std::exception&) {
        }
        if (consultado)
            mensagens.push_back(texto);
        mostrado = consultado;
    }
    if (!mostrado)
        mensagens.push_back(MSG_GERAL + erro);
    return mensagens;
}

void TRATA_ERRO_BANCO(const std::string& erro, Mensageiro& mensageiro)
{
    for (const std::string& texto : MensagensErroBanco(erro))
        mensageiro.mostrar(texto, TITULO_ERRO_BANCO, Mensageiro::Icone::Erro);
}
