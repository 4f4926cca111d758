/*
 * Gives each test its own Firebird database in a private temporary folder. The schema-only model
 * is built once per test program, and each BancoTeste copies it into a fresh folder next to a data
 * folder and an INI file with a [MURT] section pointing there, then runs an optional data script.
 * Every query or script opens a new connection through conectar(). Folders are removed when the
 * object is destroyed, or at once when construction fails.
 */
#include "apoio/BancoTeste.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "settings/Conexao.h"

namespace fs = std::filesystem;

void EscreverArquivo(const std::string& caminho, const std::string& conteudo)
{
    std::ofstream saida(caminho, std::ios::binary | std::ios::trunc);
    saida << conteudo;
    // Checked after writing, so a failed open (which makes the write a no-op) and a failed write
    // both end up here.
    if (!saida)
        throw std::runtime_error("cannot write " + caminho);
}

std::string LerArquivo(const std::string& caminho)
{
    std::ifstream entrada(caminho, std::ios::binary);
    if (!entrada)
        throw std::runtime_error("cannot read " + caminho);
    std::stringstream s;
    s << entrada.rdbuf();
    return s.str();
}

std::string CaminhoFixture(const std::string& nome)
{
    // A relative name is taken under GEDRA_FIXTURES, so "dados.sql" becomes GEDRA_FIXTURES +
    // "/dados.sql". An absolute path is returned unchanged.
    return fs::path(nome).is_absolute() ? nome : std::string(GEDRA_FIXTURES) + "/" + nome;
}

namespace {

std::string pastaTemporaria(const std::string& prefixo)
{
    const char* tmp = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp. mkdtemp replaces the trailing XXXXXX in place,
    // so modelo ends up holding the real folder name.
    std::string modelo = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefixo + "-XXXXXX";
    if (!::mkdtemp(modelo.data()))
        throw std::runtime_error("cannot create a temporary folder from " + modelo);
    // A Firebird server (user firebird) may be asked to open what is in it.
    fs::permissions(modelo, fs::perms::all);
    return modelo;
}

// The empty database with the schema, made once per test program through
// criarBanco and copied for each fixture: much faster than creating each one.
struct Modelo {
    std::string pasta;
    std::string arquivo;

    Modelo()
        : pasta(pastaTemporaria("gedra-modelo"))
        , arquivo(pasta + "/MODELO.FDB")
    {
        try {
            ParametrosConexao p;
            p.DataBase = arquivo;
            p.User_Name = USUARIO_BANCO;
            p.Password = SENHA_BANCO;
            ConexaoBanco::criarBanco(p);
            ConexaoBanco conexao;
            conexao.abrir(p);
            conexao.executarScript(LerArquivo(GEDRA_SCHEMA));
        } catch (...) {
            std::error_code erro;
            fs::remove_all(pasta, erro);
            throw;
        }
    }
    ~Modelo()
    {
        std::error_code erro;
        fs::remove_all(pasta, erro);
    }
};

const std::string& arquivoModelo()
{
    // Built on the first call only. If building throws, the next call tries again. The folder goes
    // away at program exit.
    static const Modelo modelo;
    return modelo.arquivo;
}

} // namespace

// The copy needs the model first, and the script needs the copy. Any failure removes the whole
// folder, since the destructor will not run.
BancoTeste::BancoTeste(const std::string& scriptDados)
{
    pasta_ = pastaTemporaria("gedra-banco");
    try {
        fs::create_directory(pastaDados());
        fs::permissions(pastaDados(), fs::perms::all);
        EscreverArquivo(arquivoMurtIni(), "[MURT]\r\nAno=2008\r\nCaminho_Base_Dados=" + pastaResolvedor() + "\r\n");
        fs::copy_file(arquivoModelo(), caminhoBanco());
        // Read and write for every class, so that a server running as another user can open the
        // copy.
        fs::permissions(caminhoBanco(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                            fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
        if (!scriptDados.empty())
            executarArquivo(CaminhoFixture(scriptDados));
    } catch (...) {
        std::error_code erro;
        fs::remove_all(pasta_, erro);
        throw;
    }
}

BancoTeste::~BancoTeste()
{
    std::error_code erro;
    fs::remove_all(pasta_, erro);
}

std::string BancoTeste::pastaResolvedor() const
{
    // Windows form with a trailing separator: "/tmp/gedra-banco-ab12cd" becomes
    // "\tmp\gedra-banco-ab12cd\".
    std::string texto = pasta_ + "/";
    for (char& c : texto)
        if (c == '/')
            c = '\\';
    return texto;
}

ParametrosConexao BancoTeste::parametros() const
{
    ParametrosConexao p;
    p.DataBase = caminhoBanco();
    p.User_Name = USUARIO_BANCO;
    p.Password = SENHA_BANCO;
    return p;
}

std::unique_ptr<ConexaoBanco> BancoTeste::conectar() const
{
    auto conexao = std::make_unique<ConexaoBanco>();
    conexao->abrir(parametros());
    return conexao;
}

void BancoTeste::executar(const std::string& sql) const
{
    // The connection is a temporary that lives only until this statement ends, so each call gets a
    // connection of its own.
    conectar()->executar(sql);
}

void BancoTeste::executarScript(const std::string& texto) const
{
    conectar()->executarScript(texto);
}

void BancoTeste::executarArquivo(const std::string& caminho) const
{
    executarScript(LerArquivo(caminho));
}

std::vector<Registro> BancoTeste::consultar(const std::string& sql) const
{
    return conectar()->consultar(sql);
}
