/*
 * Opens a delivery for reading, whether it is a folder or a zip package, and hands out its files
 * one at a time as LeituraEntrega streams. The constructor decides which kind it is. For a folder,
 * it loads the SHA256SUMS receipt and keeps only lines whose file is not newer than the receipt.
 * For a package, it opens the zip, refuses unsafe member names, keeps the top-level names and
 * reads the package's own SHA256SUMS under a size cap. `zip_` being non-null marks a package and
 * selects the zip path in conjuntos and abrir, and sha256Recibo answers from whichever receipt was
 * loaded.
 */
#include "validation/FonteEntrega.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <streambuf>
#include <system_error>

#ifdef GEDRA_COM_ZIP
#include <zip.h>
#endif

#include "format/Literal1252.h"
#include "format/Plataforma.h"
#include "format/Texto1252.h"
#include "validation/PacoteEntrega.h"
#include "validation/Recibo.h"

namespace fs = std::filesystem;

namespace {

// Reads one file of a folder delivery straight from disk; the constructor throws when the file
// cannot be opened, so every instance holds an open stream.
class LeituraPasta : public LeituraEntrega {
public:
    explicit LeituraPasta(const std::string& caminho)
        : caminho_(caminho)
        , arquivo_(CaminhoSistema(caminho), std::ios::binary)
    {
        if (!arquivo_)
            throw std::runtime_error("Não foi possível ler "_w1252 + Cp1252DeUtf8(caminho));
    }
    std::istream& fluxo() override { return arquivo_; }
    // Only badbit counts as a failure: eof and failbit are the normal end of reading record by
    // record.
    void verificar() const override
    {
        if (arquivo_.bad())
            throw std::runtime_error("Não foi possível ler "_w1252 + Cp1252DeUtf8(caminho_));
    }
    // The size is asked of the file system at call time; it is 0 when it cannot be had, so an
    // empty file and an unknown size look the same.
    std::uint64_t bytes() const override
    {
        std::error_code erro;
        const auto tamanho = fs::file_size(CaminhoSistema(caminho_), erro);
        return erro ? 0 : tamanho;
    }

private:
    std::string caminho_;
    std::ifstream arquivo_;
};

// The receipt a folder keeps beside its files, in the form sha256sum writes.
void LinhasManifesto(const std::string& texto, std::map<std::string, std::string>& destino)
{
    // Parses sha256sum output: 64 lowercase hex digits, a space, then a space (text mode) or '*'
    // (binary mode), then the name. Lines that don't fit are skipped silently, and a later line
    // for a name replaces an earlier one. Example: a hash, two spaces and "x.txt" make a
    // 71-character line whose name is substr(66).
    std::size_t inicio = 0;
    while (inicio < texto.size()) {
        std::size_t fim = texto.find('\n', inicio);
        if (fim == std::string::npos)
            fim = texto.size();
        std::string linha = texto.substr(inicio, fim - inicio);
        inicio = fim + 1;
        // Drops the CR of CRLF line endings.
        if (!linha.empty() && linha.back() == '\r')
            linha.pop_back();
        // 67 is the shortest usable line: 64 digits, two separator characters and a name of at
        // least one character.
        if (linha.size() < 67 || (linha[64] != ' ') || (linha[65] != ' ' && linha[65] != '*'))
            continue;
        const std::string hash = linha.substr(0, 64);
        if (hash.find_first_not_of("0123456789abcdef") != std::string::npos)
            continue;
        destino[linha.substr(66)] = hash;
    }
}

#ifdef GEDRA_COM_ZIP

// True for any member name that could resolve outside the package's folder: an empty name, one
// starting with either slash, one holding a colon, or one with any segment exactly "..". Both
// separators are checked.
bool NomeForaDaPasta(const std::string& nome)
{
    if (nome.empty() || nome.front() == '/' || nome.front() == '\\' || nome.find(':') != std::string::npos)
        return true;
    std::size_t inicio = 0;
    // The `<=` makes the last segment, or the whole name when there is no separator, be tested;
    // after it, `inicio` becomes size + 1 and the loop ends.
    while (inicio <= nome.size()) {
        std::size_t fim = nome.find_first_of("/\\", inicio);
        if (fim == std::string::npos)
            fim = nome.size();
        // Matches only a segment of exactly two dots; "..a" or "a.." pass.
        if (nome.compare(inicio, fim - inicio, "..") == 0)
            return true;
        inicio = fim + 1;
    }
    return false;
}

std::string MensagemZip(zip_t* zip)
{
    return Cp1252DeUtf8(zip_strerror(zip));
}

// A package member inflated as it is read, never more than it declared: a member that
// would grow past that is damaged or hostile, and its reading fails.
class BufferZip : public std::streambuf {
public:
    // Takes the zip_file_t handle and closes it on destruction; copying is deleted so it is closed
    // once only.
    BufferZip(zip_file_t* arquivo, std::uint64_t declarado)
        : arquivo_(arquivo)
        , declarado_(declarado)
    {
    }
    ~BufferZip() override { zip_fclose(arquivo_); }
    BufferZip(const BufferZip&) = delete;
    BufferZip& operator=(const BufferZip&) = delete;
    const std::string& falha() const { return falha_; }

protected:
    // Each refill inflates up to 64 KiB. After the first failure every later call reports the end,
    // so the stream simply stops and the reason waits in `falha_` for verificar.
    int_type underflow() override
    {
        if (!falha_.empty())
            return traits_type::eof();
        const zip_int64_t lidos = zip_fread(arquivo_, bloco_.data(), bloco_.size());
        if (lidos < 0) {
            falha_ = Cp1252DeUtf8(zip_file_strerror(arquivo_));
            return traits_type::eof();
        }
        // The total is checked before any bytes are exposed, so no byte past the declared size
        // reaches the reader. Example: declared 100, blocks of 64 and 40 give 104 > 100, so the
        // second block is dropped and reading fails.
        total_ += static_cast<std::uint64_t>(lidos);
        if (total_ > declarado_) {
            falha_ = "o membro tem mais bytes do que declara"_w1252;
            return traits_type::eof();
        }
        // A read of zero bytes within the declared size is the member's real end.
        if (lidos == 0)
            return traits_type::eof();
        // The get area covers just the bytes read; the first byte is returned without being
        // consumed, as underflow requires.
        setg(bloco_.data(), bloco_.data(), bloco_.data() + lidos);
        return traits_type::to_int_type(bloco_[0]);
    }

private:
    zip_file_t* arquivo_;
    std::uint64_t declarado_;
    std::uint64_t total_ = 0;
    std::array<char, 1 << 16> bloco_{};
    std::string falha_;
};

class LeituraZip : public LeituraEntrega {
public:
    // `buffer_` is declared before `fluxo_`, so it is constructed before the istream receives its
    // address.
    LeituraZip(std::string descricao, zip_file_t* arquivo, std::uint64_t declarado)
        : descricao_(std::move(descricao))
        , declarado_(declarado)
        , buffer_(arquivo, declarado)
        , fluxo_(&buffer_)
    {
    }
    std::istream& fluxo() override { return fluxo_; }
    // The stream may have stopped at its end; only a reason recorded by the buffer turns that into
    // an error.
    void verificar() const override
    {
        if (!buffer_.falha().empty())
            throw std::runtime_error("Não foi possível ler "_w1252 + descricao_ + ": " + buffer_.falha());
    }
    std::uint64_t bytes() const override { return declarado_; }

private:
    std::string descricao_;
    std::uint64_t declarado_;
    BufferZip buffer_;
    std::istream fluxo_;
};

#endif

} // namespace

