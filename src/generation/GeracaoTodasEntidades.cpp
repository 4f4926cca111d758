#include "generation/GeracaoTodasEntidades.h"

#include <cstdio>
#include <optional>

#include "db/ConexaoBanco.h"
#include "format/LeiauteArquivos.h"
#include "format/TextoAscii.h"
#include "format/funcoes_tce.h"
#include "generation/ArquivoDigital.h"
#include "generation/DiarioAgrupado.h"
#include "generation/ReciboExecucao.h"
#include "generation/RegistroExecucao.h"
#include "generation/Relator.h"
#include "generation/TravaGeracao.h"
#include "settings/Caminhos.h"
#include "settings/Configuracao.h"
#include "settings/TrataErros.h"
#include "validation/Recibo.h"

namespace {

const std::string ROTULO_CONSOLIDADO = "CONSOLIDADO (todas as entidades)";

// What one set's run tells, passed on to the run of all sets' reporter: the status rows
// accumulate over the sets, the gauges, steps and messages go straight through (its error
// log comes with its outcome), and the frame of a run (start, end) belongs to the run of
// all sets.
class RelatorDoConjunto : public Relator {
public:
    explicit RelatorDoConjunto(Relator& destino)
        : destino_(destino)
    {
    }

    void novaLinhaStatus(const std::string& arquivo) override { destino_.novaLinhaStatus(arquivo); }
    void completarLinhaStatus(const LinhaStatus& linha) override { destino_.completarLinhaStatus(linha); }
    void limparStatus() override { }
    void linhaLog(const std::string&) override { }
    void limparLog() override { }
    void medidor(Medidor qual, int maximo, int progresso) override { destino_.medidor(qual, maximo, progresso); }
    void etapa(const std::string& rotulo) override { destino_.etapa(rotulo); }
    void inicioEtapaLonga(const std::string& legenda) override { destino_.inicioEtapaLonga(legenda); }
    void fimEtapaLonga() override { destino_.fimEtapaLonga(); }
    void aguardandoBanco(int milissegundos) override { destino_.aguardandoBanco(milissegundos); }
    void fimAguardandoBanco() override { destino_.fimAguardandoBanco(); }
    bool cancelamentoPedido() override { return destino_.cancelamentoPedido(); }
    void mostrar(const std::string& texto, const std::string& titulo, Icone icone) override
    {
        destino_.mostrar(texto, titulo, icone);
    }
    void encerrarAplicacao() override { destino_.encerrarAplicacao(); }

private:
    Relator& destino_;
};

// The entities of TABEMPRESA, in code order, each with whether it has journal lines in
// the period.
std::vector<std::pair<EntidadeDaRodada, bool>> EntidadesDoPeriodo(ConexaoBanco& Conexao, const Periodo& periodo)
{
    const std::string sql = "SELECT E.EMPRESA, E.NOME, E.CODAUDESP, CASE WHEN EXISTS (SELECT 1 FROM CONDIA A WHERE "
                            "A.EMPRESA = E.EMPRESA AND A.DATAE >= " +
                            LiteralSQL(periodo.inicio) + " AND A.DATAE <= " + LiteralSQL(periodo.fim) +
                            ") THEN 1 ELSE 0 END FROM TABEMPRESA E ORDER BY E.EMPRESA";
    std::vector<std::pair<EntidadeDaRodada, bool>> entidades;
    for (const Registro& r : Conexao.consultar(sql)) {
        if (r[0].nulo())
            continue;
        EntidadeDaRodada e;
        e.empresa = Aparar(r[0].comoTexto());
        e.nome = r[1].nulo() ? std::string() : r[1].comoTexto();
        e.codAudesp = r[2].nulo() ? std::string() : r[2].comoTexto();
        entidades.emplace_back(e, r[3].comoTexto() == "1");
    }
    return entidades;
}

// The sets from `desde` on, as their runs name them.
void RemoverConjuntos(const std::string& pasta, const std::vector<EntidadeDaRodada>& conjuntos, std::size_t desde)
{
    if (pasta.empty())
        return;
    for (std::size_t k = desde; k < conjuntos.size(); ++k)
        for (const LeiauteArquivo* a : LEIAUTES)
            ArquivoDigital::remover(pasta + a->nomeArquivo(conjuntos[k].empresa));
}

// The set's part of the run's log: a line naming the entity, the set's blocks and its
// count line, as its own run words them.
void AnexarLogDoConjunto(ResultadoTodasEntidades& r, const ConjuntoDaRodada& c, Relator& relator)
{
    std::vector<std::string> parte{LINHA_IGUAIS, "ENTIDADE: " + RotuloEntidade(c.entidade), LINHA_IGUAIS, ""};
    std::size_t inicio = 0;
    // The set's own heading is the run's, said once at the top.
    if (c.log.size() >= 2 && c.log[0] == CABECALHO_LOG && c.log[1].empty())
        inicio = 2;
    parte.insert(parte.end(), c.log.begin() + static_cast<std::ptrdiff_t>(inicio), c.log.end());
    parte.emplace_back();
    for (const std::string& l : parte) {
        r.log.push_back(l);
        relator.linhaLog(l);
    }
}

} // namespace

