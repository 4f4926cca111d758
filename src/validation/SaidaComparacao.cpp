/*
 * Renders a comparison of two deliveries, set by set, in three shapes: editor-style lines per
 * difference, a one-line summary, and a JSON document that carries both along with the raw counts
 * and amounts. The text helpers nest: NomeTipoDiferenca inside TextoDiferenca, TextoCampos inside
 * that, and all of them inside LinhasComparacao. The JSON embeds the summary line and the
 * findings' diagnostic lines as strings, so a wording change shows up in both outputs. Per-file
 * data is reached by indexing a set's files with a TipoArquivo value cast to int. Amounts leave as
 * Moeda::escalado() divided by 100.
 */
#include "validation/SaidaComparacao.h"

#include "format/Literal1252.h"
#include "validation/JsonValidacao.h"
#include "validation/SaidaValidacao.h"
#include "validation/ValoresValidacao.h"

namespace {

// Singular only for exactly one; 0 and 2 both take the plural. For example, Quantos(0, "excluído",
// "excluídos") gives "0 excluídos".
std::string Quantos(long long n, const char* singular, const char* plural)
{
    return std::to_string(n) + " " + (n == 1 ? singular : plural);
}

// Empty unless both amounts are known and differ. The integer division of escalado() by 100
// truncates toward zero before the value goes to Centavos.
std::string Diferenca(const CampoDiferente& c)
{
    if (!c.valorAnterior || !c.valorAtual)
        return {};
    const Moeda d = *c.valorAtual - *c.valorAnterior;
    if (d == Moeda())
        return {};
    return " (diferença "_w1252 + Centavos(d.escalado() / 100) + ")";
}

// An absent amount prints as the JSON literal null rather than 0, which keeps a missing amount
// apart from a zero one.
std::string Centavos4(const std::optional<Moeda>& v)
{
    return v ? std::to_string(v->escalado() / 100) : std::string("null");
}

// An empty empresa marks the consolidated set.
std::string DescricaoSet(const ComparacaoConjunto& c)
{
    return c.empresa.empty() ? "conjunto consolidado" : "entidade " + c.empresa;
}

} // namespace

// Alterado breaks out of the switch to the final return, and so does any value outside the three
// enumerators.
std::string NomeTipoDiferenca(TipoDiferenca tipo)
{
    switch (tipo) {
    case TipoDiferenca::Incluido: return "incluído"_w1252;
    case TipoDiferenca::Excluido: return "excluído"_w1252;
    case TipoDiferenca::Alterado: break;
    }
    return "alterado";
}

std::string TextoDiferenca(const DiferencaRegistro& d)
{
    std::string texto = NomeTipoDiferenca(d.tipo);
    // An included record has no earlier line, so only excluded and altered records name one.
    if (d.tipo != TipoDiferenca::Incluido)
        texto += " (anterior: linha " + std::to_string(d.linhaAnterior) + ")";
    texto += ": " + d.chave;
    if (!d.campos.empty())
        texto += ": " + TextoCampos(d);
    return texto;
}

std::string TextoCampos(const DiferencaRegistro& d)
{
    std::string texto;
    // Fields are joined by "; ". An altered field shows both values and, for amounts, their
    // difference, while a record present in one delivery only shows that side's value.
    for (std::size_t i = 0; i < d.campos.size(); ++i) {
        const CampoDiferente& c = d.campos[i];
        texto += (i ? "; " : "") + c.campo + " ";
        if (d.tipo == TipoDiferenca::Alterado)
            texto += "de " + c.anterior + " para " + c.atual + Diferenca(c);
        else
            texto += d.tipo == TipoDiferenca::Incluido ? c.atual : c.anterior;
    }
    return texto;
}

