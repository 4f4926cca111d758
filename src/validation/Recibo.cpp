/*
 * Keeps the SHA256SUMS manifest of a folder (NOME_MANIFESTO) in step with the sets validated
 * there. LerManifesto reads it into LinhaManifesto values in the line forms `sha256sum -c`
 * accepts. GravarManifesto, RetirarDoManifesto and AnotarNoManifesto merge or drop lines and
 * rewrite the file sorted by name. ConferirManifesto compares each set's files with their listed
 * hashes and records findings in each ResultadoValidacao. ValidarComRecibo validates several sets
 * in parallel, builds each receipt, then writes one manifest for all of them. The remaining
 * functions supply the operator's name and the local time for a receipt's origin.
 */
#include "validation/Recibo.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <tuple>

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

#include "format/GravacaoArquivo.h"
#include "format/LeiauteArquivos.h"
#include "format/Literal1252.h"
#include "format/Plataforma.h"
#include "format/Texto1252.h"
#include "validation/RegrasValidacao.h"
#include "validation/Sha256.h"
#include "validation/Validacao.h"

namespace {

std::string NaPasta(const std::string& pasta, const std::string& nome)
{
    // An empty folder gives the bare name, which is then taken relative to the current directory.
    return pasta.empty() || pasta.back() == '/' ? pasta + nome : pasta + '/' + nome;
}

bool HashValido(std::string_view texto)
{
    // Accepts exactly 64 hex digits in either case; InterpretarLinha folds them to lower case
    // afterwards.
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
    // An empty result never equals a 64-digit hash, so a manifest line whose file is gone or is
    // not a regular file fails the comparison.
    if (!std::filesystem::is_regular_file(CaminhoSistema(caminho), erro))
        return {};
    return Sha256Arquivo(caminho);
}

// A name as `sha256sum` escapes it ("\\" and "\n", the line then led by a backslash);
// nullopt for an escape it would not accept.
std::optional<std::string> SemEscapes(std::string_view nome)
{
    std::string r;
    // For example, the escaped name "a\nb" (backslash, n) becomes "a", newline, "b". A backslash
    // at the end or one followed by any other letter makes the whole line invalid.
    for (std::size_t i = 0; i < nome.size(); ++i) {
        if (nome[i] != '\\') {
            r += nome[i];
            continue;
        }
        if (++i == nome.size())
            return std::nullopt;
        if (nome[i] == '\\')
            r += '\\';
        else if (nome[i] == 'n')
            r += '\n';
        else
            return std::nullopt;
    }
    return r;
}

// One line of a manifest in a form `sha256sum -c` reads; nullopt for any other line.
std::optional<LinhaManifesto> InterpretarLinha(std::string_view linha)
{
    // A CR before the LF is dropped, so manifests with CRLF line ends read the same.
    if (!linha.empty() && linha.back() == '\r')
        linha.remove_suffix(1);
    while (!linha.empty() && (linha.front() == ' ' || linha.front() == '\t'))
        linha.remove_prefix(1);
    const bool escapado = !linha.empty() && linha.front() == '\\';
    if (escapado)
        linha.remove_prefix(1);
    LinhaManifesto l;
    std::string_view nome;
    constexpr std::string_view TAG = "SHA256 (";
    constexpr std::string_view SEPARADOR_TAG = ") = ";
    // The tag form needs the prefix, a name of at least zero bytes, ") = " and 64 characters. The
    // separator must sit just before the last 64, so a name that itself holds ") = " still ends at
    // the last occurrence.
    if (linha.substr(0, TAG.size()) == TAG && linha.size() >= TAG.size() + SEPARADOR_TAG.size() + 64 &&
        linha.substr(linha.size() - 64 - SEPARADOR_TAG.size(), SEPARADOR_TAG.size()) == SEPARADOR_TAG) {
        // "SHA256 (NOME) = HASH", the form of `sha256sum --tag`.
        l.sha256 = std::string(linha.substr(linha.size() - 64));
        nome = linha.substr(TAG.size(), linha.size() - 64 - SEPARADOR_TAG.size() - TAG.size());
        // The tag form carries no mode, so it is treated as binary and is rewritten as "HASH
        // *NAME".
        l.binario = true;
    } else {
        // "HASH  NOME" (text mode) or "HASH *NOME" (binary mode).
        if (linha.size() < 67 || linha[64] != ' ' || (linha[65] != ' ' && linha[65] != '*'))
            return std::nullopt;
        l.sha256 = std::string(linha.substr(0, 64));
        l.binario = linha[65] == '*';
        nome = linha.substr(66);
    }
    if (!HashValido(l.sha256) || nome.empty())
        return std::nullopt;
    l.sha256 = Minusculas(l.sha256);
    if (escapado) {
        const auto semEscapes = SemEscapes(nome);
        if (!semEscapes)
            return std::nullopt;
        l.nome = *semEscapes;
    } else {
        l.nome = std::string(nome);
    }
    return l;
}

// The manifest's text: one line per file in name order (the same set gives the same
// file), each in the form it had.
std::string TextoManifesto(std::vector<LinhaManifesto> linhas)
{
    // stable_sort keeps the manifest's own order among lines with the same name. Names compare
    // byte by byte.
    std::stable_sort(linhas.begin(), linhas.end(),
                     [](const LinhaManifesto& a, const LinhaManifesto& b) { return a.nome < b.nome; });
    std::string texto;
    for (const LinhaManifesto& l : linhas) {
        // Escaping applies only to names holding a backslash or a newline. Then each backslash is
        // doubled, each newline becomes backslash-n, and the line gains a leading backslash, as
        // SemEscapes expects on reading.
        const bool escapar = l.nome.find_first_of("\\\n") != std::string::npos;
        std::string nome;
        for (char c : l.nome)
            nome += c == '\\' && escapar ? std::string("\\\\") : c == '\n' ? std::string("\\n") : std::string(1, c);
        texto += (escapar ? "\\" : "") + l.sha256 + (l.binario ? " *" : "  ") + nome + '\n';
    }
    return texto;
}

// The manifest of a folder for a run to rewrite: nullopt when there is none; throws when
// it is there and cannot be read, since rewriting it would lose what it holds.
std::optional<LeituraManifesto> ManifestoParaReescrever(const std::string& caminho)
{
    LeituraManifesto m = LerManifesto(caminho);
    if (!m.existe)
        return std::nullopt;
    if (!m.problema.empty())
        throw std::runtime_error("Não foi possível ler o recibo "_w1252 + Cp1252DeUtf8(caminho) + ": " + m.problema +
                                 ".");
    return m;
}

// Rewrites the manifest through a temporary name; one without lines goes, since
// `sha256sum -c` fails on an empty one.
void ReescreverManifesto(const std::string& caminho, const std::vector<LinhaManifesto>& linhas)
{
    if (linhas.empty()) {
        // A failed delete matters only if the file is still there afterwards.
        if (const int erro = RemoverArquivo(caminho); erro != 0 && ExisteEntrada(caminho))
            throw std::runtime_error("Não foi possível apagar o arquivo "_w1252 + Cp1252DeUtf8(caminho) + ": " +
                                     MotivoErroArquivo(erro) + ".");
        return;
    }
    GravarArquivoInteiro(caminho, TextoManifesto(linhas));
}

void Achado(ResultadoValidacao& r, int arquivo, const std::string& nomeArquivo, long long linha, const char* codigo,
            Gravidade gravidade, const std::string& mensagem)
{
    GrupoAchados g;
    g.arquivo = arquivo;
    g.nomeArquivo = nomeArquivo;
    g.linha = linha;
    g.regra = codigo;
    g.gravidade = gravidade;
    g.valor = g.nomeArquivo;
    g.mensagem = mensagem;
    g.ocorrencias = 1;
    if (linha > 0)
        g.linhas.push_back(linha);
    r.grupos.push_back(std::move(g));
    (gravidade == Gravidade::Erro ? r.erros : r.avisos) += 1;
}

void Achado(ResultadoValidacao& r, int arquivo, const char* codigo, Gravidade gravidade, const std::string& mensagem)
{
    Achado(r, arquivo, r.conjunto.arquivos[arquivo].nome, 0, codigo, gravidade, mensagem);
}

// A finding about the manifest itself or one of its lines: after the sets' files.
void AchadoDoManifesto(ResultadoValidacao& r, long long linha, const std::string& mensagem)
{
    Achado(r, TIPOS_ARQUIVO, NOME_MANIFESTO, linha, regra::RECIBO, Gravidade::Erro, mensagem);
}

// A receipt's name that leads out of its folder: absolute, through "..", or through a
// link; such a file is never opened.
bool ForaDaPasta(const std::string& pasta, const std::string& nome)
{
    const std::filesystem::path relativo = CaminhoSistema(nome);
    // Absolute paths and ".." components are refused from the text alone, before anything on disk
    // is resolved.
    if (relativo.has_root_name() || relativo.has_root_directory())
        return true;
    for (const auto& parte : relativo)
        if (parte == "..")
            return true;
    std::error_code erro;
    const auto raiz = std::filesystem::weakly_canonical(CaminhoSistema(pasta.empty() ? "." : pasta), erro);
    // A folder that cannot be resolved leaves nothing to compare against, so every name counts as
    // outside it.
    if (erro)
        return true;
    const auto alvo = std::filesystem::weakly_canonical(raiz / relativo, erro);
    if (erro)
        return false; // what cannot be resolved is not there; it is checked as absent
    const auto [fimRaiz, fimAlvo] = std::mismatch(raiz.begin(), raiz.end(), alvo.begin(), alvo.end());
    // The name is outside when the resolved folder is not a prefix of the resolved target, for
    // example through a link. It is also outside when the target is the folder itself, as with
    // ".".
    return fimRaiz != raiz.end() || fimAlvo == alvo.end();
}

// A hash the receipt's lines agree on for a name; nullopt when two of them differ.
std::optional<std::string> HashListado(const std::vector<const LinhaManifesto*>& linhas)
{
    // The list must not be empty. Every caller passes a name's lines from porNome, which holds at
    // least one.
    for (const LinhaManifesto* l : linhas)
        if (l->sha256 != linhas.front()->sha256)
            return std::nullopt;
    return linhas.front()->sha256;
}

std::string Contradicao(const std::vector<const LinhaManifesto*>& linhas)
{
    std::string numeros;
    for (std::size_t i = 0; i < linhas.size(); ++i)
        numeros += (i == 0 ? "" : i + 1 == linhas.size() ? " e " : ", ") + std::to_string(linhas[i]->numero);
    return std::string("o recibo (") + NOME_MANIFESTO + ") se contradiz: " + linhas.front()->nome +
           " tem hashes diferentes nas linhas " + numeros;
}

// A line of a file that belongs to no set checked, checked as `sha256sum -c` would.
void ConferirLinhaAvulsa(ResultadoValidacao& r, const std::string& pasta,
                         const std::vector<const LinhaManifesto*>& linhas)
{
    // Checks run in the same order as below and stop at the first finding: contradicting lines, a
    // path outside the folder, an absent file, a file that is not ordinary, and a changed hash.
    // Each finding cites the first line that lists the name.
    const LinhaManifesto& l = *linhas.front();
    const auto hash = HashListado(linhas);
    if (!hash) {
        AchadoDoManifesto(r, l.numero, Contradicao(linhas));
        return;
    }
    if (ForaDaPasta(pasta, l.nome)) {
        AchadoDoManifesto(r, l.numero,
                          l.nome + ": caminho fora da pasta; o recibo só lista arquivos da sua pasta"_w1252);
        return;
    }
    const std::string caminho = NaPasta(pasta, l.nome);
    if (!ExisteEntrada(caminho)) {
        AchadoDoManifesto(r, l.numero, l.nome + " ausente: consta do recibo (" + NOME_MANIFESTO + ")");
        return;
    }
    if (const std::string problema = ProblemaArquivoComum(caminho); !problema.empty()) {
        AchadoDoManifesto(r, l.numero, l.nome + ": " + problema + "; consta do recibo (" + NOME_MANIFESTO + ")");
        return;
    }
    if (Sha256Arquivo(caminho) != *hash)
        AchadoDoManifesto(r, l.numero, l.nome + " alterado depois do recibo (" + NOME_MANIFESTO + ")");
}

// A receipt just made already holds the hash; only a file without one is read again.
std::string HashDoArquivo(const ResultadoValidacao& r, int i)
{
    const ArquivoDoConjunto& a = r.conjunto.arquivos[i];
    // A receipt made in this run hashed the same file moments before, so its value is reused
    // instead of reading the file again.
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
        // Files of the set that were not found have no path and get no receipt entry.
        if (a.caminho.empty())
            continue;
        std::error_code erro;
        const auto bytes = std::filesystem::file_size(CaminhoSistema(a.caminho), erro);
        if (erro)
            throw std::runtime_error("Não foi possível ler "_w1252 + Cp1252DeUtf8(a.caminho));
        // A negative record count is stored as 0.
        const long long registros = resultado.totais.registros[i];
        recibo.arquivos.push_back({a.nome, registros < 0 ? 0 : registros, bytes, Sha256Arquivo(a.caminho)});
    }
    return recibo;
}

