/*
 * Builds the delivery zip. NomePacotePadrao derives a default file name. GravarPacote packs a list
 * of local files under chosen entry names, writing to "<destino>.tmp" and renaming that file only
 * after the archive has closed. GravarPacoteEntrega first writes a SHA256SUMS-style manifest from
 * the sets' receipts into a PastaTemporaria, which deletes itself when it goes. It then packs the
 * sets' files, that manifest and the attachments in that order. Without GEDRA_COM_ZIP,
 * GravarPacote just throws the reason from MotivoPacoteIndisponivel.
 */
#include "validation/PacoteEntrega.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#ifdef GEDRA_COM_ZIP
#include <zip.h>
#endif

#include "format/GravacaoArquivo.h"
#include "format/Literal1252.h"
#include "format/Texto1252.h"
#include "format/funcoes_tce.h"
#include "validation/Recibo.h"
#include "validation/Validacao.h"

bool PacoteDisponivel()
{
#ifdef GEDRA_COM_ZIP
    return true;
#else
    return false;
#endif
}

std::string MotivoPacoteIndisponivel()
{
    return "Esta versão do programa foi compilada sem a biblioteca de arquivos zip e não gera pacotes "
           "de entrega."_w1252;
}

std::string NomePacotePadrao(const std::string& exercicio, int indiceReferencia, const std::string& empresa)
{
    char mes[8];
    std::snprintf(mes, sizeof mes, "%02d", indiceReferencia);
    const std::string periodo = indiceReferencia >= 1 && indiceReferencia <= 12 ? mes : "TODOS";
    std::string conjunto = empresa.empty() ? "consolidado" : "entidade" + empresa;
    // "TODAS", whatever its case after MAIUSCULAS_AZ, overrides the "entidade" + empresa name that
    // was just built.
    if (MAIUSCULAS_AZ(empresa) == "TODAS")
        conjunto = "todas_entidades";
    return "gedra_" + exercicio + "_" + periodo + "_" + conjunto + ".zip";
}

#ifdef GEDRA_COM_ZIP

namespace {

// Why the zip library failed: a system error (a full disk...) in the words the data
// files get, anything else in the library's own.
std::string MensagemZip(zip_t* zip)
{
    if (!zip)
        return {};
    zip_error_t* erro = zip_get_error(zip);
    // Only a system error with a nonzero errno goes through MotivoErroArquivo. Zip format errors
    // and the like keep libzip's own text, converted from UTF-8.
    if (zip_error_system_type(erro) == ZIP_ET_SYS && zip_error_code_system(erro) != 0)
        return MotivoErroArquivo(zip_error_code_system(erro));
    return Cp1252DeUtf8(zip_strerror(zip));
}

} // namespace

