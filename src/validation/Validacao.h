#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "format/LeiauteArquivos.h"
#include "validation/ColetorAchados.h"
#include "validation/DadosRecibo.h"

// The four digital files of one entity (or of the consolidated set): TipoArquivo, in
// the layouts' table (format/LeiauteArquivos.h).

struct ArquivoDoConjunto {
    std::string nome;    // file name, as the findings show it
    std::string caminho; // where to read it; empty when the set lacks this file
};

struct ConjuntoArquivos {
    std::string empresa; // the entity text of the names; empty for the consolidated set
    std::array<ArquivoDoConjunto, TIPOS_ARQUIVO> arquivos;
    bool algumPresente() const;
};

// The file name of a type for an entity text, as the run names it.
std::string NomeArquivo(TipoArquivo tipo, const std::string& empresa);

// The set a run writes into a folder for entity text E; files not on disk are absent.
// Throws std::runtime_error when a name is taken by something that is not a regular file.
ConjuntoArquivos ConjuntoDaExecucao(const std::string& pasta, const std::string& empresa);

// Throws std::runtime_error, with the reason in Portuguese, when the path of a set's
// file is not a regular file that can be read (a directory, a FIFO, a device, a link
// that leads nowhere or in a loop): such a set has no verdict.
void VerificarArquivoComum(const std::string& caminho);
// The same reason (Windows-1252), or empty when the path is a regular file that can be
// read; a FIFO or a device is looked at, never opened.
std::string ProblemaArquivoComum(const std::string& caminho);

// Every set found in a folder by the four name patterns (case does not matter), ordered
// by entity text; with `empresa` only that entity's set (empty text: the consolidated
// set). Throws std::runtime_error when the folder cannot be read or a name of a set is
// taken by something that is not a regular file.
std::vector<ConjuntoArquivos> LocalizarConjuntos(const std::string& pasta,
                                                 const std::optional<std::string>& empresa = std::nullopt);

// The same, over names alone (a package's members): each present file's `caminho` is
// its name. Throws std::runtime_error when two names give one file of one set.
std::vector<ConjuntoArquivos> ConjuntosDosNomes(const std::vector<std::string>& nomes,
                                                const std::optional<std::string>& empresa = std::nullopt);

// Totals of the set, always computed, findings or not. Amounts in cents.
struct TotaisMes {
    std::int64_t debitosDiario = 0;
    std::int64_t creditosDiario = 0;
    std::int64_t debitosSaldos = 0;
    std::int64_t creditosSaldos = 0;
    long long registrosDiario = 0;
    long long registrosSaldos = 0;
    // Of the journal's, those an entity's balances leave out by design: the movements
    // without entity (entity 00) that an entity's journal includes.
    std::int64_t debitosSemEntidade = 0;
    std::int64_t creditosSemEntidade = 0;
    long long registrosSemEntidade = 0;

    TotaisMes& operator+=(const TotaisMes& outro);
};

// The journal's totals of a month against the balances file's, allowing one cent of
// rounding per journal record and leaving out the journal's movements without entity
// in an entity's set: what the chart and the totals table flag.
bool MesDivergente(const TotaisMes& mes);

struct TotaisControle {
    // Records per file; -1 for a file the set lacks.
    std::array<long long, TIPOS_ARQUIVO> registros{-1, -1, -1, -1};
    std::array<TotaisMes, 12> meses{};
};

struct ResultadoValidacao {
    ConjuntoArquivos conjunto;
    int ano = 0; // the exercise year checked against; 0 when no record gave one
    std::vector<GrupoAchados> grupos;
    long long erros = 0;
    long long avisos = 0;
    TotaisControle totais;
    std::optional<Recibo> recibo; // when the set was hashed for delivery
    bool entregavel() const { return erros == 0; }
};

// Checks a set record by record; any of its files may be absent (the chart and the
// cost centres always belong to a set; the journal and the balances may be absent
// together, for a period without movements). `ano` overrides the year the records
// give. Throws std::runtime_error when a present file cannot be read.
ResultadoValidacao ValidarConjunto(const ConjuntoArquivos& conjunto, std::optional<int> ano = std::nullopt);
