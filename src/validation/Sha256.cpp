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

std::string Sha256Arquivo(const std::string& caminho)
{
    IniciarGcrypt();
    std::ifstream f(CaminhoSistema(caminho), std::ios::binary);
    if (!f)
        throw std::runtime_error("Não foi possível ler "_w1252 + Cp1252DeUtf8(caminho));
    gcry_md_hd_t bruto = nullptr;
    if (gcry_md_open(&bruto, GCRY_MD_SHA256, 0) != 0)
        throw std::runtime_error("SHA-256 indisponível na biblioteca de criptografia"_w1252);
    const std::unique_ptr<gcry_md_handle, FecharHash> hash(bruto);
    std::array<char, 1 << 16> bloco;
    while (f.read(bloco.data(), bloco.size()) || f.gcount() > 0)
        gcry_md_write(hash.get(), bloco.data(), static_cast<std::size_t>(f.gcount()));
    if (f.bad())
        throw std::runtime_error("Não foi possível ler "_w1252 + Cp1252DeUtf8(caminho));
    const unsigned char* resumo = gcry_md_read(hash.get(), GCRY_MD_SHA256);
    std::string hex;
    hex.reserve(64);
    for (unsigned i = 0; i < gcry_md_get_algo_dlen(GCRY_MD_SHA256); ++i) {
        char par[3];
        std::snprintf(par, sizeof par, "%02x", resumo[i]);
        hex += par;
    }
    return hex;
}
