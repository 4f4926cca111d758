#pragma once

#include <string>
#include <vector>

#include "generation/Relator.h"

class ArquivoDigital;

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

// The lines of the error log that frame its blocks; the run of all sets frames its
// sets with them too.
inline constexpr const char* CABECALHO_LOG = "====================== RELACAO DE ERROS E INCONCISTENCIAS =========";
inline constexpr const char* SEPARADOR_PROBLEMA = "====================== PROBLEMA ===================================";
inline constexpr const char* SEPARADOR_SOLUCAO = "SOLUCAO: ----------------------------------------------------------";
inline constexpr const char* LINHA_TRACOS = "-------------------------------------------------------------------";
inline constexpr const char* LINHA_IGUAIS = "===================================================================";

// The "Tamanho" text of a file: its size in Kb, general number form with "," as separator.
std::string TamanhoKb(const std::string& caminho);

// What a run has done so far, and the one place that tells it: the status list, the
// error log with its counters, the frame of each file and the gauges. The file writers
// log their data problems here; the run's frame opens and closes the files through it.
class RegistroExecucao {
public:
    explicit RegistroExecucao(Relator& relator);
    // The output folder (POSIX, with a trailing separator) where the files' sizes are read.
    void usarPasta(const std::string& pastaSaida) { pastaSaida_ = pastaSaida; }

    void ESCREVE_ESTATUS(const std::string& nome, CodigoStatus codigo, long long linhas = 0);
    // A PROBLEMA or SOLUCAO block.
    void ESCREVE_ERRO(const std::string& texto, TipoErro tipo);
    // The file in progress is written with incorrect data (its row's state).
    void dadosIncorretos() { estadoArquivo_ = CodigoStatus::DadosIncorretos; }
    // A line of the log outside the blocks (its heading, its count line).
    void linhaLog(const std::string& linha);

    // The frame of every file: its status row, state Gerado, the file opened under its
    // temporary name and the step label; at the end the final name (or no file when it
    // got no record, state SemInformacao) and the completed status row.
    void iniciarArquivo(ArquivoDigital& arquivo, const std::string& nome, const std::string& rotulo);
    void concluirArquivo(ArquivoDigital& arquivo, const std::string& nome);

    // The gauges and the step label: GParte for the file in progress, GTodos for the run.
    void medidorParte(int maximo, int progresso);
    void iniciarTodos(int maximo);
    void avancarTodos();
    void etapa(const std::string& rotulo);

    int TotalErros = 0;
    bool HouveErro = false;
    std::vector<std::string> log;              // the error log's lines, as Memo1 holds them
    std::vector<std::string> arquivosGravados; // names of the files this run completed
    int maximoTodos() const { return maximoTodos_; }

private:
    Relator& relator_;
    std::string pastaSaida_;
    CodigoStatus estadoArquivo_ = CodigoStatus::Gerado;
    int progressoTodos_ = 0;
    int maximoTodos_ = 0;
};
