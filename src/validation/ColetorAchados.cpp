#include "validation/ColetorAchados.h"

#include <algorithm>
#include <numeric>

#include "format/Literal1252.h"

void ColetorAchados::adicionar(int arquivo, const std::string& nomeArquivo, long long linha, const std::string& regra,
                               Gravidade gravidade, const std::string& valor, const std::string& mensagem)
{
    (gravidade == Gravidade::Erro ? erros_ : avisos_) += 1;
    const int g = static_cast<int>(gravidade);
    Chave chave{arquivo, regra, g, valor};
    auto it = indice_.find(chave);
    if (it == indice_.end()) {
        std::size_t& distintos = valoresPorRegra_[{arquivo, regra, g}];
        if (distintos >= VALORES_POR_REGRA) {
            std::get<3>(chave) = "\x01";
            it = indice_.find(chave);
        }
        if (it == indice_.end()) {
            ++distintos;
            GrupoAchados grupo;
            grupo.arquivo = arquivo;
            grupo.nomeArquivo = nomeArquivo;
            grupo.linha = linha;
            grupo.regra = regra;
            grupo.gravidade = gravidade;
            grupo.valor = std::get<3>(chave) == "\x01" ? std::string() : valor;
            grupo.mensagem = std::get<3>(chave) == "\x01"
                                 ? mensagem + " (e outras ocorrências desta regra com valores diferentes)"_w1252
                                 : mensagem;
            it = indice_.emplace(std::move(chave), grupos_.size()).first;
            grupos_.push_back(std::move(grupo));
        }
    }
    GrupoAchados& grupo = grupos_[it->second];
    ++grupo.ocorrencias;
    if (grupo.linhas.size() < LINHAS_GUARDADAS && linha > 0)
        grupo.linhas.push_back(linha);
}

std::vector<GrupoAchados> ColetorAchados::grupos() const
{
    std::vector<std::size_t> ordem(grupos_.size());
    std::iota(ordem.begin(), ordem.end(), std::size_t{0});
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
