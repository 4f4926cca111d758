/*
 * Writes validation results as one JSON document by plain string concatenation, converting each
 * Windows-1252 text to UTF-8 and escaping it in Json. JsonValidacao walks each result in turn: its
 * counts, then the receipt when there is one, then the files and monthly totals, then every
 * findings group with its key and suggested solution. Several fields appear only when they carry
 * something (sem_entidade, chaves_distintas_no_minimo, each field of a key), so readers must look
 * fields up by name.
 */
#include "validation/JsonValidacao.h"

#include <cstdio>

#include "format/Texto1252.h"
#include "validation/RegrasValidacao.h"
#include "validation/SaidaValidacao.h"

namespace {

std::string Json(const std::string& cp1252)
{
    const std::string utf8 = Utf8De1252(cp1252);
    std::string saida = "\"";
    for (char c : utf8) {
        // Compared as unsigned: as a plain char, UTF-8 bytes would be negative and fall below
        // 0x20.
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            saida += '\\';
            saida += c;
        } else if (b < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", b);
            saida += escape;
        } else {
            saida += c;
        }
    }
    return saida + "\"";
}

// The key's fields that apply; a day as an ISO date, which programs read unambiguously.
std::string Chave(const ChaveAchado& c)
{
    std::string s;
    // Writes "name":value, with a comma before every field but the first.
    const auto campo = [&s](const char* nome, const std::string& valor) {
        s += std::string(s.empty() ? "" : ",") + "\"" + nome + "\":" + valor;
    };
    if (!c.conta.empty())
        campo("conta", Json(c.conta));
    // An account field of eight characters ends in its entity.
    const std::string empresa = !c.empresa.empty() ? c.empresa : c.conta.size() == 8 ? c.conta.substr(6) : "";
    if (!empresa.empty())
        campo("empresa", Json(empresa));
    if (c.mes != 0)
        campo("mes", std::to_string(c.mes));
    // The day is held as ddmmyyyy, so "15032008" becomes "2008-03-15"; any other length is left
    // out.
    if (c.dia.size() == 8)
        campo("dia", Json(c.dia.substr(4, 4) + "-" + c.dia.substr(2, 2) + "-" + c.dia.substr(0, 2)));
    if (!c.centroCusto.empty())
        campo("centro_custo", Json(c.centroCusto));
    return "{" + s + "}";
}

void Grupo(std::string& s, const GrupoAchados& g)
{
    s += "{\"arquivo\":" + Json(g.nomeArquivo) + ",\"linha\":" + std::to_string(g.linha) +
         ",\"gravidade\":" + Json(Gravidade1252(g.gravidade)) + ",\"regra\":" + Json(g.regra) +
         ",\"valor\":" + Json(g.valor) + ",\"mensagem\":" + Json(g.mensagem) +
         ",\"ocorrencias\":" + std::to_string(g.ocorrencias) + ",\"linhas\":[";
    for (std::size_t i = 0; i < g.linhas.size(); ++i)
        s += (i ? "," : "") + std::to_string(g.linhas[i]);
    // The flag is written only when set, so its absence means false.
    s += "],\"chave\":" + Chave(g.chave) + ",\"chaves_distintas\":" + std::to_string(g.chavesDistintas) +
         (g.chavesNoMinimo ? ",\"chaves_distintas_no_minimo\":true" : "") + ",\"primeiras_chaves\":[";
    for (std::size_t i = 0; i < g.chaves.size(); ++i)
        s += (i ? "," : "") + Json(g.chaves[i]);
    // The solution text is worked out from the whole group by the rules module.
    s += "],\"solucao\":" + Json(regra::Solucao(g)) + "}";
}

// Only an entity's set can hold them; the consolidated set's JSON stays as it was.
std::string SemEntidade(const TotaisMes& t)
{
    // Empty, so the field is left out entirely.
    if (t.registrosSemEntidade == 0)
        return {};
    return ",\"sem_entidade\":{\"registros\":" + std::to_string(t.registrosSemEntidade) +
           ",\"debitos_centavos\":" + std::to_string(t.debitosSemEntidade) +
           ",\"creditos_centavos\":" + std::to_string(t.creditosSemEntidade) + "}";
}

