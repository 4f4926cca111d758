/*
 * Looks up column names without regard to case: Colunas maps each name passed through
 * MAIUSCULAS_AZ to its index, and Registro uses that map to reach a row's values by name.
 */
#include "db/Registro.h"

#include <stdexcept>

#include "format/Literal1252.h"
#include "format/funcoes_tce.h"

Colunas::Colunas(std::vector<std::string> nomes)
    : nomes_(std::move(nomes))
{
    for (int i = 0; i < tamanho(); ++i)
        porNome_.emplace(MAIUSCULAS_AZ(nomes_[i]), i); // the first of a repeated name wins
}

int Colunas::indice(const std::string& nome) const
{
    // The searched name goes through MAIUSCULAS_AZ as the keys did, so 'nome' and 'NOME' reach the
    // same entry.
    auto it = porNome_.find(MAIUSCULAS_AZ(nome));
    return it == porNome_.end() ? -1 : it->second;
}

int Colunas::indiceObrigatorio(const std::string& nome) const
{
    const int i = indice(nome);
    if (i < 0)
        throw std::out_of_range("Campo '" + nome + "' não encontrado"_w1252);
    return i;
}

const Valor& Registro::operator[](const std::string& nome) const
{
    return valores_[colunas_->indiceObrigatorio(nome)];
}
