#pragma once

#include <string>

#include "generation/Geracao.h"
#include "relatorio/CabecalhoRelatorio.h"

// What gedra-lote does after a run that wrote its four files: validates the set, prints
// the summary line and, when asked, writes the findings as text (the lines of
// gedra-validar, UTF-8) and the validation report as PDF. Paths are local (UTF-8).
// The run's error log is not touched. Returns whether the set can be delivered (no error).
struct PedidoValidacaoLote {
    std::string arquivoTexto; // --validacao; empty: not asked
    std::string arquivoPdf;   // --relatorio-validacao; empty: not asked
    bool silencioso = false;  // -q: the summary only when the set cannot be delivered, on standard error
};
bool ValidarSaidaDoLote(const EntradaGeracao& entrada, const PedidoValidacaoLote& pedido,
                        const CabecalhoRelatorio& cabecalho);

// The reports' header of the installation: the client's name, address and CGC, and the year.
CabecalhoRelatorio CabecalhoDoCliente(const DadosCliente& cliente, const std::string& exercicio);
