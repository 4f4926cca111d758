/*
 * Collects validation findings into groups keyed by file, rule, severity and value, so repeated
 * breaks of one rule become one counted entry. ChaveAchado says what a finding is about and
 * supplies the principal field whose distinct values each group counts. adicionar folds each
 * finding into its group under fixed memory limits, and grupos returns a sorted copy for the
 * report. The error and warning totals count every call, grouped or not.
 */
#include "validation/ColetorAchados.h"

#include <algorithm>
#include <functional>
#include <numeric>

#include "format/Inteiro.h"
#include "format/Literal1252.h"
#include "validation/ValoresValidacao.h"

// True only when every field holds its empty value, the month included.
bool ChaveAchado::vazia() const
{
    return conta.empty() && empresa.empty() && mes == 0 && dia.empty() && centroCusto.empty();
}

std::string ChaveAchado::texto() const
{
    std::string t;
    // Adds a comma separator before every part but the first: a key with only a cost centre and an
    // entity yields the cost-centre part, then the entity part.
    const auto juntar = [&t](const std::string& parte) { t += (t.empty() ? "" : ", ") + parte; };
    // An account field carries its entity, and a journal line's cost centre is told by
    // the rule that is about it.
    if (conta.empty() && !centroCusto.empty())
        juntar("centro de custo " + Citar(centroCusto));
    if (!conta.empty())
        juntar("conta " + Citar(conta));
    if (!dia.empty())
        juntar("dia " + Citar(dia));
    if (mes != 0)
        juntar("mês "_w1252 + DoisDigitos(mes));
    if (conta.empty() && !empresa.empty())
        juntar("entidade " + Citar(empresa));
    return t;
}

std::string ChaveAchado::principal() const
{
    // Same order of precedence as nomePrincipal, so the value and its plural noun always name the
    // same field.
    if (!conta.empty())
        return conta;
    if (!centroCusto.empty())
        return centroCusto;
    if (!dia.empty())
        return dia;
    if (mes != 0)
        return DoisDigitos(mes);
    return empresa;
}

std::string ChaveAchado::nomePrincipal() const
{
    if (!conta.empty())
        return "contas";
    if (!centroCusto.empty())
        return "centros de custo";
    if (!dia.empty())
        return "dias";
    if (mes != 0)
        return "meses";
    return "entidades";
}

void ColetorAchados::adicionar(int arquivo, const std::string& nomeArquivo, long long linha, const std::string& regra,
                               Gravidade gravidade, const std::string& valor, const ChaveAchado& chave,
                               const std::string& mensagem)
{
    (gravidade == Gravidade::Erro ? erros_ : avisos_) += 1;
    const int g = static_cast<int>(gravidade);
    Chave chaveGrupo{arquivo, regra, g, valor};
    auto it = indice_.find(chaveGrupo);
    if (it == indice_.end()) {
        // Counts the distinct values of this file, rule and severity that already have their own
        // group; the overflow group, once created, is counted too.
        std::size_t& distintos = valoresPorRegra_[{arquivo, regra, g}];
        if (distintos >= VALORES_POR_REGRA) {
            // Past the limit the finding goes to the rule's single overflow group: the 201st
            // distinct value creates it with an empty value and a widened message, and later new
            // values land in it.
            std::get<3>(chaveGrupo) = "\x01";
            it = indice_.find(chaveGrupo);
        }
        if (it == indice_.end()) {
            ++distintos;
            GrupoAchados grupo;
            grupo.arquivo = arquivo;
            grupo.nomeArquivo = nomeArquivo;
            grupo.linha = linha;
            grupo.regra = regra;
            grupo.gravidade = gravidade;
            grupo.valor = std::get<3>(chaveGrupo) == "\x01" ? std::string() : valor;
            grupo.mensagem = std::get<3>(chaveGrupo) == "\x01"
                                 ? mensagem + " (e outras ocorrências desta regra com valores diferentes)"_w1252
                                 : mensagem;
            grupo.chave = chave;
            // The index stores the position before push_back, so grupos_ and chavesVistas_ grow in
            // step and share indexes.
            it = indice_.emplace(std::move(chaveGrupo), grupos_.size()).first;
            grupos_.push_back(std::move(grupo));
            chavesVistas_.emplace_back();
        }
    }
    GrupoAchados& grupo = grupos_[it->second];
    ++grupo.ocorrencias;
    // Two findings of one record (both letters of a balance) are one line to look at.
    if (grupo.linhas.size() < LINHAS_GUARDADAS && linha > 0 && (grupo.linhas.empty() || grupo.linhas.back() != linha))
        grupo.linhas.push_back(linha);
    const std::string principal = chave.principal();
    // Once a group hits either limit it stops counting keys for good, and chavesDistintas becomes
    // a lower bound.
    if (principal.empty() || grupo.chavesNoMinimo)
        return;
    auto& vistas = chavesVistas_[it->second];
    if (vistas.size() >= CHAVES_CONTADAS || chavesContadas_ >= CHAVES_CONTADAS_NO_TOTAL) {
        grupo.chavesNoMinimo = true;
        return;
    }
    // Only the hash is kept per group, so a repeated principal value is recognised without storing
    // its text.
    if (!vistas.insert(std::hash<std::string>{}(principal)).second)
        return;
    ++chavesContadas_;
    ++grupo.chavesDistintas;
    if (grupo.chaves.size() < LINHAS_GUARDADAS)
        grupo.chaves.push_back(principal);
}

std::vector<GrupoAchados> ColetorAchados::grupos() const
{
    std::vector<std::size_t> ordem(grupos_.size());
    std::iota(ordem.begin(), ordem.end(), std::size_t{0});
    // Sorts indexes rather than groups; the sort is stable, so groups with the same file and first
    // line keep their creation order.
    std::stable_sort(ordem.begin(), ordem.end(), [this](std::size_t a, std::size_t b) {
        const GrupoAchados& x = grupos_[a];
        const GrupoAchados& y = grupos_[b];
        return std::tie(x.arquivo, x.linha) < std::tie(y.arquivo, y.linha);
    });
    std::vector<GrupoAchados> saida;
    saida.reserve(ordem.size());
    for (std::size_t i : ordem)
        saida.push_back(grupos_[i]);
    return saida;
}
