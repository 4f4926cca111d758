/*
 * Generates a reproducible year of balanced journal lines for the demo database. The constructor
 * precomputes model and entity weights, the cost centres each entity may charge and the
 * capitalised centre names, then calls planejar. planejar draws every entry's model and day and
 * sorts the plan by day. gerar walks that plan, draws entity, centre, description and amounts for
 * each entry, and passes its two or three lines one at a time to a callback. Every random value
 * comes from the single Sorteio seeded in the constructor, so changing the order of draws changes
 * the journal produced for a given seed.
 */
#include "demo/GeradorDiario.h"

#include <algorithm>
#include <stdexcept>

#include "demo/Texto1252.h"

namespace {

constexpr int ANO = 2008;
// Day indexes used below run from 0 for 1 January to 365 for 31 December.
constexpr int DIAS_NO_ANO = 366; // a leap year

// Share of entries, in a thousand, that carry these realistic gaps.
constexpr int POR_MIL_SEM_EMPRESA = 8;
constexpr int POR_MIL_SEM_CENTRO = 40;
constexpr int POR_MIL_SEM_DESCRICAO = 25;

// Adding a day index to this epoch day gives the epoch day that dataDoDia converts back into a
// Data.
const long PRIMEIRO_DIA = Data{ANO, 1, 1}.diasDesdeEpoca();

Data dataDoDia(int dia)
{
    return Data::deDiasDesdeEpoca(PRIMEIRO_DIA + dia);
}

// Weekends and the national holidays of the year, when the offices are closed.
bool diaSemExpediente(int dia)
{
    // Trace: 1 January 2008 is epoch day 13879, and (13879 + 0 + 4) % 7 = 2, a Tuesday. Day 0
    // therefore passes the weekday test and is excluded only by the holiday list below.
    const long semana = (PRIMEIRO_DIA + dia + 4) % 7; // 1 January 1970 was a Thursday; 0 is Sunday
    if (semana == 0 || semana == 6)
        return true;
    // These dates are written for ANO, and DIAS_NO_ANO assumes the same year, so the three must
    // stay in step.
    static const Data feriados[] = {{ANO, 1, 1},   {ANO, 2, 4},  {ANO, 2, 5},   {ANO, 3, 21},
                                    {ANO, 4, 21},  {ANO, 5, 1},  {ANO, 5, 22},  {ANO, 9, 7},
                                    {ANO, 10, 12}, {ANO, 11, 2}, {ANO, 11, 15}, {ANO, 12, 25}};
    const Data d = dataDoDia(dia);
    for (const Data& f : feriados)
        if (f == d)
            return true;
    return false;
}

// Windows-1252 capitals: a-z and the accented small letters (0xE0..0xFE but the sign 0xF7).
std::string maiusculas(std::string t)
{
    for (char& c : t) {
        const auto b = static_cast<unsigned char>(c);
        // Works byte by byte, so the input must already be Windows-1252, as the centre names are
        // after cp1252. A multi-byte UTF-8 string would have its lead bytes in 0xE0..0xEF shifted.
        if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7))
            c = static_cast<char>(b - 0x20);
    }
    return t;
}

const std::vector<std::string>& nomesMeses()
{
    // MARÇO is the only name with a non-ASCII letter, so it is the only one converted. descrever
    // indexes the list with month - 1.
    static const std::vector<std::string> meses = {"JANEIRO",  "FEVEREIRO", cp1252("MARÇO"), "ABRIL",
                                                   "MAIO",     "JUNHO",     "JULHO",         "AGOSTO",
                                                   "SETEMBRO", "OUTUBRO",   "NOVEMBRO",      "DEZEMBRO"};
    return meses;
}

int64_t potencia10(int e)
{
    // sortearValor calls this with e and e + 1, so a model's expoenteMax must keep 10^expoenteMax
    // within int64_t.
    int64_t p = 1;
    while (e-- > 0)
        p *= 10;
    return p;
}

} // namespace

struct GeradorDiario::Lancamento {
    int dia;
    std::size_t modelo;
};

