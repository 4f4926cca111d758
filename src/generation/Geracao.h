#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "format/Periodo.h"

class ConexaoBanco;
class FonteGeracao;
struct DiarioCompartilhado;
class Relator;
class Tdm;

// What a run is asked for. In the main window: the month list (cbMesRef) gives the
// entry and its text, the entity box (edEmpresa) the entity, the name beside it (lblNome)
// the name, the folder box (edCaminho) the folder.
struct EntradaGeracao {
    int indiceReferencia = -1; // the chosen entry of the month list: -1 none, 0 "TODOS", 1..12 the months
    std::string referencia;    // that entry's text
    Periodo periodo;           // the days of the chosen entry
    std::string empresa;       // the entity text as given (blank: all entities)
    std::string nome;          // the entity's name
    std::string caminho;       // the output folder text (Windows-1252)
    // The same folder as the file system names it (QFile::encodeName of what the
    // operator typed or chose); empty: converted from `caminho`. When the two differ,
    // the name holds characters that Windows-1252 cannot hold and the run refuses it.
    std::string caminhoSistema;
    std::string Exercicio; // the exercise year as text
    // Where the run reads its rows; none: its own (FonteGeracao). The tests and the
    // benchmark give the statements executed one by one, to check the run against.
    std::shared_ptr<const FonteGeracao> fonte;
    // The caller already holds the database's run lock for a run of several sets.
    bool travaDoChamador = false;
    // A run of several sets reads the journal once for all of them: the first set's run
    // reads every entity's lines into it, the others take them from it.
    std::shared_ptr<DiarioCompartilhado> diarioCompartilhado;
    // False for a set of a run of several sets that is followed by another: the work table
    // GEDRA_CONDIA is left as it is unless the set's months need it (the last set fills it).
    bool gravarTabelaTrabalho = true;
};

enum class ResultadoGeracao {
    SemPeriodo,      // no month chosen: nothing done
    EntradaInvalida, // entity or folder refused before anything was written
    Sucesso,         // four files written, no data problem
    ComErros,        // four files written, data problems logged
    Cancelada,       // "Operação Cancelada!!"
    Falhou,          // an error stopped the run: its cause is in the outcome
    EmAndamento,     // another run holds the database: nothing written
};

// How a run ended, for its front end to word: the run shows no closing notice of its own,
// neither of a set written, cancelled or stopped on an error, nor of a missing period, a
// refused input or another run under way (frentes/PalavrasDesfecho.h words them all).
struct DesfechoGeracao {
    ResultadoGeracao resultado = ResultadoGeracao::Falhou;
    std::vector<std::string> arquivos; // the files this run completed, in their order
    // Falhou: the error that stopped the run, with what the run knows of it (a server
    // that went away, the database's own explanation before its wording). The front end
    // tells it with the files above (ArquivosGravadosTexto).
    std::string causa;
    // Falhou on the database's maintenance lock: what the database's error handling says
    // of it instead (who locked it and why, looked up by the run), one box each, captioned
    // as its boxes are (TITULO_ERRO_BANCO) and without the files.
    std::vector<std::string> mensagensBanco;
    // EntradaInvalida: what was refused, in the words the front end shows.
    std::string recusa;
    // The input was accepted and the run went to work (a window then keeps its choices for
    // its next start).
    bool iniciada = false;
    int erros = 0;                // the data problems logged (TotalErros)
    std::vector<std::string> log; // the run's error log, as the window's log holds it
};

// The run of "Gerar Arquivos" (btnGeraArqClick): the four digital files of the entity
// (or of all entities) and the period, reported through the Relator.
DesfechoGeracao GerarArquivos(ConexaoBanco& Conexao, Tdm& dm, Relator& relator, const EntradaGeracao& entrada);

// The closing words that name what a run that stopped had written: "\r\rArquivos gravados
// nesta execução:" and the names, or that it wrote none.
std::string ArquivosGravadosTexto(const std::vector<std::string>& arquivos);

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
