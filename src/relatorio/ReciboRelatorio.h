#pragma once

#include <QPainter>

#include "relatorio/PinturaRelatorio.h"
#include "validation/Recibo.h"

// The receipt box of the validation report: where the set came from, then per file its
// name, records, bytes and SHA-256, and how to check them. Printed, it is the office's
// proof of what it handed over.

// Its height in millimetres.
double AlturaRecibo(const Recibo& recibo);

// Paints it across the detail band from `topo` (millimetres).
// A set that cannot be delivered heads its box "ARQUIVOS GERADOS": no receipt of a delivery.
void PintarRecibo(QPainter& p, const Escala& e, double topo, const Recibo& recibo, bool entregavel = true);
