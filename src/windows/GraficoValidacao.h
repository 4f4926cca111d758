#pragma once

#include <QWidget>

#include "validation/Validacao.h"

// The monthly chart of a set, painted by the same code as the report's paper.
class GraficoValidacao : public QWidget {
    Q_OBJECT

public:
    explicit GraficoValidacao(QWidget* pai = nullptr);
    void definirTotais(const TotaisControle& totais);

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    TotaisControle totais_;
};