void GravarPacote(const std::string& destino, const std::vector<ArquivoPacote>& arquivos)
{
    const std::string temporario = destino + ".tmp";
    // Deletes a leftover temporary file from an earlier failed run, so the archive always starts
    // empty.
    std::remove(temporario.c_str());
    int codigo = 0;
    zip_t* zip = zip_open(temporario.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &codigo);
    if (!zip) {
        zip_error_t erro;
        // When opening fails there is no archive to ask, only the integer code, so an error struct
        // is built from that code to get its text.
        zip_error_init_with_code(&erro, codigo);
        const std::string motivo = Cp1252DeUtf8(zip_error_strerror(&erro));
        zip_error_fini(&erro);
        throw std::runtime_error("Não foi possível criar o pacote "_w1252 + Cp1252DeUtf8(destino) + ": " + motivo);
    }
    // The reason is fetched before zip_discard, which frees the archive and its error. Discarding
    // writes nothing, and the partial temporary file is removed before the throw.
    const auto falhar = [&](const std::string& texto) {
        const std::string motivo = MensagemZip(zip);
        zip_discard(zip);
        std::remove(temporario.c_str());
        throw std::runtime_error(texto + (motivo.empty() ? "" : ": " + motivo));
    };
    for (const ArquivoPacote& a : arquivos) {
        std::error_code erro;
        // A missing path or a folder is reported here by name. Otherwise it would surface only at
        // zip_close, since the files are read then.
        if (!std::filesystem::is_regular_file(a.caminho, erro))
            falhar("Não foi possível ler "_w1252 + Cp1252DeUtf8(a.caminho));
        zip_source_t* fonte = zip_source_file(zip, a.caminho.c_str(), 0, -1);
        if (!fonte)
            falhar("Não foi possível ler "_w1252 + Cp1252DeUtf8(a.caminho));
        // ZIP_FL_OVERWRITE makes a later entry with the same name replace an earlier one. If the
        // add fails, the source still belongs to the caller and has to be freed here.
        const zip_int64_t indice = zip_file_add(zip, a.nomeNoZip.c_str(), fonte, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (indice < 0) {
            zip_source_free(fonte);
            falhar("Não foi possível incluir "_w1252 + Cp1252DeUtf8(a.nomeNoZip) + " no pacote");
        }
    }
    // The files are read only here, when the archive is written.
    if (zip_close(zip) != 0)
        falhar("Não foi possível gravar o pacote "_w1252 + Cp1252DeUtf8(destino));
    std::error_code erro;
    // The rename comes only after zip_close has written the whole archive. If it fails, the
    // temporary file is removed so nothing is left under either name.
    std::filesystem::rename(temporario, destino, erro);
    if (erro) {
        std::remove(temporario.c_str());
        throw std::runtime_error("Não foi possível gravar o pacote "_w1252 + Cp1252DeUtf8(destino) + ": " +
                                 MotivoErroArquivo(erro.value()));
    }
}

#else

void GravarPacote(const std::string&, const std::vector<ArquivoPacote>&)
{
    throw std::runtime_error(MotivoPacoteIndisponivel());
}

#endif

PastaTemporaria::PastaTemporaria()
{
    std::error_code erro;
    const auto base = std::filesystem::temp_directory_path(erro);
    if (erro)
        throw std::runtime_error("Pasta temporária indisponível: "_w1252 + Cp1252DeUtf8(erro.message()));
    // The clock count plus a try number gives the name. create_directory returns false for a name
    // that already exists, so up to 100 names are tried before giving up.
    const auto marca = std::chrono::steady_clock::now().time_since_epoch().count();
    for (int tentativa = 0; tentativa < 100; ++tentativa) {
        const auto pasta = base / ("gedra_pacote_" + std::to_string(marca) + "_" + std::to_string(tentativa));
        if (std::filesystem::create_directory(pasta, erro)) {
            pasta_ = pasta.string();
            return;
        }
    }
    throw std::runtime_error("Não foi possível criar uma pasta temporária em "_w1252 + Cp1252DeUtf8(base.string()));
}

PastaTemporaria::~PastaTemporaria()
{
    std::error_code erro;
    // The error_code overload keeps the destructor from throwing. A folder that cannot be removed
    // is simply left behind.
    std::filesystem::remove_all(pasta_, erro);
}

std::string PastaTemporaria::caminho(const std::string& nome) const
{
    return (std::filesystem::path(pasta_) / nome).string();
}

void GravarPacoteEntrega(const std::string& destino, const ResultadoValidacao& resultado,
                         const std::vector<ArquivoPacote>& anexos)
{
    GravarPacoteEntrega(destino, std::vector<ResultadoValidacao>{resultado}, anexos);
}

void GravarPacoteEntrega(const std::string& destino, const std::vector<ResultadoValidacao>& conjuntos,
                         const std::vector<ArquivoPacote>& anexos)
{
    // Every set is checked for a receipt before anything is written, so a missing one fails
    // without touching the disk.
    for (const ResultadoValidacao& resultado : conjuntos)
        if (!resultado.recibo)
            throw std::logic_error("conjunto sem recibo");
    // The folder must outlive GravarPacote, because zip_close reads the manifest from it.
    const PastaTemporaria temporaria;
    const std::string manifesto = temporaria.caminho(NOME_MANIFESTO);
    std::vector<ArquivoPacote> arquivos;
    {
        // Binary mode keeps each line ending as a bare LF on every platform. Each line uses
        // sha256sum's text form, the hash, two spaces, then the name, so `sha256sum -c` reads it.
        std::ofstream f(manifesto, std::ios::binary | std::ios::trunc);
        for (const ResultadoValidacao& resultado : conjuntos)
            for (const ArquivoRecibo& a : resultado.recibo->arquivos)
                f << a.sha256 << "  " << a.nome << '\n';
        if (!f.flush())
            throw std::runtime_error("Não foi possível gravar "_w1252 + Cp1252DeUtf8(manifesto));
    }
    // Only receipt entries whose set file has a local path are packed. The entry name is the
    // receipt name converted to UTF-8, which matches ZIP_FL_ENC_UTF_8.
    for (const ResultadoValidacao& resultado : conjuntos)
        for (const ArquivoRecibo& a : resultado.recibo->arquivos)
            for (const ArquivoDoConjunto& c : resultado.conjunto.arquivos)
                if (c.nome == a.nome && !c.caminho.empty())
                    arquivos.push_back({c.caminho, Utf8De1252(a.nome)});
    // The manifest and attachments come after the sets' files. An attachment with the same entry
    // name as an earlier item replaces it, through ZIP_FL_OVERWRITE.
    arquivos.push_back({manifesto, NOME_MANIFESTO});
    arquivos.insert(arquivos.end(), anexos.begin(), anexos.end());
    GravarPacote(destino, arquivos);
}
