#pragma once

#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "format/Literal1252.h"
#include "format/Moeda.h"

// The layout of the four digital files, written once: the writers build their records
// by it and check each one against it, the validator reads the records by it. Positions
// count bytes from 1, as the layout documents them; every record ends with CR LF, which
// the length leaves out.

enum class TipoCampo {
    Texto,         // blank-padded on the right
    Brancos,       // reserved: blanks only
    Data,          // ddmmaaaa
    Valor,         // 17 digits, in cents, zero-padded on the left
    DebitoCredito, // "D" or "C"
    TipoConta,     // "S" (synthetic) or "A" (analytic)
};

struct CampoLeiaute {
    int inicio; // first byte, from 1
    int largura;
    TipoCampo tipo;

    constexpr int fim() const { return inicio + largura - 1; }
    // The field's bytes in a record; shorter (or empty) where the record ends early.
    std::string_view em(std::string_view registro) const;
};

// A file of a run is named prefix "_" entity word: ARQ_4.1.1_1_LANC_DIARIO_GERAL.txt.
struct NomeLeiaute {
    const char* prefixo; // the item of the layout
    const char* palavra; // what follows the entity, extension included
};

// The four files of a set, in the order a run writes them.
enum class TipoArquivo { CentroCusto = 0, Lancamentos = 1, SaldoMensal = 2, PlanoContas = 3 };
constexpr int TIPOS_ARQUIVO = 4;

// When a set may lack the file: never (every set describes its accounts and cost
// centres), or with the period's movements (a period without movements has neither the
// journal nor the balances; one without the other is a set cut short).
enum class AusenciaArquivo { Nunca, SemMovimento };

struct LeiauteArquivo {
    NomeLeiaute nome;
    int tamanho; // bytes of a record before its CR LF
    std::span<const CampoLeiaute> campos;
    TipoArquivo tipo;
    const char* item;   // the item of the layout, as the columns of the summaries head it: "4.9.3"
    const char* rotulo; // the run's step label while the file is written (Windows-1252)
    AusenciaArquivo ausencia;

    std::string nomeArquivo(const std::string& empresa) const;
    // The entity text of a file name of this layout, case aside (as Windows and the
    // validator see names); nullopt when the name is not one.
    std::optional<std::string> empresaDoNome(std::string_view nomeArquivo) const;
    // Throws std::logic_error when a record built by a writer does not have the length
    // of its layout: a file of shifted fields must never look done.
    void verificar(std::string_view registro) const;
};

// ARQ_4.9.3, the cost centres.
struct LeiauteCentroCusto {
    static constexpr CampoLeiaute DATA{1, 8, TipoCampo::Data};
    static constexpr CampoLeiaute CODIGO{9, 28, TipoCampo::Texto};
    static constexpr CampoLeiaute DESCRICAO{37, 45, TipoCampo::Texto};
    static constexpr CampoLeiaute CAMPOS[] = {DATA, CODIGO, DESCRICAO};
};

// ARQ_4.1.1, the journal.
struct LeiauteLancamentos {
    static constexpr CampoLeiaute DATA{1, 8, TipoCampo::Data};
    static constexpr CampoLeiaute CONTA{9, 28, TipoCampo::Texto};
    static constexpr CampoLeiaute CENTRO_CUSTO{37, 28, TipoCampo::Texto};
    static constexpr CampoLeiaute RESERVADO{65, 28, TipoCampo::Brancos};
    static constexpr CampoLeiaute VALOR{93, 17, TipoCampo::Valor};
    static constexpr CampoLeiaute INDICADOR{110, 1, TipoCampo::DebitoCredito};
    static constexpr CampoLeiaute ARQUIVAMENTO{111, 12, TipoCampo::Texto};
    static constexpr CampoLeiaute LANCAMENTO{123, 12, TipoCampo::Texto};
    static constexpr CampoLeiaute HISTORICO{135, 150, TipoCampo::Texto};
    static constexpr CampoLeiaute CAMPOS[] = {DATA,      CONTA,        CENTRO_CUSTO, RESERVADO, VALOR,
                                              INDICADOR, ARQUIVAMENTO, LANCAMENTO,   HISTORICO};
};

// ARQ_4.1.2, the monthly balances.
struct LeiauteSaldoMensal {
    static constexpr CampoLeiaute DATA{1, 8, TipoCampo::Data};
    static constexpr CampoLeiaute CONTA{9, 28, TipoCampo::Texto};
    static constexpr CampoLeiaute SALDO_INICIAL{37, 17, TipoCampo::Valor};
    static constexpr CampoLeiaute INDICADOR_INICIAL{54, 1, TipoCampo::DebitoCredito};
    static constexpr CampoLeiaute DEBITOS{55, 17, TipoCampo::Valor};
    static constexpr CampoLeiaute CREDITOS{72, 17, TipoCampo::Valor};
    static constexpr CampoLeiaute SALDO_FINAL{89, 17, TipoCampo::Valor};
    static constexpr CampoLeiaute INDICADOR_FINAL{106, 1, TipoCampo::DebitoCredito};
    static constexpr CampoLeiaute CAMPOS[] = {DATA,    CONTA,    SALDO_INICIAL, INDICADOR_INICIAL,
                                              DEBITOS, CREDITOS, SALDO_FINAL,   INDICADOR_FINAL};
};

