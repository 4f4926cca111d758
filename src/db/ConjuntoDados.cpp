/*
 * Holds a statement's rows in memory and walks them in a chosen order. `linhas` keeps the rows as
 * read or added, `ordem` lists their indices in the current order, and `posicao` is a place in
 * `ordem`. Edits go to a separate buffer that `gravar` writes back; navigation, locate, sort,
 * append and apply all call `gravar` first, so a pending edit is posted before anything moves.
 * Hash indices per set of fields and the reverse map `posicaoDe` are built lazily and kept up to
 * date by post.
 */
#include "db/ConjuntoDados.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "db/ComparacaoValor.h"
#include "db/ConexaoBancoImpl.h"
#include "db/ConjuntoDadosImpl.h"

namespace {

// `campo` returns a reference, so an empty dataset needs a null value that outlives the call.
const Valor NULO;

} // namespace

// ---- Impl ------------------------------------------------------------------

void ConjuntoDados::Impl::exigirAberto() const
{
    if (!aberto)
        throw std::logic_error("O conjunto de dados n\xE3o est\xE1 aberto");
}

// Assigning a fresh Impl drops the rows, indices, ordering and edit state of any previous opening
// before the new columns are set.
void ConjuntoDados::Impl::iniciar(std::shared_ptr<const Colunas> c, std::vector<OrigemColuna> o)
{
    *this = Impl();
    colunas = std::move(c);
    origens = std::move(o);
    aberto = true;
}

std::vector<int> ConjuntoDados::Impl::camposPorNome(const std::vector<std::string>& nomes) const
{
    std::vector<int> campos;
    campos.reserve(nomes.size());
    for (const std::string& n : nomes)
        campos.push_back(colunas->indiceObrigatorio(n));
    return campos;
}

// Folds each field's HashValor in the order of `campos`, so the same values under another field
// order give another hash; rows and search values must be hashed with the same `campos`.
size_t ConjuntoDados::Impl::hash(const std::vector<int>& campos, const std::vector<Valor>& valores) const
{
    size_t h = 1469598103934665603ull;
    for (int c : campos)
        h = (h ^ HashValor(valores[c])) * 1099511628211ull;
    return h;
}

// Built over every row on first use for this exact list of field indices; ["A","B"] and ["B","A"]
// get separate indices.
ConjuntoDados::Impl::Indice& ConjuntoDados::Impl::indice(const std::vector<int>& campos)
{
    auto it = indices.find(campos);
    if (it != indices.end())
        return it->second;
    Indice& ind = indices[campos];
    ind.campos = campos;
    ind.porHash.reserve(linhas.size());
    for (int l = 0; l < static_cast<int>(linhas.size()); ++l)
        indexar(ind, l);
    return ind;
}

// A bucket may hold rows whose hashes merely collide, so readers compare the values again.
void ConjuntoDados::Impl::indexar(Indice& ind, int linha)
{
    ind.porHash[hash(ind.campos, linhas[linha].valores)].push_back(linha);
}

// Hashes the row's current values, so it must run before those values change; an emptied bucket is
// removed.
void ConjuntoDados::Impl::desindexar(Indice& ind, int linha)
{
    auto it = ind.porHash.find(hash(ind.campos, linhas[linha].valores));
    if (it == ind.porHash.end())
        return;
    auto& v = it->second;
    v.erase(std::remove(v.begin(), v.end(), linha), v.end());
    if (v.empty())
        ind.porHash.erase(it);
}

// Rebuilds the inverse of `ordem` only when it was invalidated: ordem [2,0,1] gives
// posicaoDe[2]=0, [0]=1, [1]=2.
int ConjuntoDados::Impl::posicaoDaLinha(int linha)
{
    if (!posicoesValidas) {
        posicaoDe.assign(linhas.size(), 0);
        for (int p = 0; p < static_cast<int>(ordem.size()); ++p)
            posicaoDe[ordem[p]] = p;
        posicoesValidas = true;
    }
    return posicaoDe[linha];
}

// Compares by the ordering fields in turn; a tie gives false, which keeps equal rows in their
// existing relative order.
bool ConjuntoDados::Impl::antes(int a, int b) const
{
    for (int c : camposOrdem) {
        const int r = CompararValores(linhas[a].valores[c], linhas[b].valores[c]);
        if (r != 0)
            return r < 0;
    }
    return false;
}