FonteEntrega::FonteEntrega(const std::string& caminho)
    : caminho_(caminho)
{
    // A missing path gets its own message; any other status error is given the system's text.
    const EntradaArquivo e = ExaminarEntrada(caminho);
    if (e.erro == std::errc::no_such_file_or_directory)
        throw std::runtime_error(Cp1252DeUtf8(caminho) + ": não existe (nem pasta nem pacote de entrega)"_w1252);
    if (e.erro)
        throw std::runtime_error(Cp1252DeUtf8(caminho) + ": " + Cp1252DeUtf8(e.erro.message()));
    if (e.tipo == fs::file_type::directory) {
        std::error_code erro;
        const fs::path manifesto = CaminhoSistema(caminho) / NOME_MANIFESTO;
        // A folder whose SHA256SUMS has no readable modification time has no receipt, and
        // sha256Recibo gives nullopt for every name.
        const auto quando = fs::last_write_time(manifesto, erro);
        if (erro)
            return;
        // Names that the receipt gives two different hashes; they are erased only after all lines
        // are read, so a later line cannot put one back.
        std::set<std::string> contraditos;
        for (const LinhaManifesto& l : LerManifesto((fs::path(caminho) / NOME_MANIFESTO).string()).linhas) {
            // A file written after its receipt is no longer what the receipt describes.
            std::error_code erroArquivo;
            // A file that cannot be stat'ed, or was written after the receipt, gets no entry, and
            // since this comes first, such a line never marks a name contradicted.
            const auto arquivo = fs::last_write_time(CaminhoSistema(caminho) / CaminhoSistema(l.nome), erroArquivo);
            if (erroArquivo || arquivo > quando)
                continue;
            // A receipt that gives one file two hashes says nothing of it: the file is read.
            const auto [onde, novo] = manifesto_.try_emplace(l.nome, l.sha256);
            // The same hash given twice is only a repeated line and is kept.
            if (!novo && onde->second != l.sha256)
                contraditos.insert(l.nome);
        }
        for (const std::string& nome : contraditos)
            manifesto_.erase(nome);
        return;
    }
    if (e.tipo != fs::file_type::regular)
        throw std::runtime_error(Cp1252DeUtf8(caminho) + ": não é uma pasta nem um pacote de entrega (.zip)"_w1252);
    try {
        abrirPacote();
    } catch (...) {
        // A package refused after it was opened (a name outside its folder, a bomb): no
        // destructor runs for a constructor that throws.
        fecharPacote();
        throw;
    }
}

