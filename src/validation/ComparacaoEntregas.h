#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "format/Moeda.h"
#include "validation/ColetorAchados.h"
#include "validation/Validacao.h"

class FonteEntrega;

// What changed between a delivered set (the earlier delivery) and the set about to be
// delivered (the current one). Records are matched by their content's key, as a
// multiset, never by line number: a run may order equal records differently, and a
// changed amount is one changed record, not a removal and an addition.

enum class TipoDiferenca { Incluido, Excluido, Alterado };

// One field that differs. Texts in Windows-1252, as the operator reads them
// (amounts "1.150,00"); an amount's difference (current minus earlier) when the
// field is one.
struct CampoDiferente {
    std::string campo; // "valor", "histórico", "débitos"...
    std::string anterior;
    std::string atual;
    std::optional<Moeda> valorAnterior;
    std::optional<Moeda> valorAtual;
};

struct DiferencaRegistro {
    TipoDiferenca tipo = TipoDiferenca::Alterado;
    long long linhaAtual = 0;           // 0 for a record only in the earlier delivery
    long long linhaAnterior = 0;        // 0 for a record only in the current one
    std::string chave;                  // what identifies the record: "dia 15032008, conta «11110103», ..."
    std::vector<CampoDiferente> campos; // changed: what changed; otherwise: the record's values
    // Balances only: the account field, the entity it carries and the month.
    std::string conta;
    std::string empresa;
    int mes = 0;
};

struct ComparacaoArquivo {
    // Past this many differences a file's list stops growing; the counts go on.
    static constexpr std::size_t DIFERENCAS_GUARDADAS = 10000;

    std::string nome;
    bool noAtual = false;
    bool noAnterior = false;
    bool inalteradoPeloRecibo = false; // equal SHA-256 in both receipts: not read
    long long registrosAtual = 0;
    long long registrosAnterior = 0;
    long long incluidos = 0;
    long long excluidos = 0;
    long long alterados = 0;
    std::vector<DiferencaRegistro> diferencas; // in the order of the current file's lines
    long long diferencasOmitidas = 0;
    bool igual() const { return noAtual == noAnterior && incluidos == 0 && excluidos == 0 && alterados == 0; }
};

struct ComparacaoConjunto {
    std::string empresa; // the entity text of the names; empty for the consolidated set
    bool noAtual = false;
    bool noAnterior = false;
    ConjuntoArquivos conjuntoAtual;
    ConjuntoArquivos conjuntoAnterior;
    std::array<ComparacaoArquivo, TIPOS_ARQUIVO> arquivos;
    // Findings about what could not be compared as the layout says (records of the wrong
    // length, a file in one delivery only), grouped as the validation groups them.
    std::vector<GrupoAchados> achados;
    // The balances: accounts and months with any difference, and per month the
    // current minus the earlier debits and credits.
    long long contasSaldos = 0;
    long long mesesSaldos = 0;
    std::array<Moeda, 12> diferencaDebitos{};
    std::array<Moeda, 12> diferencaCreditos{};
    bool igual() const;
};

// Compares each set of the current delivery with the set of the same entity in the
// earlier one (with `empresa`, only that entity's; empty text: the consolidated set);
// a set in one delivery only is a difference. Ordered by entity text. Throws
// std::runtime_error (Windows-1252) when a file cannot be read.
std::vector<ComparacaoConjunto> CompararEntregas(const FonteEntrega& atual, const FonteEntrega& anterior,
                                                 const std::optional<std::string>& empresa = std::nullopt);
