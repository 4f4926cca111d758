#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "db/ConjuntoDados.h"
#include "generation/ContasUsadas.h"
#include "generation/ContextoGeracao.h"
#include "generation/Geracao.h"
#include "generation/RegistroExecucao.h"
#include "generation/TabelaTrabalho.h"

class ArquivoDigital;
class DiarioAgrupado;
class ConexaoBanco;
class FonteGeracao;
class Relator;
class Tdm;
struct ResultadoLancamentos;

// The frame of one run: it checks the request, then sequences the stages — the source
// reads, the balances stage rewrites the month's balances, the writers write, the record
// tells — with the watcher, the run lock and the cancel around them. What passes from
// one stage to the next passes as a value here, in executar.
class TGeracao {
public:
    TGeracao(ConexaoBanco& Conexao, Tdm& dm, Relator& relator, const EntradaGeracao& entrada);

    ResultadoGeracao executar();
    // How the run ended, with what it wrote and what stopped it.
    DesfechoGeracao desfecho(ResultadoGeracao resultado) const;

private:
    // The four files, each a stage's output written by its writer.
    void GERA_CENTRO_CUSTO();                                                   // ARQ_4.9.3
    ResultadoLancamentos GERA_LANCAMENTOS();                                    // ARQ_4.1.1
    void GERA_SALDO_MENSAL(ConjuntoDados& plano, ResultadoLancamentos& diario); // ARQ_4.1.2
    void GERA_PLANO_CONTAS(ConjuntoDados& plano, ContasUsadas contas);          // ARQ_4.9.2

    std::shared_ptr<const DiarioAgrupado> lerDiario();

    template <typename Escrever>
    auto gerarArquivo(const LeiauteArquivo& leiaute, Escrever&& escrever);

    // Throws the cancel exception when the operator asked to stop.
    void verificarCancelamento();
    void registrarFalha(const std::exception& e);
    ResultadoGeracao recusar(const RecusaEntrada& recusa);
    void abertura();
    void fechamento();
    void passosFinais();
    void removerConjuntoAnterior();

    ConexaoBanco& Conexao;
    Tdm& dm;
    Relator& relator;
    EntradaGeracao entrada;
    const FonteGeracao& fonte;
    ContextoGeracao contexto; // once the input is accepted
    RegistroExecucao registro;
    EtapaSaldos saldos;

    std::string causaFalha;                  // the error that stopped the run (DesfechoGeracao::causa)
    std::vector<std::string> mensagensBanco; // of a stop on the maintenance lock (DesfechoGeracao)
    std::string recusa;                      // of an input refused (DesfechoGeracao::recusa)
    bool iniciada = false;                   // the input was accepted and the run took the database
};
