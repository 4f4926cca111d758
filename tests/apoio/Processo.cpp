/*
 * Runs a program in the background with fork and execve, in its own process group. Its stdin is
 * /dev/null, and its stdout and stderr go to files in a private temporary folder that can be read
 * at any time. terminou polls and esperar blocks until exit or the time limit, which kills the
 * group. Both reap the child once and record its code. Executar wraps the whole cycle and returns
 * code, timeout flag and outputs.
 */
#include "apoio/Processo.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// The test's environment with the command's changes, built before fork: the test
// process may already run the client library's threads, and after fork only
// async-signal-safe calls are allowed.
std::vector<std::string> Ambiente(const ChamadaProcesso& comando)
{
    std::vector<std::string> r;
    for (char** v = environ; *v; ++v)
        r.emplace_back(*v);
    for (const auto& [nome, valor] : comando.ambiente) {
        // Matching on the name plus "=" removes PATH but not PATHX. A value that tests false
        // leaves the variable removed.
        std::erase_if(r, [&](const std::string& e) { return e.compare(0, nome.size() + 1, nome + "=") == 0; });
        if (valor)
            r.push_back(nome + "=" + *valor);
    }
    return r;
}

std::string Procurado(const std::string& programa)
{
    // A name containing a slash is used as given, without searching.
    if (programa.find('/') != std::string::npos)
        return programa;
    const char* path = std::getenv("PATH");
    const std::string pastas = path ? path : "/usr/bin:/bin";
    // The <= lets the last segment run. An empty segment means the current folder, so PATH
    // "/usr/bin::/bin" also tries "./programa".
    for (size_t i = 0; i <= pastas.size();) {
        size_t f = pastas.find(':', i);
        if (f == std::string::npos)
            f = pastas.size();
        const std::string candidato = (f > i ? pastas.substr(i, f - i) : ".") + "/" + programa;
        if (::access(candidato.c_str(), X_OK) == 0)
            return candidato;
        i = f + 1;
    }
    return programa; // execve fails and the child exits with 127, as a shell's would
}

std::vector<char*> Ponteiros(std::vector<std::string>& textos)
{
    // The pointers refer into textos, which must outlive the call and stay unchanged. The trailing
    // nullptr ends the list, as execve requires.
    std::vector<char*> r;
    for (auto& t : textos)
        r.push_back(t.data());
    r.push_back(nullptr);
    return r;
}

