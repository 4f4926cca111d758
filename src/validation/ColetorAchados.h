#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <tuple>
#include <unordered_set>
#include <vector>

enum class Gravidade {
    Erro,  // the authority would reject the set
    Aviso, // deliverable, but worth a look
};

// What a finding is about, as the accountant looks it up in the accounting suite: the
// fields that apply to the rule, the others empty. Windows-1252.
struct ChaveAchado {
    std::string conta;       // the account field of the files: code and entity
    std::string empresa;     // the entity, when no account names it
    int mes = 0;             // 1 to 12; 0 when the finding is about no month
    std::string dia;         // ddmmaaaa, as in the record
    std::string centroCusto; // the cost centre's code

    bool vazia() const;
    // "conta «24110101», mês 01": how a finding's text opens.
    std::string texto() const;
    // The field that tells apart the findings of one group: the account, else the cost
    // centre, the day, the month, the entity. Empty for an empty key.
    std::string principal() const;
    // The plural noun of the principal field: "contas", "centros de custo", ...
    std::string nomePrincipal() const;
};

// One rule broken by one or more records. The same rule broken with the same value on
// many records (one account missing from the chart, met on 10 000 journal lines) is one
// group with its count and its first line numbers, so a report never drowns the operator.
struct GrupoAchados {
    int arquivo = 0;         // index in the set's file order; see TipoArquivo
    std::string nomeArquivo; // the file's name, without its folder
    long long linha = 0;     // first line met; 0 for the whole file or set
    std::string regra;       // rule code
    Gravidade gravidade = Gravidade::Erro;
    std::string valor;    // what groups the findings (an account, a length...)
    std::string mensagem; // Windows-1252, of the first occurrence, opened by its key
    long long ocorrencias = 0;
    std::vector<long long> linhas; // the first LINHAS_GUARDADAS line numbers
    ChaveAchado chave;             // of the first occurrence
    // The distinct principal values of the occurrences' keys (see ChaveAchado): the
    // first LINHAS_GUARDADAS of them, and how many there are; `chavesNoMinimo` when the
    // count stopped at the collector's limits, so there are at least that many.
    std::vector<std::string> chaves;
    long long chavesDistintas = 0;
    bool chavesNoMinimo = false;
};

class ColetorAchados {
public:
    static constexpr std::size_t LINHAS_GUARDADAS = 5;
    // Past this many distinct values of one rule in one file, further values share a
    // single group, so a file of garbage cannot exhaust memory.
    static constexpr std::size_t VALORES_POR_REGRA = 200;
    // Distinct keys are counted up to this many per group, and this many in all, for
    // the same reason.
    static constexpr std::size_t CHAVES_CONTADAS = 1000;
    static constexpr std::size_t CHAVES_CONTADAS_NO_TOTAL = 100000;

    void adicionar(int arquivo, const std::string& nomeArquivo, long long linha, const std::string& regra,
                   Gravidade gravidade, const std::string& valor, const ChaveAchado& chave,
                   const std::string& mensagem);

    // Groups in file order, then by first line, then in the order met.
    std::vector<GrupoAchados> grupos() const;
    long long erros() const { return erros_; }
    long long avisos() const { return avisos_; }

private:
    using Chave = std::tuple<int, std::string, int, std::string>;
    std::map<Chave, std::size_t> indice_;
    std::map<std::tuple<int, std::string, int>, std::size_t> valoresPorRegra_;
    std::vector<GrupoAchados> grupos_;
    std::vector<std::unordered_set<std::size_t>> chavesVistas_; // hashes, per group, alongside grupos_
    std::size_t chavesContadas_ = 0;
    long long erros_ = 0;
    long long avisos_ = 0;
};
