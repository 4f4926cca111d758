/*
 * Finds the sets of delivery files, grouped by the entity text that each file's name carries. It
 * can scan a folder, build one entity's expected names inside a run folder, or sort a package's
 * list of member names. The layout for each file type, in LEIAUTES, both recognizes a name and
 * builds one. In the folder-based paths each entry found under a set's name must be a readable
 * regular file, or a std::runtime_error with Windows-1252 text is thrown. Sets come back in
 * entity-text order through a std::map, and absent files still get the name they would have.
 */
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <system_error>

#include "format/LeiauteArquivos.h"
#include "format/Literal1252.h"
#include "format/Plataforma.h"
#include "format/Texto1252.h"
#include "format/funcoes_tce.h"
#include "validation/Validacao.h"

namespace fs = std::filesystem;

namespace {

// The entity text of a file name of the given type; nullopt when it is not one.
std::optional<std::string> EmpresaDoNome(const std::string& nome, int tipo)
{
    // The layout of type `tipo` decides; `tipo` must lie in 0..TIPOS_ARQUIVO-1, as each caller's
    // loop keeps it.
    return LEIAUTES[tipo]->empresaDoNome(nome);
}

// The reason for a failed file-system call, in Windows-1252: two common codes get fixed wording,
// and any other falls back to the system's UTF-8 message, converted.
std::string MotivoSistema(const std::error_code& erro)
{
    if (erro == std::errc::too_many_symbolic_link_levels)
        return "os links simbólicos formam um ciclo"_w1252;
    if (erro == std::errc::permission_denied)
        return "sem permissão de leitura"_w1252;
    return Cp1252DeUtf8(erro.message());
}

// Why an existing entry is refused, told by its kind; only reached for types other than regular.
std::string MotivoTipo(fs::file_type tipo)
{
    switch (tipo) {
    case fs::file_type::directory: return "é uma pasta"_w1252;
    case fs::file_type::fifo: return "é um FIFO (pipe nomeado)"_w1252;
    case fs::file_type::block:
    case fs::file_type::character: return "é um dispositivo"_w1252;
    case fs::file_type::socket: return "é um socket"_w1252;
    default: return "não é um arquivo comum"_w1252;
    }
}

// The folder's path in a message: the file system names it in UTF-8, messages are
// Windows-1252.
std::string PastaIlegivel(const std::string& pasta, const std::error_code& erro)
{
    return "Não foi possível ler a pasta "_w1252 + Cp1252DeUtf8(pasta) + ": " + MotivoSistema(erro);
}

// The sets found, by entity text; a missing file still gets the name it would have, so
// findings about it say which.
std::vector<ConjuntoArquivos> EmOrdemComNomes(std::map<std::string, ConjuntoArquivos>& porEmpresa)
{
    std::vector<ConjuntoArquivos> conjuntos;
    // Iterating the std::map yields the sets sorted by entity text; each set is moved out, so
    // `porEmpresa` holds moved-from sets afterwards.
    for (auto& [e, c] : porEmpresa) {
        // Only names still empty are filled: a file that was found keeps the name it was found
        // under.
        for (int i = 0; i < TIPOS_ARQUIVO; ++i)
            if (c.arquivos[i].nome.empty())
                c.arquivos[i].nome = NomeArquivo(static_cast<TipoArquivo>(i), e);
        conjuntos.push_back(std::move(c));
    }
    return conjuntos;
}

} // namespace

// Empty result: a regular file that opens for reading; otherwise the reason, in Windows-1252. The
// checks run from most specific to least: a dangling link, any other status error, a type other
// than regular, and last an actual open, which catches permissions that the status checks don't
// see.
std::string ProblemaArquivoComum(const std::string& caminho)
{
    const EntradaArquivo e = ExaminarEntrada(caminho);
    // A status error on an entry that is itself a link, with "no such file", means the link exists
    // but its target does not.
    if (e.erro && e.link && e.erro == std::errc::no_such_file_or_directory)
        return "é um link simbólico para um arquivo que não existe"_w1252;
    if (e.erro)
        return MotivoSistema(e.erro);
    if (e.tipo != fs::file_type::regular)
        return MotivoTipo(e.tipo);
    if (!std::ifstream(CaminhoSistema(caminho), std::ios::binary))
        return errno == EACCES ? "sem permiss\xE3o de leitura" : Cp1252DeUtf8(std::strerror(errno));
    return {};
}

