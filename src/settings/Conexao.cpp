#include "settings/Conexao.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>
#ifndef _WIN32
#include <pwd.h>
#endif

#include "db/BibliotecaCliente.h"
#include "db/ErroBanco.h"
#include "format/Inteiro.h"
#include "format/Literal1252.h"
#include "format/Plataforma.h"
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

std::string LerMurt(const char* chave)
{
    return TextoIni(LerIni(ArquivoMurtIni(), "MURT", chave));
}

} // namespace

std::string VersaoClienteFirebird()
{
    const std::string dll = LerMurt("DLL");
    const std::string nome = dll.empty() ? NomeBibliotecaClientePadrao() : dll;
    try {
        return nome + ": Firebird " + VersaoBibliotecaCliente(dll);
    } catch (const std::exception& e) {
        return nome + ": " + e.what();
    }
}

std::string NomeArquivoBanco()
{
    return "MURT" + LerMurt("ano") + ".FDB";
}

ParametrosConexao ParametrosPara(const std::string& nomeBanco)
{
    ParametrosConexao p;
    // In server mode the name goes to the server as it is ("host/port:path"); in local
    // mode it is a path on this workstation and the embedded engine opens it.
    p.DataBase = LerMurt("Servidor").empty() ? CaminhoLocal(nomeBanco) : Utf8De1252(nomeBanco);
    p.User_Name = USUARIO_BANCO;
    p.Password = SENHA_BANCO;
    p.SQLDialect = 3;
    p.ServerCharSet = "WIN1252";
    p.RoleName.clear();
    // Empty DLL: the system's client library (the installation default).
    p.bibliotecaCliente = LerMurt("DLL");
    // How long a row held by another workstation is waited for; the environment can
    // shorten it (tests, or an operator who would rather know at once: 0).
    if (const std::string problema = ProblemaEsperaBloqueio(); !problema.empty())
        throw std::runtime_error(problema);
    if (const char* espera = std::getenv("GEDRA_ESPERA_BLOQUEIO"))
        p.tempoLimiteBloqueio = *LerInteiro(espera);
    return p;
}

std::string ProblemaEsperaBloqueio()
{
    const char* espera = std::getenv("GEDRA_ESPERA_BLOQUEIO");
    if (!espera)
        return {};
    const std::optional<int> segundos = LerInteiro(espera);
    if (segundos && *segundos >= 0)
        return {};
    return "GEDRA_ESPERA_BLOQUEIO=\"" + CortarParaMensagem(Cp1252DeUtf8(espera)) +
           "\": n\xE3o \xE9 um n\xFAmero de segundos (0: n\xE3o esperar por registros bloqueados)";
}

std::string ProblemaPortaServidor(const std::string& servidor)
{
    const size_t barra = servidor.find('/');
    if (barra == std::string::npos)
        return {};
    const std::string porta = servidor.substr(barra + 1);
    const auto algarismo = [](char c) { return c >= '0' && c <= '9'; };
    if (porta.empty())
        return "falta o número da porta depois da barra"_w1252;
    // A name is a service of the server's system ("gds_db"): its own to resolve.
    if (!algarismo(porta.front()))
        return {};
    const bool numero = std::all_of(porta.begin(), porta.end(), algarismo);
    const size_t inicio = porta.find_first_not_of('0');
    const std::string significativo = inicio == std::string::npos ? "0" : porta.substr(inicio);
    if (numero && significativo.size() <= 5 && std::stol(significativo) >= 1 && std::stol(significativo) <= 65535)
        return {};
    return "número de porta inválido: "_w1252 + CortarParaMensagem(porta) + " (use de 1 a 65535)";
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

std::string PastaTravasFirebird()
{
    const char* pasta = std::getenv("FIREBIRD_LOCK");
    std::string texto = pasta && *pasta ? pasta : "/tmp/firebird";
    while (texto.size() > 1 && texto.back() == '/')
        texto.pop_back();
    return texto;
}

std::optional<std::string> FalhaPastaTravas(const ErroBanco& falha)
{
#ifdef _WIN32
    // The embedded engine of Windows keeps no lock folder shared with a server.
    (void)falha;
    return std::nullopt;
#else
    // The engine names the folder, or a file in it, that it failed on: "... for file
    // "/tmp/firebird/fb_init"", or a line "-/tmp/firebird/" of its own.
    const std::string texto = falha.what();
    const std::string pasta = PastaTravasFirebird() + "/";
    bool nomeada = false;
    for (size_t i = texto.find(pasta); i != std::string::npos && !nomeada; i = texto.find(pasta, i + 1))
        nomeada = i == 0 || texto[i - 1] == '"' || texto[i - 1] == '-' || texto[i - 1] == ' ' || texto[i - 1] == '\n';
    if (!nomeada)
        return std::nullopt;
    const int erro = falha.erroSistema();
    if (erro != EACCES && erro != EPERM && texto.find("Permission denied") == std::string::npos)
        return std::nullopt;
    const passwd* conta = ::getpwuid(::geteuid());
    const std::string usuario = conta && conta->pw_name ? conta->pw_name : "SEU_USUARIO";
    return "a pasta de travas do Firebird embutido, " + Cp1252DeUtf8(PastaTravasFirebird()) +
           ", não permite gravação ao usuário "_w1252 + Cp1252DeUtf8(usuario) +
           " (o servidor Firebird instalado neste computador a reserva ao grupo firebird). Para liberar, "
           "execute \"sudo adduser " +
           Cp1252DeUtf8(usuario) + " firebird\" e entre de novo na sess\xE3o (saia e entre outra vez)";
#endif
}

namespace {

const char* const TITULO_ERRO_BASE = "Erro na Base de Dados";

// Why the year's database did not open, in the operator's words. `naoEncontrada` when
// the file is simply not there (the one case the original message describes).
std::string MotivoFalhaAbertura(const ErroBanco& falha, const std::string& nomeBanco, bool& naoEncontrada)
{
    naoEncontrada = false;
    const std::string servidor = LerMurt("Servidor");
    if (LerMurt("Ano").empty()) {
        struct stat st { };
        const bool existe = ::stat(ArquivoMurtIni().c_str(), &st) == 0;
        return "o arquivo de configuração "_w1252 + Cp1252DeUtf8(ArquivoMurtIni()) +
               (existe ? " não informa o exercício (Ano na seção [MURT])"_w1252 : " não existe"_w1252);
    }
    if (const std::string porta = ProblemaPortaServidor(servidor); !porta.empty())
        return "o servidor " + CortarParaMensagem(servidor) + " (chave Servidor do Murt.ini) tem " + porta;
    // The embedded engine installed with the program (local mode, no DLL setting).
    if (servidor.empty() && LerMurt("DLL").empty())
        if (std::string falta = FaltaMotorEmbutido(); !falta.empty())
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
                return "o Firebird não conseguiu abrir o seu arquivo "_w1252 + Cp1252DeUtf8(arquivo) + " (" +
                       Cp1252DeUtf8(std::strerror(erro)) + ")";
        }
    }
    if (falha.bancoDanificado())
        return "o arquivo do banco de dados está danificado"_w1252;
    switch (erro) {
    case ENOENT:
    case ENOTDIR: naoEncontrada = true; return "o arquivo não existe"_w1252;
    case EACCES:
    case EPERM: return "sem permissão de leitura e gravação"_w1252;
    case EROFS: return "o arquivo está num disco somente para leitura"_w1252;
    default: break;
    }
    if (falha.usuarioRecusado())
        return "o usuário do sistema foi recusado pelo servidor"_w1252;
    if (!servidor.empty() && falha.servidorSemResposta())
        return "o servidor " +
               CortarParaMensagem(servidor.find('/') == std::string::npos ? servidor + "/3050" : servidor) +
               " não responde"_w1252;
    std::string causa = falha.causa();
    while (!causa.empty() && causa.back() == '.')
        causa.pop_back();
    return causa;
}

} // namespace

