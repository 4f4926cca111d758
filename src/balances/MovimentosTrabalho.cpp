/*
 * Turns the work table GEDRA_CONDIA, or the rows a run has just written into it, into exact sums
 * per UG, code and running month, and rebuilds each month's two balance passes from them. ler and
 * deLinhas group rows in a hash map, then move them into somas_, an ordered map of months per key,
 * and clear fiel_ or set estouro_ when the sums cannot match what the statements would give. passo
 * adds up a range of months for each key, rolls each key up into its four level codes under UG 0,
 * and sorts and deduplicates the rows as the UNION does. An empty result sends the caller back to
 * the statements.
 */
#include "balances/MovimentosTrabalho.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <tuple>
#include <unordered_map>

#include "db/ConexaoBanco.h"
#include "format/funcoes_tce.h"

namespace {

// The amount of a double that stands for a four-decimal amount (as Moeda::deDuplo
// reads it: 17 significant digits give the double back, so that is its rounding).
std::optional<int64_t> QuatroCasas(double v)
{
    // The bound keeps v * 10000 below 1e18, inside int64, so llround cannot overflow.
    if (!std::isfinite(v) || std::fabs(v) >= 1e14)
        return std::nullopt;
    const int64_t e = std::llround(v * Moeda::ESCALA);
    // Round-trip check: 12.3456 gives 123456, and 123456 / 10000 reads back as 12.3456, so it is
    // kept. 0.00005 rounds to 1, which reads back as 0.0001 and not as 0.00005, so it is refused.
    if (static_cast<double>(e) / Moeda::ESCALA != v)
        return std::nullopt;
    return e;
}

int MesCorrido(const Data& d)
{
    // Months are numbered straight across years: Dec 2007 gives 24095 and Jan 2008 gives 24096, so
    // a range of months can span a year boundary.
    return d.ano * 12 + d.mes - 1;
}

struct ChaveMes {
    MovimentosTrabalho::Chave chave;
    int mes;
    bool operator==(const ChaveMes&) const = default;
};

struct HashChaveMes {
    std::size_t operator()(const ChaveMes& k) const
    {
        std::size_t h = std::hash<std::string>()(k.chave.balco);
        h ^= std::hash<int64_t>()(k.chave.ug) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        h ^= static_cast<std::size_t>(k.mes) * 31 + (k.chave.ugNulo ? 7 : 0);
        return h;
    }
};

constexpr __int128 MAIOR_VALOR = std::numeric_limits<int64_t>::max();

bool CabeNumaMoeda(__int128 v)
{
    // Both bounds are checked because credito, debito and debito - credito are cast to int64 for
    // Moeda::deEscalado.
    return v <= MAIOR_VALOR && v >= -MAIOR_VALOR;
}

// The nulls first, then the values: how the UNION's sort places them.
template <class T>
int Comparar(const std::optional<T>& a, const std::optional<T>& b)
{
    // With exactly one side null, the null side gets 0 and the value side 1. For a null a and a
    // valued b that is 0 - 1 = -1, so a sorts first.
    if (!a || !b)
        return (a ? 1 : 0) - (b ? 1 : 0);
    return *a < *b ? -1 : *b < *a ? 1 : 0;
}

// All five columns are compared in column order, so equal rows are exactly the duplicates the
// UNION drops.
int Comparar(const LinhaSaldo& a, const LinhaSaldo& b)
{
    if (int c = Comparar(a.ug, b.ug))
        return c;
    if (int c = a.balco.compare(b.balco))
        return c < 0 ? -1 : 1;
    if (int c = Comparar(a.credito, b.credito))
        return c;
    if (int c = Comparar(a.debito, b.debito))
        return c;
    return Comparar(a.saldo, b.saldo);
}

} // namespace

std::string CodigoDoNivel(const std::string& balco, std::size_t n)
{
    // "123456" at n = 2 gives "12" + "0000". A code shorter than n is not padded, just as
    // SUBSTRING does not pad it: "1" at n = 3 gives "1000". n must be at most 6.
    return balco.substr(0, std::min(n, balco.size())) + std::string(6 - n, '0');
}

bool TerminaEmZeroZero(const std::string& balco)
{
    return balco.size() >= 2 && balco.compare(balco.size() - 2, 2, "00") == 0;
}

