#include "generation/DiarioAgrupado.h"

#include <algorithm>
#include <limits>
#include <tuple>
#include <unordered_map>

#include "db/ConexaoBanco.h"
#include "db/ErroBanco.h"

namespace {

std::vector<uint32_t> Inverter(const std::vector<uint32_t>& posto)
{
    std::vector<uint32_t> numero(posto.size());
    for (uint32_t n = 0; n < posto.size(); ++n)
        numero[posto[n]] = n;
    return numero;
}

// A sum of ten-thousandths rounded to hundredths, half away from zero.
Moeda EmCentavos(int64_t decimilesimos)
{
    int64_t centavos = decimilesimos / 100;
    const int64_t resto = decimilesimos % 100;
    if (resto >= 50)
        ++centavos;
    else if (resto <= -50)
        --centavos;
    return Moeda::deEscalado(centavos * 100);
}

auto Chave(const DiarioAgrupado::Linha& l)
{
    constexpr uint8_t NULOS_CHAVE =
        DiarioAgrupado::NULO_SEQUENCIA | DiarioAgrupado::NULO_IE | DiarioAgrupado::NULO_EMPRESA;
    const uint8_t n = l.nulos & NULOS_CHAVE;
    // Nulls first: a null's own value is 0 and its flag sorts it before the others.
    return std::make_tuple(l.dia, l.conta, !(n & DiarioAgrupado::NULO_EMPRESA), l.empresa, l.grupo, l.codigo,
                           !(n & DiarioAgrupado::NULO_SEQUENCIA), l.sequencia, !(n & DiarioAgrupado::NULO_IE), l.ie,
                           l.historico);
}

// A half is null only when all its amounts are (a null amount is held as 0). A sum out
// of the amounts' range is marked on the group, which fails its set as the database's own
// sum fails it (other sets of the same read do not meet it).
void Somar(DiarioAgrupado::Linha& g, const DiarioAgrupado::Linha& o)
{
    if (__builtin_add_overflow(g.debito, o.debito, &g.debito) ||
        __builtin_add_overflow(g.credito, o.credito, &g.credito))
        g.nulos |= DiarioAgrupado::ESTOURO;
    g.nulos &= static_cast<uint8_t>(o.nulos | ~(DiarioAgrupado::NULO_DEBITO | DiarioAgrupado::NULO_CREDITO));
    g.nulos |= static_cast<uint8_t>(o.nulos & DiarioAgrupado::ESTOURO);
}

[[noreturn]] void Estouro()
{
    throw ErroBanco("Integer overflow.  The result of an integer operation caused the most significant bit of "
                    "the result to carry.",
                    -802, {335544779L});
}

bool DoConjunto(const DiarioAgrupado::Linha& l, const FiltroEntidade& filtro)
{
    return !filtro.empresa || (l.nulos & DiarioAgrupado::NULO_EMPRESA) || l.empresa == *filtro.empresa;
}

struct EspalharChaveSoma {
    template <class C>
    std::size_t operator()(const C& k) const
    {
        uint64_t h = (static_cast<uint64_t>(static_cast<uint32_t>(k.dia)) << 32) ^ k.conta;
        h ^= (static_cast<uint64_t>(static_cast<uint32_t>(k.empresa)) << 1 | (k.empresaNula ? 1 : 0)) *
             0x9e3779b97f4a7c15ull;
        return static_cast<std::size_t>(h ^ (h >> 31));
    }
};

// The sign rule of one movement: a negative amount goes to the other side.
void SomarComSinal(int64_t debito, int64_t credito, int64_t& somaCredito, int64_t& somaDebito, bool& fiel)
{
    const int64_t c = std::max<int64_t>(credito, 0), dNeg = debito < 0 ? -debito : 0;
    const int64_t d = std::max<int64_t>(debito, 0), cNeg = credito < 0 ? -credito : 0;
    if (__builtin_add_overflow(somaCredito, c, &somaCredito) ||
        __builtin_add_overflow(somaCredito, dNeg, &somaCredito) || __builtin_add_overflow(somaDebito, d, &somaDebito) ||
        __builtin_add_overflow(somaDebito, cNeg, &somaDebito))
        fiel = false;
}

} // namespace