bool PedeTodasEntidades(const std::string& texto)
{
    return MAIUSCULAS_AZ(Aparar(texto)) == TEXTO_TODAS_ENTIDADES;
}

std::string RotuloEntidade(const EntidadeDaRodada& entidade)
{
    if (entidade.empresa.empty())
        return ROTULO_CONSOLIDADO;
    return entidade.empresa + " - " + Aparar(entidade.nome);
}

EntradaGeracao EntradaDoConjunto(const EntradaGeracao& entrada, const EntidadeDaRodada& entidade)
{
    EntradaGeracao e = entrada;
    e.empresa = entidade.empresa;
    e.nome = entidade.nome;
    return e;
}

ResultadoTodasEntidades GerarTodasEntidades(ConexaoBanco& Conexao, Tdm& dm, Relator& relator,
                                            const EntradaGeracao& entrada)
{
    ResultadoTodasEntidades r;
    EntradaGeracao consolidada = EntradaDoConjunto(entrada, {});
    // Without a period there are no entities to look for: the single run says what is
    // missing, as it would for the consolidated set.
    if (entrada.indiceReferencia < 0 || !entrada.periodo.valido()) {
        r.parada = GerarArquivos(Conexao, dm, relator, consolidada);
        r.resultado = r.parada.resultado;
        return r;
    }
    relator.limparStatus();
    relator.limparLog();

    std::optional<TravaGeracao> trava;
    std::vector<EntidadeDaRodada> aGerar;
    try {
        trava.emplace(Conexao.parametros());
        for (auto& [entidade, comMovimento] : EntidadesDoPeriodo(Conexao, entrada.periodo))
            (comMovimento ? aGerar : r.semMovimento).push_back(entidade);
    } catch (const GeracaoEmAndamento&) {
        relator.fimExecucao();
        r.resultado = r.parada.resultado = ResultadoGeracao::EmAndamento;
        return r;
    } catch (const std::exception& e) {
        relator.fimExecucao();
        r.resultado = ResultadoGeracao::Falhou;
        r.falhaInicio = e.what();
        return r;
    }
    aGerar.push_back({}); // the consolidated set, last

    for (const std::string& l : {std::string(CABECALHO_LOG), std::string()}) {
        r.log.push_back(l);
        relator.linhaLog(l);
    }
    relator.inicioExecucao();
    const std::string pasta = [&] {
        std::string p = entrada.caminho.empty() ? std::string() : CaminhoLocal(entrada.caminho);
        if (!p.empty() && p.back() != '/')
            p += '/';
        return p;
    }();

    // Every set's records and daily sums come from one read of the journal.
    const auto diario = std::make_shared<DiarioCompartilhado>();
    bool visualizar = false;
    bool interrompida = false;
    for (std::size_t i = 0; i < aGerar.size(); ++i) {
        const EntidadeDaRodada& entidade = aGerar[i];
        // "Cancelar" between two sets: none is in progress. Before the first one (asked
        // for while the front end connected, or while the lock was taken) nothing of this
        // run is in the folder, and the folder stays as it was.
        if (relator.cancelamentoPedido()) {
            interrompida = true;
            r.resultado = ResultadoGeracao::Cancelada;
            if (i > 0)
                RemoverConjuntos(pasta, aGerar, i);
            break;
        }
        EntradaGeracao e = EntradaDoConjunto(entrada, entidade);
        e.travaDoChamador = true;
        e.diarioCompartilhado = diario;
        // The work table ends as the last set leaves it.
        e.gravarTabelaTrabalho = i + 1 == aGerar.size();
        RelatorDoConjunto doConjunto(relator);
        DesfechoGeracao desfecho = GerarArquivos(Conexao, dm, doConjunto, e);
        const ResultadoGeracao resultado = desfecho.resultado;
        if (resultado == ResultadoGeracao::Sucesso || resultado == ResultadoGeracao::ComErros) {
            ConjuntoDaRodada c;
            c.entidade = entidade;
            c.resultado = resultado;
            c.erros = desfecho.erros;
            c.log = std::move(desfecho.log);
            c.arquivos = std::move(desfecho.arquivos);
            visualizar = visualizar || resultado == ResultadoGeracao::ComErros;
            AnexarLogDoConjunto(r, c, relator);
            r.conjuntos.push_back(std::move(c));
            continue;
        }

        // The run stops here. A cancelled set half written is no set: it goes. Older
        // files under the names of the sets not reached go too, so that nothing in the
        // folder passes for this run's work but the sets listed.
        interrompida = true;
        r.resultado = resultado;
        if (resultado == ResultadoGeracao::Cancelada) {
            RemoverConjuntos(pasta, aGerar, i);
        } else {
            // A failure's set keeps its files, as a single run's does (its outcome names them).
            if (resultado == ResultadoGeracao::Falhou)
                RemoverConjuntos(pasta, aGerar, i + 1);
            r.parada = std::move(desfecho);
        }
        break;
    }
    trava.reset();
    if (!interrompida) {
        int total = 0;
        for (const ConjuntoDaRodada& c : r.conjuntos)
            total += c.erros;
        for (const std::string& l :
             {std::string(LINHA_IGUAIS),
              "TOTAL: FORAM ENCONTRADOS " + std::to_string(total) + " ERROS NA GERACAO DOS ARQUIVOS DE " +
                  std::to_string(r.conjuntos.size()) + " CONJUNTOS",
              std::string(LINHA_IGUAIS)}) {
            r.log.push_back(l);
            relator.linhaLog(l);
        }
        r.resultado = visualizar ? ResultadoGeracao::ComErros : ResultadoGeracao::Sucesso;
    }
    relator.fimExecucao();
    return r;
}

