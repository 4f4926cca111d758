#include "settings/Conexao.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

#include "db/BibliotecaCliente.h"
#include "db/ErroBanco.h"
#include "format/Texto1252.h"
#include "settings/Caminhos.h"
#include "settings/Configuracao.h"

const char* const SENHA_BANCO = "murt";

const ConjuntoParametros PARAMETROS_CONEXAO_PRINCIPAL = {
    "Devart InterBase", "DevartInterBase", "getSQLDriverInterBase", "-1",   "False", "0000",
    "RoleName",         "WIN1252",         "ReadCommited",          "True",
};

// The connection test has no CommitRetain and no RoleName.
const ConjuntoParametros PARAMETROS_TESTE_CONEXAO = {
    "IBConnection", "DevartInterBase", "getSQLDriverInterBase", "-1", "", "0000", "", "WIN1252", "ReadCommited", "True",
};

const ConjuntoParametros PARAMETROS_BLOQUEIO = {
    "IBConnection", "DevartInterBase", "getSQLDriverInterBase", "-1",   "False", "0000",
    "RoleName",     "WIN1252",         "ReadCommited",          "True",
};

namespace {

std::string lerMurt(const char* chave)
{
    return LerIni(ArquivoMurtIni(), "MURT", chave);
}

} // namespace

std::string VersaoClienteFirebird()
{
    const std::string dll = lerMurt("DLL");
    const std::string nome = dll.empty() ? NomeBibliotecaClientePadrao() : dll;
    try {
        return nome + ": Firebird " + VersaoBibliotecaCliente(dll);
    } catch (const std::exception& e) {
        return nome + ": " + e.what();
    }
}

std::string NomeArquivoBanco()
{
    return "MURT" + lerMurt("ano") + ".FDB";
}

ParametrosConexao ParametrosPara(const std::string& nomeBanco)
{
    ParametrosConexao p;
    // In server mode the name goes to the server as it is ("host/port:path"); in local
    // mode it is a path on this workstation and the embedded engine opens it.
    p.DataBase = lerMurt("Servidor").empty() ? CaminhoLocal(nomeBanco) : Utf8De1252(nomeBanco);
    p.User_Name = USUARIO_BANCO;
    p.Password = SENHA_BANCO;
    p.SQLDialect = 3;
    p.ServerCharSet = "WIN1252";
    p.RoleName.clear();
    // Empty DLL: the system's client library (the installation default).
    p.bibliotecaCliente = lerMurt("DLL");
    return p;
}

// TESTA_CONEXAO with the reason of a failure: empty when the database opened.
std::optional<ErroBanco> FalhaTesteConexao(const std::string& arquivo, const std::string& codigo)
{
    // The workstation-side code becomes its database-side twin ("D" -> "B", "TPD" -> "TPB").
    std::string codigoBanco = codigo;
    const size_t d = codigoBanco.find('D');
    if (d != std::string::npos)
        codigoBanco[d] = 'B';
    // Outside the protection below: a resolver failure reaches the caller.
    const std::string nomeBanco = PEGA_CAMINHO(codigoBanco) + arquivo;

    try {
        ConexaoBanco teste;
        teste.abrir(ParametrosPara(nomeBanco));
        teste.fechar();
        return std::nullopt;
    } catch (const ErroBanco& e) {
        return e;
    } catch (const std::exception& e) {
        return ErroBanco(e.what());
    }
}

bool TESTA_CONEXAO(const std::string& arquivo, const std::string& codigo)
{
    return !FalhaTesteConexao(arquivo, codigo).has_value();
}

