#include "generation/TGeracao.h"

#include <algorithm>
#include <optional>
#include <type_traits>
#include <variant>

#include "db/ConexaoBanco.h"
#include "db/ErroBanco.h"
#include "format/Inteiro.h"
#include "format/Literal1252.h"
#include "generation/ArquivoCentroCusto.h"
#include "generation/ArquivoDigital.h"
#include "generation/ArquivoLancamentos.h"
#include "generation/ArquivoPlanoContas.h"
#include "generation/ArquivoSaldoMensal.h"
#include "generation/Cancelamento.h"
#include "generation/FonteGeracao.h"
#include "generation/LinhasTrabalho.h"
#include "generation/Relator.h"
#include "generation/TravaGeracao.h"
#include "generation/VigiaBanco.h"
#include "settings/TrataErros.h"

namespace {

const std::string CONEXAO_PERDIDA =
    "A conex\xE3o com o banco de dados foi perdida e a gera\xE7\xE3o foi interrompida. O arquivo em "
    "andamento n\xE3o foi gravado e nenhuma tabela ficou pela metade. Gere os arquivos novamente quando o "
    "banco de dados voltar a responder.\r\r";

} // namespace

DesfechoGeracao GerarArquivos(ConexaoBanco& Conexao, Tdm& dm, Relator& relator, const EntradaGeracao& entrada)
{
    TGeracao geracao(Conexao, dm, relator, entrada);
    const ResultadoGeracao resultado = geracao.executar();
    return geracao.desfecho(resultado);
}

TGeracao::TGeracao(ConexaoBanco& conexao, Tdm& datamodule, Relator& r, const EntradaGeracao& e)
    : Conexao(conexao)
    , dm(datamodule)
    , relator(r)
    , entrada(e)
    , fonte(FonteDe(e))
    , registro(r)
    , saldos(conexao, datamodule, r, fonte)
{
}

DesfechoGeracao TGeracao::desfecho(ResultadoGeracao resultado) const
{
    DesfechoGeracao d;
    d.resultado = resultado;
    d.arquivos = registro.arquivosGravados;
    d.causa = causaFalha;
    d.mensagensBanco = mensagensBanco;
    d.recusa = recusa;
    d.iniciada = iniciada;
    d.erros = registro.TotalErros;
    d.log = registro.log;
    return d;
}

void TGeracao::verificarCancelamento()
{
    if (relator.cancelamentoPedido())
        throw CancelamentoGeracao{};
}

// ---------------------------------------------------------------------------
// The four files: the source reads, the writer writes, the record frames the file.

// The frame of every file: its status row, the file opened under its temporary name, the
// writer's work, then the final name (or no file when it got no record) and the row
// completed. Gives what the writer gives.
template <typename Escrever>
auto TGeracao::gerarArquivo(const LeiauteArquivo& leiaute, Escrever&& escrever)
{
    const std::string nome = contexto.nomeArquivo(leiaute.nome);
    ArquivoDigital arquivo(contexto.caminhoArquivo(nome));
    registro.iniciarArquivo(arquivo, nome, leiaute.rotulo);
    if constexpr (std::is_void_v<decltype(escrever(arquivo))>) {
        escrever(arquivo);
        registro.concluirArquivo(arquivo, nome);
    } else {
        auto resultado = escrever(arquivo);
        registro.concluirArquivo(arquivo, nome);
        return resultado;
    }
}

void TGeracao::GERA_CENTRO_CUSTO()
{
    gerarArquivo(LEIAUTE_CENTRO_CUSTO, [&](ArquivoDigital& arquivo) {
        EscreverCentrosCusto(fonte.centrosCusto(Conexao), arquivo, registro);
    });
}

// The journal is read once: the records of the file and the work table's daily sums come
// from the same read; a run of several sets reads every entity's lines with its first set.
std::shared_ptr<const DiarioAgrupado> TGeracao::lerDiario()
{
    DiarioCompartilhado* compartilhado = entrada.diarioCompartilhado.get();
    if (!compartilhado)
        return fonte.lerDiario(Conexao, contexto.filtroEmpresaDiario, contexto.DataIniSQL, contexto.DataFimSQL);
    if (!compartilhado->lido)
        compartilhado->lido = fonte.lerDiario(Conexao, std::string(), contexto.DataIniSQL, contexto.DataFimSQL);
    return compartilhado->lido;
}

