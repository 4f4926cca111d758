#pragma once

#include <string>
#include <vector>

class ConexaoBanco;

// Journal lines that put the work table's rules to the test, from id `primeiro` on:
// entity 0 and lines without entity posted on codes ending in "00" (short ones too),
// negative and mixed amounts, several entities on one day and code, `quantas` in all.
std::string LinhasDificeisDoDiario(int primeiro, int quantas);

// The work table as stored (each double written out whole), sorted: the rows the
// database's own refill makes, then those the program makes from its read of the journal,
// for the consolidated set (empresa empty) or one entity.
struct TabelasTrabalho {
    std::vector<std::string> doBanco;
    std::vector<std::string> doPrograma;
};
TabelasTrabalho EncherTabelaTrabalhoDasDuasFormas(ConexaoBanco& Conexao, const std::string& empresa);
