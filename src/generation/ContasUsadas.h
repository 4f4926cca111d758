#pragma once

#include <string>
#include <unordered_set>
#include <vector>

// The account code followed by the entity code with at least two digits: 211203 of
// entity 5 is 21120305.
std::string ContaComEmpresa(const std::string& balco, long long empresa);

// An account the run's files use: its field in the files and its code in the chart.
struct ContaUsada {
    std::string conta;
    std::string balco;
};

// The used accounts (cdsTemp of the original): the journal and the balances add the
// accounts they meet, the chart lists them, in the order they were first met.
class ContasUsadas {
public:
    // Adds the account unless an entry with the same field is there; true when added.
    bool registrar(const std::string& conta, const std::string& balco);
    const std::vector<ContaUsada>& emOrdem() const { return contas_; }

private:
    std::vector<ContaUsada> contas_;
    std::unordered_set<std::string> vistas_;
};