// Any problem becomes an exception naming the path, so one unreadable file stops its whole set
// from being validated.
void VerificarArquivoComum(const std::string& caminho)
{
    if (const std::string motivo = ProblemaArquivoComum(caminho); !motivo.empty())
        throw std::runtime_error(Cp1252DeUtf8(caminho) + ": " + motivo + "; o conjunto não foi validado"_w1252);
}

bool ConjuntoArquivos::algumPresente() const
{
    // A file counts as present only when it has a path; absent ones carry a name alone.
    return std::any_of(arquivos.begin(), arquivos.end(), [](const auto& a) { return !a.caminho.empty(); });
}

std::string NomeArquivo(TipoArquivo tipo, const std::string& empresa)
{
    return LEIAUTES[static_cast<int>(tipo)]->nomeArquivo(empresa);
}

ConjuntoArquivos ConjuntoDaExecucao(const std::string& pasta, const std::string& empresa)
{
    // A separator is added only when missing: "saida" gives "saida/", and "saida/" stays as it is.
    // An empty folder leaves the names relative to the working directory.
    const std::string prefixo = pasta.empty() || pasta.back() == '/' ? pasta : pasta + '/';
    ConjuntoArquivos conjunto;
    conjunto.empresa = empresa;
    for (int i = 0; i < TIPOS_ARQUIVO; ++i) {
        ArquivoDoConjunto& a = conjunto.arquivos[i];
        a.nome = NomeArquivo(static_cast<TipoArquivo>(i), empresa);
        // Only a name that nothing takes is an absent file; anything else under the name
        // must be a file that can be read.
        std::error_code erro;
        const std::string caminho = prefixo + a.nome;
        // symlink_status does not follow links, so a dangling link is not not_found and reaches
        // the check, which reports it; any other failure also gives a type other than not_found
        // and is checked.
        if (fs::symlink_status(CaminhoSistema(caminho), erro).type() == fs::file_type::not_found)
            continue;
        VerificarArquivoComum(caminho);
        a.caminho = caminho;
    }
    return conjunto;
}

std::vector<ConjuntoArquivos> LocalizarConjuntos(const std::string& pasta, const std::optional<std::string>& empresa)
{
    std::error_code erro;
    // Opened with an error code, so a folder that cannot be listed gives one message naming it
    // rather than a filesystem_error.
    fs::directory_iterator it(CaminhoSistema(pasta), erro);
    if (erro)
        throw std::runtime_error(PastaIlegivel(pasta, erro));
    std::map<std::string, ConjuntoArquivos> porEmpresa;
    // Advancing with an error code keeps a failure during the listing from throwing; the error is
    // checked once the loop ends.
    for (; it != fs::directory_iterator(); it.increment(erro)) {
        const std::string nome = TextoCaminho(it->path().filename());
        // A name is tried against every type, and each type whose layout recognizes it and whose
        // entity passes the filter puts the file in that entity's set.
        for (int i = 0; i < TIPOS_ARQUIVO; ++i) {
            const auto e = EmpresaDoNome(nome, i);
            if (!e || (empresa && *e != *empresa))
                continue;
            // Checked before it is recorded: an unreadable entry bearing a set's name stops the
            // search instead of being taken as absent.
            VerificarArquivoComum(it->path().string());
            ConjuntoArquivos& c = porEmpresa[*e];
            c.empresa = *e;
            c.arquivos[i] = {nome, TextoCaminho(it->path())};
        }
    }
    if (erro)
        throw std::runtime_error(PastaIlegivel(pasta, erro));
    return EmOrdemComNomes(porEmpresa);
}

std::vector<ConjuntoArquivos> ConjuntosDosNomes(const std::vector<std::string>& nomes,
                                                const std::optional<std::string>& empresa)
{
    // The names come from a listing and nothing is checked on disk; each file's path is its name,
    // the form FonteEntrega::abrir takes for a package member.
    std::map<std::string, ConjuntoArquivos> porEmpresa;
    for (const std::string& nome : nomes)
        for (int i = 0; i < TIPOS_ARQUIVO; ++i) {
            const auto e = EmpresaDoNome(nome, i);
            if (!e || (empresa && *e != *empresa))
                continue;
            ConjuntoArquivos& c = porEmpresa[*e];
            c.empresa = *e;
            // A second name of the same type for the same entity is refused, with both names in
            // the message, instead of replacing the first.
            if (!c.arquivos[i].caminho.empty())
                throw std::runtime_error("dois arquivos do mesmo tipo para a mesma entidade: "_w1252 +
                                         c.arquivos[i].caminho + " e " + nome);
            c.arquivos[i] = {nome, nome};
        }
    return EmOrdemComNomes(porEmpresa);
}