FonteEntrega::~FonteEntrega()
{
    // fecharPacote sets `zip_` to null, so calling it both here and from the constructor's handler
    // is harmless.
    fecharPacote();
}

void FonteEntrega::fecharPacote()
{
#ifdef GEDRA_COM_ZIP
    // zip_discard closes the archive without writing anything back.
    if (zip_)
        zip_discard(static_cast<zip_t*>(zip_));
#endif
    zip_ = nullptr;
}

void FonteEntrega::lerManifesto(const std::string& texto)
{
    LinhasManifesto(texto, manifesto_);
}

#ifdef GEDRA_COM_ZIP

void FonteEntrega::abrirPacote()
{
    const std::string nomeLocal = CaminhoSistema(caminho_).string();
    int codigo = 0;
    // ZIP_RDONLY never writes; ZIP_CHECKCONS has libzip check the archive's consistency on open,
    // so some damaged packages are refused here.
    zip_t* zip = zip_open(nomeLocal.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &codigo);
    if (!zip) {
        // libzip's numeric code becomes text through a zip_error_t, which must be finalized after
        // use.
        zip_error_t erro;
        zip_error_init_with_code(&erro, codigo);
        const std::string motivo = Cp1252DeUtf8(zip_error_strerror(&erro));
        zip_error_fini(&erro);
        throw std::runtime_error(Cp1252DeUtf8(caminho_) + ": não é uma pasta nem um pacote de entrega legível ("_w1252 +
                                 motivo + ")");
    }
    // Stored before the member loop so that, when a name is refused, the constructor's handler
    // releases the archive through fecharPacote.
    zip_ = zip;
    const zip_int64_t membros = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < membros; ++i) {
        // ZIP_FL_ENC_GUESS has libzip work out the name's encoding and return UTF-8, which is
        // converted to the Windows-1252 used everywhere else.
        const char* nome = zip_get_name(zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (!nome)
            throw std::runtime_error(Cp1252DeUtf8(caminho_) + ": " + MensagemZip(zip));
        const std::string texto = Cp1252DeUtf8(nome);
        // Every member is checked, subfolders included, so one unsafe name refuses the whole
        // package.
        if (NomeForaDaPasta(texto))
            throw std::runtime_error(Cp1252DeUtf8(caminho_) + ": o pacote traz o caminho «"_w1252 + texto +
                                     "», fora da sua pasta; o pacote não foi lido"_w1252);
        // The sets lie at the package's top; what is in a folder inside it is not a set.
        if (texto.find_first_of("/\\") == std::string::npos)
            nomes_.push_back(texto);
    }
    // The receipt is looked for among the top-level names only.
    if (std::find(nomes_.begin(), nomes_.end(), std::string(NOME_MANIFESTO)) != nomes_.end()) {
        // Opened through abrir, so the receipt is held to the same size and ratio limits as any
        // member.
        auto leitura = abrir(NOME_MANIFESTO);
        std::string texto;
        std::array<char, 4096> bloco{};
        // The last partial block makes read fail, but gcount still holds its bytes, so the loop
        // appends them and stops at the next empty read.
        while (leitura->fluxo().read(bloco.data(), bloco.size()) || leitura->fluxo().gcount() > 0) {
            texto.append(bloco.data(), static_cast<std::size_t>(leitura->fluxo().gcount()));
            // Capped at 1 MiB and checked after each 4096-byte block, so at most one block past
            // the cap is read before refusing.
            if (texto.size() > (1U << 20))
                throw std::runtime_error(Cp1252DeUtf8(caminho_) + ": o SHA256SUMS do pacote é grande demais"_w1252);
        }
        // Without this, a member that failed midway would pass its truncated text off as the
        // receipt.
        leitura->verificar();
        lerManifesto(texto);
    }
}