std::string LerSeExiste(const std::string& caminho)
{
    std::ifstream in(caminho, std::ios::binary);
    // A file that is missing or not yet created reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

ProcessoEmSegundoPlano::ProcessoEmSegundoPlano(const ChamadaProcesso& comando)
{
    if (comando.argumentos.empty())
        throw std::invalid_argument("ProcessoEmSegundoPlano: nenhum programa");
    std::string modelo = (fs::temp_directory_path() / "gedra-processo-XXXXXX").string();
    if (!::mkdtemp(modelo.data()))
        throw std::runtime_error("mkdtemp falhou");
    pasta_ = modelo;

    std::vector<std::string> argumentos = comando.argumentos;
    argumentos[0] = Procurado(argumentos[0]);
    std::vector<std::string> ambiente = Ambiente(comando);
    std::vector<char*> argv = Ponteiros(argumentos);
    std::vector<char*> envp = Ponteiros(ambiente);
    // With juntarErro both streams share one descriptor, so stderr interleaves into "saida",
    // "erros" is never created, and erros() returns empty.
    const std::string out = pasta_ + "/saida", err = pasta_ + "/erros";
    const int fo = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int fe = comando.juntarErro ? fo : ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int nulo = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    // The deadline counts from here, before the fork.
    fim_ = std::chrono::steady_clock::now() + comando.limite;
    pid_ = ::fork();
    if (pid_ == 0) {
        ::setpgid(0, 0); // its own group: the time limit ends what it started too
        ::dup2(nulo, 0);
        ::dup2(fo, 1);
        ::dup2(fe, 2);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    if (pid_ > 0)
        ::setpgid(pid_, pid_); // also here, so that the group exists before any kill below
    // The parent closes its copies. A shared stderr descriptor is skipped so it is not closed
    // twice, and -1 from a failed open is skipped.
    for (int fd : {fo, fe == fo ? -1 : fe, nulo})
        if (fd >= 0)
            ::close(fd);
    if (pid_ < 0)
        throw std::runtime_error("fork falhou");
}

ProcessoEmSegundoPlano::~ProcessoEmSegundoPlano()
{
    if (pid_ > 0) {
        ::kill(-pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    std::error_code erro;
    fs::remove_all(pasta_, erro);
}

void ProcessoEmSegundoPlano::recolher(int estado)
{
    // -1 when the child was killed by a signal or by the time limit, otherwise its exit status.
    codigo_ = WIFEXITED(estado) && !tempoEsgotado_ ? WEXITSTATUS(estado) : -1;
    pid_ = -1;
}

bool ProcessoEmSegundoPlano::esperarSaida(const std::string& texto, int segundos)
{
    const auto fim = std::chrono::steady_clock::now() + std::chrono::seconds(segundos);
    // Polls every 2 ms. Once the process has ended, one last read catches output written just
    // before exit.
    while (std::chrono::steady_clock::now() < fim) {
        if (saida().find(texto) != std::string::npos)
            return true;
        if (terminou())
            return saida().find(texto) != std::string::npos;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

void ProcessoEmSegundoPlano::enviarSinal(int sinal)
{
    if (pid_ > 0)
        ::kill(pid_, sinal);
}

void ProcessoEmSegundoPlano::suspender()
{
    enviarSinal(SIGSTOP);
}

void ProcessoEmSegundoPlano::continuar()
{
    enviarSinal(SIGCONT);
}

bool ProcessoEmSegundoPlano::terminou()
{
    if (pid_ <= 0)
        return true;
    int estado = 0;
    // WNOHANG returns 0 while the child still runs.
    if (::waitpid(pid_, &estado, WNOHANG) != pid_)
        return false;
    recolher(estado);
    return true;
}

int ProcessoEmSegundoPlano::esperar()
{
    // Short naps, so that a quick program costs little more than its own time.
    auto cochilo = std::chrono::microseconds(200);
    while (!terminou()) {
        // At the deadline the group is killed and the wait blocks, since the child is then sure to
        // end.
        if (std::chrono::steady_clock::now() > fim_) {
            tempoEsgotado_ = true;
            ::kill(-pid_, SIGKILL);
            int estado = 0;
            ::waitpid(pid_, &estado, 0);
            recolher(estado);
            break;
        }
        std::this_thread::sleep_for(cochilo);
        cochilo = std::min(cochilo * 2, std::chrono::microseconds(20000));
    }
    return codigo_;
}

std::string ProcessoEmSegundoPlano::saida() const
{
    return LerSeExiste(pasta_ + "/saida");
}

std::string ProcessoEmSegundoPlano::erros() const
{
    return LerSeExiste(pasta_ + "/erros");
}

ResultadoProcesso Executar(const ChamadaProcesso& comando)
{
    // The destructor removes the folder, so both outputs are read before returning.
    ProcessoEmSegundoPlano processo(comando);
    ResultadoProcesso r;
    r.codigo = processo.esperar();
    r.tempoEsgotado = processo.tempoEsgotado();
    r.saida = processo.saida();
    r.erro = processo.erros();
    return r;
}

ChamadaProcesso PeloShell(const std::string& linha)
{
    ChamadaProcesso c;
    // The shell parses the whole line as one argument.
    c.argumentos = {"/bin/sh", "-c", linha};
    return c;
}

ResultadoProcesso ExecutarComando(const std::string& linha)
{
    ChamadaProcesso c = PeloShell(linha);
    c.juntarErro = true;
    return Executar(c);
}

std::string ProgramaCompilado(const std::string& nome)
{
    // Compiled programs are looked for under GEDRA_BIN.
    return std::string(GEDRA_BIN) + "/" + nome;
}