LeituraManifesto LerManifesto(const std::string& caminho)
{
    LeituraManifesto m;
    // An absent manifest returns with existe false and no lines. A present one that is not an
    // ordinary file returns with existe true and the problem set.
    if (!ExisteEntrada(caminho))
        return m;
    m.existe = true;
    if (m.problema = ProblemaArquivoComum(caminho); !m.problema.empty())
        return m;
    std::ifstream f(CaminhoSistema(caminho), std::ios::binary);
    // Read in blocks up to one byte past the limit: bounded whatever the file claims to
    // be or grows to while it is read.
    std::string texto;
    std::array<char, 1 << 16> bloco;
    // The last read comes up short and fails, but gcount still holds its bytes, so they are
    // appended. The next read yields 0, which ends the loop.
    while (texto.size() <= TAMANHO_MAXIMO_MANIFESTO && (f.read(bloco.data(), bloco.size()) || f.gcount() > 0))
        texto.append(bloco.data(), static_cast<std::size_t>(f.gcount()));
    if (f.bad()) {
        m.problema = "erro de leitura"_w1252;
        return m;
    }
    if (texto.size() > TAMANHO_MAXIMO_MANIFESTO) {
        // Shifting by 20 turns the byte limit into whole megabytes for the message.
        m.problema = "tem mais de " + std::to_string(TAMANHO_MAXIMO_MANIFESTO >> 20) +
                     " MB, grande demais para um recibo de conjuntos de arquivos";
        return m;
    }
    long long numero = 0;
    // Every line is counted, including ones that cannot be interpreted, so each kept line cites
    // its real position. For "x\nHASH  a\n", "x" is dropped and the second line gets numero 2. A
    // final LF produces no extra empty line.
    for (std::size_t inicio = 0; inicio < texto.size();) {
        const std::size_t fim = std::min(texto.find('\n', inicio), texto.size());
        ++numero;
        if (auto l = InterpretarLinha(std::string_view(texto).substr(inicio, fim - inicio))) {
            l->numero = numero;
            m.linhas.push_back(std::move(*l));
        }
        inicio = fim + 1;
    }
    return m;
}

