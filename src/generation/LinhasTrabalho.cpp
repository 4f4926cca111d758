#include "generation/LinhasTrabalho.h"

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "db/ConexaoBanco.h"
#include "generation/Cancelamento.h"
#include "generation/SqlGeracao.h"

namespace {

struct Par {
    int64_t credito = 0;
    int64_t debito = 0;
};

bool SomarPar(Par& p, int64_t credito, int64_t debito)
{
    return !__builtin_add_overflow(p.credito, credito, &p.credito) &&
           !__builtin_add_overflow(p.debito, debito, &p.debito);
}

bool TerminaEmZeroZero(const std::string& balco)
{
    return balco.size() >= 2 && balco.compare(balco.size() - 2, 2, "00") == 0;
}

} // namespace

std::shared_ptr<const std::vector<LinhaTrabalho>> LinhasTabelaTrabalho(const DiarioAgrupado& diario,
                                                                       const FiltroEntidade& filtro)
{
    if (!diario.somasDiariasFieis())
        return nullptr;
    // The whole codes: entity 0 and none are one entity (held apart from the others until
    // the levels are made, as the refill holds them as null).
    using ChaveInteira = std::tuple<int32_t, std::string, bool, int64_t>; // day, code, without entity, entity
    std::map<ChaveInteira, Par> inteiras;
    bool cabe = true;
    diario.percorrerSomasDiarias([&](const SomaDiaria& s) {
        if (filtro.empresa && (s.empresaNula || s.empresa != *filtro.empresa))
            return;
        const bool semEntidade = s.empresaNula || s.empresa == 0;
        Par& p = inteiras[{s.dia, std::string(s.conta), semEntidade, semEntidade ? 0 : s.empresa}];
        cabe = SomarPar(p, s.credito, s.debito) && cabe;
    });

    // The levels of each day, with the rows without entity whose code ends in "00".
    std::map<std::pair<int32_t, std::string>, Par> niveis;
    auto linhas = std::make_shared<std::vector<LinhaTrabalho>>();
    for (const auto& [chave, p] : inteiras) {
        const auto& [dia, balco, semEntidade, empresa] = chave;
        for (std::size_t n = 1; n <= 4; ++n) {
            std::string nivel = balco.substr(0, std::min(n, balco.size())) + std::string(6 - n, '0');
            cabe = SomarPar(niveis[{dia, std::move(nivel)}], p.credito, p.debito) && cabe;
        }
        if (semEntidade && TerminaEmZeroZero(balco))
            cabe = SomarPar(niveis[{dia, balco}], p.credito, p.debito) && cabe;
        else
            linhas->push_back({empresa, dia, balco, p.credito, p.debito});
    }
    if (!cabe)
        return nullptr;
    for (const auto& [chave, p] : niveis)
        linhas->push_back({0, chave.first, chave.second, p.credito, p.debito});
    return linhas;
}

void GravarLinhasTrabalho(ConexaoBanco& Conexao, const std::vector<LinhaTrabalho>& linhas,
                          const std::function<bool()>& parar)
{
    Comando inserir = Conexao.preparar(SqlInsereLinhaTrabalho());
    std::size_t feitas = 0;
    for (const LinhaTrabalho& l : linhas) {
        if (parar && feitas++ % 4096 == 0 && parar())
            throw CancelamentoGeracao{};
        inserir.executar({Valor::inteiro(l.ug), Valor::data(Data::deDiasDesdeEpoca(l.dia)), Valor::texto(l.balco),
                          Valor::moeda(Moeda::deEscalado(l.credito)), Valor::moeda(Moeda::deEscalado(l.debito))});
    }
}

bool TabelaTrabalhoComGatilhos(ConexaoBanco& Conexao)
{
    const std::vector<Registro> r =
        Conexao.consultar("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$RELATION_NAME = 'GEDRA_CONDIA' AND "
                          "COALESCE(RDB$TRIGGER_INACTIVE, 0) = 0");
    return !r.empty() && r[0][0].comoInteiro() > 0;
}
