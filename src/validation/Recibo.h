#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ConjuntoArquivos;
struct ResultadoValidacao;

// The receipt of a delivered set: what each file was (records, bytes, SHA-256) and
// where, by whom and when it came from. Its checkable half is the folder's SHA256SUMS,
// which anyone can verify with `sha256sum -c SHA256SUMS`, without our programs.
inline constexpr const char* NOME_MANIFESTO = "SHA256SUMS";

struct ArquivoRecibo {
    std::string nome; // file name, without its folder
    long long registros = 0;
    std::uintmax_t bytes = 0;
    std::string sha256; // 64 lowercase hex digits
};

// Texts in Windows-1252; empty when not known (gedra-validar sees only the files).
struct OrigemRecibo {
    std::string exercicio;
    std::string periodo; // "01/01/2008 a 31/12/2008"
    std::string empresa; // entity code; empty for the consolidated set
    std::string nomeEmpresa;
    std::string codAudesp;
    std::string banco; // the database the set was read from
    std::string versao;
    std::string operador;
    std::string dataHora; // "dd/mm/aaaa hh:mm:ss", local time
};

struct Recibo {
    OrigemRecibo origem;
    std::vector<ArquivoRecibo> arquivos; // the set's present files, in the set's order
};

// The receipt of one validated set: its present files read and hashed now. Throws
// std::runtime_error when one of them cannot be read.
Recibo ReciboDoConjunto(const ResultadoValidacao& resultado, OrigemRecibo origem);

// Brings the folder's SHA256SUMS up to date for one set: this set's lines (its four
// names, present or not) replaced by the receipt's; lines of other files kept only
// while those files are still there with the listed hash, so the manifest never claims
// a file it does not describe. One manifest per folder serves every set in it. Written
// through a temporary name. Throws std::runtime_error when it cannot be written.
void GravarManifesto(const std::string& pasta, const ConjuntoArquivos& conjunto, const Recibo& recibo);

struct LinhaManifesto {
    std::string sha256;
    std::string nome;
};
// The lines of a manifest in the form sha256sum writes ("HASH  NOME" or "HASH *NOME");
// other lines are skipped. Empty when the file does not exist.
std::vector<LinhaManifesto> LerManifesto(const std::string& caminho);

// The check of a set against the SHA256SUMS beside it, when there is one: a listed file
// changed since the receipt or gone is an error, a file of the set not listed a warning.
// Adds its findings to the result. Throws std::runtime_error when a file cannot be read.
void ConferirManifesto(ResultadoValidacao& resultado, const std::string& pasta);

// The login name of who runs the program; "" when the system tells none.
std::string OperadorDoSistema();
// Now, "dd/mm/aaaa hh:mm:ss" in local time.
std::string DataHoraAgora();

// One set as a run delivers it: validated, its receipt made and the folder's
// SHA256SUMS brought up to date. `pasta` is local; the set is the run's four names for
// entity text `empresa`. A run of several sets calls it once per set.
ResultadoValidacao ValidarComRecibo(const std::string& pasta, const std::string& empresa, OrigemRecibo origem);