ResultadoLancamentos TGeracao::GERA_LANCAMENTOS()
{
    return gerarArquivo(LEIAUTE_LANCAMENTOS, [&](ArquivoDigital& arquivo) {
        return EscreverLancamentos(
            contexto.entrada.periodo,
            [&](const FonteGeracao::RegistroDiario& registrar) {
                const std::shared_ptr<const DiarioAgrupado> diario = lerDiario();
                if (!diario) {
                    saldos.usarLinhas(nullptr);
                    fonte.percorrerDiario(Conexao, contexto.filtroEmpresaDiario, contexto.DataIniSQL,
                                          contexto.DataFimSQL, registrar);
                    return;
                }
                const FiltroEntidade filtro{contexto.consolidado ? std::nullopt
                                                                 : std::optional<int64_t>(contexto.numeroEmpresa)};
                saldos.usarLinhas(LinhasTabelaTrabalho(*diario, filtro));
                FonteGeracao::percorrerLido(*diario, filtro, registrar);
            },
            arquivo, registro);
    });
}

// The monthly balances that CALCULA_CONPLA_MES rebuilds on the work table, month by month.
void TGeracao::GERA_SALDO_MENSAL(ConjuntoDados& plano, ResultadoLancamentos& diario)
{
    gerarArquivo(LEIAUTE_SALDO_MENSAL, [&](ArquivoDigital& arquivo) {
        fonte.lerPlano(Conexao, plano);
        // The work table's sums are held for the months until they end.
        struct Liberacao {
            EtapaSaldos& saldos;
            ~Liberacao() { saldos.liberarTabelaTrabalho(); }
        } liberacao{saldos};
        saldos.recriarTabelaTrabalho(contexto, registro);

        EscritorSaldoMensal escritor(plano, diario.ultimoIndicador, diario.contas, arquivo, registro);
        const Periodo& periodo = contexto.entrada.periodo;
        const int ano = periodo.inicio.ano;
        for (int mes = periodo.primeiroMes(); mes <= periodo.ultimoMes(); ++mes) {
            registro.etapa("4.1.2. Saldos Mensais Diario Geral / Mês = "_w1252 + DoisDigitos(mes));
            escritor.escreverMes(ano, mes, saldos.calcularMes(Periodo::doMes(ano, mes), contexto));
            registro.avancarTodos();
            verificarCancelamento();
        }
    });
}

void TGeracao::GERA_PLANO_CONTAS(ConjuntoDados& plano, ContasUsadas contas)
{
    gerarArquivo(LEIAUTE_PLANO_CONTAS, [&](ArquivoDigital& arquivo) {
        const std::vector<std::string> sinteticas = fonte.contasSinteticas(Conexao);
        EscreverPlanoContas(std::move(contas), sinteticas, fonte.contasDoPlano(Conexao, plano), arquivo, registro);
    });
}

// ---------------------------------------------------------------------------
// The run

// The four names of this run start empty, so that a run that stops half-way never
// leaves this run's files beside an earlier run's under the names of one set.
void TGeracao::removerConjuntoAnterior()
{
    for (const LeiauteArquivo* a : LEIAUTES)
        ArquivoDigital::remover(contexto.caminhoArquivo(contexto.nomeArquivo(a->nome)));
}

ResultadoGeracao TGeracao::recusar(const RecusaEntrada& r)
{
    // The front end words it: the run shows nothing of its input's refusal.
    recusa = r.texto;
    passosFinais();
    return ResultadoGeracao::EntradaInvalida;
}

void TGeracao::abertura()
{
    relator.limparStatus();
    relator.medidor(Relator::Medidor::Parte, 100, 0);
    registro.iniciarTodos(entrada.indiceReferencia <= 0 ? 16 : entrada.indiceReferencia + 3);
    relator.etapa("");
    relator.limparLog();
}

void TGeracao::passosFinais()
{
    relator.medidor(Relator::Medidor::Parte, 100, 0);
    relator.medidor(Relator::Medidor::Todos, registro.maximoTodos() > 0 ? registro.maximoTodos() : 100, 0);
    relator.etapa("");
    relator.fimExecucao();
}

void TGeracao::fechamento()
{
    relator.medidor(Relator::Medidor::Parte, 100, 0);
    relator.medidor(Relator::Medidor::Todos, registro.maximoTodos(), 0);
    relator.etapa("");
    for (const std::string& l :
         {std::string(LINHA_IGUAIS),
          "FORAM ENCONTRADOS " + std::to_string(registro.TotalErros) + " ERROS NA GERACAO DOS ARQUIVOS",
          std::string(LINHA_IGUAIS)})
        registro.linhaLog(l);
    // The closing notice (success, or data problems to look at) is the front end's.
}