void Totais(std::string& s, const ResultadoValidacao& r)
{
    s += "\"arquivos\":[";
    for (int i = 0; i < TIPOS_ARQUIVO; ++i) {
        // A negative count marks an absent file: presente is false and registros is written as 0.
        const auto registros = r.totais.registros[i];
        s += std::string(i ? "," : "") + "{\"nome\":" + Json(r.conjunto.arquivos[i].nome) +
             ",\"presente\":" + (registros >= 0 ? "true" : "false") +
             ",\"registros\":" + std::to_string(registros < 0 ? 0 : registros) + "}";
    }
    s += "],\"meses\":[";
    // `primeiro` rather than `m` decides the comma, since skipped months would otherwise leave a
    // leading one.
    bool primeiro = true;
    for (int m = 0; m < 12; ++m) {
        const TotaisMes& t = r.totais.meses[m];
        // Months with no records in either file are omitted; months are written 1-based, as m + 1.
        if (t.registrosDiario == 0 && t.registrosSaldos == 0)
            continue;
        s += std::string(primeiro ? "" : ",") + "{\"mes\":" + std::to_string(m + 1) +
             ",\"diario\":{\"registros\":" + std::to_string(t.registrosDiario) +
             ",\"debitos_centavos\":" + std::to_string(t.debitosDiario) +
             ",\"creditos_centavos\":" + std::to_string(t.creditosDiario) + SemEntidade(t) +
             "},\"saldos\":{\"registros\":" + std::to_string(t.registrosSaldos) +
             ",\"debitos_centavos\":" + std::to_string(t.debitosSaldos) +
             ",\"creditos_centavos\":" + std::to_string(t.creditosSaldos) + "}}";
        primeiro = false;
    }
    s += "]";
}

void SecaoRecibo(std::string& s, const Recibo& recibo)
{
    const OrigemRecibo& o = recibo.origem;
    s += "\"recibo\":{\"exercicio\":" + Json(o.exercicio) + ",\"periodo\":" + Json(o.periodo) +
         ",\"entidade\":{\"codigo\":" + Json(o.empresa) + ",\"nome\":" + Json(o.nomeEmpresa) +
         ",\"codaudesp\":" + Json(o.codAudesp) + "},\"banco\":" + Json(o.banco) + ",\"versao\":" + Json(o.versao) +
         ",\"operador\":" + Json(o.operador) + ",\"data_hora\":" + Json(o.dataHora) + ",\"arquivos\":[";
    for (std::size_t i = 0; i < recibo.arquivos.size(); ++i) {
        const ArquivoRecibo& a = recibo.arquivos[i];
        s += std::string(i ? "," : "") + "{\"nome\":" + Json(a.nome) + ",\"registros\":" + std::to_string(a.registros) +
             ",\"bytes\":" + std::to_string(a.bytes) + ",\"sha256\":" + Json(a.sha256) + "}";
    }
    // Ends in a comma because Totais always follows it in JsonValidacao.
    s += "]},";
}

} // namespace

std::string JsonValidacao(const std::vector<ResultadoValidacao>& resultados)
{
    std::string s = "{\"conjuntos\":[";
    for (std::size_t i = 0; i < resultados.size(); ++i) {
        const ResultadoValidacao& r = resultados[i];
        s += std::string(i ? "," : "") + "{\"empresa\":" + Json(r.conjunto.empresa) +
             ",\"ano\":" + std::to_string(r.ano) + ",\"erros\":" + std::to_string(r.erros) +
             ",\"avisos\":" + std::to_string(r.avisos) + ",\"entregavel\":" + (r.entregavel() ? "true" : "false") + ",";
        if (r.recibo)
            SecaoRecibo(s, *r.recibo);
        Totais(s, r);
        s += ",\"achados\":[";
        for (std::size_t j = 0; j < r.grupos.size(); ++j) {
            if (j)
                s += ",";
            Grupo(s, r.grupos[j]);
        }
        s += "]}";
    }
    // Closes the array and object and ends the document with a newline.
    return s + "]}\n";
}

// The escaping used inside this document, offered to other writers.
std::string TextoJson(const std::string& cp1252)
{
    return Json(cp1252);
}
