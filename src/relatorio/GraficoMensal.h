#pragma once

#include <QPainter>
#include <QRectF>

#include "relatorio/PinturaRelatorio.h"
#include "validation/Validacao.h"

// The month-by-month picture of a file set: the journal's debit and credit totals as
// bars and the balances file's totals as markers on them, so a month whose marker sits
// off its bar, or a month with bars and no markers, stands out. Painted the same way on
// the validation page of the window and on the report's paper.
void PintarGraficoMensal(QPainter& pintor, const Escala& escala, const QRectF& area, const TotaisControle& totais);