void GravarManifesto(const std::string& pasta, const ConjuntoArquivos& conjunto, const Recibo& recibo)
{
    GravarManifesto(pasta, {{&conjunto, &recibo}});
}

void GravarManifesto(const std::string& pasta,
                     const std::vector<std::pair<const ConjuntoArquivos*, const Recibo*>>& conjuntos)
{
    const std::string caminho = NaPasta(pasta, NOME_MANIFESTO);
    // The names of every file slot of the sets are collected, present or not. Old lines for those
    // names are dropped, so a set file that has disappeared also loses its old line.
    std::vector<std::string> dosConjuntos;
    for (const auto& [conjunto, recibo] : conjuntos)
        for (const ArquivoDoConjunto& a : conjunto->arquivos)
            dosConjuntos.push_back(a.nome);
    // Throws before anything is written when the existing manifest is there but cannot be read.
    const std::vector<LinhaManifesto> anteriores = ManifestoParaReescrever(caminho).value_or(LeituraManifesto{}).linhas;
    std::vector<LinhaManifesto> linhas;
    const auto jaListada = [&](const std::string& nome, const std::string& hash) {
        return std::any_of(linhas.begin(), linhas.end(),
                           [&](const LinhaManifesto& l) { return l.nome == nome && l.sha256 == hash; });
    };
    for (const LinhaManifesto& l : anteriores) {
        if (std::find(dosConjuntos.begin(), dosConjuntos.end(), l.nome) != dosConjuntos.end() ||
            jaListada(l.nome, l.sha256))
            continue;
        // An old line for some other file survives only if its name has no '/' and the file in the
        // folder still has the listed hash. Exact duplicates were already skipped just above.
        if (l.nome.find('/') != std::string::npos || HashSeExistir(NaPasta(pasta, l.nome)) != l.sha256)
            continue;
        linhas.push_back(l);
    }
    for (const auto& [conjunto, recibo] : conjuntos)
        for (const ArquivoRecibo& a : recibo->arquivos) {
            // A file written the same again keeps the form its line had.
            const auto antes = std::find_if(anteriores.begin(), anteriores.end(), [&](const LinhaManifesto& l) {
                return l.nome == a.nome && l.sha256 == a.sha256;
            });
            // A new line is binary only when an old line had that same name and hash in binary
            // form. Every other new line uses text form.
            linhas.push_back({a.sha256, a.nome, antes != anteriores.end() && antes->binario});
        }
    ReescreverManifesto(caminho, linhas);
}

