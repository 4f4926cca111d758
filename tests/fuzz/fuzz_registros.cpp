// libFuzzer target: the validator's record reader and the validator itself on any bytes.
// The reader must hand back every byte of the input exactly once (records, line ends)
// in any block size; the validator must neither crash nor read out of bounds on any
// file set, however broken.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include <fuzzer/FuzzedDataProvider.h>

#include "validation/LeitorRegistros.h"
#include "validation/SaidaValidacao.h"
#include "validation/Validacao.h"

namespace {

void exigir(bool condicao)
{
    if (!condicao)
        std::abort();
}

// Reads the text back through the reader and rebuilds it from the records.
void Releitura(const std::string& texto, std::size_t bloco)
{
    std::istringstream entrada(texto);
    LeitorRegistros leitor(entrada, bloco);
    RegistroLido r;
    std::string refeito;
    long long esperado = 0;
    while (leitor.proximo(r)) {
        exigir(r.numero == ++esperado);
        exigir(r.bytes.size() <= LeitorRegistros::MAX_GUARDADO);
        exigir(r.bytes.size() == std::min(r.tamanho, LeitorRegistros::MAX_GUARDADO));
        if (r.tamanho <= LeitorRegistros::MAX_GUARDADO)
            refeito += r.bytes;
        else
            refeito += texto.substr(refeito.size(), r.tamanho);
        refeito += r.fim == FimLinha::CrLf ? "\r\n" : r.fim == FimLinha::SoLf ? "\n" : "";
        exigir(texto.compare(0, refeito.size(), refeito) == 0);
    }
    exigir(refeito == texto);
}

std::string Pasta()
{
    static const std::string pasta = [] {
        std::string modelo =
            std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/fuzz-registros-XXXXXX";
        exigir(mkdtemp(modelo.data()) != nullptr);
        return modelo;
    }();
    return pasta;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    FuzzedDataProvider d(dados, tamanho);
    const auto bloco = d.ConsumeIntegralInRange<std::size_t>(1, 700);
    const std::string resto = d.ConsumeRemainingBytesAsString();
    Releitura(resto, bloco);

    // The four files are the input cut at each "\x1E" (record separator), so a seed can be
    // a whole set; a missing part leaves that file absent.
    ConjuntoArquivos conjunto;
    std::size_t inicio = 0;
    for (int i = 0; i < TIPOS_ARQUIVO; ++i) {
        ArquivoDoConjunto& a = conjunto.arquivos[i];
        a.nome = NomeArquivo(static_cast<TipoArquivo>(i), "1");
        if (inicio > resto.size())
            continue;
        const std::size_t fim = std::min(resto.find('\x1E', inicio), resto.size());
        a.caminho = Pasta() + "/" + a.nome;
        std::ofstream(a.caminho, std::ios::binary | std::ios::trunc) << resto.substr(inicio, fim - inicio);
        inicio = fim + 1;
    }
    const ResultadoValidacao r = ValidarConjunto(conjunto);
    long long erros = 0, avisos = 0;
    for (const GrupoAchados& g : r.grupos) {
        exigir(g.ocorrencias >= 1);
        exigir(g.linhas.size() <= ColetorAchados::LINHAS_GUARDADAS);
        (g.gravidade == Gravidade::Erro ? erros : avisos) += g.ocorrencias;
        exigir(!LinhaDiagnostico(g).empty());
    }
    exigir(erros == r.erros && avisos == r.avisos);
    return 0;
}
