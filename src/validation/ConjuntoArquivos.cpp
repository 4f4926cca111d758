#include <algorithm>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <system_error>

#include "format/Plataforma.h"
#include "validation/Validacao.h"

namespace fs = std::filesystem;

namespace {

struct Padrao {
    const char* prefixo;
    const char* sufixo;
};
constexpr Padrao PADROES[TIPOS_ARQUIVO] = {
    {"ARQ_4.9.3_", "_CENTRO_CUSTO_DESPESA.txt"},
    {"ARQ_4.1.1_", "_LANC_DIARIO_GERAL.txt"},
    {"ARQ_4.1.2_", "_SALDO_MESAL_DIARIO_GERAL.txt"},
    {"ARQ_4.9.2_", "_PLANO_DIARIO_GERAL.txt"},
};

bool IguaisSemCaixa(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto baixa = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
               return baixa(x) == baixa(y);
           });
}

// The entity text of a file name of the given pattern; nullopt when it is not one.
std::optional<std::string> EmpresaDoNome(const std::string& nome, const Padrao& padrao)
{
    const std::string_view n(nome), p(padrao.prefixo), s(padrao.sufixo);
    if (n.size() < p.size() + s.size() || !IguaisSemCaixa(n.substr(0, p.size()), p) ||
        !IguaisSemCaixa(n.substr(n.size() - s.size()), s))
        return std::nullopt;
    return std::string(n.substr(p.size(), n.size() - p.size() - s.size()));
}

} // namespace

bool ConjuntoArquivos::algumPresente() const
{
    return std::any_of(arquivos.begin(), arquivos.end(), [](const auto& a) { return !a.caminho.empty(); });
}

std::string NomeArquivo(TipoArquivo tipo, const std::string& empresa)
{
    const Padrao& p = PADROES[static_cast<int>(tipo)];
    return p.prefixo + empresa + p.sufixo;
}

ConjuntoArquivos ConjuntoDaExecucao(const std::string& pasta, const std::string& empresa)
{
    const std::string prefixo = pasta.empty() || pasta.back() == '/' ? pasta : pasta + '/';
    ConjuntoArquivos conjunto;
    conjunto.empresa = empresa;
    for (int i = 0; i < TIPOS_ARQUIVO; ++i) {
        ArquivoDoConjunto& a = conjunto.arquivos[i];
        a.nome = NomeArquivo(static_cast<TipoArquivo>(i), empresa);
        std::error_code erro;
        if (fs::is_regular_file(CaminhoSistema(prefixo + a.nome), erro))
            a.caminho = prefixo + a.nome;
    }
    return conjunto;
}

std::vector<ConjuntoArquivos> LocalizarConjuntos(const std::string& pasta, const std::optional<std::string>& empresa)
{
    std::error_code erro;
    fs::directory_iterator it(CaminhoSistema(pasta), erro);
    if (erro)
        throw std::runtime_error("N\xE3o foi poss\xEDvel ler a pasta " + pasta + ": " + erro.message());
    std::map<std::string, ConjuntoArquivos> porEmpresa;
    for (; it != fs::directory_iterator(); it.increment(erro)) {
        if (!it->is_regular_file(erro))
            continue;
        const std::string nome = TextoCaminho(it->path().filename());
        for (int i = 0; i < TIPOS_ARQUIVO; ++i) {
            const auto e = EmpresaDoNome(nome, PADROES[i]);
            if (!e || (empresa && *e != *empresa))
                continue;
            ConjuntoArquivos& c = porEmpresa[*e];
            c.empresa = *e;
            c.arquivos[i] = {nome, TextoCaminho(it->path())};
        }
    }
    if (erro)
        throw std::runtime_error("N\xE3o foi poss\xEDvel ler a pasta " + pasta + ": " + erro.message());
    std::vector<ConjuntoArquivos> conjuntos;
    for (auto& [e, c] : porEmpresa) {
        // A missing file still gets the name it would have, so findings about it say which.
        for (int i = 0; i < TIPOS_ARQUIVO; ++i)
            if (c.arquivos[i].nome.empty())
                c.arquivos[i].nome = NomeArquivo(static_cast<TipoArquivo>(i), e);
        conjuntos.push_back(std::move(c));
    }
    return conjuntos;
}