void RetirarDoManifesto(const std::string& pasta, const std::string& nome)
{
    const std::string caminho = NaPasta(pasta, NOME_MANIFESTO);
    auto m = ManifestoParaReescrever(caminho);
    if (!m)
        return;
    const auto fim =
        std::remove_if(m->linhas.begin(), m->linhas.end(), [&](const LinhaManifesto& l) { return l.nome == nome; });
    // Leaves the file untouched when no line had the name. Removing the last line deletes the
    // manifest.
    if (fim == m->linhas.end())
        return;
    m->linhas.erase(fim, m->linhas.end());
    ReescreverManifesto(caminho, m->linhas);
}

void AnotarNoManifesto(const std::string& pasta, const std::string& nome, const std::string& sha256)
{
    const std::string caminho = NaPasta(pasta, NOME_MANIFESTO);
    std::vector<LinhaManifesto> linhas = ManifestoParaReescrever(caminho).value_or(LeituraManifesto{}).linhas;
    bool binario = false;
    std::size_t iguais = 0;
    std::size_t doNome = 0;
    for (const LinhaManifesto& l : linhas)
        if (l.nome == nome) {
            ++doNome;
            iguais += l.sha256 == sha256 ? 1 : 0;
            binario = binario || l.binario;
        }
    // Nothing is rewritten when the name already has exactly one line with this hash. Otherwise
    // all of its lines, for example two with different hashes, give way to a single line, which
    // stays binary if any of them was.
    if (doNome == 1 && iguais == 1)
        return;
    linhas.erase(std::remove_if(linhas.begin(), linhas.end(), [&](const LinhaManifesto& l) { return l.nome == nome; }),
                 linhas.end());
    linhas.push_back({sha256, nome, binario});
    ReescreverManifesto(caminho, linhas);
}