std::vector<std::string> LogParaRelatorio(const ResultadoTodasEntidades& rodada)
{
    // Each set's part starts with the line of equals signs before its entity line.
    std::vector<std::string> linhas;
    for (std::size_t i = 0; i < rodada.log.size(); ++i) {
        const std::string& l = rodada.log[i];
        const bool inicioConjunto =
            l == LINHA_IGUAIS && i + 1 < rodada.log.size() && rodada.log[i + 1].rfind("ENTIDADE: ", 0) == 0;
        if (inicioConjunto && i > 2)
            linhas.emplace_back("\f"); // the report's page break
        linhas.push_back(l);
    }
    return linhas;
}

std::vector<ResultadoValidacao> ValidarTodosConjuntos(ConexaoBanco& Conexao, const EntradaGeracao& entrada,
                                                      const ResultadoTodasEntidades& rodada,
                                                      const std::string& operador)
{
    std::vector<std::pair<std::string, OrigemRecibo>> conjuntos;
    for (const ConjuntoDaRodada& c : rodada.conjuntos) {
        const EntradaGeracao e = EntradaDoConjunto(entrada, c.entidade);
        conjuntos.emplace_back(e.empresa, OrigemDaExecucao(Conexao, e, operador));
    }
    return ValidarComRecibo(CaminhoLocal(entrada.caminho), std::move(conjuntos));
}

std::string VereditoConjunto(const ResultadoValidacao& validacao)
{
    return validacao.entregavel() ? "pode ser entregue" : "n\xE3o pode ser entregue";
}

std::vector<std::string> LinhasResumoTodas(const ResultadoTodasEntidades& rodada,
                                           const std::vector<ResultadoValidacao>& validacoes)
{
    std::vector<std::string> linhas;
    char buf[512];
    std::snprintf(buf, sizeof buf, "%-8s %-30s %-9s %8s %8s %8s %8s %6s %6s  %s", "Entidade", "Nome", "CODAUDESP",
                  LEIAUTES[0]->item, LEIAUTES[1]->item, LEIAUTES[2]->item, LEIAUTES[3]->item, "Erros", "Avisos",
                  "Situa\xE7\xE3o");
    linhas.emplace_back(buf);
    long long erros = 0;
    long long avisos = 0;
    int entregaveis = 0;
    for (std::size_t i = 0; i < rodada.conjuntos.size() && i < validacoes.size(); ++i) {
        const EntidadeDaRodada& e = rodada.conjuntos[i].entidade;
        const ResultadoValidacao& v = validacoes[i];
        std::string registros[TIPOS_ARQUIVO];
        for (int t = 0; t < TIPOS_ARQUIVO; ++t)
            registros[t] = v.totais.registros[static_cast<std::size_t>(t)] < 0
                               ? std::string("-")
                               : std::to_string(v.totais.registros[static_cast<std::size_t>(t)]);
        const std::string nome = e.empresa.empty() ? std::string("Consolidado") : Aparar(e.nome);
        std::snprintf(buf, sizeof buf, "%-8s %-30.30s %-9s %8s %8s %8s %8s %6lld %6lld  %s",
                      e.empresa.empty() ? "-" : e.empresa.c_str(), nome.c_str(),
                      e.codAudesp.empty() ? "-" : e.codAudesp.c_str(), registros[0].c_str(), registros[1].c_str(),
                      registros[2].c_str(), registros[3].c_str(), v.erros, v.avisos, VereditoConjunto(v).c_str());
        linhas.emplace_back(buf);
        erros += v.erros;
        avisos += v.avisos;
        entregaveis += v.entregavel() ? 1 : 0;
    }
    for (const EntidadeDaRodada& e : rodada.semMovimento) {
        std::snprintf(buf, sizeof buf, "%-8s %-30.30s %-9s  sem movimento no per\xEDodo: nenhum arquivo",
                      e.empresa.c_str(), Aparar(e.nome).c_str(), e.codAudesp.empty() ? "-" : e.codAudesp.c_str());
        linhas.emplace_back(buf);
    }
    std::snprintf(buf, sizeof buf, "Total: %zu %s, %d %s; %lld %s, %lld %s", validacoes.size(),
                  validacoes.size() == 1 ? "conjunto" : "conjuntos", entregaveis,
                  entregaveis == 1 ? "pode ser entregue" : "podem ser entregues", erros, erros == 1 ? "erro" : "erros",
                  avisos, avisos == 1 ? "aviso" : "avisos");
    linhas.emplace_back(buf);
    return linhas;
}
