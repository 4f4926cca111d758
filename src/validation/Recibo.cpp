#include "validation/Recibo.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <tuple>

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

#include "format/GravacaoArquivo.h"
#include "format/Literal1252.h"
#include "format/Plataforma.h"
#include "format/Texto1252.h"
#include "validation/RegrasValidacao.h"
#include "validation/Sha256.h"
#include "validation/Validacao.h"

namespace {

std::string NaPasta(const std::string& pasta, const std::string& nome)
{
    return pasta.empty() || pasta.back() == '/' ? pasta + nome : pasta + '/' + nome;
}

bool HashValido(const std::string& texto)
{
    return texto.size() == 64 && std::all_of(texto.begin(), texto.end(),
                                             [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

std::string Minusculas(std::string texto)
{
    for (char& c : texto)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return texto;
}

// The hash of a file when it is there; empty when it is not a regular file.
std::string HashSeExistir(const std::string& caminho)
{
    std::error_code erro;
    if (!std::filesystem::is_regular_file(CaminhoSistema(caminho), erro))
        return {};
    return Sha256Arquivo(caminho);
}

void Achado(ResultadoValidacao& r, int arquivo, const char* codigo, Gravidade gravidade, const std::string& mensagem)
{
    GrupoAchados g;
    g.arquivo = arquivo;
    g.nomeArquivo = r.conjunto.arquivos[arquivo].nome;
    g.regra = codigo;
    g.gravidade = gravidade;
    g.valor = g.nomeArquivo;
    g.mensagem = mensagem;
    g.ocorrencias = 1;
    r.grupos.push_back(std::move(g));
    (gravidade == Gravidade::Erro ? r.erros : r.avisos) += 1;
}

// A receipt just made already holds the hash; only a file without one is read again.
std::string HashDoArquivo(const ResultadoValidacao& r, int i)
{
    const ArquivoDoConjunto& a = r.conjunto.arquivos[i];
    if (r.recibo)
        for (const ArquivoRecibo& feito : r.recibo->arquivos)
            if (feito.nome == a.nome)
                return feito.sha256;
    return Sha256Arquivo(a.caminho);
}

} // namespace

Recibo ReciboDoConjunto(const ResultadoValidacao& resultado, OrigemRecibo origem)
{
    Recibo recibo;
    recibo.origem = std::move(origem);
    for (int i = 0; i < TIPOS_ARQUIVO; ++i) {
        const ArquivoDoConjunto& a = resultado.conjunto.arquivos[i];
        if (a.caminho.empty())
            continue;
        std::error_code erro;
        const auto bytes = std::filesystem::file_size(CaminhoSistema(a.caminho), erro);
        if (erro)
            throw std::runtime_error("Não foi possível ler "_w1252 + Cp1252DeUtf8(a.caminho));
        const long long registros = resultado.totais.registros[i];
        recibo.arquivos.push_back({a.nome, registros < 0 ? 0 : registros, bytes, Sha256Arquivo(a.caminho)});
    }
    return recibo;
}

std::vector<LinhaManifesto> LerManifesto(const std::string& caminho)
{
    std::vector<LinhaManifesto> linhas;
    std::ifstream f(CaminhoSistema(caminho), std::ios::binary);
    std::string linha;
    while (std::getline(f, linha)) {
        if (!linha.empty() && linha.back() == '\r')
            linha.pop_back();
        // "HASH  NOME" (text mode) or "HASH *NOME" (binary mode), as sha256sum writes them.
        if (linha.size() < 67 || linha[64] != ' ' || (linha[65] != ' ' && linha[65] != '*'))
            continue;
        const std::string hash = linha.substr(0, 64);
        if (HashValido(hash))
            linhas.push_back({Minusculas(hash), linha.substr(66)});
    }
    return linhas;
}

void GravarManifesto(const std::string& pasta, const ConjuntoArquivos& conjunto, const Recibo& recibo)
{
    const std::string caminho = NaPasta(pasta, NOME_MANIFESTO);
    std::map<std::string, std::string> porNome; // ordered by name: the same set gives the same file
    std::vector<std::string> doConjunto;
    for (const ArquivoDoConjunto& a : conjunto.arquivos)
        doConjunto.push_back(a.nome);
    for (const LinhaManifesto& l : LerManifesto(caminho)) {
        if (std::find(doConjunto.begin(), doConjunto.end(), l.nome) != doConjunto.end())
            continue;
        if (l.nome.find('/') != std::string::npos || HashSeExistir(NaPasta(pasta, l.nome)) != l.sha256)
            continue;
        porNome[l.nome] = l.sha256;
    }
    for (const ArquivoRecibo& a : recibo.arquivos)
        porNome[a.nome] = a.sha256;

    std::string texto;
    for (const auto& [nome, hash] : porNome)
        texto += hash + "  " + nome + '\n';
    // Created afresh under its temporary name (nothing planted there is written through)
    // and put in the manifest's place only when whole.
    if (const int e = GravarInteiro(caminho, texto); e != 0)
        throw std::runtime_error("N\xE3o foi poss\xEDvel gravar " + Cp1252DeUtf8(caminho) + ": " +
                                 Cp1252DeUtf8(std::strerror(e)));
}

void ConferirManifesto(ResultadoValidacao& resultado, const std::string& pasta)
{
    const std::string caminho = NaPasta(pasta, NOME_MANIFESTO);
    std::error_code erro;
    if (!std::filesystem::exists(CaminhoSistema(caminho), erro))
        return;
    const std::vector<LinhaManifesto> linhas = LerManifesto(caminho);
    for (int i = 0; i < TIPOS_ARQUIVO; ++i) {
        const ArquivoDoConjunto& a = resultado.conjunto.arquivos[i];
        const auto listada =
            std::find_if(linhas.begin(), linhas.end(), [&](const LinhaManifesto& l) { return l.nome == a.nome; });
        if (listada == linhas.end()) {
            if (!a.caminho.empty())
                Achado(resultado, i, regra::FORA_DO_RECIBO, Gravidade::Aviso,
                       a.nome + " não consta do recibo ("_w1252 + NOME_MANIFESTO + ")");
        } else if (a.caminho.empty()) {
            Achado(resultado, i, regra::RECIBO, Gravidade::Erro,
                   a.nome + " ausente: consta do recibo (" + NOME_MANIFESTO + ")");
        } else if (HashDoArquivo(resultado, i) != listada->sha256) {
            Achado(resultado, i, regra::RECIBO, Gravidade::Erro,
                   a.nome + " alterado depois do recibo (" + NOME_MANIFESTO + ")");
        }
    }
    // The receipt's findings lead each file's, as the whole-file findings do.
    std::stable_sort(resultado.grupos.begin(), resultado.grupos.end(),
                     [](const GrupoAchados& x, const GrupoAchados& y) {
                         return std::tie(x.arquivo, x.linha) < std::tie(y.arquivo, y.linha);
                     });
}

std::string OperadorDoSistema()
{
#ifdef _WIN32
    if (const char* nome = std::getenv("USERNAME"); nome && *nome)
        return Cp1252DeUtf8(nome);
    return {};
#else
    char nome[256];
    if (getlogin_r(nome, sizeof nome) == 0 && nome[0] != '\0')
        return Cp1252DeUtf8(nome);
    for (const char* variavel : {"LOGNAME", "USER"})
        if (const char* valor = std::getenv(variavel); valor && *valor)
            return Cp1252DeUtf8(valor);
    if (const passwd* conta = getpwuid(geteuid()))
        return Cp1252DeUtf8(conta->pw_name);
    return {};
#endif
}

std::string DataHoraAgora()
{
    const std::time_t agora = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &agora);
#else
    localtime_r(&agora, &local);
#endif
    char texto[32];
    std::strftime(texto, sizeof texto, "%d/%m/%Y %H:%M:%S", &local);
    return texto;
}

ResultadoValidacao ValidarComRecibo(const std::string& pasta, const std::string& empresa, OrigemRecibo origem)
{
    ResultadoValidacao r = ValidarConjunto(ConjuntoDaExecucao(pasta, empresa));
    r.recibo = ReciboDoConjunto(r, std::move(origem));
    GravarManifesto(pasta, r.conjunto, *r.recibo);
    return r;
}
