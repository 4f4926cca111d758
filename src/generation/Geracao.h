#pragma once

#include <optional>
#include <string>
#include <vector>

#include "format/Periodo.h"

class ConexaoBanco;
class Relator;
class Tdm;

// How the run reaches the database. PorInstrucoes follows the run's statements one by
// one: the journal grouped by the database, the work table filled row by row, each month
// by its statements, each account of the chart file by its own statement. It is the straightforward method that the fast
// one is checked against (tests and the benchmark), never what the operator runs.
enum class MetodoGeracao {
    Rapido,
    PorInstrucoes,
};

// What the run reads from the main window at its start.
struct EntradaGeracao {
    int indiceReferencia = -1; // cbMesRef's selected entry: -1 none, 0 "TODOS", 1..12 the months
    std::string referencia;    // cbMesRef's text, stored as REFERENCIA
    Periodo periodo;           // the days of the chosen entry (cbMesRefChange)
    std::string empresa;       // edEmpresa as typed
    std::string nome;          // lblNome
    std::string caminho;       // edCaminho: the output folder text (Windows-1252)
    // The same folder as the file system names it (QFile::encodeName of what the
    // operator typed or chose); empty: converted from `caminho`. When the two differ,
    // the name holds characters that Windows-1252 cannot hold and the run refuses it.
    std::string caminhoSistema;
    std::string Exercicio; // the exercise year as text
    MetodoGeracao metodo = MetodoGeracao::Rapido;
    // The choices are kept in RARIVIDEZE.ini for the window's next start; a run from
    // the command line leaves the window's remembered choices alone.
    bool lembrarEscolhas = true;
    // The caller already holds the database's run lock for a run of several sets.
    bool travaDoChamador = false;
};

enum class ResultadoGeracao {
    SemPeriodo,      // no month chosen: only the message
    EntradaInvalida, // entity or folder refused before anything was written
    Sucesso,         // four files written, no data problem
    ComErros,        // four files written, data problems logged
    Cancelada,       // "Operação Cancelada!!"
    Falhou,          // an error stopped the run; its message was shown
    EmAndamento,     // another run holds the database: only the message, nothing written
};

// The run of "Gerar Arquivos" (btnGeraArqClick): the four digital files of the entity
// (or of all entities) and the period, reported through the Relator.
ResultadoGeracao GerarArquivos(ConexaoBanco& Conexao, Tdm& dm, Relator& relator, const EntradaGeracao& entrada);

// The entries of the month list (cbMesRef): "TODOS", then "01 - Janeiro" to "12 - Dezembro".
const std::vector<std::string>& ListaReferencias();

// The run's input for an entry of that list chosen by its index (0 "TODOS", 1..12),
// with its text and period (empty when the year does not convert); the rest is the
// caller's.
EntradaGeracao EntradaDaLista(int indice, const std::string& Exercicio);

// What the front ends show of the client's record (CADCLI): the exercise year, and the
// municipality's name, address and CGC of the report's header. Empty when the table
// has no row.
struct DadosCliente {
    bool encontrado = false;
    std::string Exercicio;
    std::string nome;
    std::string endereco;
    std::string cgc;
};
DadosCliente LerCliente(ConexaoBanco& Conexao);

// The name of an entity as the search window shows it (lblNome); empty when
// TABEMPRESA holds no such entity.
std::string NomeDaEntidade(ConexaoBanco& Conexao, long long numero);

// cbMesRefChange: the period of a month-list text. Throws std::invalid_argument with a
// conversion message when the text or the year does not convert.
Periodo cbMesRefChange(const std::string& textoLista, const std::string& Exercicio);

// The entity text checked before anything is written: a blank text (the consolidated
// files) gives an empty optional and valida true; a whole number with blanks around it
// gives the number; anything else (a text without any digit included), or a text with
// "/", a backslash or a control character, is refused.
struct EntidadeValidada {
    bool valida = false;
    std::optional<long long> numero;
};
EntidadeValidada ValidarEntidade(const std::string& texto);