namespace {

const char* const TITULO_ERRO_BASE = "Erro na Base de Dados";

// Why the year's database did not open, in the operator's words. `naoEncontrada` when
// the file is simply not there (the one case the original message describes).
std::string MotivoFalhaAbertura(const ErroBanco& falha, const std::string& nomeBanco, bool& naoEncontrada)
{
    naoEncontrada = false;
    const std::string servidor = lerMurt("Servidor");
    if (lerMurt("Ano").empty()) {
        struct stat st { };
        const bool existe = ::stat(ArquivoMurtIni().c_str(), &st) == 0;
        return "o arquivo de configura\xE7\xE3o " + Cp1252DeUtf8(ArquivoMurtIni()) +
               (existe ? " n\xE3o informa o exerc\xED"
                         "cio (Ano na se\xE7\xE3o [MURT])"
                       : " n\xE3o existe");
    }
    // The embedded engine installed with the program (local mode, no DLL setting).
    if (servidor.empty() && lerMurt("DLL").empty())
        if (const std::string falta = FaltaMotorEmbutido(); !falta.empty())
            return falta;
    if (falha.codigosIsc().empty())
        return falha.what(); // ours (the client library missing, ...), already in Portuguese

    // The operating system's reason for the file: in local mode as the file itself
    // shows it; otherwise as the engine passed it on (through a server as text only,
    // the server's words for it on Linux and on Windows).
    // The file as the engine names it: the local path, or the server's path after "host:".
    const std::string nomeUtf8 = Utf8De1252(nomeBanco);
    const std::string arquivoBanco =
        servidor.empty() ? CaminhoLocal(nomeBanco) : nomeUtf8.substr(nomeUtf8.find(':') + 1);
    int erro = 0;
    struct stat st { };
    if (servidor.empty() &&
        (::stat(arquivoBanco.c_str(), &st) != 0 || ::access(arquivoBanco.c_str(), R_OK | W_OK) != 0))
        erro = errno;
    const std::string texto = falha.what();
    const std::pair<int, const char*> textosDoSistema[] = {
        {ENOENT, "No such file or directory"},
        {ENOENT, "The system cannot find the file specified"},
        {ENOENT, "The system cannot find the path specified"},
        {EACCES, "Permission denied"},
        {EACCES, "Access is denied"},
        {EROFS, "Read-only file system"},
    };
    if (erro == 0) {
        erro = falha.erroSistema();
        for (const auto& [codigo, palavras] : textosDoSistema)
            if (erro == 0 && texto.find(palavras) != std::string::npos)
                erro = codigo;
        // The engine's reason may be about a file of its own (its lock files), not the
        // database: then it names that file.
        const std::string marca = "for file \"";
        const size_t inicio = texto.find(marca);
        if (erro != 0 && inicio != std::string::npos) {
            const size_t fim = texto.find('"', inicio + marca.size());
            const std::string arquivo = texto.substr(inicio + marca.size(), fim - inicio - marca.size());
            if (arquivo != arquivoBanco)
                return "o Firebird n\xE3o conseguiu abrir o seu arquivo " + Cp1252DeUtf8(arquivo) + " (" +
                       Cp1252DeUtf8(std::strerror(erro)) + ")";
        }
    }
    if (falha.bancoDanificado())
        return "o arquivo do banco de dados est\xE1 danificado";
    switch (erro) {
    case ENOENT:
    case ENOTDIR: naoEncontrada = true; return "o arquivo n\xE3o existe";
    case EACCES:
    case EPERM: return "sem permiss\xE3o de leitura e grava\xE7\xE3o";
    case EROFS: return "o arquivo est\xE1 num disco somente para leitura";
    default: break;
    }
    if (falha.usuarioRecusado())
        return "o usu\xE1rio do sistema foi recusado pelo servidor";
    if (!servidor.empty() && falha.servidorSemResposta())
        return "o servidor " + (servidor.find('/') == std::string::npos ? servidor + "/3050" : servidor) +
               " n\xE3o responde";
    std::string causa = falha.causa();
    while (!causa.empty() && causa.back() == '.')
        causa.pop_back();
    return causa;
}

} // namespace

bool ConexaoBeforeConnect(ConexaoBanco& Conexao, Mensageiro& mensageiro)
{
    const std::string arquivo = NomeArquivoBanco();
    if (const std::optional<ErroBanco> falha = FalhaTesteConexao(arquivo, "D")) {
        const std::string nomeBanco = PEGA_CAMINHO("B") + arquivo;
        // In local mode only one program at a time opens the file: the window program
        // and gedra-lote on one workstation, for example. That is not a missing database.
        const bool local = lerMurt("Servidor").empty();
        if (local && falha->bancoEmUsoPorOutroProcesso()) {
            mensageiro.mostrar("O banco de dados " + Cp1252DeUtf8(CaminhoLocal(nomeBanco)) +
                                   " est\xE1 em uso por outro programa (modo local). Feche o outro programa ou "
                                   "use o servidor Firebird.",
                               TITULO_ERRO_BASE, Mensageiro::Icone::Erro);
        } else {
            bool naoEncontrada = false;
            const std::string motivo = MotivoFalhaAbertura(*falha, nomeBanco, naoEncontrada);
            const std::string primeira =
                naoEncontrada ? "Base de Dados do sistema n\xE3o encontrada !!! O Sistema ser\xE1 finalizado."
                              : "N\xE3o foi poss\xEDvel abrir a Base de Dados do sistema !!! O Sistema ser\xE1 "
                                "finalizado.";
            std::string texto = primeira + "\r\rBanco de dados: " +
                                Cp1252DeUtf8(local ? CaminhoLocal(nomeBanco) : Utf8De1252(nomeBanco)) +
                                "\rMotivo: " + motivo + ".";
            if (!falha->codigosIsc().empty())
                texto += "\r\r" + Cp1252DeUtf8(falha->what());
            mensageiro.mostrar(texto, TITULO_ERRO_BASE, Mensageiro::Icone::Erro);
        }
        mensageiro.encerrarAplicacao();
        return false;
    }
    Conexao.abrir(ParametrosPara(PEGA_CAMINHO("B") + arquivo));
    return true;
}