// An error that stopped the run, kept for the front end to tell: the maintenance lock
// with who locked the database and why; a lost connection with what became of the files
// and the balances; an engine error with a Portuguese sentence before its own wording;
// anything else as the error's own text.
void TGeracao::registrarFalha(const std::exception& e)
{
    const std::string texto = e.what();
    causaFalha = texto;
    if (ErroDeBloqueio(texto)) {
        // Looked up now, on the run's side: the database is the run's to ask.
        mensagensBanco = MensagensErroBanco(texto);
        return;
    }
    const auto* erroBanco = dynamic_cast<const ErroBanco*>(&e);
    // A server that refuses a new attachment in the middle of a run (the work table's own
    // attachment, opened beside the first files) has gone away as surely as one that
    // drops an open connection.
    if (erroBanco && erroBanco->servidorSemResposta())
        causaFalha = CONEXAO_PERDIDA + texto;
    else if (erroBanco && !erroBanco->causa().empty())
        causaFalha = erroBanco->causa() + "\r\r" + texto;
}

ResultadoGeracao TGeracao::executar()
{
    abertura();
    if (entrada.indiceReferencia < 0) {
        passosFinais();
        return ResultadoGeracao::SemPeriodo;
    }
    // The database's exercise first: a year that is no year also leaves the period empty.
    try {
        if (const auto r = ConferirExercicio(Conexao, entrada))
            return recusar(*r);
    } catch (const std::exception& e) {
        passosFinais();
        registrarFalha(e);
        return ResultadoGeracao::Falhou;
    }
    auto pedido = PrepararContexto(entrada);
    if (const auto* r = std::get_if<RecusaEntrada>(&pedido))
        return recusar(*r);
    contexto = std::get<ContextoGeracao>(std::move(pedido));
    registro.usarPasta(contexto.pastaSaida);
    ResultadoGeracao resultado = ResultadoGeracao::Falhou;
    // Long calls to the database are watched from a thread of their own: the front end
    // says that the run is waiting, and a cancel request stops the statement in progress.
    VigiaBanco vigia(
        relator, [this] { return std::max(Conexao.esperaAtual(), saldos.esperaAtual()); },
        [this] {
            Conexao.cancelarOperacao();
            saldos.cancelarOperacao();
        });
    // Taken before anything is written and let go before the closing messages, which
    // may wait for the operator.
    std::optional<TravaGeracao> trava;
    auto desfazerTransacao = [this] {
        try {
            if (Conexao.emTransacao())
                Conexao.desfazer();
        } catch (const std::exception&) {
            // The connection itself is gone; the server undoes the transaction.
        }
    };
    auto cancelar = [&] {
        desfazerTransacao();
        saldos.liberarPreenchimento();
        trava.reset();
        resultado = ResultadoGeracao::Cancelada;
    };
    try {
        if (const auto r = ConferirEmpresa(Conexao, contexto))
            return recusar(*r);
        if (!entrada.travaDoChamador)
            trava.emplace(Conexao.parametros());
        // A cancel asked for before the run got here (while the front end connected, or
        // before this thread started) leaves the folder and the balances as they were.
        verificarCancelamento();

        iniciada = true;

        for (const std::string& l : {std::string(CABECALHO_LOG), std::string()})
            registro.linhaLog(l);
        relator.inicioExecucao();
        relator.limparStatus();

        removerConjuntoAnterior();

        saldos.iniciarTabelaTrabalho(contexto);
        GERA_CENTRO_CUSTO();
        registro.avancarTodos();
        verificarCancelamento();

        ResultadoLancamentos diario = GERA_LANCAMENTOS();
        registro.avancarTodos();
        verificarCancelamento();

        // The chart, read for the balances' natures, describes the accounts of the chart file.
        ConjuntoDados plano;
        GERA_SALDO_MENSAL(plano, diario);
        verificarCancelamento();

        GERA_PLANO_CONTAS(plano, std::move(diario.contas));
        registro.avancarTodos();
        verificarCancelamento();

        trava.reset();
        fechamento();
        resultado = registro.HouveErro ? ResultadoGeracao::ComErros : ResultadoGeracao::Sucesso;
    } catch (const GeracaoEmAndamento&) {
        passosFinais();
        return ResultadoGeracao::EmAndamento;
    } catch (const CancelamentoGeracao&) {
        cancelar();
    } catch (const std::exception& e) {
        // A statement stopped by the cancel request is the cancel, not a failure.
        const auto* erroBanco = dynamic_cast<const ErroBanco*>(&e);
        if (erroBanco && erroBanco->cancelada() && vigia.cancelamentoEnviado()) {
            cancelar();
        } else {
            desfazerTransacao();
            saldos.liberarPreenchimento();
            trava.reset();
            passosFinais();
            registrarFalha(e);
            return ResultadoGeracao::Falhou;
        }
    }
    passosFinais();
    return resultado;
}
