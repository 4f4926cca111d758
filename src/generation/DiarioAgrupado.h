#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "format/Data.h"
#include "format/Moeda.h"
#include "generation/TextosInternados.h"

class ConexaoBanco;

// The lines of a read that belong to one set: an entity's journal lines and those without
// entity; every line when no entity is given (the consolidated set).
struct FiltroEntidade {
    std::optional<int64_t> empresa;
};

// One day's movements of one account code and entity, with the sign rule (a negative
// amount belongs on the other side), in ten-thousandths.
struct SomaDiaria {
    int32_t dia;
    bool empresaNula;
    int32_t empresa;
    std::string_view conta;
    int64_t credito, debito;
};

// What the grouped row of one group of journal lines gives.
struct GrupoDiario {
    Data data;
    std::string conta;     // BALCO as read
    std::string centro;    // COALESCE(VINGRUPO||VINCODIGO, '001001')
    std::string sequencia; // SEQUENCIA in decimal, empty when null
    std::string ie;        // IE in decimal, empty when null
    std::string historico; // the first 149 characters of DISCRI, empty when null
    // The same number for the same description within one pass (0 for null), so that
    // what is made of a description can be made once; SEM_NUMERO when the source does
    // not number them.
    uint32_t numeroHistorico = SEM_NUMERO;
    static constexpr uint32_t SEM_NUMERO = UINT32_MAX;
    long long empresa = 0; // 0 when null
    // Each half's sum rounded to cents as CAST(SUM(...) AS NUMERIC(18,2)) rounds it
    // (half away from zero); none when every line's amount is null.
    std::optional<Moeda> debito, credito;
};

// The journal lines of a period grouped as the database groups them by date, account,
// cost-centre group and code, sequence, entry type, the first 149 characters of the
// description and entity (nulls equal to nulls, texts equal when they differ only in
// blanks at the end), read in one pass without a sort in the database. The lines are
// held compactly: every text by its number, and each line in 56 bytes.
class DiarioAgrupado {
public:
    // `linhasPorBloco`: lines gathered before a block is closed (smaller in tests, so
    // that groups spread over blocks).
    static DiarioAgrupado ler(ConexaoBanco& conexao, const std::string& filtroEmpresa, const std::string& dataIni,
                              const std::string& dataFim, std::size_t linhasPorBloco = 1 << 18);

    // The groups by date, account code, entity, cost-centre group and code, sequence,
    // entry type and description, in the database's order of each (nulls first); of one
    // set only, when a filter is given (a group is wholly of one entity, or of none).
    void percorrer(const std::function<void(const GrupoDiario&)>& fazer) const { percorrer({}, fazer); }
    void percorrer(const FiltroEntidade& filtro, const std::function<void(const GrupoDiario&)>& fazer) const;

    // The daily sums of the work table's movements, per entity (none included), day and
    // code, summed while the lines were read; false when they cannot stand for what the
    // database's own grouping would store: a code longer than six characters or with
    // blanks at the end (the database tells such codes apart by their bytes), or a sum
    // beyond the amounts' range.
    bool somasDiariasFieis() const { return somasFieis_; }
    void percorrerSomasDiarias(const std::function<void(const SomaDiaria&)>& fazer) const;

    struct Linha {
        int32_t dia;
        uint32_t conta;     // place among the accounts
        uint32_t grupo;     // place among the cost-centre groups + 1; 0 null
        uint32_t codigo;    // the same for the cost-centre codes
        uint32_t historico; // the same for the descriptions
        int32_t sequencia, ie, empresa;
        uint8_t nulos;           // NULO_* bits
        int64_t debito, credito; // ten-thousandths
    };
    enum : uint8_t {
        NULO_SEQUENCIA = 1,
        NULO_IE = 2,
        NULO_EMPRESA = 4,
        NULO_DEBITO = 8,
        NULO_CREDITO = 16,
        ESTOURO = 32, // a sum of the group left the amounts' range
    };

private:
    // The groups' lines in order, each with the sums of all its blocks; the groups
    // outside the filter are passed over unsummed.
    void fundir(const FiltroEntidade& filtro, const std::function<void(const Linha&)>& fazer) const;

    struct ChaveSoma {
        int32_t dia;
        uint32_t conta; // number among the accounts
        int32_t empresa;
        bool empresaNula;
        bool operator==(const ChaveSoma&) const = default;
    };
    struct Soma {
        ChaveSoma chave;
        int64_t credito, debito;
    };

    // Blocks of lines in the order they were read, each sorted with its groups summed;
    // a group may still have a part in several blocks.
    std::vector<std::vector<Linha>> blocos_;
    TextosInternados contas_, grupos_, codigos_, historicos_;
    // Text number by place, for each of the four.
    std::vector<uint32_t> contaDoPosto_, grupoDoPosto_, codigoDoPosto_, historicoDoPosto_;
    // Of all amounts: no sum can leave the range while it is below the largest amount.
    __int128 grandeza_ = 0;
    std::vector<Soma> somas_;
    bool somasFieis_ = true;
};

// The journal read once for the sets of a run of all sets (EntradaGeracao).
struct DiarioCompartilhado {
    std::shared_ptr<const DiarioAgrupado> lido;
};
