/*
 * Computes SHA-256 digests through libgcrypt. The constructor initialises the library once per
 * process and opens a digest handle held in the private state. acrescentar feeds bytes to that
 * handle, and hex reads the final digest and formats it as lowercase hex. Sha256Arquivo streams a
 * file through one such object in 64 KiB blocks.
 */
#include "validation/Sha256.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>

#include <gcrypt.h>

#include "format/Literal1252.h"
#include "format/Plataforma.h"
#include "format/Texto1252.h"

namespace {

// libgcrypt wants its version check before the first use; a digest needs no secure memory.
void IniciarGcrypt()
{
    // The static local's initialiser runs once, even when the first calls are concurrent. If
    // something else in the process has already finished libgcrypt's initialisation, the settings
    // are left as they are.
    static const bool PRONTO = [] {
        if (!gcry_control(GCRYCTL_INITIALIZATION_FINISHED_P)) {
            gcry_check_version(nullptr);
            gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
            gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
        }
        return true;
    }();
    (void)PRONTO;
}

struct FecharHash {
    void operator()(gcry_md_hd_t h) const { gcry_md_close(h); }
};

} // namespace

struct Sha256::Estado {
    // The deleter closes the handle when the object is destroyed. A handle that failed to open is
    // never stored here.
    std::unique_ptr<gcry_md_handle, FecharHash> hash;
};

Sha256::Sha256()
    : estado_(std::make_unique<Estado>())
{
    IniciarGcrypt();
    gcry_md_hd_t bruto = nullptr;
    if (gcry_md_open(&bruto, GCRY_MD_SHA256, 0) != 0)
        throw std::runtime_error("SHA-256 indisponível na biblioteca de criptografia"_w1252);
    estado_->hash.reset(bruto);
}

Sha256::~Sha256() = default;

void Sha256::acrescentar(const char* dados, std::size_t tamanho)
{
    gcry_md_write(estado_->hash.get(), dados, tamanho);
}

std::string Sha256::hex()
{
    // gcry_md_read finalises the digest, so this call ends the object's useful life for input.
    const unsigned char* resumo = gcry_md_read(estado_->hash.get(), GCRY_MD_SHA256);
    std::string hex;
    hex.reserve(64);
    for (unsigned i = 0; i < gcry_md_get_algo_dlen(GCRY_MD_SHA256); ++i) {
        char par[3];
        std::snprintf(par, sizeof par, "%02x", resumo[i]);
        hex += par;
    }
    return hex;
}

std::string Sha256Arquivo(const std::string& caminho)
{
    std::ifstream f(CaminhoSistema(caminho), std::ios::binary);
    if (!f)
        throw std::runtime_error("Não foi possível ler "_w1252 + Cp1252DeUtf8(caminho));
    Sha256 hash;
    std::array<char, 1 << 16> bloco;
    // The last, partial block is still hashed: read fails on it, but gcount reports the bytes it
    // got. End of file ends the loop, and a real read error is caught by bad() below.
    while (f.read(bloco.data(), bloco.size()) || f.gcount() > 0)
        hash.acrescentar(bloco.data(), static_cast<std::size_t>(f.gcount()));
    if (f.bad())
        throw std::runtime_error("Não foi possível ler "_w1252 + Cp1252DeUtf8(caminho));
    return hash.hex();
}
