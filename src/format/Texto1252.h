#pragma once

#include <optional>
#include <string>
#include <string_view>

// The one Windows-1252 codec. The engine's text (data, digital files, statements,
// messages) is Windows-1252 bytes; it becomes Unicode only where it leaves the engine:
// UTF-16 for the windows and the reports (relatorio/TextoQt.h wraps these for QString),
// UTF-8 for the terminal and the batch command's files.
//
// Every byte has a character: the five bytes that Windows-1252 leaves unassigned
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) keep their C1 code points, as Windows maps them, so
// every byte survives a round trip.

// Unicode of one byte.
char32_t CodigoDe1252(unsigned char byte);
// The byte of a character, or nothing when Windows-1252 cannot hold it.
std::optional<char> ByteDe1252(char32_t codigo);

std::u16string Utf16De1252(std::string_view cp1252);
std::string Utf8De1252(std::string_view cp1252);

// Back to Windows-1252: a character that it cannot hold becomes one "?" (also one
// outside the BMP, and each malformed UTF-8 byte).
std::string Cp1252DeUtf16(std::u16string_view utf16);
std::string Cp1252DeUtf8(std::string_view utf8);

// The same, or nothing when some character has no byte (or the UTF-8 is malformed):
// for texts that must not change on the way, such as names of files and folders.
std::optional<std::string> Cp1252ExatoDeUtf8(std::string_view utf8);

// The characters of a UTF-8 text that Windows-1252 cannot hold, as «U+0141, U+017A»
// (a malformed byte as «0xE7»), each once; empty when every character fits.
std::string CaracteresForaDe1252(std::string_view utf8);