GeradorDiario::GeradorDiario(int64_t linhas, uint64_t semente)
    : sorteio_(semente)
    , modelos_(ModelosLancamento())
{
    // Every entry takes at least two lines, so a total of 1 can never be met. A total of 0 gives
    // an empty plan and gerar emits nothing.
    if (linhas < 0 || linhas == 1)
        throw std::invalid_argument("o número de linhas deve ser 0 ou pelo menos 2");
    // Weights are copied in modelos_ order, so the index ponderado returns is directly a model
    // index.
    for (const auto& m : modelos_)
        pesosModelos_.push_back(m.peso);
    const auto& entidades = EntidadesDemo();
    const auto& centros = CentrosCustoDemo();
    // nomesCentros_ keeps CentrosCustoDemo's order, so a centre's position in that vector selects
    // its capitalised name in descrever.
    for (const auto& c : centros)
        nomesCentros_.push_back(maiusculas(c.nome));
    // For each entity, in EntidadesDemo order, collects pointers to the centres whose group is in
    // its grupos. Entity 1, with groups 001, 003, 004 and 009, gets 4 + 4 + 3 + 1 = 12 centres.
    for (const auto& e : entidades) {
        pesosEntidades_.push_back(e.peso);
        std::vector<const CentroCustoDemo*> seus;
        for (const auto& c : centros)
            if (std::find(e.grupos.begin(), e.grupos.end(), c.grupo) != e.grupos.end())
                seus.push_back(&c);
        centrosPorEntidade_.push_back(std::move(seus));
    }
    // brancos_ holds three spaces and vazia_ stays empty. descrever points discri at them for the
    // two blank-description cases.
    brancos_ = "   ";
    planejar(linhas);
}

// Decides first how many entries of which kind fall on which day, so that the entries
// can be numbered in date order while the lines are produced one by one.
void GeradorDiario::planejar(int64_t linhas)
{
    // Finds the first working-day model with two lines and the first with three. A value of size()
    // means none was found.
    std::size_t deDuas = modelos_.size(), deTres = modelos_.size();
    for (std::size_t i = 0; i < modelos_.size(); ++i) {
        if (modelos_[i].data != RegraData::DiaUtil)
            continue;
        if (modelos_[i].linhas() == 2 && deDuas == modelos_.size())
            deDuas = i;
        if (modelos_[i].linhas() == 3 && deTres == modelos_.size())
            deTres = i;
    }
    // Every entry has at least two lines, so linhas / 2 is an upper bound on the number of
    // entries.
    plano_.reserve(static_cast<std::size_t>(linhas / 2));
    uint64_t ordem = 0;
    for (int64_t restante = linhas; restante > 0; ++ordem) {
        std::size_t m = sorteio_.ponderado(pesosModelos_);
        // Never leave a single line over: it could not balance.
        const int n = modelos_[m].linhas();
        // Trace: with 4 lines left, a three-line draw would leave 1, so the two-line fallback is
        // used and 2 remain. With 3 left, a two-line draw would leave 1, so deTres is used. A draw
        // longer than what remains is replaced the same way.
        if (n > restante || restante - n == 1)
            m = restante == 3 ? deTres : deDuas;
        const int dia = sortearDia(modelos_[m].data);
        // The day sits from bit 40 up, the draw order in bits 8 to 39 and the model in the low 8
        // bits. Sorting the packed values orders entries by day, and by draw order within a day.
        // This layout holds only while there are fewer than 256 models and 2^32 entries.
        plano_.push_back(static_cast<uint64_t>(dia) << 40 | ordem << 8 | m);
        restante -= modelos_[m].linhas();
    }
    // gerar numbers entries in this sorted order, so sequence numbers rise with the date.
    std::sort(plano_.begin(), plano_.end());
}

int GeradorDiario::sortearDia(RegraData regra)
{
    switch (regra) {
    case RegraData::Abertura: return 0;
    case RegraData::Encerramento: return DIAS_NO_ANO - 1;
    case RegraData::FimDeMes: {
        // The month is drawn evenly from 1 to 12.
        const int mes = static_cast<int>(sorteio_.abaixoDe(12)) + 1;
        const Data primeiroSeguinte = mes == 12 ? Data{ANO + 1, 1, 1} : Data{ANO, mes + 1, 1};
        // Trace: for mes = 2, 1 March is day 60 (31 + 29), so dia starts at 59, which is 29
        // February. The loop then steps back over weekends and holidays.
        int dia = static_cast<int>(primeiroSeguinte.diasDesdeEpoca() - PRIMEIRO_DIA) - 1;
        while (diaSemExpediente(dia))
            --dia;
        return dia;
    }
    case RegraData::DiaUtil: break;
    }
    int dia;
    // Redraws until the day is a working day, so every working day is equally likely.
    do
        dia = static_cast<int>(sorteio_.abaixoDe(DIAS_NO_ANO));
    while (diaSemExpediente(dia));
    return dia;
}

int GeradorDiario::sortearEntidade(const ModeloLancamento& m)
{
    const auto& entidades = EntidadesDemo();
    // A model with no entity list draws by each entity's peso. The result is a position in
    // EntidadesDemo, and so is the one found below.
    if (m.entidades.empty())
        return static_cast<int>(sorteio_.ponderado(pesosEntidades_));
    // Otherwise a code is drawn evenly from the model's list and translated into its position. A
    // code absent from EntidadesDemo throws logic_error.
    const int codigo = sorteio_.um(m.entidades);
    for (std::size_t i = 0; i < entidades.size(); ++i)
        if (entidades[i].empresa == codigo)
            return static_cast<int>(i);
    throw std::logic_error("modelo de lançamento com entidade desconhecida");
}

