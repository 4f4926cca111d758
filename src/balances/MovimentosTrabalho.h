#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "format/Data.h"
#include "format/Moeda.h"
#include "format/Periodo.h"

class ConexaoBanco;

// The two passes of the monthly balance computation: the balances before the month
// and the month's movements.
enum class PassoSaldos { Anterior, Mes };

// One row of a pass as the balance statement gives it: UG, BALCO and the three sums
// (null where the statement's SUM is null).
struct LinhaSaldo {
    std::optional<int64_t> ug;
    std::string balco;
    std::optional<Moeda> credito;
    std::optional<Moeda> debito;
    std::optional<Moeda> saldo;
};

// The code of an account's level n (1 to 4) as the work table's statements make it:
// SUBSTRING(BALCO FROM 1 FOR n) || the zeros up to six.
std::string CodigoDoNivel(const std::string& balco, std::size_t n);
// A code as LIKE '%00' finds it: the codes that level rows carry.
bool TerminaEmZeroZero(const std::string& balco);

// One row of the work table GEDRA_CONDIA as a run fills it: the entity (0 for the level
// rows and the movements without entity), the day, the code, and the two sums in
// ten-thousandths.
struct LinhaTrabalho {
    int64_t ug = 0;
    int32_t dia = 0; // days since the epoch (Data::diasDesdeEpoca)
    std::string balco;
    int64_t credito = 0;
    int64_t debito = 0;
};

// The work table GEDRA_CONDIA read once and summed per UG, code and calendar month, so
// that every month of a run is computed from memory instead of by ten statements that
// each read the whole table again. The rows of a pass come out as the statement gives
// them: the same groups, the same null sums, the duplicates of the UNION removed and
// its order (it sorts on every column), so that "the row read last" is the same row.
//
// Sums are exact (the table's doubles are four-decimal amounts); the database adds the
// doubles themselves, which can differ in the fourth decimal only when a group's
// rounding errors add up to half a ten-thousandth (sums of hundreds of thousands of
// rows in the billions).
class MovimentosTrabalho {
public:
    // Reads the whole table.
    static std::shared_ptr<const MovimentosTrabalho> ler(ConexaoBanco& conexao);
    // The same sums from the rows the run has just written into the table, without
    // reading it back.
    static std::shared_ptr<const MovimentosTrabalho> deLinhas(const std::vector<LinhaTrabalho>& linhas);

    // Every pass of every month can be given from these sums (fiel, and no sum of the
    // table leaves the range of an amount), so the months need nothing of the table.
    bool bastam() const { return fiel_ && !estouro_; }

    // False when the table holds what these sums cannot give as the statements do: a
    // code longer than the six characters the statement casts it to (the statement
    // fails), a code with trailing blanks (the database groups it with the code without
    // them and shows either), or an amount that is not a four-decimal amount.
    bool fiel() const { return fiel_; }

    // The rows of a pass for the month of CALCULA_CONPLA_MES and the entity of type "UG"
    // (none for "CO"), read as the statement with the type's RestricaoSaldos reads them.
    // Empty when the period is not from the first to the last day of months, or a sum
    // leaves the range of an amount: the statements
    // are then the ones to ask.
    std::optional<std::vector<LinhaSaldo>> passo(PassoSaldos passo, const Periodo& mes,
                                                 std::optional<int64_t> entidade) const;

    struct Somas {
        __int128 credito = 0;
        __int128 debito = 0;
        int64_t creditos = 0; // rows with a credit that is not null
        int64_t debitos = 0;
        void somar(const Somas& o);
    };
    struct Chave {
        bool ugNulo = false;
        int64_t ug = 0;
        std::string balco;
        auto operator<=>(const Chave&) const = default;
    };

private:
    bool fiel_ = true;
    bool estouro_ = false; // the table's sums together leave the range of an amount
    // Per UG and code: the sums per month (year * 12 + month - 1).
    std::map<Chave, std::map<int, Somas>> somas_;
};
