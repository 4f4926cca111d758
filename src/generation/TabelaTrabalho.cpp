#include "generation/TabelaTrabalho.h"

#include <stdexcept>
#include <utility>

#include "balances/uDataModulo.h"
#include "db/ConexaoBanco.h"
#include "db/ErroBanco.h"
#include "db/MarcaEspera.h"
#include "generation/ContextoGeracao.h"
#include "generation/FonteGeracao.h"
#include "generation/LinhasTrabalho.h"
#include "generation/PreenchimentoTabelaTrabalho.h"
#include "generation/RegistroExecucao.h"

namespace {

// Undoes the transaction unless it was committed; the wait window goes in every case.
class GuardaEtapa {
public:
    GuardaEtapa(ConexaoBanco& conexao, Relator& relator)
        : conexao_(conexao)
        , relator_(relator)
    {
    }
    ~GuardaEtapa()
    {
        try {
            fimEtapaLonga();
        } catch (...) {
        }
        if (conexao_.emTransacao()) {
            try {
                conexao_.desfazer();
            } catch (...) {
            }
        }
    }
    void inicioEtapaLonga(const std::string& legenda)
    {
        relator_.inicioEtapaLonga(legenda);
        longa_ = true;
    }
    void fimEtapaLonga()
    {
        if (longa_)
            relator_.fimEtapaLonga();
        longa_ = false;
    }
    GuardaEtapa(const GuardaEtapa&) = delete;
    GuardaEtapa& operator=(const GuardaEtapa&) = delete;

private:
    ConexaoBanco& conexao_;
    Relator& relator_;
    bool longa_ = false;
};

} // namespace

EtapaSaldos::EtapaSaldos(ConexaoBanco& Conexao, Tdm& dm, Relator& relator, const FonteGeracao& fonte)
    : conexao_(Conexao)
    , dm_(dm)
    , relator_(relator)
    , fonte_(fonte)
{
}

EtapaSaldos::~EtapaSaldos()
{
    liberarPreenchimento();
}

// The daily balance work table GEDRA_CONDIA: emptied and refilled with the movements of
// the period, in one transaction, so that the balances are never computed from a table
// that is half of one run and half of another.
void EtapaSaldos::recriarTabelaTrabalho(const ContextoGeracao& contexto, RegistroExecucao& registroExecucao)
{
    try {
        refazerTabelaTrabalho(contexto, registroExecucao);
    } catch (const ErroBanco& e) {
        if (!e.conflitoDeBloqueio())
            throw;
        throw std::runtime_error(
            "A tabela de trabalho GEDRA_CONDIA est\xE1 bloqueada por outra esta\xE7\xE3o (uma transa\xE7\xE3o "
            "ainda n\xE3o conclu\xED"
            "da): outro computador est\xE1 gerando ou alterando essa tabela e ainda n\xE3o confirmou nem desfez "
            "a altera\xE7\xE3o. A tabela e os saldos mensais ficaram como estavam e a gera\xE7\xE3o foi "
            "interrompida. Aguarde a outra esta\xE7\xE3o concluir (ou feche o programa dela) e gere os arquivos "
            "novamente.\r\r" +
            std::string(e.what()));
    }
}

void EtapaSaldos::refazerTabelaTrabalho(const ContextoGeracao& contexto, RegistroExecucao& registroExecucao)
{
    GuardaEtapa guarda(conexao_, relator_);
    // The months of a set that leaves the table alone are computed from the read's sums.
    std::shared_ptr<const MovimentosTrabalho> semTabela;
    if (!preenchimento_ && linhas_ && !contexto.entrada.gravarTabelaTrabalho) {
        semTabela = MovimentosTrabalho::deLinhas(*linhas_);
        if (!semTabela->bastam() || TabelaTrabalhoComGatilhos(conexao_))
            semTabela.reset();
    }
    // Started with the run (iniciarTabelaTrabalho), the refill has been going on beside the
    // first files; otherwise it happens here.
    if (!preenchimento_ && !semTabela) {
        conexao_.iniciarTransacao();
        conexao_.executar("DELETE FROM GEDRA_CONDIA");
    }

    relator_.etapa("4.1.2. Calculando - Saldos Mensais Diario Geral");
    relator_.medidor(Relator::Medidor::Parte, 1, 0);

    guarda.inicioEtapaLonga("Aguarde,\rpode Demorar!");

    if (semTabela) {
        dm_.usarTabelaTrabalho(std::move(semTabela));
    } else if (preenchimento_) {
        // Watched as a statement of the run is: the front end hears that the run waits,
        // and a cancel reaches the refill (cancelarOperacao).
        std::shared_ptr<const MovimentosTrabalho> movimentos;
        {
            MarcaEspera marca(espera_);
            movimentos = preenchimento_->concluir();
        }
        dm_.usarTabelaTrabalho(std::move(movimentos));
        liberarPreenchimento();
    } else if (linhas_) {
        auto movimentos = PreencherTabelaTrabalho(conexao_, linhas_.get(), contexto.filtroEmpresaTrabalho,
                                                  contexto.DataIniSQL, contexto.DataFimSQL);
        conexao_.confirmar();
        dm_.usarTabelaTrabalho(std::move(movimentos));
    } else {
        fonte_.preencherTabelaTrabalho(conexao_, contexto.filtroEmpresaTrabalho, contexto.DataIniSQL,
                                       contexto.DataFimSQL);
        conexao_.confirmar();
        // Read once for all the months; it stays as filled until the next run.
        dm_.lerTabelaTrabalho();
    }
    relator_.medidor(Relator::Medidor::Parte, 1, 1);

    guarda.fimEtapaLonga();
    registroExecucao.avancarTodos();
}

void EtapaSaldos::usarLinhas(std::shared_ptr<const std::vector<LinhaTrabalho>> linhas)
{
    linhas_ = linhas;
    std::lock_guard<std::mutex> trava(mutex_);
    if (preenchimento_)
        preenchimento_->entregar(std::move(linhas));
}

void EtapaSaldos::iniciarTabelaTrabalho(const ContextoGeracao& contexto)
{
    // A set that may leave the table alone fills it only when its months need it.
    if (!contexto.entrada.gravarTabelaTrabalho)
        return;
    auto novo = fonte_.iniciarPreenchimento(conexao_.parametros(), contexto.filtroEmpresaTrabalho, contexto.DataIniSQL,
                                            contexto.DataFimSQL);
    std::lock_guard<std::mutex> trava(mutex_);
    preenchimento_ = std::move(novo);
}

void EtapaSaldos::liberarPreenchimento()
{
    std::unique_ptr<PreenchimentoTabelaTrabalho> liberado;
    {
        std::lock_guard<std::mutex> trava(mutex_);
        liberado = std::move(preenchimento_);
    }
    // Its thread is waited for outside the lock, so the watcher is never held up by it.
    liberado.reset();
}

ConjuntoDados& EtapaSaldos::calcularMes(const Periodo& mes, const ContextoGeracao& contexto)
{
    fonte_.calcularMes(dm_, mes, contexto.tipoConsolidacao(),
                       contexto.consolidado ? std::string() : contexto.codigoEmpresa);
    return dm_.cdsBalancete;
}

void EtapaSaldos::liberarTabelaTrabalho()
{
    dm_.liberarTabelaTrabalho();
}

std::chrono::milliseconds EtapaSaldos::esperaAtual() const
{
    return espera_.decorrido();
}

void EtapaSaldos::cancelarOperacao()
{
    std::lock_guard<std::mutex> trava(mutex_);
    if (preenchimento_)
        preenchimento_->cancelarOperacao();
}
