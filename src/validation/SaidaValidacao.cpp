#include "validation/SaidaValidacao.h"

#include <cstdio>

#include "settings/Texto.h"

std::string Gravidade1252(Gravidade gravidade)
{
    return gravidade == Gravidade::Erro ? "erro" : "aviso";
}

std::string LinhaDiagnostico(const GrupoAchados& grupo)
{
    std::string linha = grupo.nomeArquivo + ":" + std::to_string(grupo.linha) + ": " +
                        Gravidade1252(grupo.gravidade) + ": " + grupo.mensagem + " [" + grupo.regra + "]";
    if (grupo.ocorrencias > 1) {
        linha += " (" + std::to_string(grupo.ocorrencias) + " ocorr\xEAncias; linhas";
        for (std::size_t i = 0; i < grupo.linhas.size(); ++i)
            linha += (i ? ", " : " ") + std::to_string(grupo.linhas[i]);
        if (grupo.ocorrencias > static_cast<long long>(grupo.linhas.size()))
            linha += ", ...";
        linha += ")";
    }
    return linha;
}

std::vector<std::string> LinhasDiagnostico(const ResultadoValidacao& resultado)
{
    std::vector<std::string> linhas;
    linhas.reserve(resultado.grupos.size());
    for (const GrupoAchados& g : resultado.grupos)
        linhas.push_back(LinhaDiagnostico(g));
    return linhas;
}

std::string LinhaResumo(long long erros, long long avisos)
{
    return "Valida\xE7\xE3o: " + std::to_string(erros) + (erros == 1 ? " erro, " : " erros, ") +
           std::to_string(avisos) + (avisos == 1 ? " aviso" : " avisos");
}

std::string LinhaResumo(const ResultadoValidacao& resultado)
{
    return LinhaResumo(resultado.erros, resultado.avisos);
}

std::string DescricaoConjunto(const ConjuntoArquivos& conjunto)
{
    return conjunto.empresa.empty() ? "conjunto consolidado" : "entidade " + conjunto.empresa;
}

namespace {

std::string Json(const std::string& cp1252)
{
    const std::string utf8 = Utf8De1252(cp1252);
    std::string saida = "\"";
    for (char c : utf8) {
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

void Grupo(std::string& s, const GrupoAchados& g)
{
    s += "{\"arquivo\":" + Json(g.nomeArquivo) + ",\"linha\":" + std::to_string(g.linha) +
         ",\"gravidade\":" + Json(Gravidade1252(g.gravidade)) + ",\"regra\":" + Json(g.regra) +
         ",\"valor\":" + Json(g.valor) + ",\"mensagem\":" + Json(g.mensagem) +
         ",\"ocorrencias\":" + std::to_string(g.ocorrencias) + ",\"linhas\":[";
    for (std::size_t i = 0; i < g.linhas.size(); ++i)
        s += (i ? "," : "") + std::to_string(g.linhas[i]);
    s += "]}";
}

void Totais(std::string& s, const ResultadoValidacao& r)
{
    s += "\"arquivos\":[";
    for (int i = 0; i < kTiposArquivo; ++i) {
        const auto registros = r.totais.registros[i];
        s += std::string(i ? "," : "") + "{\"nome\":" + Json(r.conjunto.arquivos[i].nome) +
             ",\"presente\":" + (registros >= 0 ? "true" : "false") +
             ",\"registros\":" + std::to_string(registros < 0 ? 0 : registros) + "}";
    }
    s += "],\"meses\":[";
    bool primeiro = true;
    for (int m = 0; m < 12; ++m) {
        const TotaisMes& t = r.totais.meses[m];
        if (t.registrosDiario == 0 && t.registrosSaldos == 0)
            continue;
        s += std::string(primeiro ? "" : ",") + "{\"mes\":" + std::to_string(m + 1) +
             ",\"diario\":{\"registros\":" + std::to_string(t.registrosDiario) +
             ",\"debitos_centavos\":" + std::to_string(t.debitosDiario) +
             ",\"creditos_centavos\":" + std::to_string(t.creditosDiario) +
             "},\"saldos\":{\"registros\":" + std::to_string(t.registrosSaldos) +
             ",\"debitos_centavos\":" + std::to_string(t.debitosSaldos) +
             ",\"creditos_centavos\":" + std::to_string(t.creditosSaldos) + "}}";
        primeiro = false;
    }
    s += "]";
}

}  // namespace

std::string JsonValidacao(const std::vector<ResultadoValidacao>& resultados)
{
    std::string s = "{\"conjuntos\":[";
    for (std::size_t i = 0; i < resultados.size(); ++i) {
        const ResultadoValidacao& r = resultados[i];
        s += std::string(i ? "," : "") + "{\"empresa\":" + Json(r.conjunto.empresa) +
             ",\"ano\":" + std::to_string(r.ano) + ",\"erros\":" + std::to_string(r.erros) +
             ",\"avisos\":" + std::to_string(r.avisos) + ",\"entregavel\":" + (r.entregavel() ? "true" : "false") +
             ",";
        Totais(s, r);
        s += ",\"achados\":[";
        for (std::size_t j = 0; j < r.grupos.size(); ++j) {
            if (j)
                s += ",";
            Grupo(s, r.grupos[j]);
        }
        s += "]}";
    }
    return s + "]}\n";
}
