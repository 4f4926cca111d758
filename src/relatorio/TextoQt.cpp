/*
 * Converts between Windows-1252 bytes and QString through the UTF-16 helpers of
 * format/Texto1252.h.
 */
#include "relatorio/TextoQt.h"

#include "format/Texto1252.h"

QString ParaQString(const std::string& cp1252)
{
    return QString::fromStdU16String(Utf16De1252(cp1252));
}

std::string DeQString(const QString& texto)
{
    return Cp1252DeUtf16(texto.toStdU16String());
}