void ConferirManifesto(std::vector<ResultadoValidacao>& resultados, const std::string& pasta)
{
    if (resultados.empty())
        return;
    const LeituraManifesto m = LerManifesto(NaPasta(pasta, NOME_MANIFESTO));
    if (!m.existe)
        return;
    if (!m.problema.empty()) {
        // An unreadable manifest gives the same whole-file finding to every set, and no other
        // checks run.
        for (ResultadoValidacao& r : resultados)
            AchadoDoManifesto(r, 0,
                              std::string("o recibo (") + NOME_MANIFESTO + ") não pôde ser lido: "_w1252 + m.problema);
        return;
    }
    // The lines of each name, in the order of the manifest.
    std::vector<std::pair<std::string, std::vector<const LinhaManifesto*>>> porNome;
    for (const LinhaManifesto& l : m.linhas) {
        auto it = std::find_if(porNome.begin(), porNome.end(), [&](const auto& p) { return p.first == l.nome; });
        if (it == porNome.end())
            porNome.push_back({l.nome, {&l}});
        else
            it->second.push_back(&l);
    }
    const auto linhasDe = [&](const std::string& nome) -> const std::vector<const LinhaManifesto*>* {
        for (const auto& [n, linhas] : porNome)
            if (n == nome)
                return &linhas;
        return nullptr;
    };
    for (ResultadoValidacao& r : resultados) {
        for (int i = 0; i < TIPOS_ARQUIVO; ++i) {
            const ArquivoDoConjunto& a = r.conjunto.arquivos[i];
            const auto* listadas = linhasDe(a.nome);
            if (!listadas) {
                // A listed name is checked against the set, but an unlisted one matters only when
                // the file is present. Then it is a warning, while an absent, unlisted file passes
                // silently.
                if (!a.caminho.empty())
                    Achado(r, i, regra::FORA_DO_RECIBO, Gravidade::Aviso,
                           a.nome + " não consta do recibo ("_w1252 + NOME_MANIFESTO + ")");
                continue;
            }
            // A contradiction takes precedence over absence, and absence takes precedence over a
            // changed hash. Each file gets at most one receipt finding.
            const auto hash = HashListado(*listadas);
            if (!hash)
                Achado(r, i, regra::RECIBO, Gravidade::Erro, Contradicao(*listadas));
            else if (a.caminho.empty())
                Achado(r, i, regra::RECIBO, Gravidade::Erro,
                       a.nome + " ausente: consta do recibo (" + NOME_MANIFESTO + ")");
            else if (HashDoArquivo(r, i) != *hash)
                Achado(r, i, regra::RECIBO, Gravidade::Erro,
                       a.nome + " alterado depois do recibo (" + NOME_MANIFESTO + ")");
        }
    }
    // Every other line, as `sha256sum -c` would check it; told once, with the first set.
    for (const auto& [nomeListado, linhas] : porNome) {
        const std::string& nome = nomeListado; // a binding a lambda may capture
        const bool deConjunto = std::any_of(resultados.begin(), resultados.end(), [&](const ResultadoValidacao& r) {
            return std::any_of(r.conjunto.arquivos.begin(), r.conjunto.arquivos.end(),
                               [&](const ArquivoDoConjunto& a) { return a.nome == nome; });
        });
        // Lines whose name matches no file slot of any set are checked on their own, and their
        // findings all go to the first set so they are told once.
        if (!deConjunto)
            ConferirLinhaAvulsa(resultados.front(), pasta, linhas);
    }
    // The receipt's findings lead each file's, as the whole-file findings do.
    for (ResultadoValidacao& r : resultados)
        std::stable_sort(r.grupos.begin(), r.grupos.end(), [](const GrupoAchados& x, const GrupoAchados& y) {
            return std::tie(x.arquivo, x.linha) < std::tie(y.arquivo, y.linha);
        });
}

