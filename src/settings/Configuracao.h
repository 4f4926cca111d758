#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Where "Murt.ini" is looked for, in this order: the folder given with --config
// (DefinirPastaConfiguracao); the folder in the environment variable GEDRA_CONFIG;
// beside the executable, as the suite's installations keep it; the user's
// ~/.config/gedra (or $XDG_CONFIG_HOME/gedra); /etc/gedra. A folder named by --config
// or GEDRA_CONFIG is the only place looked in: a file missing there is never replaced
// by another installation's. POSIX paths without a trailing separator.
std::vector<std::string> LugaresConfiguracao();
// The first of those folders that holds Murt.ini; empty when none does.
std::optional<std::string> LocalizarPastaConfiguracao();
// The folder of Murt.ini: the one found, or the first place looked in when none holds
// it (a missing file then reads as defaults there).
std::string PastaConfiguracao();
void DefinirPastaConfiguracao(const std::string& pasta);
// The folder of the running executable (from /proc/self/exe).
std::string PastaExecutavel();
// PastaConfiguracao() + "/Murt.ini".
std::string ArquivoMurtIni();

// One value of an INI file, read afresh: section and key matched without regard to
// case; a missing file, section or key gives `padrao`. Values are kept raw (backslashes,
// bytes): a value of Murt.ini, which people edit, goes through TextoIni.
// A file over TAMANHO_MAXIMO_INI is not read (as if missing): settings files are a
// few lines, and one that holds a value pasted over and over would be read and parsed
// again for every value asked.
std::string LerIni(const std::string& arquivo, const std::string& secao, const std::string& chave,
                   const std::string& padrao = "");
inline constexpr std::uintmax_t TAMANHO_MAXIMO_INI = 1u << 20;
// Why a settings file is not read (Windows-1252): over the size above; empty when not.
std::string ProblemaTamanhoIni(const std::string& arquivo);
// The text of a Murt.ini value. The suite writes the file in Windows-1252, but one
// edited on Linux holds UTF-8: a value that is valid UTF-8 with characters beyond
// ASCII, all of which Windows-1252 has, is read as UTF-8; any other value is
// Windows-1252 already (a Windows-1252 text with accents is hardly ever valid UTF-8).
// The files the program writes itself (RARIVIDEZE.ini) are read back as they are.
std::string TextoIni(const std::string& bruto);
// A value of a settings file as a message quotes it (Windows-1252): whole up to
// `limite` characters, a longer one (a value pasted over and over) as its first
// `limite` characters and "…". A path is quoted up to LIMITE_CAMINHO_MENSAGEM, the
// longest path the suite's Windows workstations open.
inline constexpr size_t LIMITE_VALOR_MENSAGEM = 80;
inline constexpr size_t LIMITE_CAMINHO_MENSAGEM = 260;
std::string CortarParaMensagem(const std::string& texto, size_t limite = LIMITE_VALOR_MENSAGEM);
// Writes one value, creating the file and the section when missing and keeping the rest
// of the file. Throws std::runtime_error when the file cannot be written.
void GravarIni(const std::string& arquivo, const std::string& secao, const std::string& chave,
               const std::string& valor);

// A Windows-1252 text (a resolver text with backslashes, a folder the operator chose)
// as a path on this workstation: in the file system's own encoding, each backslash a
// folder separator. Texts keep their Windows-1252 form where they are shown or stored.
std::string CaminhoLocal(const std::string& textoResolvedor);
