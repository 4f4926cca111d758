#include "generation/ArquivoDigital.h"

#include <cerrno>
#include <stdexcept>

#include "format/GravacaoArquivo.h"
#include "format/Plataforma.h"
#include "format/Texto1252.h"
#include "validation/Recibo.h"
#include "validation/Sha256.h"

namespace {

// Records are written this many bytes at a time, and the system asked to start writing
// them to the disk every so many.
constexpr std::size_t TAMANHO_DESPEJO = 1 << 20;
constexpr long long ENVIO_AO_DISCO = 32LL << 20;

// Where the folder part of a file name ends (npos: there is none).
std::size_t FimDaPasta(const std::string& caminho)
{
    for (std::size_t p = caminho.size(); p > 0; --p)
        if (SeparadorPasta(caminho[p - 1]))
            return p - 1;
    return std::string::npos;
}

std::string NomeSemPasta(const std::string& caminho)
{
    auto p = FimDaPasta(caminho);
    return p == std::string::npos ? caminho : caminho.substr(p + 1);
}

[[noreturn]] void Falhar(const std::string& acao, const std::string& caminho, int erro)
{
    // Messages are Windows-1252 bytes; the path comes from the file system as UTF-8.
    throw std::runtime_error("N\xE3o foi poss\xEDvel " + acao + " o arquivo " + Cp1252DeUtf8(caminho) + ": " +
                             MotivoErroArquivo(erro) + ".");
}

std::string PastaDe(const std::string& caminho)
{
    auto p = FimDaPasta(caminho);
    return p == std::string::npos ? std::string() : caminho.substr(0, p + 1);
}

std::string NomeTemporario(const std::string& final)
{
    auto p = FimDaPasta(final);
    std::string pasta = p == std::string::npos ? std::string() : final.substr(0, p + 1);
    return pasta + "." + NomeSemPasta(final) + ".parcial";
}

} // namespace

ArquivoDigital::ArquivoDigital(std::string caminhoFinal)
    : final_(std::move(caminhoFinal))
    , temporario_(NomeTemporario(final_))
{
}

void ArquivoDigital::remover(const std::string& caminhoFinal)
{
    // The folder's receipt stops claiming the file before it goes.
    RetirarDoManifesto(PastaDe(caminhoFinal), NomeSemPasta(caminhoFinal));
    for (const std::string& caminho : {caminhoFinal, NomeTemporario(caminhoFinal)})
        if (ExisteEntrada(caminho))
            if (const int erro = RemoverArquivo(caminho))
                Falhar("apagar", caminho, erro);
}

ArquivoDigital::~ArquivoDigital()
{
    descartar();
}

void ArquivoDigital::abrir()
{
    // A file of an earlier run is replaced, not extended: it goes when this one starts.
    RetirarDoManifesto(PastaDe(final_), NomeSemPasta(final_));
    if (ExisteEntrada(final_))
        if (const int erro = RemoverArquivo(final_))
            Falhar("apagar", final_, erro);
    // The temporary file is created afresh, so that nothing found under its name, not
    // even a symbolic link, can send the records anywhere but into the output folder.
    int erro = 0;
    f_ = CriarArquivoParcial(temporario_, erro);
    if (!f_)
        Falhar("criar", final_, erro);
    registros_ = 0;
    naoEnviados_ = 0;
    esperarResumo();
    pendente_.clear();
    pendente_.reserve(TAMANHO_DESPEJO + 1024);
    emResumo_.reserve(TAMANHO_DESPEJO + 1024);
    resumo_ = std::make_unique<Sha256>();
}

void ArquivoDigital::escreverRegistro(const std::string& registro)
{
    pendente_ += registro;
    pendente_ += "\r\n";
    ++registros_;
    if (pendente_.size() >= TAMANHO_DESPEJO)
        despejar();
}

void ArquivoDigital::despejar()
{
    if (pendente_.empty())
        return;
    // The block before is hashed: its buffer takes the next records.
    esperarResumo();
    std::swap(pendente_, emResumo_);
    pendente_.clear();
    resumindo_ = std::async(std::launch::async, [this] { resumo_->acrescentar(emResumo_.data(), emResumo_.size()); });
    if (std::fwrite(emResumo_.data(), 1, emResumo_.size(), f_) != emResumo_.size())
        Falhar("gravar", final_, errno);
    naoEnviados_ += static_cast<long long>(emResumo_.size());
    // A large file goes to the disk while the rest is made, so that the wait for it at
    // the end is short.
    if (naoEnviados_ >= ENVIO_AO_DISCO) {
        if (const int erro = IniciarGravacaoNoDisco(f_))
            Falhar("gravar", final_, erro);
        naoEnviados_ = 0;
    }
}

void ArquivoDigital::concluir()
{
    if (!f_)
        return;
    despejar();
    std::FILE* f = f_;
    f_ = nullptr;
    int erro = GravarNoDisco(f);
    // The reason of a failing close is its own, not a stale errno of an earlier call.
    errno = 0;
    if (std::fclose(f) != 0 && erro == 0)
        erro = errno ? errno : EIO;
    if (erro != 0) {
        DescartarArquivoParcial(temporario_);
        Falhar("gravar", final_, erro);
    }
    esperarResumo();
    const std::string hash = resumo_->hex();
    resumo_.reset();
    if ((erro = ConcluirArquivoParcial(temporario_, final_)) != 0)
        Falhar("gravar", final_, erro);
    // Listed only once it is there under its name.
    AnotarNoManifesto(PastaDe(final_), NomeSemPasta(final_), hash);
}

void ArquivoDigital::esperarResumo()
{
    if (resumindo_.valid())
        resumindo_.get();
}

void ArquivoDigital::descartar()
{
    esperarResumo();
    if (f_) {
        std::fclose(f_);
        f_ = nullptr;
        DescartarArquivoParcial(temporario_);
    }
}
