#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A program the tests run to its end.
struct ChamadaProcesso {
    // The program first: a path, or a name looked up in PATH.
    std::vector<std::string> argumentos;
    // Changes to the test's own environment: a value sets the variable, nothing removes it.
    std::vector<std::pair<std::string, std::optional<std::string>>> ambiente;
    // A program still running then is killed (with whatever it started), so that a hang
    // fails its test instead of stopping the whole run.
    std::chrono::seconds limite{300};
    // Standard error into standard output, in the order written (as `2>&1`).
    bool juntarErro = false;
};

struct ResultadoProcesso {
    int codigo = -1; // exit status; -1 when it did not exit normally (a signal, the time limit)
    std::string saida;
    std::string erro;
    bool tempoEsgotado = false;
};

ResultadoProcesso Executar(const ChamadaProcesso& comando);

// A program left running, its output going to files, so that a test can watch it,
// hold it (SIGSTOP), signal it and let it go on.
class ProcessoEmSegundoPlano {
public:
    explicit ProcessoEmSegundoPlano(const ChamadaProcesso& comando);
    ~ProcessoEmSegundoPlano(); // kills it, and what it started, when still running
    ProcessoEmSegundoPlano(const ProcessoEmSegundoPlano&) = delete;
    ProcessoEmSegundoPlano& operator=(const ProcessoEmSegundoPlano&) = delete;

    // Waits (at most `segundos`) until its standard output holds `texto`; false when it
    // ended or the time ran out first.
    bool esperarSaida(const std::string& texto, int segundos);
    void suspender();
    void continuar();
    void enviarSinal(int sinal);
    bool terminou();
    // Waits for the end, at most until the command's limit; the exit status, or -1 when
    // it did not exit normally (killed at the limit included).
    int esperar();
    bool tempoEsgotado() const { return tempoEsgotado_; }
    std::string saida() const; // with standard error when joined
    std::string erros() const;

private:
    void recolher(int estado);

    std::string pasta_;
    int pid_ = -1;
    int codigo_ = -1;
    bool tempoEsgotado_ = false;
    std::chrono::steady_clock::time_point fim_;
};

// A shell command line (sh -c), for pipes, redirections and `cd`.
ChamadaProcesso PeloShell(const std::string& linha);
// A shell command line with its standard error in `saida`.
ResultadoProcesso ExecutarComando(const std::string& linha);

// An executable of build/bin.
std::string ProgramaCompilado(const std::string& nome);
