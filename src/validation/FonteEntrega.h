#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "validation/Validacao.h"

// A delivery as a comparison reads it: an output folder or a delivery package (zip).
// Nothing is ever written: a package's files are read straight out of the zip, so a
// name inside it that points outside its folder can do no harm, and is refused anyway.

// One file of the delivery, open for reading record by record.
class LeituraEntrega {
public:
    virtual ~LeituraEntrega() = default;
    virtual std::istream& fluxo() = 0;
    // Throws std::runtime_error (Windows-1252) when the reading stopped for a reason
    // other than the end of the file: a damaged zip, a member longer than it declared.
    virtual void verificar() const = 0;
    // Its size in bytes as its folder or package tells it, before reading.
    virtual std::uint64_t bytes() const = 0;
};

class FonteEntrega {
public:
    // Past these, a package member is taken for a zip bomb and refused before a byte of
    // it is inflated: far above any year's files, far below what would fill a disk.
    static constexpr std::uint64_t MAX_BYTES_MEMBRO = std::uint64_t{8} << 30;
    static constexpr std::uint64_t MAX_TAXA_COMPRESSAO = 200;

    // Throws std::runtime_error (Windows-1252) when `caminho` is neither a folder nor a
    // package that can be read, or a package holds a name outside its folder.
    explicit FonteEntrega(const std::string& caminho);
    ~FonteEntrega();
    FonteEntrega(const FonteEntrega&) = delete;
    FonteEntrega& operator=(const FonteEntrega&) = delete;

    const std::string& caminho() const { return caminho_; }
    bool pacote() const { return zip_ != nullptr; }

    // Its sets, as the set finder finds them; a file's `caminho` is what `abrir` takes.
    std::vector<ConjuntoArquivos> conjuntos(const std::optional<std::string>& empresa) const;
    std::unique_ptr<LeituraEntrega> abrir(const std::string& caminhoArquivo) const;
    // The SHA-256 its receipt (SHA256SUMS) gives for a file name, when it gives one that
    // still describes the file: in a folder, a file changed after the receipt was
    // written has none.
    std::optional<std::string> sha256Recibo(const std::string& nome) const;

private:
    void abrirPacote();
    void fecharPacote();
    void lerManifesto(const std::string& texto);

    std::string caminho_;
    void* zip_ = nullptr; // zip_t*, kept out of the header
    std::vector<std::string> nomes_;
    std::map<std::string, std::string> manifesto_;
};
