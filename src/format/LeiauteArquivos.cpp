/*
 * Reads, names and checks fixed-width records of the four layouts. em cuts a field out of a
 * record, nomeArquivo and empresaDoNome build and take apart file names, verificar checks a
 * record's length, and CampoValor writes an amount field.
 */
#include "format/LeiauteArquivos.h"

#include <stdexcept>

#include "format/funcoes_tce.h"

std::string_view CampoLeiaute::em(std::string_view registro) const
{
    // inicio counts from 1. A record that ends before the field starts yields an empty view, and
    // substr clips a field that runs past the record's end.
    const auto posicao = static_cast<std::size_t>(inicio - 1);
    return posicao < registro.size() ? registro.substr(posicao, static_cast<std::size_t>(largura)) : std::string_view();
}

std::string LeiauteArquivo::nomeArquivo(const std::string& empresa) const
{
    return std::string(nome.prefixo) + "_" + empresa + nome.palavra;
}

std::optional<std::string> LeiauteArquivo::empresaDoNome(std::string_view nomeArquivo) const
{
    const std::string prefixo = std::string(nome.prefixo) + "_";
    const std::string_view palavra(nome.palavra);
    const auto iguais = [](std::string_view a, std::string_view b) {
        return a.size() == b.size() && MAIUSCULAS_AZ(std::string(a)) == MAIUSCULAS_AZ(std::string(b));
    };
    if (nomeArquivo.size() < prefixo.size() + palavra.size() ||
        !iguais(nomeArquivo.substr(0, prefixo.size()), prefixo) ||
        !iguais(nomeArquivo.substr(nomeArquivo.size() - palavra.size()), palavra))
        return std::nullopt;
    // ARQ_4.1.1_1_LANC_DIARIO_GERAL.txt gives the entity "1". A name that is exactly prefix, "_"
    // and word passes the length test and gives an empty entity.
    return std::string(nomeArquivo.substr(prefixo.size(), nomeArquivo.size() - prefixo.size() - palavra.size()));
}

bool NomeDeArquivoDigital(std::string_view nomeArquivo)
{
    for (const LeiauteArquivo* leiaute : LEIAUTES)
        if (leiaute->empresaDoNome(nomeArquivo))
            return true;
    return false;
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