std::string MotivoNomeReservado(const std::string& nome)
{
    // The comparison ignores case, so any spelling of the manifest's name is refused.
    if (Minusculas(nome) == Minusculas(NOME_MANIFESTO))
        return std::string("é o recibo dos arquivos digitais ("_w1252) + NOME_MANIFESTO + "); escolha outro arquivo";
    if (NomeDeArquivoDigital(nome))
        return "tem o nome de um arquivo digital; escolha outro arquivo";
    return {};
}

std::string OperadorDoSistema()
{
#ifdef _WIN32
    if (const char* nome = std::getenv("USERNAME"); nome && *nome)
        return Cp1252DeUtf8(nome);
    return {};
#else
    char nome[256];
    // Tries the login name first, then LOGNAME and USER, and finally the account of the effective
    // user. Each must be non-empty, and an empty string comes back when all of them fail.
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
    // The result has the form dd/mm/yyyy hh:mm:ss in local time, 19 characters, which fits the
    // 32-byte buffer.
    std::strftime(texto, sizeof texto, "%d/%m/%Y %H:%M:%S", &local);
    return texto;
}

ResultadoValidacao ValidarComRecibo(const std::string& pasta, const std::string& empresa, OrigemRecibo origem)
{
    std::vector<std::pair<std::string, OrigemRecibo>> um;
    um.emplace_back(empresa, std::move(origem));
    // Runs the many-set version with one pair and moves out its single result.
    return std::move(ValidarComRecibo(pasta, std::move(um)).front());
}

