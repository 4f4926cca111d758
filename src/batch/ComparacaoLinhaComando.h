#pragma once

#include <QString>

class LinhaComando;

// gedra-validar ATUAL --comparar ANTERIOR: what changed between two deliveries, told as
// diff tells it: 0 the sets are the same, 1 they differ, 2 trouble (usage, a delivery
// that cannot be read, a report that cannot be written).
int ExecutarComparacao(const LinhaComando& linha, const QString& atual, int argc, char** argv);