std::vector<std::string> LinhasComparacao(const ComparacaoConjunto& comparacao)
{
    std::vector<std::string> linhas;
    if (comparacao.noAtual != comparacao.noAnterior) {
        const ConjuntoArquivos& c = comparacao.noAtual ? comparacao.conjuntoAtual : comparacao.conjuntoAnterior;
        for (const ArquivoDoConjunto& a : c.arquivos)
            if (!a.caminho.empty())
                linhas.push_back(a.nome + ":0: " +
                                 (comparacao.noAtual ? "incluído: arquivo só na entrega atual"_w1252
                                                     : "excluído: arquivo só na entrega anterior"_w1252));
        return linhas;
    }
    // File by file: each listed difference at its current line, then a line counting those not
    // listed. After all the files come the findings, in their diagnostic form.
    for (const ComparacaoArquivo& a : comparacao.arquivos) {
        for (const DiferencaRegistro& d : a.diferencas)
            linhas.push_back(a.nome + ":" + std::to_string(d.linhaAtual) + ": " + TextoDiferenca(d));
        if (a.diferencasOmitidas > 0)
            linhas.push_back(a.nome + ":0: mais " + std::to_string(a.diferencasOmitidas) +
                             " diferenças, não listadas"_w1252);
    }
    for (const GrupoAchados& g : comparacao.achados)
        linhas.push_back(LinhaDiagnostico(g));
    return linhas;
}

std::string LinhaResumoComparacao(const ComparacaoConjunto& c)
{
    const std::string conjunto = " (" + DescricaoSet(c) + ")";
    if (c.noAtual && !c.noAnterior)
        return "Comparação: conjunto só na entrega atual"_w1252 + conjunto;
    if (!c.noAtual && c.noAnterior)
        return "Comparação: conjunto só na entrega anterior"_w1252 + conjunto;
    // The record counts come from the Lancamentos file only. The other files enter the summary
    // through the numbers of accounts and months whose balances differ.
    const ComparacaoArquivo& diario = c.arquivos[static_cast<int>(TipoArquivo::Lancamentos)];
    return "Comparação: "_w1252 +
           Quantos(diario.incluidos, "lançamento incluído"_w1252, "lançamentos incluídos"_w1252) + ", " +
           Quantos(diario.excluidos, "excluído"_w1252, "excluídos"_w1252) + ", " +
           Quantos(diario.alterados, "alterado", "alterados") + "; saldos de " +
           Quantos(c.contasSaldos, "conta", "contas") + " em " + Quantos(c.mesesSaldos, "mês"_w1252, "meses") +
           " diferem" + conjunto;
}