std::vector<ResultadoValidacao> ValidarComRecibo(const std::string& pasta,
                                                 std::vector<std::pair<std::string, OrigemRecibo>> conjuntos)
{
    std::vector<ResultadoValidacao> resultados;
    if (conjuntos.empty())
        return resultados;
    // Each set is read and hashed on its own: the sets share nothing until the manifest,
    // so they go side by side, one per core.
    resultados.resize(conjuntos.size());
    std::atomic<std::size_t> proximo{0};
    auto validar = [&] {
        for (std::size_t i = proximo++; i < conjuntos.size(); i = proximo++) {
            ResultadoValidacao r = ValidarConjunto(ConjuntoDaExecucao(pasta, conjuntos[i].first));
            r.recibo = ReciboDoConjunto(r, std::move(conjuntos[i].second));
            resultados[i] = std::move(r);
        }
    };
    // hardware_concurrency may report 0, hence the floor of 1. The calling thread is one worker,
    // so 8 cores and 3 sets start 2 helpers.
    const std::size_t nucleos = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::future<void>> ajudantes;
    for (std::size_t t = 1; t < std::min(nucleos, conjuntos.size()); ++t)
        ajudantes.push_back(std::async(std::launch::async, validar));
    std::exception_ptr erro;
    try {
        validar();
    } catch (...) {
        erro = std::current_exception();
        // Moving the counter past the end stops the helpers from taking new sets. They are all
        // still waited on, because validar refers to this function's locals, and the first error
        // kept is the one rethrown.
        proximo = conjuntos.size();
    }
    for (std::future<void>& a : ajudantes) {
        try {
            a.get();
        } catch (...) {
            if (!erro)
                erro = std::current_exception();
        }
    }
    if (erro)
        std::rethrow_exception(erro);
    // The manifest is written only once every set has succeeded. The pointers into resultados stay
    // valid because the vector is not resized afterwards.
    std::vector<std::pair<const ConjuntoArquivos*, const Recibo*>> recibos;
    recibos.reserve(resultados.size());
    for (const ResultadoValidacao& r : resultados)
        recibos.emplace_back(&r.conjunto, &*r.recibo);
    GravarManifesto(pasta, recibos);
    return resultados;
}
