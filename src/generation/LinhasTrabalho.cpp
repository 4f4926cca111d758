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
        for (std::size_t n = 1; n <= 4; ++n)
            cabe = SomarPar(niveis[{dia, CodigoDoNivel(balco, n)}], p.credito, p.debito) && cabe;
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

namespace {

// Rows per statement through a server: the block's text and its parameters' message stay
// well inside the 64 KB a server takes.
constexpr std::size_t LINHAS_POR_BLOCO = 200;

void Parametros(const LinhaTrabalho& l, std::vector<Valor>& valores)
{
    valores.push_back(Valor::inteiro(l.ug));
    valores.push_back(Valor::data(Data::deDiasDesdeEpoca(l.dia)));
    valores.push_back(Valor::texto(l.balco));
    valores.push_back(Valor::moeda(Moeda::deEscalado(l.credito)));
    valores.push_back(Valor::moeda(Moeda::deEscalado(l.debito)));
}

} // namespace

void GravarLinhasTrabalho(ConexaoBanco& Conexao, const std::vector<LinhaTrabalho>& linhas,
                          const std::function<bool()>& parar)
{
    auto verificar = [&] {
        if (parar && parar())
            throw CancelamentoGeracao{};
    };
    std::size_t feitas = 0;
    std::vector<Valor> valores;
    // Many rows a statement spare a server its round trips; the embedded engine has none
    // to spare, and the prepared insert run once a row costs it least.
    if (Conexao.viaServidor() && linhas.size() >= LINHAS_POR_BLOCO) {
        // Its parameters typed as the single insert's, so that each value is converted as there.
        Comando bloco = Conexao.preparar(SqlInsercaoEmBloco("GEDRA_CONDIA", {"UG", "DATAE", "BALCO", "CREDI", "DEBIT"},
                                                            {"INTEGER", "DATE", "VARCHAR(6) CHARACTER SET WIN1252",
                                                             "NUMERIC(18,4)", "NUMERIC(18,4)"},
                                                            LINHAS_POR_BLOCO));
        valores.reserve(5 * LINHAS_POR_BLOCO);
        for (; feitas + LINHAS_POR_BLOCO <= linhas.size(); feitas += LINHAS_POR_BLOCO) {
            verificar();
            valores.clear();
            for (std::size_t i = feitas; i < feitas + LINHAS_POR_BLOCO; ++i)
                Parametros(linhas[i], valores);
            bloco.executar(valores);
        }
    }
    Comando inserir = Conexao.preparar(SqlInsereLinhaTrabalho());
    for (; feitas < linhas.size(); ++feitas) {
        if (feitas % 4096 == 0)
            verificar();
        valores.clear();
        Parametros(linhas[feitas], valores);
        inserir.executar(valores);
    }
}

bool TabelaTrabalhoComGatilhos(ConexaoBanco& Conexao)
{
    const std::vector<Registro> r =
        Conexao.consultar("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$RELATION_NAME = 'GEDRA_CONDIA' AND "
                          "COALESCE(RDB$TRIGGER_INACTIVE, 0) = 0");
    return !r.empty() && r[0][0].comoInteiro() > 0;
}
