#pragma once

#include <string>
#include <vector>

#include "settings/Mensageiro.h"

// Turns a database error text into the operator's messages (caption "Erro"), one
// box per recognised kind, with the maintenance-lock check on its own connection.
void TRATA_ERRO_BANCO(const std::string& erro, Mensageiro& mensageiro);

// The texts of the boxes TRATA_ERRO_BANCO shows for an error text, in their order, with
// the lock looked up the same way; for a caller that shows them later, captioned
// TITULO_ERRO_BANCO.
std::vector<std::string> MensagensErroBanco(const std::string& erro);
inline constexpr const char* TITULO_ERRO_BANCO = "Erro";

// True when the error text holds the suite's maintenance-lock wording, the case in
// which TRATA_ERRO_BANCO tells who locked the database and why.
bool ErroDeBloqueio(const std::string& erro);
