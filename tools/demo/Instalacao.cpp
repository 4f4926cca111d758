/*
 * Lays out a demo installation under one base folder: a year folder ARQ plus ANO_DEMO, holding the
 * database file MURT plus ANO_DEMO with the .FDB suffix, and a Murt.ini pointing at the base
 * folder. Both the database and the ini are built under a temporary name and renamed into place,
 * so an interrupted run does not leave a half-written target. The base path is made absolute and
 * normalised once in the constructor, and every other path derives from it.
 */
#include "demo/Instalacao.h"

#include <fstream>
#include <stdexcept>
#include <system_error>

#include "db/ConexaoBanco.h"
#include "demo/Cadastros.h"
#include "demo/CargaDiario.h"
#include "demo/EsquemaBanco.h"
#include "settings/Conexao.h"

namespace fs = std::filesystem;

namespace {

// Writes to a neighbour and renames over the target, so that the target is either the
// old file or the whole new one.
void gravarInteiro(const fs::path& destino, const std::string& conteudo)
{
    // The temporary file sits in the target's own folder, so the rename below stays within one
    // directory.
    const fs::path provisorio = destino.string() + ".novo";
    {
        std::ofstream f(provisorio, std::ios::binary | std::ios::trunc);
        f << conteudo;
        f.close();
        // The stream is checked after close, so a failure while flushing is also reported, and the
        // old target is left untouched.
        if (!f)
            throw std::runtime_error("Não foi possível gravar " + provisorio.string());
    }
    fs::rename(provisorio, destino);
}

} // namespace

InstalacaoDemo::InstalacaoDemo(const fs::path& pasta)
    : pasta_(fs::absolute(pasta).lexically_normal())
{
    // A trailing separator survives lexically_normal as an empty file name: "/srv/demo/" becomes
    // "/srv/demo". The root "/" is kept as it is.
    if (!pasta_.has_filename() && pasta_ != pasta_.root_path())
        pasta_ = pasta_.parent_path();
    if (pasta_.string().find('\\') != std::string::npos)
        throw std::invalid_argument(
            "a pasta não pode conter barra invertida (\\), que o Murt.ini usa como separador: " + pasta_.string());
}

fs::path InstalacaoDemo::pastaAno() const
{
    return pasta_ / (std::string("ARQ") + ANO_DEMO);
}

fs::path InstalacaoDemo::banco() const
{
    return pastaAno() / (std::string("MURT") + ANO_DEMO + ".FDB");
}

std::string InstalacaoDemo::caminhoResolvedor() const
{
    // Example: "/srv/demo" becomes "\srv\demo\". The trailing backslash is added only when
    // missing, and an empty path becomes a single backslash.
    std::string texto = pasta_.string();
    for (char& c : texto)
        if (c == '/')
            c = '\\';
    if (texto.empty() || texto.back() != '\\')
        texto += '\\';
    return texto;
}

int64_t InstalacaoDemo::criarBanco(int64_t linhas, uint64_t semente) const
{
    std::error_code erro;
    fs::create_directories(pastaAno(), erro);
    if (erro)
        throw std::runtime_error("Não é possível criar o diretório: " + pastaAno().string() + " (" + erro.message() +
                                 ")");
    // The database is built under this name and renamed only after it is complete. A leftover from
    // an earlier run is removed first, and that removal throws if it fails.
    const fs::path provisorio = banco().string() + ".criando";
    fs::remove(provisorio); // left by an interrupted run

    ParametrosConexao p;
    p.DataBase = provisorio.string();
    p.User_Name = USUARIO_BANCO;
    p.Password = SENHA_BANCO;
    ConexaoBanco::criarBanco(p);
    try {
        int64_t gravadas = 0;
        {
            ConexaoBanco conexao;
            conexao.abrir(p);
            conexao.executarScript(ESQUEMA_BANCO);
            // The registers are committed in their own transaction before GravarDiario runs.
            // GravarDiario receives the open connection and returns the number of lines it wrote.
            conexao.iniciarTransacao();
            GravarCadastros(conexao);
            conexao.confirmar();
            gravadas = GravarDiario(conexao, linhas, semente);
            // The connection is closed inside the block, so the file is released before the
            // rename.
            conexao.fechar();
        }
        fs::rename(provisorio, banco());
        return gravadas;
    } catch (...) {
        std::error_code ignorado;
        fs::remove(provisorio, ignorado);
        throw;
    }
}

// Every line ends in CRLF. Servidor and DLL are written empty, and the base folder goes through
// caminhoResolvedor.
void InstalacaoDemo::gravarMurtIni() const
{
    // Local mode: no server, the system's client library; the resolver turns the
    // backslashes of the base folder back into "/" on this workstation.
    gravarInteiro(pasta_ / "Murt.ini", std::string("[MURT]\r\n") + "Ano=" + ANO_DEMO + "\r\n" + "Servidor=\r\n" +
                                           "Caminho_Base_Dados=" + caminhoResolvedor() + "\r\n" + "DLL=\r\n");
}
