#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QPagedPaintDevice>
#include <QString>

#include "relatorio/CabecalhoRelatorio.h"

// The documents' titles and author in the PDF's information.
inline const QString TITULO_RELATORIO_PDF = QStringLiteral("Relat\u00F3rio de Inconsist\u00EAncia");
inline const QString TITULO_VALIDACAO_PDF = QStringLiteral("Relat\u00F3rio de Valida\u00E7\u00E3o");
inline const QString AUTOR_RELATORIO_PDF = QStringLiteral("Gedra");

// Writes the error report as a PDF, for the batch command. The path is a local file
// name; the PDF appears only when complete. Throws std::runtime_error with a Windows-1252 Portuguese message
// when it cannot be written. Needs a QGuiApplication (the offscreen platform will do).
void GravarRelatorioPdf(const std::string& caminhoPdf, const CabecalhoRelatorio& cabecalho,
                        const std::vector<std::string>& linhas);

// Any report as a PDF with the same guarantees, under the document title `titulo`:
// `pintar` paints its pages on the PDF device and throws std::runtime_error when it cannot.
void GravarPdf(const std::string& caminhoPdf, const QString& titulo,
               const std::function<void(QPagedPaintDevice&)>& pintar);