std::string JsonComparacao(const std::vector<ComparacaoConjunto>& comparacoes, const std::string& atual,
                           const std::string& anterior)
{
    // The JSON is assembled by concatenation in a fixed key order. Each comma goes before an
    // element whose index is not 0, so no array or object ends with a trailing one.
    std::string s = "{\"atual\":" + TextoJson(atual) + ",\"anterior\":" + TextoJson(anterior) + ",\"conjuntos\":[";
    for (std::size_t i = 0; i < comparacoes.size(); ++i) {
        const ComparacaoConjunto& c = comparacoes[i];
        s += std::string(i ? "," : "") + "{\"empresa\":" + TextoJson(c.empresa) + ",\"comparacao\":{" +
             "\"igual\":" + (c.igual() ? "true" : "false") + ",\"no_atual\":" + (c.noAtual ? "true" : "false") +
             ",\"no_anterior\":" + (c.noAnterior ? "true" : "false") +
             ",\"resumo\":" + TextoJson(LinhaResumoComparacao(c)) +
             ",\"saldos\":{\"contas\":" + std::to_string(c.contasSaldos) +
             ",\"meses\":" + std::to_string(c.mesesSaldos) + ",\"por_mes\":[";
        // Always twelve entries, mes 1 to 12, whether or not a month differs.
        for (int m = 0; m < 12; ++m)
            s += std::string(m ? "," : "") + "{\"mes\":" + std::to_string(m + 1) +
                 ",\"diferenca_debitos_centavos\":" + std::to_string(c.diferencaDebitos[m].escalado() / 100) +
                 ",\"diferenca_creditos_centavos\":" + std::to_string(c.diferencaCreditos[m].escalado() / 100) + "}";
        // The balances that differ, one entry per amount, as the operator asks for them.
        s += "],\"lista\":[";
        bool primeiro = true;
        // The SaldoMensal file's differences, flattened to one entry per changed field. An absent
        // amount counts as zero in diferenca while its own key reads null. For example, no
        // anterior and an atual worth 150 cents give anterior null, atual 150 and diferenca 150.
        for (const DiferencaRegistro& d : c.arquivos[static_cast<int>(TipoArquivo::SaldoMensal)].diferencas)
            for (const CampoDiferente& cd : d.campos) {
                const Moeda dif = cd.valorAtual.value_or(Moeda()) - cd.valorAnterior.value_or(Moeda());
                s += std::string(primeiro ? "" : ",") + "{\"conta\":" + TextoJson(d.conta) +
                     ",\"empresa\":" + TextoJson(d.empresa) + ",\"mes\":" + std::to_string(d.mes) +
                     ",\"tipo\":" + TextoJson(NomeTipoDiferenca(d.tipo)) + ",\"campo\":" + TextoJson(cd.campo) +
                     ",\"anterior\":" + Centavos4(cd.valorAnterior) + ",\"atual\":" + Centavos4(cd.valorAtual) +
                     ",\"diferenca\":" + std::to_string(dif.escalado() / 100) + "}";
                primeiro = false;
            }
        s += "]},\"arquivos\":[";
        for (std::size_t k = 0; k < c.arquivos.size(); ++k) {
            const ComparacaoArquivo& a = c.arquivos[k];
            s += std::string(k ? "," : "") + "{\"nome\":" + TextoJson(a.nome) +
                 ",\"no_atual\":" + (a.noAtual ? "true" : "false") +
                 ",\"no_anterior\":" + (a.noAnterior ? "true" : "false") +
                 ",\"inalterado_pelo_recibo\":" + (a.inalteradoPeloRecibo ? "true" : "false") +
                 ",\"registros_atual\":" + std::to_string(a.registrosAtual) +
                 ",\"registros_anterior\":" + std::to_string(a.registrosAnterior) +
                 ",\"incluidos\":" + std::to_string(a.incluidos) + ",\"excluidos\":" + std::to_string(a.excluidos) +
                 ",\"alterados\":" + std::to_string(a.alterados) +
                 ",\"nao_listados\":" + std::to_string(a.diferencasOmitidas) + ",\"diferencas\":[";
            for (std::size_t j = 0; j < a.diferencas.size(); ++j) {
                const DiferencaRegistro& d = a.diferencas[j];
                s += std::string(j ? "," : "") + "{\"tipo\":" + TextoJson(NomeTipoDiferenca(d.tipo)) +
                     ",\"linha_atual\":" + std::to_string(d.linhaAtual) +
                     ",\"linha_anterior\":" + std::to_string(d.linhaAnterior) + ",\"chave\":" + TextoJson(d.chave);
                // Account, entity and month are written only for records that carry them, detected
                // as a month other than 0 or a non-empty account.
                if (d.mes != 0 || !d.conta.empty())
                    s += ",\"conta\":" + TextoJson(d.conta) + ",\"empresa\":" + TextoJson(d.empresa) +
                         ",\"mes\":" + std::to_string(d.mes);
                s += ",\"campos\":[";
                for (std::size_t f = 0; f < d.campos.size(); ++f) {
                    const CampoDiferente& cd = d.campos[f];
                    s += std::string(f ? "," : "") + "{\"campo\":" + TextoJson(cd.campo) +
                         ",\"anterior\":" + TextoJson(cd.anterior) + ",\"atual\":" + TextoJson(cd.atual);
                    // The cent keys appear only for a field with at least one amount; a text-only
                    // field keeps just its three strings.
                    if (cd.valorAnterior || cd.valorAtual) {
                        const Moeda dif = cd.valorAtual.value_or(Moeda()) - cd.valorAnterior.value_or(Moeda());
                        s += ",\"anterior_centavos\":" + Centavos4(cd.valorAnterior) +
                             ",\"atual_centavos\":" + Centavos4(cd.valorAtual) +
                             ",\"diferenca_centavos\":" + std::to_string(dif.escalado() / 100);
                    }
                    s += "}";
                }
                s += "]}";
            }
            s += "]}";
        }
        s += "],\"achados\":[";
        // Findings go out as the same text lines LinhasComparacao ends with, each one a JSON
        // string.
        for (std::size_t j = 0; j < c.achados.size(); ++j)
            s += std::string(j ? "," : "") + TextoJson(LinhaDiagnostico(c.achados[j]));
        s += "]}}";
    }
    // An empty list of comparisons still closes properly, with a conjuntos array that has no
    // elements.
    return s + "]}\n";
}