bool ConexaoBeforeConnect(ConexaoBanco& Conexao, Mensageiro& mensageiro)
{
    const std::string arquivo = NomeArquivoBanco();
    // Without a Murt.ini there is no database to name: say where it was looked for and
    // how to make one.
    if (!LocalizarPastaConfiguracao()) {
        std::string texto = "Não foi possível abrir a Base de Dados do sistema !!! O Sistema será finalizado."
                            "\r\rMurt.ini: arquivo não encontrado; procurado em:"_w1252;
        for (const std::string& lugar : LugaresConfiguracao())
            texto += "\r  " + Cp1252DeUtf8(lugar) + SeparadorPastaNativo() + "Murt.ini";
        std::string ajuda = ComoCriarMurtIni();
        for (char& c : ajuda)
            if (c == '\n')
                c = '\r';
        texto += "\r\r" + ajuda;
        mensageiro.mostrar(texto, TITULO_ERRO_BASE, Mensageiro::Icone::Erro);
        mensageiro.encerrarAplicacao();
        return false;
    }
    if (const std::optional<ErroBanco> falha = FalhaTesteConexao(arquivo, "D")) {
        const std::string nomeBanco = PEGA_CAMINHO("B") + arquivo;
        // In local mode only one program at a time opens the file: the window program
        // and gedra-lote on one workstation, for example. That is not a missing database.
        const bool local = LerMurt("Servidor").empty();
        if (local && falha->bancoEmUsoPorOutroProcesso()) {
            mensageiro.mostrar("O banco de dados " + Cp1252DeUtf8(CaminhoLocal(nomeBanco)) +
                                   " está em uso por outro programa (modo local). Feche o outro programa ou "
                                   "use o servidor Firebird."_w1252,
                               TITULO_ERRO_BASE, Mensageiro::Icone::Erro);
        } else {
            bool naoEncontrada = false;
            const std::optional<std::string> travas = FalhaPastaTravas(*falha);
            const std::string motivo = travas ? *travas : MotivoFalhaAbertura(*falha, nomeBanco, naoEncontrada);
            const std::string primeira =
                naoEncontrada ? "Base de Dados do sistema não encontrada !!! O Sistema será finalizado."_w1252
                              : "Não foi possível abrir a Base de Dados do sistema !!! O Sistema será "
                                "finalizado."_w1252;
            std::string texto =
                primeira + "\r\rBanco de dados: " +
                CortarParaMensagem(Cp1252DeUtf8(local ? CaminhoLocal(nomeBanco) : Utf8De1252(nomeBanco)),
                                   LIMITE_CAMINHO_MENSAGEM) +
                "\rMotivo: " + motivo + ".";
            if (!falha->codigosIsc().empty() && !travas)
                texto += "\r\r" + Cp1252DeUtf8(falha->what());
            mensageiro.mostrar(texto, TITULO_ERRO_BASE, Mensageiro::Icone::Erro);
        }
        mensageiro.encerrarAplicacao();
        return false;
    }
    Conexao.abrir(ParametrosPara(PEGA_CAMINHO("B") + arquivo));
    return true;
}
