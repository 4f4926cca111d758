/*
 * Formats a validation result as report text in Windows-1252: a diagnostic line per group of
 * findings, each followed by its remedy, plus a count summary, a verdict and a short statement of
 * what blocks delivery. Remedies come from regra::Solucao and rule titles from regra::Titulo.
 * LinhaDiagnostico is also how the comparison output prints its findings.
 */
#include "validation/SaidaValidacao.h"

#include <algorithm>

#include "format/Literal1252.h"
#include "validation/RegrasValidacao.h"

std::string Gravidade1252(Gravidade gravidade)
{
    return gravidade == Gravidade::Erro ? "erro" : "aviso";
}

std::string LinhaDiagnostico(const GrupoAchados& grupo)
{
    std::string linha = grupo.nomeArquivo + ":" + std::to_string(grupo.linha) + ": " + Gravidade1252(grupo.gravidade) +
                        ": " + grupo.mensagem + " [" + grupo.regra + "]";
    if (grupo.ocorrencias > 1) {
        linha += " (" + std::to_string(grupo.ocorrencias) + " ocorrências"_w1252 + TextoChaves(grupo) + "; linhas";
        for (std::size_t i = 0; i < grupo.linhas.size(); ++i)
            linha += (i ? ", " : " ") + std::to_string(grupo.linhas[i]);
        if (grupo.ocorrencias > static_cast<long long>(grupo.linhas.size()))
            linha += ", ...";
        linha += ")";
    }
    return linha;
}

std::string TextoChaves(const GrupoAchados& grupo)
{
    // Keys are listed only when there are two or more. "em ao menos" is used when chavesNoMinimo
    // is set, and "..." when more keys were counted than kept.
    if (grupo.chavesDistintas < 2)
        return {};
    std::string texto = std::string(grupo.chavesNoMinimo ? " em ao menos " : " em ") +
                        std::to_string(grupo.chavesDistintas) + " " + grupo.chave.nomePrincipal() + ":";
    for (std::size_t i = 0; i < grupo.chaves.size(); ++i)
        texto += (i ? ", " : " ") + grupo.chaves[i];
    if (grupo.chavesDistintas > static_cast<long long>(grupo.chaves.size()))
        texto += ", ...";
    return texto;
}

std::string LinhaSolucao(const GrupoAchados& grupo)
{
    return "  solução: "_w1252 + regra::Solucao(grupo);
}

std::vector<std::string> LinhasDiagnostico(const ResultadoValidacao& resultado)
{
    std::vector<std::string> linhas;
    linhas.reserve(2 * resultado.grupos.size());
    std::string anterior;
    for (const GrupoAchados& g : resultado.grupos) {
        linhas.push_back(LinhaDiagnostico(g));
        // Findings of one rule follow one another; the remedy is said once for them.
        std::string solucao = LinhaSolucao(g);
        if (solucao != anterior)
            linhas.push_back(solucao);
        anterior = std::move(solucao);
    }
    return linhas;
}

std::string LinhaResumo(long long erros, long long avisos)
{
    return "Validação: "_w1252 + std::to_string(erros) + (erros == 1 ? " erro, " : " erros, ") +
           std::to_string(avisos) + (avisos == 1 ? " aviso" : " avisos");
}

std::string LinhaResumo(const ResultadoValidacao& resultado)
{
    return LinhaResumo(resultado.erros, resultado.avisos);
}

std::string Veredito(const ResultadoValidacao& resultado)
{
    return resultado.entregavel() ? "PODE SER ENTREGUE" : "NÃO PODE SER ENTREGUE"_w1252;
}

std::string ImpedimentoEntrega(const ResultadoValidacao& r)
{
    // Only the first rule with errors, in findings order, is named. Its occurrences are summed
    // over all of its error groups, and the other rules are only counted. For example, errors
    // under valor in two groups of 2 and 3, then under data, give valor's title and ": 5 erros; e
    // mais 1 regra com erros".
    std::vector<std::string> regras; // with errors, in the findings' order
    for (const GrupoAchados& g : r.grupos)
        if (g.gravidade == Gravidade::Erro && std::find(regras.begin(), regras.end(), g.regra) == regras.end())
            regras.push_back(g.regra);
    if (regras.empty())
        return {};
    long long erros = 0;
    std::vector<const GrupoAchados*> grupos;
    for (const GrupoAchados& g : r.grupos)
        if (g.gravidade == Gravidade::Erro && g.regra == regras.front()) {
            erros += g.ocorrencias;
            grupos.push_back(&g);
        }
    std::string texto =
        regra::Titulo(regras.front()) + ": " + std::to_string(erros) + (erros == 1 ? " erro" : " erros");
    // Groups of one rule may share keys: only one group's count of them is exact.
    if (grupos.size() == 1)
        texto += TextoChaves(*grupos.front());
    if (regras.size() > 1)
        texto += "; e mais " + std::to_string(regras.size() - 1) + (regras.size() == 2 ? " regra" : " regras") +
                 " com erros";
    return texto;
}

std::string DescricaoConjunto(const ConjuntoArquivos& conjunto)
{
    return conjunto.empresa.empty() ? "conjunto consolidado" : "entidade " + conjunto.empresa;
}

std::string LinhaResumoConjunto(const ResultadoValidacao& r)
{
    int arquivos = 0;
    long long registros = 0;
    // A negative record count is left out of both the file tally and the record tally.
    for (long long n : r.totais.registros)
        if (n >= 0) {
            ++arquivos;
            registros += n;
        }
    return LinhaResumo(r) + " (" + DescricaoConjunto(r.conjunto) + ": " + std::to_string(arquivos) +
           (arquivos == 1 ? " arquivo, " : " arquivos, ") + std::to_string(registros) +
           (registros == 1 ? " registro) — "_w1252 : " registros) — "_w1252) + Veredito(r);
}