DiarioAgrupado DiarioAgrupado::ler(ConexaoBanco& conexao, const std::string& filtroEmpresa, const std::string& dataIni,
                                   const std::string& dataFim, std::size_t linhasPorBloco)
{
    // Lines are gathered in blocks, never joined: a vector doubling as it grows would
    // hold its old and its new copy at once, and joining blocks every line twice.
    DiarioAgrupado d;
    std::vector<std::vector<Linha>> blocos;
    __int128 grandeza = 0; // of all amounts: no sum can leave the range while it is in it
    // The work table's daily sums, by the same read.
    std::unordered_map<ChaveSoma, std::size_t, EspalharChaveSoma> somaDaChave;
    Cursor cursor = conexao.abrirCursor(
        "SELECT A.DATAE, A.BALCO, A.VINGRUPO, A.VINCODIGO, A.SEQUENCIA, A.IE, SUBSTRING(A.DISCRI FROM 1 FOR 149), "
        "A.EMPRESA, A.DEBIT, A.CREDI FROM CONDIA A WHERE A.BALCO IS NOT NULL " +
        filtroEmpresa + "   AND (A.DATAE >= " + dataIni + " AND A.DATAE <= " + dataFim + ") ");
    // Each row is read where it lies: a million rows would otherwise make ten values
    // each, and copy every text twice, only to intern it.
    auto numero = [](TextosInternados& textos, const LinhaCursor& r, std::size_t i) -> uint32_t {
        return r.nulo(i) ? 0 : textos.interno(r.texto(i)) + 1;
    };
    auto inteiro = [](const LinhaCursor& r, std::size_t i, uint8_t bit, uint8_t& nulos) -> int32_t {
        if (r.nulo(i)) {
            nulos |= bit;
            return 0;
        }
        return static_cast<int32_t>(r.inteiro(i));
    };
    auto quantia = [](const LinhaCursor& r, std::size_t i, uint8_t bit, uint8_t& nulos) -> int64_t {
        if (r.nulo(i)) {
            nulos |= bit;
            return 0;
        }
        return r.moeda(i).escalado();
    };
    while (cursor.proximaLinha()) {
        const LinhaCursor r = cursor.linha();
        if (blocos.empty() || blocos.back().size() == linhasPorBloco) {
            blocos.emplace_back();
            blocos.back().reserve(linhasPorBloco);
        }
        Linha l{};
        l.dia = static_cast<int32_t>(r.data(0).diasDesdeEpoca());
        const std::string_view conta = r.texto(1);
        if (conta.size() > 6 || (!conta.empty() && conta.back() == ' '))
            d.somasFieis_ = false;
        l.conta = d.contas_.interno(conta);
        l.grupo = numero(d.grupos_, r, 2);
        l.codigo = numero(d.codigos_, r, 3);
        l.sequencia = inteiro(r, 4, NULO_SEQUENCIA, l.nulos);
        l.ie = inteiro(r, 5, NULO_IE, l.nulos);
        l.historico = numero(d.historicos_, r, 6);
        l.empresa = inteiro(r, 7, NULO_EMPRESA, l.nulos);
        l.debito = quantia(r, 8, NULO_DEBITO, l.nulos);
        l.credito = quantia(r, 9, NULO_CREDITO, l.nulos);
        grandeza += static_cast<__int128>(l.debito < 0 ? -static_cast<__int128>(l.debito) : l.debito) +
                    (l.credito < 0 ? -static_cast<__int128>(l.credito) : l.credito);
        blocos.back().push_back(l);

        const ChaveSoma k{l.dia, l.conta, l.empresa, (l.nulos & NULO_EMPRESA) != 0};
        const auto [onde, nova] = somaDaChave.try_emplace(k, d.somas_.size());
        if (nova)
            d.somas_.push_back({k, 0, 0});
        Soma& s = d.somas_[onde->second];
        SomarComSinal(l.debito, l.credito, s.credito, s.debito, d.somasFieis_);
    }

    // Texts by their place in the database's order, so that lines compare as numbers.
    const std::vector<uint32_t> postoConta = d.contas_.postos();
    const std::vector<uint32_t> postoGrupo = d.grupos_.postos();
    const std::vector<uint32_t> postoCodigo = d.codigos_.postos();
    const std::vector<uint32_t> postoHistorico = d.historicos_.postos();
    auto emPosto = [](const std::vector<uint32_t>& posto, uint32_t n) { return n == 0 ? 0 : posto[n - 1] + 1; };
    for (auto& bloco : blocos)
        for (Linha& l : bloco) {
            l.conta = postoConta[l.conta];
            l.grupo = emPosto(postoGrupo, l.grupo);
            l.codigo = emPosto(postoCodigo, l.codigo);
            l.historico = emPosto(postoHistorico, l.historico);
        }
    d.contaDoPosto_ = Inverter(postoConta);
    d.grupoDoPosto_ = Inverter(postoGrupo);
    d.codigoDoPosto_ = Inverter(postoCodigo);
    d.historicoDoPosto_ = Inverter(postoHistorico);

    // Each block sorted and its groups summed on their own; the blocks are merged as the
    // groups are gone through, so the lines are never held twice.
    for (auto& bloco : blocos) {
        std::sort(bloco.begin(), bloco.end(), [](const Linha& x, const Linha& y) { return Chave(x) < Chave(y); });
        std::size_t n = 0;
        for (std::size_t i = 0; i < bloco.size();) {
            Linha g = bloco[i];
            std::size_t j = i + 1;
            for (; j < bloco.size() && Chave(bloco[j]) == Chave(g); ++j)
                Somar(g, bloco[j]);
            bloco[n++] = g;
            i = j;
        }
        bloco.resize(n);
        bloco.shrink_to_fit();
    }
    d.blocos_ = std::move(blocos);
    d.grandeza_ = grandeza;
    return d;
}