// `deOnde` is -1 for a new row, otherwise its current place, which is removed first. Without
// ordering the row returns to the same place (a new one goes last); with ordering upper_bound puts
// it after rows with equal keys. The cursor follows the row. Only a new row placed last keeps
// `posicaoDe` valid by one added entry; any other move invalidates it.
void ConjuntoDados::Impl::colocarEmOrdem(int linha, int deOnde)
{
    if (deOnde >= 0)
        ordem.erase(ordem.begin() + deOnde);
    auto onde = camposOrdem.empty()
                    ? (deOnde >= 0 ? ordem.begin() + deOnde : ordem.end())
                    : std::upper_bound(ordem.begin(), ordem.end(), linha, [this](int a, int b) { return antes(a, b); });
    posicao = static_cast<int>(onde - ordem.begin());
    ordem.insert(onde, linha);
    if (posicao == static_cast<int>(ordem.size()) - 1 && deOnde < 0 && posicoesValidas) {
        posicaoDe.resize(linhas.size());
        posicaoDe[linha] = posicao;
    } else {
        posicoesValidas = false;
    }
}

// Rows already Inalterado are skipped, so marking a row twice does not lower `pendentes` twice.
void ConjuntoDados::Impl::marcarAplicada(int linha)
{
    Linha& l = linhas[linha];
    if (l.estado == Estado::Inalterado)
        return;
    l.estado = Estado::Inalterado;
    l.originais.clear();
    l.originais.shrink_to_fit();
    --pendentes;
}

// ---- ConjuntoDados -----------------------------------------------------------

ConjuntoDados::ConjuntoDados()
    : impl_(std::make_unique<Impl>())
{
}

ConjuntoDados::~ConjuntoDados() = default;

// Closes first, so a failed open leaves the dataset closed; the cursor is closed when it goes out
// of scope.
void ConjuntoDados::abrir(ConexaoBanco& conexao, const std::string& sql)
{
    fechar();
    conexao.impl().exigirAberta();
    Cursor::Impl cursor(conexao.impl(), sql);
    Impl& d = *impl_;
    d.iniciar(cursor.colunas(), cursor.leitor.origens());
    std::vector<Valor> valores;
    try {
        // Read as one call that may wait: a server that stops answering between two
        // batches of rows is told as one that stops before the first.
        Aguardando(conexao.impl(), [&] {
            while (cursor.proximo(valores))
                d.linhas.push_back({std::move(valores), {}, Impl::Estado::Inalterado});
        });
    } catch (...) {
        // A failure in the middle of reading leaves no partial rows and the dataset closed.
        d = Impl();
        throw;
    }
    d.ordem.resize(d.linhas.size());
    std::iota(d.ordem.begin(), d.ordem.end(), 0);
    // The identity order is its own inverse, so the reverse map needs no rebuild.
    d.posicaoDe = d.ordem;
    d.eof = d.linhas.empty();
}

void ConjuntoDados::criar(const std::vector<std::string>& campos)
{
    fechar();
    impl_->iniciar(std::make_shared<const Colunas>(campos), {});
}

void ConjuntoDados::fechar()
{
    *impl_ = Impl();
}

bool ConjuntoDados::aberto() const
{
    return impl_->aberto;
}

int ConjuntoDados::contar() const
{
    return static_cast<int>(impl_->ordem.size());
}

void ConjuntoDados::primeiro()
{
    impl_->exigirAberto();
    gravar();
    impl_->posicao = 0;
    impl_->eof = impl_->ordem.empty();
}

// At the last row the position stays on it and only `eof` is set.
void ConjuntoDados::proximo()
{
    impl_->exigirAberto();
    gravar();
    Impl& d = *impl_;
    if (d.posicao + 1 < static_cast<int>(d.ordem.size()))
        ++d.posicao;
    else
        d.eof = true;
}

bool ConjuntoDados::fim() const
{
    return impl_->eof;
}

int ConjuntoDados::numeroRegistro() const
{
    return impl_->ordem.empty() ? 0 : impl_->posicao + 1;
}

const Colunas& ConjuntoDados::colunas() const
{
    impl_->exigirAberto();
    return *impl_->colunas;
}

// While editing or appending this reads the buffer, whatever was set there by `definir` and not
// yet posted.
const Valor& ConjuntoDados::campo(const std::string& nome) const
{
    const Impl& d = *impl_;
    d.exigirAberto();
    const int i = d.colunas->indiceObrigatorio(nome);
    if (d.modo != Impl::Modo::Navegando)
        return d.buffer[i];
    if (d.ordem.empty())
        return NULO;
    return d.linhas[d.linhaAtual()].valores[i];
}

void ConjuntoDados::definir(const std::string& nome, Valor valor)
{
    Impl& d = *impl_;
    d.exigirAberto();
    if (d.modo == Impl::Modo::Navegando)
        throw std::logic_error("O conjunto de dados n\xE3o est\xE1 em edi\xE7\xE3o nem em inclus\xE3o");
    d.buffer[d.colunas->indiceObrigatorio(nome)] = std::move(valor);
    // Only an edit with `alterado` is written by `gravar`; an append is written either way.
    d.alterado = true;
}