// For a folder, `caminhoArquivo` is a path on disk; for a package, it is a member's Windows-1252
// name as conjuntos lists it, converted back to UTF-8 to be found.
std::unique_ptr<LeituraEntrega> FonteEntrega::abrir(const std::string& caminhoArquivo) const
{
    if (!zip_)
        return std::make_unique<LeituraPasta>(caminhoArquivo);
    auto* zip = static_cast<zip_t*>(zip_);
    const std::string descricao = Cp1252DeUtf8(caminho_) + " (" + caminhoArquivo + ")";
    const std::string nomeZip = Utf8De1252(caminhoArquivo);
    zip_stat_t estado;
    zip_stat_init(&estado);
    if (zip_stat(zip, nomeZip.c_str(), ZIP_FL_ENC_GUESS, &estado) != 0)
        throw std::runtime_error("Não foi possível ler "_w1252 + descricao + ": " + MensagemZip(zip));
    // An unknown compressed size counts as 0, making the ratio test as strict as it can be; an
    // unknown size counts as one byte over the cap, so the member is refused.
    const std::uint64_t comprimido = (estado.valid & ZIP_STAT_COMP_SIZE) ? estado.comp_size : 0;
    const std::uint64_t tamanho = (estado.valid & ZIP_STAT_SIZE) ? estado.size : MAX_BYTES_MEMBRO + 1;
    // The ratio only counts past 1 MiB. Example: 300 MiB from 1 MiB compressed gives 314572800 /
    // 1048577 = 299 > 200, so it is refused; 100 MiB from the same gives 99 and is read.
    if (tamanho > MAX_BYTES_MEMBRO ||
        (tamanho > (std::uint64_t{1} << 20) && tamanho / (comprimido + 1) > MAX_TAXA_COMPRESSAO))
        throw std::runtime_error(descricao + ": o membro se expande a " + std::to_string(tamanho) +
                                 " bytes a partir de "_w1252 + std::to_string(comprimido) +
                                 "; parece uma bomba de compressão e não foi lido"_w1252);
    // Opened by the index that zip_stat found, so the name is not looked up again.
    zip_file_t* arquivo = zip_fopen_index(zip, estado.index, 0);
    if (!arquivo)
        throw std::runtime_error("Não foi possível ler "_w1252 + descricao + ": " + MensagemZip(zip));
    // The declared size becomes the buffer's limit, so inflating past the directory's figure fails
    // the reading.
    return std::make_unique<LeituraZip>(descricao, arquivo, tamanho);
}

#else

// Without zip support, a regular file given as the source is always refused, with the reason
// MotivoPacoteIndisponivel gives.
void FonteEntrega::abrirPacote()
{
    throw std::runtime_error(Cp1252DeUtf8(caminho_) + ": " + MotivoPacoteIndisponivel());
}

// Without zip support, `zip_` is never set, so every source is a folder.
std::unique_ptr<LeituraEntrega> FonteEntrega::abrir(const std::string& caminhoArquivo) const
{
    return std::make_unique<LeituraPasta>(caminhoArquivo);
}

#endif

// Folder files come through the directory listing, and package members through their names.
std::vector<ConjuntoArquivos> FonteEntrega::conjuntos(const std::optional<std::string>& empresa) const
{
    if (!zip_)
        return LocalizarConjuntos(caminho_, empresa);
    return ConjuntosDosNomes(nomes_, empresa);
}

// Exact-name lookup with no folder part; nullopt for a name absent from the receipt, contradicted
// in it, or, in a folder, skipped as unreadable or newer than the receipt.
std::optional<std::string> FonteEntrega::sha256Recibo(const std::string& nome) const
{
    const auto achado = manifesto_.find(nome);
    if (achado == manifesto_.end())
        return std::nullopt;
    return achado->second;
}