void DiarioAgrupado::percorrerSomasDiarias(const std::function<void(const SomaDiaria&)>& fazer) const
{
    for (const Soma& s : somas_)
        fazer({s.chave.dia, s.chave.empresaNula, s.chave.empresa, contas_.texto(s.chave.conta), s.credito, s.debito});
}

void DiarioAgrupado::fundir(const FiltroEntidade& filtro, const std::function<void(const Linha&)>& fazer) const
{
    // The blocks' next groups, the least on top.
    std::vector<std::pair<std::size_t, std::size_t>> frente; // block, place in it
    auto maior = [&](const std::pair<std::size_t, std::size_t>& x, const std::pair<std::size_t, std::size_t>& y) {
        return Chave(blocos_[y.first][y.second]) < Chave(blocos_[x.first][x.second]);
    };
    for (std::size_t b = 0; b < blocos_.size(); ++b)
        if (!blocos_[b].empty())
            frente.push_back({b, 0});
    std::make_heap(frente.begin(), frente.end(), maior);
    auto tirar = [&] {
        std::pop_heap(frente.begin(), frente.end(), maior);
        auto [b, i] = frente.back();
        frente.pop_back();
        if (i + 1 < blocos_[b].size()) {
            frente.push_back({b, i + 1});
            std::push_heap(frente.begin(), frente.end(), maior);
        }
        return blocos_[b][i];
    };
    while (!frente.empty()) {
        Linha l = tirar();
        const bool doConjunto = DoConjunto(l, filtro);
        while (!frente.empty() && Chave(blocos_[frente.front().first][frente.front().second]) == Chave(l)) {
            const Linha outra = tirar();
            if (doConjunto)
                Somar(l, outra);
        }
        if (!doConjunto)
            continue;
        if (l.nulos & ESTOURO)
            Estouro();
        fazer(l);
    }
}

void DiarioAgrupado::percorrer(const FiltroEntidade& filtro, const std::function<void(const GrupoDiario&)>& fazer) const
{
    // A sum that leaves the range fails before any record, as the database's does.
    if (grandeza_ > std::numeric_limits<int64_t>::max())
        fundir(filtro, [](const Linha&) {});
    GrupoDiario g;
    fundir(filtro, [&](const Linha& l) {
        g.data = Data::deDiasDesdeEpoca(l.dia);
        g.conta = contas_.texto(contaDoPosto_[l.conta]);
        if (l.grupo == 0 || l.codigo == 0) {
            g.centro = "001001";
        } else {
            g.centro = grupos_.texto(grupoDoPosto_[l.grupo - 1]);
            g.centro += codigos_.texto(codigoDoPosto_[l.codigo - 1]);
        }
        g.sequencia = l.nulos & NULO_SEQUENCIA ? std::string() : std::to_string(l.sequencia);
        g.ie = l.nulos & NULO_IE ? std::string() : std::to_string(l.ie);
        if (l.historico == 0)
            g.historico.clear();
        else
            g.historico.assign(historicos_.texto(historicoDoPosto_[l.historico - 1]));
        g.numeroHistorico = l.historico;
        g.empresa = l.nulos & NULO_EMPRESA ? 0 : l.empresa;
        g.debito = l.nulos & NULO_DEBITO ? std::nullopt : std::optional<Moeda>(EmCentavos(l.debito));
        g.credito = l.nulos & NULO_CREDITO ? std::nullopt : std::optional<Moeda>(EmCentavos(l.credito));
        fazer(g);
    });
}
