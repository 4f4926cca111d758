#pragma once

#include <string>
#include <vector>

// The delivery package: one zip with the sets, their SHA256SUMS, the validation reports
// and the error log, for the office to hand over or file away as one thing.

// Whether this build can write packages (it was built with the zip library).
bool PacoteDisponivel();
// Why it cannot, in Portuguese (Windows-1252), for the command line and the window.
std::string MotivoPacoteIndisponivel();

struct ArquivoPacote {
    std::string caminho;   // where to read it (local path)
    std::string nomeNoZip; // its name inside the package
};

// Writes the package through a temporary name beside it and renames it when whole, so
// no half package ever carries the final name. Throws std::runtime_error (Windows-1252)
// when a file cannot be read or the package cannot be written, or when this build has
// no zip library.
void GravarPacote(const std::string& destino, const std::vector<ArquivoPacote>& arquivos);

// The name a package gets when the operator gives none: the exercise, the period
// ("TODOS" or the month as two digits) and the set: "gedra_2008_TODOS_entidade3.zip",
// "gedra_2008_03_consolidado.zip"; every set of a run ("TODAS"): "gedra_2008_TODOS_todas_entidades.zip".
std::string NomePacotePadrao(const std::string& exercicio, int indiceReferencia, const std::string& empresa);

struct ResultadoValidacao;

// A folder of its own under the system's temporary folder, removed with everything in it
// when this goes: where a package's generated parts wait to be packed.
class PastaTemporaria {
public:
    PastaTemporaria();
    ~PastaTemporaria();
    PastaTemporaria(const PastaTemporaria&) = delete;
    PastaTemporaria& operator=(const PastaTemporaria&) = delete;
    std::string caminho(const std::string& nome) const;

private:
    std::string pasta_;
};

// The package of one validated set: its present files and a SHA256SUMS of just those
// (so `sha256sum -c` passes in the unpacked folder), then `anexos` (reports, error
// log). The set must carry its receipt.
void GravarPacoteEntrega(const std::string& destino, const ResultadoValidacao& resultado,
                         const std::vector<ArquivoPacote>& anexos);
// The package of several sets of one run: all of them and one SHA256SUMS of all their files.
void GravarPacoteEntrega(const std::string& destino, const std::vector<ResultadoValidacao>& conjuntos,
                         const std::vector<ArquivoPacote>& anexos);
