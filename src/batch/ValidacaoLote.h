#pragma once

#include <string>
#include <vector>

#include "generation/Geracao.h"
#include "relatorio/CabecalhoRelatorio.h"
#include "validation/Recibo.h"

// What gedra-lote does after a run that wrote its four files: validates the set, prints
// the summary line and, when asked, writes the findings as text (the lines of
// gedra-validar, UTF-8) and the validation report as PDF. Paths are local (UTF-8).
// The run's error log is not touched. Returns whether the set can be delivered (no error).
// The set's receipt goes into the folder's SHA256SUMS and the validation report. With a
// package asked, the set, its SHA256SUMS, the validation report and the run's error log
// are packed; a set with errors only with `mesmoComErros`.
struct PedidoValidacaoLote {
    std::string arquivoTexto;  // --validacao; empty: not asked
    std::string arquivoPdf;    // --relatorio-validacao; empty: not asked
    bool silencioso = false;   // -q: the summary only when the set cannot be delivered, on standard error
    std::string arquivoPacote; // --pacote; empty: not asked
    bool mesmoComErros = false;
    std::vector<std::string> logErros; // the run's error log, Windows-1252 lines
    std::string arquivoLog;            // --log, when written
    std::string arquivoRelatorioErros; // --relatorio, when written
};
bool ValidarSaidaDoLote(const EntradaGeracao& entrada, const PedidoValidacaoLote& pedido,
                        const CabecalhoRelatorio& cabecalho, const OrigemRecibo& origem);

// The same for a run of all sets: each set validated with its receipt, the summary of
// all sets, and the findings, report and package of all of them. Returns whether every
// set can be delivered.
struct ResultadoTodasEntidades;
class ConexaoBanco;
bool ValidarTodasDoLote(ConexaoBanco& Conexao, const EntradaGeracao& entrada, const ResultadoTodasEntidades& rodada,
                        const PedidoValidacaoLote& pedido, const CabecalhoRelatorio& cabecalho,
                        const std::string& operador);
