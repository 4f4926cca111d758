#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The receipt of a delivered set: what each file was (records, bytes, SHA-256) and
// where, by whom and when it came from. Its checkable half is the folder's SHA256SUMS,
// which anyone can verify with `sha256sum -c SHA256SUMS`, without our programs.
inline constexpr const char* NOME_MANIFESTO = "SHA256SUMS";

struct ArquivoRecibo {
    std::string nome; // file name, without its folder
    long long registros = 0;
    std::uintmax_t bytes = 0;
    std::string sha256; // 64 lowercase hex digits
};

// Texts in Windows-1252; empty when not known (gedra-validar sees only the files).
struct OrigemRecibo {
    std::string exercicio;
    std::string periodo; // "01/01/2008 a 31/12/2008"
    std::string empresa; // entity code; empty for the consolidated set
    std::string nomeEmpresa;
    std::string codAudesp;
    std::string banco; // the database the set was read from
    std::string versao;
    std::string operador;
    std::string dataHora; // "dd/mm/aaaa hh:mm:ss", local time
};

struct Recibo {
    OrigemRecibo origem;
    std::vector<ArquivoRecibo> arquivos; // the set's present files, in the set's order
};