// Amounts spread over orders of magnitude, as a municipality's are: many small
// purchases, fewer large transfers.
Moeda GeradorDiario::sortearValor(const ModeloLancamento& m)
{
    // The exponent is drawn first, evenly from expoenteMin to expoenteMax - 1, and then the cents
    // evenly within that decade. Each order of magnitude thus gets the same share of entries. With
    // exponents 2 and 4, e is 2 or 3, and e = 3 gives 1000 to 9999 cents.
    const int e = static_cast<int>(sorteio_.entre(m.expoenteMin, m.expoenteMax - 1));
    const int64_t centavos = sorteio_.entre(potencia10(e), potencia10(e + 1) - 1);
    // Cents are multiplied by 100 before deEscalado. gerar divides by the same 100 to get back to
    // cents when it computes a retention.
    return Moeda::deEscalado(centavos * 100);
}

void GeradorDiario::descrever(const ModeloLancamento& m, const Data& data, const CentroCustoDemo* centro,
                              const EntidadeDemo& entidade, LinhaDiario& linha)
{
    // In the gap case, values 0 to 2 of abaixoDe(5) give the empty string, 3 gives three blanks
    // and 4 gives a null description.
    if (sorteio_.chance(POR_MIL_SEM_DESCRICAO)) {
        const auto tipo = sorteio_.abaixoDe(5);
        linha.discri = tipo < 3 ? &vazia_ : tipo == 3 ? &brancos_ : nullptr;
        return;
    }
    const std::string& frase = sorteio_.um(m.frases);
    // descricao_ is shared and overwritten on every call, so the pointer set below must not be
    // kept past the line it was given for.
    descricao_.clear();
    for (char c : frase) {
        if (c == '#')
            descricao_ += std::to_string(sorteio_.entre(1, 4999));
        else if (c == '%')
            descricao_ += nomesMeses()[data.mes - 1];
        else if (c == '&')
            descricao_ += centro ? nomesCentros_[centro - CentrosCustoDemo().data()] : entidade.nome;
        else
            descricao_ += c;
    }
    linha.discri = &descricao_;
}

void GeradorDiario::gerar(const std::function<void(const LinhaDiario&)>& receber)
{
    const auto& entidades = EntidadesDemo();
    int64_t sequencia = 0;
    for (const uint64_t item : plano_) {
        const int dia = static_cast<int>(item >> 40);
        // The low 8 bits give the model. The draw order in bits 8 to 39 only served the sort.
        const ModeloLancamento& m = modelos_[item & 0xFF];
        const EntidadeDemo& entidade = entidades[sortearEntidade(m)];
        // The entity's position selects its list of centres in centrosPorEntidade_.
        const auto indiceEntidade = static_cast<std::size_t>(&entidade - entidades.data());

        LinhaDiario linha;
        linha.data = dataDoDia(dia);
        // Numbered from 1 in plan order, once per entry, so all two or three lines of an entry
        // share the same number.
        linha.sequencia = ++sequencia;
        linha.ie = m.ie;
        linha.empresa = entidade.empresa;
        // Only flags the line; empresa still holds the entity's code.
        linha.empresaNula = sorteio_.chance(POR_MIL_SEM_EMPRESA);
        const auto& centros = centrosPorEntidade_[indiceEntidade];
        linha.centro = sorteio_.chance(POR_MIL_SEM_CENTRO) ? nullptr : sorteio_.um(centros);
        descrever(m, linha.data, linha.centro, entidade, linha);

        // For a reversal the total is negated here, so the debit, credit and retention are all
        // negative.
        Moeda total = sortearValor(m);
        if (m.estorno)
            total = -total;
        Moeda retido;
        if (!m.retencao.empty())
            retido = Moeda::deEscalado(total.escalado() / 100 * sorteio_.entre(5, 15) / 100 * 100);

        // The same linha object is reused for every line of the entry, so each amount that changes
        // is set again before each receber call.
        linha.balco = &sorteio_.um(m.debito);
        linha.debito = total;
        linha.credito = Moeda();
        receber(linha);

        linha.balco = &sorteio_.um(m.credito);
        linha.debito = Moeda();
        // The credits sum to the debit: total - retido here plus retido on the third line. A model
        // without retention leaves retido at its default, and this line carries the whole total.
        linha.credito = total - retido;
        receber(linha);

        if (!m.retencao.empty()) {
            linha.balco = &sorteio_.um(m.retencao);
            // debito keeps the zero set for the credit line, so the third line is a pure credit.
            linha.credito = retido;
            receber(linha);
        }
    }
}
