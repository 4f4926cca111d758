/*
 * Holds one process-wide record of the executable's unit table and description.
 * RegistrarUnidadesExecutavel sets it, and CompletarExecutavel appends the units and copies the
 * description onto a module entry.
 */
#include "windows/ModulosPrograma.h"

namespace {

struct Registro {
    const UnidadeTabela* tabela = nullptr;
    std::size_t quantidade = 0;
    std::string descricao;
};

Registro& RegistroModulos()
{
    static Registro r;
    return r;
}

} // namespace

void RegistrarUnidadesExecutavel(const UnidadeTabela* tabela, std::size_t quantidade, const char* descricao)
{
    Registro& r = RegistroModulos();
    // Only the pointer is kept, so the table must stay valid until CompletarExecutavel has run. A
    // null description is stored as an empty string.
    r.tabela = tabela;
    r.quantidade = quantidade;
    r.descricao = descricao ? descricao : "";
}

void CompletarExecutavel(InformacaoModulo& executavel)
{
    const Registro& r = RegistroModulos();
    for (std::size_t i = 0; i < r.quantidade; ++i)
        executavel.unidades.push_back({r.tabela[i].nome, r.tabela[i].principal, false, false});
    executavel.descricao = r.descricao;
}
