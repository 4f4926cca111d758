#include "format/LeiauteArquivos.h"

#include <stdexcept>

#include "format/funcoes_tce.h"

std::string_view CampoLeiaute::em(std::string_view registro) const
{
    const auto posicao = static_cast<std::size_t>(inicio - 1);
    return posicao < registro.size() ? registro.substr(posicao, static_cast<std::size_t>(largura)) : std::string_view();
}

std::string LeiauteArquivo::nomeArquivo(const std::string& empresa) const
{
    return std::string(nome.prefixo) + "_" + empresa + nome.palavra;
}

void LeiauteArquivo::verificar(std::string_view registro) const
{
    if (registro.size() != static_cast<std::size_t>(tamanho))
        throw std::logic_error(std::string(nome.prefixo) + ": registro com " + std::to_string(registro.size()) +
                               " bytes; o leiaute pede " + std::to_string(tamanho));
}

std::string CampoValor(Moeda valor)
{
    constexpr int LARGURA = LeiauteLancamentos::VALOR.largura;
    return COMPLETA_BRANCOS(LARGURA, VALOR_ZEROS(FORMATA_DECIMAL(2, valor), LARGURA));
}