// A match must also compare equal field by field, since buckets group hashes, not values; among
// matches the lowest position in the current order wins.
bool ConjuntoDados::localizar(const std::vector<std::string>& campos, const std::vector<Valor>& valores)
{
    Impl& d = *impl_;
    d.exigirAberto();
    if (campos.size() != valores.size())
        throw std::invalid_argument("localizar: n\xFAmero de campos e de valores diferentes");
    gravar();
    const std::vector<int> indices = d.camposPorNome(campos);
    Impl::Indice& ind = d.indice(indices);

    // The search values stand where their fields are, so the row hash applies to them.
    std::vector<Valor> procurado(d.colunas->tamanho());
    for (size_t k = 0; k < indices.size(); ++k)
        procurado[indices[k]] = valores[k];
    auto it = ind.porHash.find(d.hash(indices, procurado));
    if (it == ind.porHash.end())
        return false;

    int melhor = -1;
    for (int linha : it->second) {
        const auto& v = d.linhas[linha].valores;
        bool igual = true;
        for (size_t k = 0; k < indices.size() && igual; ++k)
            igual = v[indices[k]] == valores[k];
        if (!igual)
            continue;
        const int p = d.posicaoDaLinha(linha);
        if (melhor < 0 || p < melhor)
            melhor = p;
    }
    if (melhor < 0)
        return false;
    d.posicao = melhor;
    d.eof = false;
    return true;
}

// An empty list leaves `camposOrdem` empty: every comparison ties, the order stays, and later
// posts keep rows where they are.
void ConjuntoDados::ordenar(const std::vector<std::string>& campos)
{
    Impl& d = *impl_;
    d.exigirAberto();
    gravar();
    d.camposOrdem = d.camposPorNome(campos);
    std::stable_sort(d.ordem.begin(), d.ordem.end(), [&d](int a, int b) { return d.antes(a, b); });
    d.posicoesValidas = false;
    d.posicao = 0;
    d.eof = d.ordem.empty();
}

// The new row is only a buffer of nulls; it joins the rows at `gravar` and disappears at
// `cancelar`.
void ConjuntoDados::anexar()
{
    Impl& d = *impl_;
    d.exigirAberto();
    gravar();
    d.buffer.assign(d.colunas->tamanho(), Valor());
    d.modo = Impl::Modo::Anexando;
    d.alterado = false;
}

// Does nothing while already editing or appending; on an empty dataset it appends instead.
void ConjuntoDados::editar()
{
    Impl& d = *impl_;
    d.exigirAberto();
    if (d.modo != Impl::Modo::Navegando)
        return;
    if (d.ordem.empty()) {
        anexar();
        return;
    }
    d.buffer = d.linhas[d.linhaAtual()].valores;
    d.modo = Impl::Modo::Editando;
    d.alterado = false;
}

// A first change to a loaded row saves its values in `originais`, which the apply uses as the key
// in the UPDATE's WHERE, and counts it pending once; an inserted row stays Inserido. Indices are
// removed under the old values and added under the new. Without ordering an edited row keeps its
// place.
void ConjuntoDados::gravar()
{
    Impl& d = *impl_;
    if (d.modo == Impl::Modo::Anexando) {
        const int linha = static_cast<int>(d.linhas.size());
        d.linhas.push_back({std::move(d.buffer), {}, Impl::Estado::Inserido});
        ++d.pendentes;
        for (auto& [campos, ind] : d.indices)
            d.indexar(ind, linha);
        d.colocarEmOrdem(linha, -1);
        d.eof = false;
    } else if (d.modo == Impl::Modo::Editando && d.alterado) {
        const int linha = d.linhaAtual();
        Impl::Linha& l = d.linhas[linha];
        if (l.estado == Impl::Estado::Inalterado) {
            l.originais = l.valores;
            l.estado = Impl::Estado::Modificado;
            ++d.pendentes;
        }
        for (auto& [campos, ind] : d.indices)
            d.desindexar(ind, linha);
        l.valores = std::move(d.buffer);
        for (auto& [campos, ind] : d.indices)
            d.indexar(ind, linha);
        if (!d.camposOrdem.empty())
            d.colocarEmOrdem(linha, d.posicao);
    }
    d.modo = Impl::Modo::Navegando;
    d.buffer.clear();
    d.alterado = false;
}

// An edit in progress is dropped without touching the row or the pending count.
void ConjuntoDados::cancelar()
{
    impl_->modo = Impl::Modo::Navegando;
    impl_->buffer.clear();
    impl_->alterado = false;
}

int ConjuntoDados::alteracoesPendentes() const
{
    return impl_->pendentes;
}
