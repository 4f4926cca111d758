#pragma once

#include <QColor>

// The colours of a verdict, shared by the windows, the chart and the reports, so that a
// set reads the same on the screen and on paper: green deliverable, red an error,
// orange a warning.
inline const QColor VERDE(46, 125, 50);
inline const QColor VERMELHO(198, 40, 40);
inline const QColor LARANJA(176, 96, 0);
// Behind a verdict's text.
inline const QColor FUNDO_VERDE(230, 244, 234);
inline const QColor FUNDO_VERMELHO(253, 236, 234);
