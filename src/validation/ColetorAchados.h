#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <tuple>
#include <vector>

enum class Gravidade {
    Erro,  // the authority would reject the set
    Aviso, // deliverable, but worth a look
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
    std::string mensagem; // Windows-1252, of the first occurrence
    long long ocorrencias = 0;
    std::vector<long long> linhas; // the first LINHAS_GUARDADAS line numbers
};

class ColetorAchados {
public:
    static constexpr std::size_t LINHAS_GUARDADAS = 5;
    // Past this many distinct values of one rule in one file, further values share a
    // single group, so a file of garbage cannot exhaust memory.
    static constexpr std::size_t VALORES_POR_REGRA = 200;

    void adicionar(int arquivo, const std::string& nomeArquivo, long long linha, const std::string& regra,
                   Gravidade gravidade, const std::string& valor, const std::string& mensagem);

    // Groups in file order, then by first line, then in the order met.
    std::vector<GrupoAchados> grupos() const;
    long long erros() const { return erros_; }
    long long avisos() const { return avisos_; }

private:
    using Chave = std::tuple<int, std::string, int, std::string>;
    std::map<Chave, std::size_t> indice_;
    std::map<std::tuple<int, std::string, int>, std::size_t> valoresPorRegra_;
    std::vector<GrupoAchados> grupos_;
    long long erros_ = 0;
    long long avisos_ = 0;
};