// ARQ_4.9.2, the chart of accounts.
struct LeiautePlanoContas {
    static constexpr CampoLeiaute DATA{1, 8, TipoCampo::Data};
    static constexpr CampoLeiaute CONTA{9, 28, TipoCampo::Texto};
    static constexpr CampoLeiaute TIPO{37, 1, TipoCampo::TipoConta};
    static constexpr CampoLeiaute TOTALIZADORA{38, 28, TipoCampo::Texto};
    static constexpr CampoLeiaute DESCRICAO{66, 45, TipoCampo::Texto};
    static constexpr CampoLeiaute CAMPOS[] = {DATA, CONTA, TIPO, TOTALIZADORA, DESCRICAO};
};

inline constexpr LeiauteArquivo LEIAUTE_CENTRO_CUSTO{{"ARQ_4.9.3", "_CENTRO_CUSTO_DESPESA.txt"},
                                                     81,
                                                     LeiauteCentroCusto::CAMPOS,
                                                     TipoArquivo::CentroCusto,
                                                     "4.9.3",
                                                     "4.9.3. Centro de Custo/Despesa",
                                                     AusenciaArquivo::Nunca};
inline constexpr LeiauteArquivo LEIAUTE_LANCAMENTOS{{"ARQ_4.1.1", "_LANC_DIARIO_GERAL.txt"},
                                                    284,
                                                    LeiauteLancamentos::CAMPOS,
                                                    TipoArquivo::Lancamentos,
                                                    "4.1.1",
                                                    "4.1.1. Lançamentos Diario Geral"_w1252,
                                                    AusenciaArquivo::SemMovimento};
inline constexpr LeiauteArquivo LEIAUTE_SALDO_MENSAL{{"ARQ_4.1.2", "_SALDO_MESAL_DIARIO_GERAL.txt"},
                                                     106,
                                                     LeiauteSaldoMensal::CAMPOS,
                                                     TipoArquivo::SaldoMensal,
                                                     "4.1.2",
                                                     "4.1.2. Saldos Mensais Diario Geral",
                                                     AusenciaArquivo::SemMovimento};
inline constexpr LeiauteArquivo LEIAUTE_PLANO_CONTAS{{"ARQ_4.9.2", "_PLANO_DIARIO_GERAL.txt"},
                                                     110,
                                                     LeiautePlanoContas::CAMPOS,
                                                     TipoArquivo::PlanoContas,
                                                     "4.9.2",
                                                     "4.9.2. Plano de Contas Diario Geral",
                                                     AusenciaArquivo::Nunca};

// The four, in the order a run writes them: LEIAUTES[int(tipo)] is the file of a type.
inline constexpr const LeiauteArquivo* LEIAUTES[] = {
    &LEIAUTE_CENTRO_CUSTO,
    &LEIAUTE_LANCAMENTOS,
    &LEIAUTE_SALDO_MENSAL,
    &LEIAUTE_PLANO_CONTAS,
};
static_assert(std::size(LEIAUTES) == TIPOS_ARQUIVO);
constexpr bool NaOrdemDosTipos()
{
    for (int i = 0; i < TIPOS_ARQUIVO; ++i)
        if (static_cast<int>(LEIAUTES[i]->tipo) != i)
            return false;
    return true;
}
static_assert(NaOrdemDosTipos());
inline const LeiauteArquivo& LeiauteDe(TipoArquivo tipo)
{
    return *LEIAUTES[static_cast<int>(tipo)];
}

// Whether a file name is one of a digital file of any entity (or of the consolidated set).
bool NomeDeArquivoDigital(std::string_view nomeArquivo);

// An amount field (TipoCampo::Valor) of an amount: its cents in 17 digits, zero-padded.
std::string CampoValor(Moeda valor);

// Each layout's fields follow one another from the first byte to the last.
constexpr bool CamposContiguos(const LeiauteArquivo& leiaute)
{
    int proximo = 1;
    for (const CampoLeiaute& c : leiaute.campos) {
        if (c.inicio != proximo || c.largura <= 0)
            return false;
        proximo = c.fim() + 1;
    }
    return proximo == leiaute.tamanho + 1;
}
static_assert(CamposContiguos(LEIAUTE_CENTRO_CUSTO));
static_assert(CamposContiguos(LEIAUTE_LANCAMENTOS));
static_assert(CamposContiguos(LEIAUTE_SALDO_MENSAL));
static_assert(CamposContiguos(LEIAUTE_PLANO_CONTAS));
