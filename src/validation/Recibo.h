#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "validation/DadosRecibo.h"

struct ConjuntoArquivos;
struct ResultadoValidacao;

// The receipt of one validated set: its present files read and hashed now. Throws
// std::runtime_error when one of them cannot be read.
Recibo ReciboDoConjunto(const ResultadoValidacao& resultado, OrigemRecibo origem);

// Brings the folder's SHA256SUMS up to date for one set: this set's lines (its four
// names, present or not) replaced by the receipt's; lines of other files kept only
// while those files are still there with the listed hash, so the manifest never claims
// a file it does not describe. One manifest per folder serves every set in it. Written
// through a temporary name. Throws std::runtime_error when it cannot be read or written.
void GravarManifesto(const std::string& pasta, const ConjuntoArquivos& conjunto, const Recibo& recibo);
// The same for several sets of one folder at once, as if brought up to date one after
// the other in this order; each file is hashed once.
void GravarManifesto(const std::string& pasta,
                     const std::vector<std::pair<const ConjuntoArquivos*, const Recibo*>>& conjuntos);

// What a run does to the folder's SHA256SUMS, when there is one, so that every line it
// holds matches a file present at every instant: a file's line goes before the file is
// removed (a manifest left without lines goes: `sha256sum -c` fails on an empty one),
// and a completed file's line comes once it has its final name (the manifest is made
// when the folder has none). The other lines stay as they are; the manifest is
// rewritten through a temporary name, and only when its lines change. Throws
// std::runtime_error when the manifest cannot be read or written: the file to remove
// must then stay.
void RetirarDoManifesto(const std::string& pasta, const std::string& nome);
void AnotarNoManifesto(const std::string& pasta, const std::string& nome, const std::string& sha256);

// Past this size a SHA256SUMS is not a receipt of file sets (a line per file), and it is
// not read.
inline constexpr std::uintmax_t TAMANHO_MAXIMO_MANIFESTO = 4u << 20;

struct LinhaManifesto {
    std::string sha256;
    std::string nome;
    bool binario = false; // "HASH *NOME", as `sha256sum -b` writes it
    long long numero = 0; // the line's number in the file, from 1
};
struct LeituraManifesto {
    bool existe = false;
    std::string problema; // why it could not be read (Windows-1252); empty when read
    std::vector<LinhaManifesto> linhas;
};
// The lines of a manifest in the forms `sha256sum -c` reads ("HASH  NOME", "HASH *NOME",
// with a leading backslash for an escaped name, and "SHA256 (NOME) = HASH"); other lines
// are skipped. A manifest that is not a regular file, or is over the size above, is not
// opened: its problem says why.
LeituraManifesto LerManifesto(const std::string& caminho);

// The check of the sets of one folder against the SHA256SUMS beside them, when there is
// one, as `sha256sum -c` would check it: a listed file changed since the receipt or gone
// is an error, a file of a set not listed a warning, two lines of one file with
// different hashes an error; a line of a file of no set checked is checked all the same
// (a path that leaves the folder is an error and is never opened), and so is a receipt
// that cannot be read. Findings about a set's file go to that set, the others to the
// first set. Throws std::runtime_error when a file of a set cannot be read.
void ConferirManifesto(std::vector<ResultadoValidacao>& resultados, const std::string& pasta);

// Why nothing but a run may write a file of this name (Windows-1252): the folder's
// receipt, or a digital file of any entity (a report there would be delivered, or
// replace what is); empty when the name is free. Case aside, as on Windows.
std::string MotivoNomeReservado(const std::string& nome);

// The login name of who runs the program; "" when the system tells none.
std::string OperadorDoSistema();
// Now, "dd/mm/aaaa hh:mm:ss" in local time.
std::string DataHoraAgora();

// One set as a run delivers it: validated, its receipt made and the folder's
// SHA256SUMS brought up to date. `pasta` is local; the set is the run's four names for
// entity text `empresa`.
ResultadoValidacao ValidarComRecibo(const std::string& pasta, const std::string& empresa, OrigemRecibo origem);
// The same for the sets of a run of several sets, in their order, the folder's SHA256SUMS
// brought up to date once for all of them.
std::vector<ResultadoValidacao> ValidarComRecibo(const std::string& pasta,
                                                 std::vector<std::pair<std::string, OrigemRecibo>> conjuntos);
