#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "db/ConjuntoDados.h"
#include "db/MarcaEspera.h"
#include "format/LeiauteArquivos.h"
#include "generation/ArquivoDigital.h"
#include "generation/Geracao.h"
#include "generation/Relator.h"
#include "generation/TabelaTrabalho.h"

class ConexaoBanco;
class Tdm;

// The four files of a run, in its order: item prefix and file word, from the layouts.
using ArquivoDaGeracao = NomeLeiaute;
inline constexpr ArquivoDaGeracao ARQUIVO_CENTRO_CUSTO = LEIAUTE_CENTRO_CUSTO.nome;
inline constexpr ArquivoDaGeracao ARQUIVO_LANCAMENTOS = LEIAUTE_LANCAMENTOS.nome;
inline constexpr ArquivoDaGeracao ARQUIVO_SALDO_MENSAL = LEIAUTE_SALDO_MENSAL.nome;
inline constexpr ArquivoDaGeracao ARQUIVO_PLANO_CONTAS = LEIAUTE_PLANO_CONTAS.nome;
inline constexpr ArquivoDaGeracao ARQUIVOS_GERACAO[] = {
    ARQUIVO_CENTRO_CUSTO,
    ARQUIVO_LANCAMENTOS,
    ARQUIVO_SALDO_MENSAL,
    ARQUIVO_PLANO_CONTAS,
};

// Thrown by VerificarCancelamento when the operator asked the run to stop.
struct CancelamentoGeracao { };

// The state of a file on the status list, as a run passes it to ESCREVE_ESTATUS. The
// row's icon and legend follow from it where the row is shown (IconeStatus).
enum class CodigoStatus {
    DadosIncorretos, // written, with at least one PROBLEMA block logged for it
    Gerado,          // written, no data problem
    SendoPreenchido, // being written: a new row
    SemInformacao,   // the statement found no rows: no file is left on disk
};
// The index of the status list's icon for a state (0 incorrect data, 1 success, 2 being
// filled, 3 no data), as Relator::LinhaStatus carries it.
int IconeStatus(CodigoStatus codigo);

// The two blocks of the error log that ESCREVE_ERRO writes: a problem, then its solution.
enum class TipoErro { Problema, Solucao };

// The state of one run, shared by the four file steps. Each file step is a member
// function in a source file of its own.
class TGeracao {
public:
    TGeracao(ConexaoBanco& Conexao, Tdm& dm, Relator& relator, const EntradaGeracao& entrada);

    ResultadoGeracao executar();
    // How the run ended, with what it wrote and what stopped it.
    DesfechoGeracao desfecho(ResultadoGeracao resultado) const;

    // Status list and error log (engine side).
    // linhas: the file's lines, for a written file (DadosIncorretos, Gerado).
    void ESCREVE_ESTATUS(const std::string& nome, CodigoStatus codigo, long long linhas = 0);
    void ESCREVE_ERRO(const std::string& texto, TipoErro tipo);

    // File names: item prefix + "_" + entity text + file word.
    std::string NomeArquivo(const std::string& prefixo, const std::string& palavra) const;
    std::string NomeArquivo(const ArquivoDaGeracao& arquivo) const
    {
        return NomeArquivo(arquivo.prefixo, arquivo.palavra);
    }
    // Output folder (POSIX, with a trailing separator) + name.
    std::string CaminhoArquivo(const std::string& nome) const;

    // Records the account in cdsTemp unless an entry with the same CONTA exists.
    void RegistrarConta(const std::string& conta, const std::string& balco, long long empresa, const std::string& data,
                        Moeda valor, const std::string& indicador);
    // The account code followed by the entity code with at least two digits.
    static std::string ContaComEmpresa(const std::string& balco, long long empresa);

    // The four files.
    void GERA_CENTRO_CUSTO(); // ARQ_4.9.3
    void GERA_LANCAMENTOS();  // ARQ_4.1.1
    void GERA_SALDO_MENSAL(); // ARQ_4.1.2 (work table, monthly balances)
    void GERA_PLANO_CONTAS(); // ARQ_4.9.2

    // The daily balance work table GEDRA_CONDIA, rebuilt for the period (file 3).
    void RecriarTabelaTrabalho();
    // Starts its refill beside the first files; RecriarTabelaTrabalho commits it.
    void IniciarTabelaTrabalho();
    // Stops (unless concluded) and lets go of the refill; the watcher may be reaching it.
    void LiberarPreenchimento();
    std::unique_ptr<PreenchimentoTabelaTrabalho> preenchimento; // set and let go under the mutex
    std::mutex mutexPreenchimento;
    InicioEspera esperaPreenchimento; // the run waiting for the refill to end

