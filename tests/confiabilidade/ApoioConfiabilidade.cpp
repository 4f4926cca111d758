/*
 * Helpers for the reliability tests: they build and run gedra-lote command lines, record a run
 * while firing one action at a chosen point, and inspect what a run leaves behind. Lote assembles
 * the argument list, and ExecutarLote runs it with standard error merged into the output.
 * ArquivoCompleto, ArquivosDigitais and ReciboNaoConfere check an output folder. Linhas renders
 * query rows as bracketed text, so table states can be compared before and after a run.
 */
#include "confiabilidade/ApoioConfiabilidade.h"

#include <algorithm>
#include <filesystem>

#include "apoio/BancoTeste.h"
#include "db/ConexaoBanco.h"

namespace fs = std::filesystem;

namespace {

// Turns a value into the text used in row comparisons; a null becomes "null", so it cannot be
// confused with empty text, and doubles pass through Moeda so they print in the same form as
// decimals.
std::string comoTexto(const Valor& v)
{
    if (v.nulo())
        return "null";
    switch (v.tipo()) {
    case Valor::Tipo::Data: return v.comoData().textoCurto();
    case Valor::Tipo::Decimal: return v.comoMoeda().texto();
    case Valor::Tipo::Duplo: return Moeda::deDuplo(v.comoDuplo()).texto();
    default: return v.comoTexto();
    }
}

} // namespace

ChamadaProcesso Lote(const std::vector<std::string>& argumentos)
{
    ChamadaProcesso c;
    c.argumentos = {ProgramaCompilado("gedra-lote")};
    c.argumentos.insert(c.argumentos.end(), argumentos.begin(), argumentos.end());
    return c;
}

ResultadoProcesso ExecutarLote(const std::vector<std::string>& argumentos)
{
    ChamadaProcesso c = Lote(argumentos);
    // Merging standard error into the output lets callers search a single text for any message.
    c.juntarErro = true;
    return Executar(c);
}

// ---- RelatorComGatilho ------------------------------------------------------

void RelatorComGatilho::etapa(const std::string& rotulo)
{
    // The base recorder keeps the step before the action runs, so the record stays in call order.
    RelatorGravador::etapa(rotulo);
    if (!etapaGatilho.empty() && rotulo == etapaGatilho)
        disparar();
}

void RelatorComGatilho::mostrar(const std::string& texto, const std::string& titulo, Icone icone)
{
    RelatorGravador::mostrar(texto, titulo, icone);
    if (!mensagemGatilho.empty() && texto.find(mensagemGatilho) != std::string::npos)
        disparar();
}

void RelatorComGatilho::disparar()
{
    // The disparado flag makes the action run at most once, even when both the step and the
    // message triggers match; with no action set, nothing is marked as fired.
    if (disparado || !acao)
        return;
    disparado = true;
    acao();
}

// ---- Inputs, files, rows ----------------------------------------------------

EntradaGeracao Entrada(const std::string& empresa, int indice, const std::string& pasta)
{
    EntradaGeracao e = EntradaDaLista(indice, "2008");
    e.empresa = empresa;
    e.nome = "ENTIDADE";
    e.caminho = pasta;
    return e;
}

std::set<std::string> ArquivosDaPasta(const std::string& pasta)
{
    std::set<std::string> nomes;
    // Passing the error code makes a missing or unreadable folder yield an empty set instead of
    // throwing.
    std::error_code erro;
    for (const auto& f : fs::directory_iterator(pasta, erro))
        nomes.insert(f.path().filename().string());
    return nomes;
}

std::set<std::string> ArvoreDeArquivos(const std::string& raiz)
{
    std::set<std::string> caminhos;
    std::error_code erro;
    // Advancing with an error code ends the walk on an unreadable entry instead of throwing.
    for (auto it = fs::recursive_directory_iterator(raiz, erro); it != fs::recursive_directory_iterator();
         it.increment(erro))
        if (!it->is_directory())
            caminhos.insert(fs::relative(it->path(), raiz).string());
    return caminhos;
}

bool ArquivoCompleto(const std::string& conteudo, std::string& motivo)
{
    if (conteudo.empty()) {
        motivo = "arquivo vazio";
        return false;
    }
    size_t largura = std::string::npos;
    int numero = 0;
    for (size_t i = 0; i < conteudo.size();) {
        ++numero;
        const size_t f = conteudo.find("\r\n", i);
        if (f == std::string::npos) {
            motivo = "registro " + std::to_string(numero) + " sem CR LF no fim";
            return false;
        }
        // The first record sets the expected width: for "AB\r\nC\r\n", record 2 fails with "1
        // bytes, esperados 2"; a lone CR or LF inside a record also fails.
        if (largura == std::string::npos)
            largura = f - i;
        if (f - i != largura || conteudo.find('\n', i) < f || conteudo.find('\r', i) < f) {
            motivo = "registro " + std::to_string(numero) + " com " + std::to_string(f - i) + " bytes, esperados " +
                     std::to_string(largura);
            return false;
        }
        i = f + 2;
    }
    return true;
}

std::vector<std::string> ArquivosDigitais(const std::string& pasta)
{
    std::vector<std::string> r;
    for (const std::string& nome : ArquivosDaPasta(pasta)) {
        if (nome.rfind("ARQ_", 0) != 0)
            continue;
        const std::string conteudo = LerArquivo(pasta + "/" + nome);
        // The journal's content goes through EmpatesDoDiario, so its tie order does not make two
        // runs compare unequal.
        r.push_back(nome + "\n" + (nome.rfind("ARQ_4.1.1_", 0) == 0 ? EmpatesDoDiario(conteudo) : conteudo));
    }
    return r;
}

std::string ReciboNaoConfere(const std::string& pasta)
{
    // Without a receipt the folder passes only if it holds no ARQ_ file.
    if (!fs::exists(pasta + "/SHA256SUMS")) {
        for (const std::string& nome : ArquivosDaPasta(pasta))
            if (nome.rfind("ARQ_", 0) == 0)
                return nome + " sem SHA256SUMS na pasta";
        return {};
    }
    // With --strict, malformed lines in the receipt also fail; on failure the receipt itself is
    // appended so it can be diagnosed.
    const ResultadoProcesso r = ExecutarComando("cd '" + pasta + "' && sha256sum -c --strict SHA256SUMS");
    return r.codigo == 0 ? std::string() : r.saida + "\n--- SHA256SUMS:\n" + LerArquivo(pasta + "/SHA256SUMS");
}

std::vector<std::string> Linhas(ConexaoBanco& conexao, const std::string& sql)
{
    std::vector<std::string> r;
    for (const Registro& l : conexao.consultar(sql)) {
        std::string t;
        for (const Valor& v : l.valores())
            t += "[" + comoTexto(v) + "]";
        r.push_back(t);
    }
    return r;
}

void MurtModoServidor(const std::string& pastaInstalacao, const std::string& endereco)
{
    // The INI uses CR LF line endings and gives paths with a trailing slash.
    EscreverArquivo(pastaInstalacao + "/Murt.ini",
                    "[MURT]\r\nAno=2008\r\nServidor=" + endereco + "\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=" +
                        pastaInstalacao + "/\r\nDiretorio_Servidor=" + pastaInstalacao + "/\r\n");
}
