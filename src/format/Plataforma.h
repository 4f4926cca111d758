#pragma once

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

// The operating system's file and clock calls that differ between platforms, one small
// file per platform (PlataformaPosix.cpp, PlataformaWindows.cpp). File names are UTF-8
// on every platform; the Windows file reaches the file system through its wide-character
// calls, so that an accented folder name is the same folder on both. Errors are errno
// values (0: none), so one list of reasons serves both.

// The path object of a UTF-8 file name (for std::filesystem and the file streams).
std::filesystem::path CaminhoSistema(const std::string& utf8);

// Whether `c` separates folders in a file name here ('/'; on Windows also '\').
bool SeparadorPasta(char c);
// The separator this platform writes.
char SeparadorPastaNativo();

std::tm HoraLocal(std::time_t instante);

// Whether something (a file, a folder, a link) answers to the name; links are not followed.
bool ExisteEntrada(const std::string& caminho);
bool EhPasta(const std::string& caminho);
// One folder, not its parents.
int CriarPasta(const std::string& caminho);
int RemoverArquivo(const std::string& caminho);
// A new file for writing, failing when anything already has that name.
std::FILE* CriarArquivoNovo(const std::string& caminho, int& erro);
// Flushes `f` and waits until the disk holds what was written.
int GravarNoDisco(std::FILE* f);
// Flushes `f` and has the system start writing it to the disk without waiting, so that a
// later GravarNoDisco has less left to wait for (where the system allows it).
int IniciarGravacaoNoDisco(std::FILE* f);
// Puts `origem` in the place of `destino` in one step, replacing it.
int SubstituirArquivo(const std::string& origem, const std::string& destino);

// The folder of the running executable, without a separator at the end.
std::string PastaDoExecutavel();
// The user's own settings folders, most specific first, after the executable's.
std::vector<std::string> PastasConfiguracaoUsuario();

// The whole content of a file (nullopt: it cannot be read), through CaminhoSistema.
std::optional<std::string> LerArquivoInteiro(const std::string& caminho);

// The program's arguments as UTF-8 (on Windows from the wide command line, so that a
// name outside the system's code page arrives whole).
std::vector<std::string> ArgumentosUtf8(int argc, char** argv);

// Whether the program may create files in the folder: 0, or EACCES, EROFS...
int PastaGravavel(const std::string& pasta);

// Whether the standard error is a terminal (a console), and its width in columns (0:
// unknown).
bool ErrosNoTerminal();
int LarguraTerminalErros();

// 0 when the name is a folder; otherwise why not (ENOTDIR for something else).
int ErroPasta(const std::string& caminho);
// What a name that should be a regular file leads to, looked at without opening it
// (opening a FIFO to read it would wait for a writer): the type of what the name leads
// to, whether the name itself is a symbolic link, and why that could not be looked at
// (nothing under the name, a link leading nowhere or in a loop, no permission).
struct EntradaArquivo {
    std::filesystem::file_type tipo = std::filesystem::file_type::none;
    bool link = false;
    std::error_code erro;
};
EntradaArquivo ExaminarEntrada(const std::string& caminho);

// A path object's name as UTF-8.
std::string TextoCaminho(const std::filesystem::path& caminho);

// Before the first output: the console (where there is one) shows the UTF-8 that the
// programs write, and a window program started from a console writes its --help there.
void PrepararConsole();
