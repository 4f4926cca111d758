#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "balances/MovimentosTrabalho.h"
#include "generation/DiarioAgrupado.h"

class ConexaoBanco;

// The rows of the work table GEDRA_CONDIA made from the journal's daily sums, the ones the
// database's own refill would store for the same set: the whole codes per entity, day and
// code (entity 0 or none as 0), and per day the four level codes of every movement under
// entity 0, with the movements without entity posted on a code ending in "00" summed into
// them. Empty when the sums cannot stand for that refill (DiarioAgrupado::somasDiariasFieis,
// or a sum beyond the amounts' range): the database then fills the table itself.
// The set's rows: those of the entity, or all of them for the consolidated set.
std::shared_ptr<const std::vector<LinhaTrabalho>> LinhasTabelaTrabalho(const DiarioAgrupado& diario,
                                                                       const FiltroEntidade& filtro);

// Writes the rows into the emptied table inside the open transaction, many a statement
// through a server. `parar`, asked between statements, throws CancelamentoGeracao when it
// says so. Throws ErroBanco when the table refuses a row.
void GravarLinhasTrabalho(ConexaoBanco& Conexao, const std::vector<LinhaTrabalho>& linhas,
                          const std::function<bool()>& parar = {});

// The table has triggers of its own (a check included): what it stores may then differ
// from the rows written, and the months read it back.
bool TabelaTrabalhoComGatilhos(ConexaoBanco& Conexao);
