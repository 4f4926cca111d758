#pragma once

#include <cstdio>
#include <string>

// Files that are written under a temporary name beside their final name and take the
// final name only when whole. The temporary file is always created afresh (O_EXCL):
// whatever is found under its name, a symbolic link planted there included, is
// removed first and never written through. Every temporary file open in the process
// is known here, so that a program ending at once can take them away with it.

// Why a file operation failed, in the operator's words (Windows-1252).
std::string MotivoErroArquivo(int erro);

// Creates `temporario` for writing: the open file, or null with the reason in `erro`.
std::FILE* CriarArquivoParcial(const std::string& temporario, int& erro);
// Gives `temporario` (already closed) its final name: 0, or why not (the temporary file
// is then removed). A file renamed here is never removed by DescartarParciaisAoEncerrar.
int ConcluirArquivoParcial(const std::string& temporario, const std::string& final);
// Removes `temporario` (a file that will not be finished).
void DescartarArquivoParcial(const std::string& temporario);
// Removes every temporary file still open, for a program about to end without its
// usual clean-up (a second request to end). From then on no file is created or gets
// its final name in this process: the caller ends it next.
void DescartarParciaisAoEncerrar();

// Writes `conteudo` as the whole file `caminho` (a path of this workstation), through
// `caminho` + ".tmp" renamed over it: a failure leaves the earlier file as it was and
// nothing else. 0, or the errno of the failure, for callers that word it themselves.
int GravarInteiro(const std::string& caminho, const std::string& conteudo);
// The same, throwing std::runtime_error naming the file and the reason.
void GravarArquivoInteiro(const std::string& caminho, const std::string& conteudo);