    // Throws the cancel exception when the operator asked to stop.
    void VerificarCancelamento();

    ConexaoBanco& Conexao;
    Tdm& dm;
    Relator& relator;
    EntradaGeracao entrada;

    // Derived once per run.
    bool consolidado = true;
    long long numeroEmpresa = 0;       // the validated entity number (not consolidado)
    std::string FiltroEmpresaDiario;   // "   AND (A.EMPRESA = n OR A.EMPRESA IS NULL) " or empty
    std::string FiltroEmpresaTrabalho; // "B.EMPRESA= n AND " or empty
    std::string CodigoEmpresa;         // run entity code: the number's digits, empty when consolidated
    std::string pastaSaida;            // POSIX output folder with a trailing "/"

    // Run state.
    int TotalErros = 0;
    bool HouveErro = false;
    CodigoStatus EstadoArquivo = CodigoStatus::Gerado;
    std::vector<std::string> log; // the error log's lines, as Memo1 holds them
    int progressoTodos = 0;
    int maximoTodos = 0;
    std::string UltimoIndicadorDiario;         // D/C letter of the last journal record, empty when none
    std::vector<std::string> arquivosGravados; // names of the files this run completed
    std::string causaFalha;                    // the error that stopped the run (DesfechoGeracao::causa)
    std::vector<std::string> mensagensBanco;   // of a stop on the maintenance lock (DesfechoGeracao)
    bool iniciada = false;                     // the input was accepted and the run took the database

    ConjuntoDados cdsTemp;  // used accounts: DATA, CONTA, BALCO, EMPRESA, VALOR, INDICADOR
    ConjuntoDados cdsPLANO; // chart of accounts, loaded by the monthly balances file

    void AvancarTodos(); // GTodos + 1, repaint

    // The frame of every file: its status row, state Gerado, the file opened under its
    // temporary name and the step label; at the end the final name (or no file when it
    // got no record, state SemInformacao) and the completed status row.
    void IniciarArquivo(ArquivoDigital& arquivo, const std::string& nome, const std::string& rotulo);
    void ConcluirArquivo(ArquivoDigital& arquivo, const std::string& nome);

    // Runs a statement into memory for a file step (cdsAux of the original).
    void GerarPorConsulta(const std::string& prefixo, const std::string& palavra, const std::string& rotulo,
                          const std::string& sql,
                          const std::function<void(const ConjuntoDados&, ArquivoDigital&)>& porLinha);

private:
    void RefazerTabelaTrabalho();
    bool ExercicioConfere();
    void RegistrarFalha(const std::exception& e);
    void Abertura();
    void Fechamento();
    void PassosFinais();
    bool ValidarEntrada();
    bool ValidarPasta();
    bool EmpresaCadastrada();
    void RemoverConjuntoAnterior();
};

// The journal statement of the period (both halves), as the journal file runs it.
std::string SqlLancamentos(const std::string& filtroEmpresa, const std::string& dataIni, const std::string& dataFim);

// The other statements of a run, as the files run them (the benchmark runs them alone too).
std::string SqlCentroCusto();
// The movements of the period rolled up to the five levels of the account code.
std::string SqlTabelaTrabalho(const std::string& filtro, const std::string& dataIni, const std::string& dataFim);
// Their daily sums per entity, day and code, with the sign rule, inserted into
// GEDRA_CONDIA on the server by these statements, in this order.
std::vector<std::string> SqlPreencheTabelaTrabalho(const std::string& filtro, const std::string& dataIni,
                                                   const std::string& dataFim);
// The chart of accounts (cdsPLANO), the synthetic accounts, and one account.
std::string SqlPlanoContas();
// The chart's columns of one account, without its FROM: shared by the two chart statements.
std::string SqlColunasPlano();
std::string SqlContasSinteticas();
std::string SqlUmaConta(const std::string& balco);

// Fills GEDRA_CONDIA with the daily sums inside the open transaction; when the table
// refuses sums, undoes the transaction and throws with the number of rows per movement
// and level they stand for, and the first refusal.
// `parar`, asked before each statement, throws CancelamentoGeracao when it says so.
void SomarTabelaTrabalho(ConexaoBanco& Conexao, const std::string& filtro, const std::string& dataIni,
                         const std::string& dataFim, const std::function<bool()>& parar = {});
// One row of GEDRA_CONDIA, its five columns as parameters.
std::string SqlInsereTabelaTrabalho();

// The "Tamanho" text of a file: its size in Kb, general number form with "," as separator.
std::string TamanhoKb(const std::string& caminho);