void MovimentosTrabalho::Somas::somar(const Somas& o)
{
    credito += o.credito;
    debito += o.debito;
    creditos += o.creditos;
    debitos += o.debitos;
}

std::shared_ptr<const MovimentosTrabalho> MovimentosTrabalho::ler(ConexaoBanco& conexao)
{
    auto m = std::make_shared<MovimentosTrabalho>();
    std::unordered_map<ChaveMes, Somas, HashChaveMes> porMes;
    // A null amount is neither added nor counted, so a group with only nulls keeps a count of 0
    // and later comes out as a null sum. A double that is not a four-decimal amount clears fiel_
    // and is left out.
    auto valor = [&m](const Valor& v, __int128& soma, int64_t& quantos) {
        if (v.nulo())
            return;
        if (v.tipo() == Valor::Tipo::Duplo) {
            const auto e = QuatroCasas(v.comoDuplo());
            if (!e) {
                m->fiel_ = false;
                return;
            }
            soma += *e;
        } else {
            soma += v.comoMoeda().escalado();
        }
        ++quantos;
    };

    ChaveMes k;
    Cursor c = conexao.abrirCursor("SELECT UG, DATAE, BALCO, CREDI, DEBIT FROM GEDRA_CONDIA");
    while (c.proximo()) {
        const Registro& r = c.atual();
        // Neither pass reads a row without a code or a date.
        if (r[2].nulo() || r[1].nulo())
            continue;
        k.chave.balco = r[2].comoTexto();
        // Such codes make the whole result unusable (see fiel()), but the row is still summed.
        if (k.chave.balco.size() > 6 || (!k.chave.balco.empty() && k.chave.balco.back() == ' '))
            m->fiel_ = false;
        k.chave.ugNulo = r[0].nulo();
        k.chave.ug = k.chave.ugNulo ? 0 : r[0].comoInteiro();
        k.mes = MesCorrido(r[1].comoData());
        Somas& s = porMes[k];
        valor(r[3], s.credito, s.creditos);
        valor(r[4], s.debito, s.debitos);
    }
    // The months move into an ordered map so that passo can take a range with lower_bound.
    for (auto& [chave, somas] : porMes)
        m->somas_[chave.chave][chave.mes] = somas;
    return m;
}

std::shared_ptr<const MovimentosTrabalho> MovimentosTrabalho::deLinhas(const std::vector<LinhaTrabalho>& linhas)
{
    auto m = std::make_shared<MovimentosTrabalho>();
    // The table keeps doubles: an amount of more than 2^51 ten-thousandths might not read
    // back as itself, and is left to the statements.
    constexpr int64_t EXATO = int64_t{1} << 51;
    __int128 creditos = 0, debitos = 0;
    std::unordered_map<ChaveMes, Somas, HashChaveMes> porMes;
    ChaveMes k;
    for (const LinhaTrabalho& l : linhas) {
        if (l.balco.size() > 6 || (!l.balco.empty() && l.balco.back() == ' '))
            m->fiel_ = false;
        if (l.credito >= EXATO || l.credito <= -EXATO || l.debito >= EXATO || l.debito <= -EXATO)
            m->fiel_ = false;
        k.chave = Chave{false, l.ug, l.balco};
        k.mes = MesCorrido(Data::deDiasDesdeEpoca(l.dia));
        Somas& s = porMes[k];
        s.credito += l.credito;
        s.debito += l.debito;
        // Every written row carries both amounts, so each counts as a non-null credit and debit.
        ++s.creditos;
        ++s.debitos;
        // Absolute values are added so that the total bounds any group sum, whatever the signs.
        creditos += l.credito < 0 ? -static_cast<__int128>(l.credito) : l.credito;
        debitos += l.debito < 0 ? -static_cast<__int128>(l.debito) : l.debito;
    }
    // Every sum of a pass, and a balance, is at most the sum of all amounts.
    m->estouro_ = creditos + debitos > MAIOR_VALOR;
    for (auto& [chave, somas] : porMes)
        m->somas_[chave.chave][chave.mes] = somas;
    return m;
}

std::optional<std::vector<LinhaSaldo>> MovimentosTrabalho::passo(PassoSaldos passo, const Periodo& mes,
                                                                 std::optional<int64_t> entidade) const
{
    const Data& de = mes.inicio;
    const Data& ate = mes.fim;
    // Only whole calendar months are accepted: the period must start on day 1 and end on the
    // month's last day.
    if (!mes.valido() || de.dia != 1 || ate.dia != ULTIMO_DIA_MES(ate.mes, ate.ano))
        return std::nullopt;
    // The previous pass covers every month before the month, and the month's pass covers de
    // through ate.
    const int primeiro = passo == PassoSaldos::Anterior ? std::numeric_limits<int>::min() : MesCorrido(de);
    const int ultimo = passo == PassoSaldos::Anterior ? MesCorrido(de) - 1 : MesCorrido(ate);

    // Member 5 by UG and code (the month's pass turns a null UG into 0), members 1 to 4
    // by the code of their level, under UG 0.
    std::map<Chave, Somas> inteiras;
    std::map<std::string, Somas> niveis[4];
    for (const auto& [chave, meses] : somas_) {
        // With an entity given, keys with a null UG never match it.
        if (entidade && (chave.ugNulo || chave.ug != *entidade))
            continue;
        // The consolidated balances leave the level rows out (RestricaoSaldos): entity 0
        // and a code ending in "00"; a null entity fails "UG <> 0" as well.
        const bool nivel = TerminaEmZeroZero(chave.balco);
        if (!entidade && (chave.ugNulo || chave.ug == 0) && nivel)
            continue;
        Somas s;
        bool ha = false;
        for (auto it = meses.lower_bound(primeiro); it != meses.end() && it->first <= ultimo; ++it) {
            s.somar(it->second);
            ha = true;
        }
        if (!ha)
            continue;
        Chave k5 = chave;
        // The month's member 5 coalesces a null UG to 0. The previous pass keeps it null, so its
        // rows sort first.
        if (passo == PassoSaldos::Mes && k5.ugNulo)
            k5 = Chave{false, 0, chave.balco};
        inteiras[k5].somar(s);
        // Every key, level rows included, also feeds the four level codes under UG 0.
        for (std::size_t n = 1; n <= 4; ++n)
            niveis[n - 1][CodigoDoNivel(chave.balco, n)].somar(s);
    }

    std::vector<LinhaSaldo> linhas;
    bool cabe = true;
    auto linha = [&](std::optional<int64_t> ug, const std::string& balco, const Somas& s) {
        LinhaSaldo l{ug, balco, std::nullopt, std::nullopt, std::nullopt};
        // cabe stays false once any sum is out of range. Later rows are skipped, and the whole
        // pass is refused below.
        cabe = cabe && CabeNumaMoeda(s.credito) && CabeNumaMoeda(s.debito) && CabeNumaMoeda(s.debito - s.credito);
        if (!cabe)
            return;
        // A credit with no counted rows stays null, as SUM over nulls does. saldo is set only when
        // both sums exist, since SQL subtraction with a null yields null.
        if (s.creditos > 0)
            l.credito = Moeda::deEscalado(static_cast<int64_t>(s.credito));
        if (s.debitos > 0)
            l.debito = Moeda::deEscalado(static_cast<int64_t>(s.debito));
        if (l.credito && l.debito)
            l.saldo = *l.debito - *l.credito;
        linhas.push_back(std::move(l));
    };
    for (const auto& nivel : niveis)
        for (const auto& [balco, s] : nivel)
            linha(0, balco, s);
    for (const auto& [chave, s] : inteiras)
        linha(chave.ugNulo ? std::nullopt : std::optional<int64_t>(chave.ug), chave.balco, s);
    if (!cabe)
        return std::nullopt;

    std::sort(linhas.begin(), linhas.end(),
              [](const LinhaSaldo& a, const LinhaSaldo& b) { return Comparar(a, b) < 0; });
    // Sorting first makes equal rows adjacent. For example, a level row at UG 0 "120000" whose
    // sums equal those of the level-2 member collapses into one row, as the UNION does.
    linhas.erase(std::unique(linhas.begin(), linhas.end(),
                             [](const LinhaSaldo& a, const LinhaSaldo& b) { return Comparar(a, b) == 0; }),
                 linhas.end());
    return linhas;
}
