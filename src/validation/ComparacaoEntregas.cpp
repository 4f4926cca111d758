/*
 * Compares two deliveries entity by entity and, within each entity's set, file by file, listing
 * records added, removed or changed. Each file is read twice: Resumir reduces every record to a
 * hash of its key fields, a hash of its preferred pairing fields and a SHA-256 prefix of its
 * bytes; Diferencas and ParearSobras match those summaries to find the differing lines; Buscar
 * rereads only those lines; and Descrever turns each pair into named field differences. Modos
 * supplies each file's layout and field roles by file-type index, and warnings about the
 * comparison itself go to one ColetorAchados per set.
 */
#include "validation/ComparacaoEntregas.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string_view>

#include <gcrypt.h>

#include "format/LeiauteArquivos.h"
#include "format/Literal1252.h"
#include "validation/FonteEntrega.h"
#include "validation/LeitorRegistros.h"
#include "validation/ValoresValidacao.h"

namespace {

struct CampoNomeado {
    CampoLeiaute campo;
    const char* nome; // Windows-1252
};

// How each file is compared: the fields that identify a record (what it is about), and,
// for a record whose content changed, which fields to pair on first when a key has
// several candidates (a journal line's side and history before its amount).
struct ModoComparacao {
    const LeiauteArquivo* leiaute;
    std::vector<CampoNomeado> chave;
    std::vector<CampoNomeado> outros; // every other field, in the record's order
    std::vector<CampoLeiaute> preferencia;
};

// Built on first call. Each entry must sit at the index of its file type, because CompararArquivo
// picks the mode by that index; files with an empty preference list pair their leftovers by line
// order alone.
const std::array<ModoComparacao, TIPOS_ARQUIVO>& Modos()
{
    using C = LeiauteCentroCusto;
    using L = LeiauteLancamentos;
    using S = LeiauteSaldoMensal;
    using P = LeiautePlanoContas;
    static const std::array<ModoComparacao, TIPOS_ARQUIVO> MODOS{{
        {&LEIAUTE_CENTRO_CUSTO,
         {{C::CODIGO, "centro de custo"}},
         {{C::DATA, "data"}, {C::DESCRICAO, "descrição"_w1252}},
         {}},
        {&LEIAUTE_LANCAMENTOS,
         {{L::DATA, "dia"},
          {L::CONTA, "conta"},
          {L::CENTRO_CUSTO, "centro de custo"},
          {L::ARQUIVAMENTO, "arquivamento"},
          {L::LANCAMENTO, "lançamento"_w1252}},
         {{L::RESERVADO, "campo reservado"},
          {L::VALOR, "valor"},
          {L::INDICADOR, "indicador"},
          {L::HISTORICO, "histórico"_w1252}},
         {L::INDICADOR, L::HISTORICO}},
        {&LEIAUTE_SALDO_MENSAL,
         {{S::DATA, "mês"_w1252}, {S::CONTA, "conta"}},
         {{S::SALDO_INICIAL, "saldo inicial"},
          {S::DEBITOS, "débitos"_w1252},
          {S::CREDITOS, "créditos"_w1252},
          {S::SALDO_FINAL, "saldo final"}},
         {}},
        {&LEIAUTE_PLANO_CONTAS,
         {{P::CONTA, "conta"}},
         {{P::DATA, "data"},
          {P::TIPO, "tipo"},
          {P::TOTALIZADORA, "conta totalizadora"},
          {P::DESCRICAO, "descrição"_w1252}},
         {}},
    }};
    return MODOS;
}

// Trims spaces only; an empty or all-blank field gives an empty view.
std::string_view SemBrancosFinais(std::string_view texto)
{
    const auto fim = texto.find_last_not_of(' ');
    return fim == std::string_view::npos ? std::string_view() : texto.substr(0, fim + 1);
}

// What is kept of a record between the two passes: enough to match it, not its bytes.
// The content digest is cryptographic, so two different records never pass for equal.
struct Resumo {
    // Hash of the key fields, the only thing two records must share to be paired.
    std::uint64_t chave = 0;
    // The first 16 bytes of the record's SHA-256 digest.
    std::array<std::uint64_t, 2> conteudo{};
    // Hash of the preferred fields, used only to choose partners among a key's leftovers.
    std::uint64_t preferencia = 0;
    // Line number in its own file, used to fetch the bytes again in the second pass.
    long long linha = 0;
};

class Resumidor {
public:
    Resumidor()
    {
        // Initialises libgcrypt only if nothing has finished doing so, with secure memory off;
        // initialisation must be complete before a digest can be opened.
        if (!gcry_control(GCRYCTL_INITIALIZATION_FINISHED_P)) {
            gcry_check_version(nullptr);
            gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
            gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
        }
        if (gcry_md_open(&hash_, GCRY_MD_SHA256, 0) != 0)
            throw std::runtime_error("SHA-256 indisponível na biblioteca de criptografia"_w1252);
    }
    ~Resumidor() { gcry_md_close(hash_); }
    // Not copyable, because the object owns the digest handle that the destructor closes.
    Resumidor(const Resumidor&) = delete;
    Resumidor& operator=(const Resumidor&) = delete;

    Resumo resumir(const ModoComparacao& modo, const RegistroLido& r)
    {
        Resumo resumo;
        resumo.linha = r.numero;
        texto_.clear();
        for (const CampoNomeado& c : modo.chave) {
            // A separator after each field makes field boundaries part of the hash, so "AB" then
            // "C" differs from "A" then "BC".
            texto_ += c.campo.em(r.bytes);
            texto_ += '\x1f';
        }
        resumo.chave = std::hash<std::string_view>{}(texto_);
        texto_.clear();
        for (const CampoLeiaute& c : modo.preferencia) {
            texto_ += c.em(r.bytes);
            texto_ += '\x1f';
        }
        resumo.preferencia = std::hash<std::string_view>{}(texto_);
        // The handle is reset and reused for each record. The length text is fed after the bytes,
        // so equal bytes with a different reported length give a different digest.
        gcry_md_reset(hash_);
        gcry_md_write(hash_, r.bytes.data(), r.bytes.size());
        const std::string tamanho = std::to_string(r.tamanho);
        gcry_md_write(hash_, tamanho.data(), tamanho.size());
        std::memcpy(resumo.conteudo.data(), gcry_md_read(hash_, GCRY_MD_SHA256), sizeof resumo.conteudo);
        return resumo;
    }

private:
    gcry_md_hd_t hash_ = nullptr;
    std::string texto_;
};

struct LadoArquivo {
    const FonteEntrega* fonte = nullptr;
    std::string caminho; // empty: the delivery lacks this file
    std::vector<Resumo> resumos;
};

struct Par {
    long long linhaAtual = 0;
    long long linhaAnterior = 0;
};

// First pass: every record's digest. A record of the wrong length is compared as it
// is, and said so.
void Resumir(LadoArquivo& lado, const ModoComparacao& modo, int tipo, const std::string& nome, const char* qual,
             ColetorAchados& achados, std::array<Moeda, 12>* debitos, std::array<Moeda, 12>* creditos)
{
    // An absent file leaves its list empty, so every record on the other side comes out as added
    // or removed.
    if (lado.caminho.empty())
        return;
    auto leitura = lado.fonte->abrir(lado.caminho);
    // Room for every record at once: a vector that doubles as it fills holds, for a
    // moment, one and a half times what it keeps.
    constexpr std::uint64_t MAX_RESERVA = std::uint64_t{1} << 25;
    // Estimates the record count as file bytes divided by layout length plus two, plus one, capped
    // at 2^25: 1 000 000 bytes with a 98-byte layout reserve 10 001 entries.
    lado.resumos.reserve(static_cast<std::size_t>(
        std::min(leitura->bytes() / static_cast<std::uint64_t>(modo.leiaute->tamanho + 2) + 1, MAX_RESERVA)));
    LeitorRegistros leitor(leitura->fluxo());
    Resumidor resumidor;
    RegistroLido r;
    while (leitor.proximo(r)) {
        // A record of the wrong length is still summarised and compared; only a warning is added.
        if (r.tamanho != static_cast<std::size_t>(modo.leiaute->tamanho))
            achados.adicionar(tipo, nome, r.numero, "comparacao-tamanho", Gravidade::Aviso, std::to_string(r.tamanho),
                              {},
                              std::string("registro de ") + std::to_string(r.tamanho) + " bytes na entrega " + qual +
                                  ", o leiaute pede " + std::to_string(modo.leiaute->tamanho) +
                                  "; comparado como está"_w1252);
        lado.resumos.push_back(resumidor.resumir(modo, r));
        // Only the balances file passes totals. Each record's debits and credits go to its month;
        // a record whose date fails to read or whose month is outside 1 to 12 is left out, and an
        // unreadable amount counts as zero.
        if (debitos) {
            const auto data = LerData(LeiauteSaldoMensal::DATA.em(r.bytes));
            const auto d = LerValor17(LeiauteSaldoMensal::DEBITOS.em(r.bytes));
            const auto c = LerValor17(LeiauteSaldoMensal::CREDITOS.em(r.bytes));
            if (data && data->mes >= 1 && data->mes <= 12) {
                (*debitos)[data->mes - 1] += Moeda::deEscalado(d.value_or(0) * 100);
                (*creditos)[data->mes - 1] += Moeda::deEscalado(c.value_or(0) * 100);
            }
        }
    }
    leitura->verificar();
}

// Orders by key, then content, then line, so one key's records sit together, equal contents are
// adjacent, and equal records keep line order.
bool MenorResumo(const Resumo& a, const Resumo& b)
{
    if (a.chave != b.chave)
        return a.chave < b.chave;
    if (a.conteudo != b.conteudo)
        return a.conteudo < b.conteudo;
    return a.linha < b.linha;
}

// The records of one key that found no equal partner: those that agree on the
// preferred fields pair first, then the rest in line order; what is left over was
// added or removed.
void ParearSobras(std::vector<const Resumo*>& atual, std::vector<const Resumo*>& anterior, std::vector<Par>& pares)
{
    // Orders by preference hash, with ties broken by line, so equal preferences line up for the
    // merge below.
    const auto porPreferencia = [](const Resumo* a, const Resumo* b) {
        return a->preferencia != b->preferencia ? a->preferencia < b->preferencia : a->linha < b->linha;
    };
    std::sort(atual.begin(), atual.end(), porPreferencia);
    std::sort(anterior.begin(), anterior.end(), porPreferencia);
    std::vector<const Resumo*> restoAtual, restoAnterior;
    std::size_t i = 0, j = 0;
    // Merges the two sorted lists: equal preference hashes pair one to one in line order, and the
    // record with the smaller hash is set aside.
    while (i < atual.size() && j < anterior.size()) {
        if (atual[i]->preferencia == anterior[j]->preferencia)
            pares.push_back({atual[i++]->linha, anterior[j++]->linha});
        else if (atual[i]->preferencia < anterior[j]->preferencia)
            restoAtual.push_back(atual[i++]);
        else
            restoAnterior.push_back(anterior[j++]);
    }
    restoAtual.insert(restoAtual.end(), atual.begin() + static_cast<std::ptrdiff_t>(i), atual.end());
    restoAnterior.insert(restoAnterior.end(), anterior.begin() + static_cast<std::ptrdiff_t>(j), anterior.end());
    const auto porLinha = [](const Resumo* a, const Resumo* b) { return a->linha < b->linha; };
    std::sort(restoAtual.begin(), restoAtual.end(), porLinha);
    std::sort(restoAnterior.begin(), restoAnterior.end(), porLinha);
    const std::size_t n = std::max(restoAtual.size(), restoAnterior.size());
    for (std::size_t k = 0; k < n; ++k)
        pares.push_back(
            {k < restoAtual.size() ? restoAtual[k]->linha : 0, k < restoAnterior.size() ? restoAnterior[k]->linha : 0});
}

// The records without an equal partner, as pairs (changed), or with one side 0 (added
// or removed). Both lists are sorted by it.
std::vector<Par> Diferencas(std::vector<Resumo>& atual, std::vector<Resumo>& anterior)
{
    // Both sides must be sorted by MenorResumo for the merge below; the callers' vectors are
    // reordered in place.
    std::sort(atual.begin(), atual.end(), MenorResumo);
    std::sort(anterior.begin(), anterior.end(), MenorResumo);
    std::vector<Par> pares;
    std::vector<const Resumo*> sobraAtual, sobraAnterior;
    std::size_t i = 0, j = 0;
    while (i < atual.size() || j < anterior.size()) {
        std::uint64_t chave = 0;
        // Takes the smaller of the two head keys; when one side is exhausted, the other side's key
        // is used.
        if (j >= anterior.size() || (i < atual.size() && atual[i].chave <= anterior[j].chave))
            chave = atual[i].chave;
        else
            chave = anterior[j].chave;
        sobraAtual.clear();
        sobraAnterior.clear();
        // Within a key the contents are sorted, so an equal digest on both sides cancels one
        // record from each, and the smaller unequal one is set aside. Example: current contents x,
        // y and previous x, z: the two x records cancel, and y and z go to ParearSobras.
        while (i < atual.size() && atual[i].chave == chave && j < anterior.size() && anterior[j].chave == chave) {
            if (atual[i].conteudo == anterior[j].conteudo) {
                ++i;
                ++j;
            } else if (atual[i].conteudo < anterior[j].conteudo) {
                sobraAtual.push_back(&atual[i++]);
            } else {
                sobraAnterior.push_back(&anterior[j++]);
            }
        }
        // Whatever remains of this key on either side has no equal partner.
        for (; i < atual.size() && atual[i].chave == chave; ++i)
            sobraAtual.push_back(&atual[i]);
        for (; j < anterior.size() && anterior[j].chave == chave; ++j)
            sobraAnterior.push_back(&anterior[j]);
        if (!sobraAtual.empty() || !sobraAnterior.empty())
            ParearSobras(sobraAtual, sobraAnterior, pares);
    }
    return pares;
}

// Second pass: the bytes of the records a difference shows, and nothing past the
// last of them.
std::map<long long, std::string> Buscar(const LadoArquivo& lado, const std::set<long long>& linhas)
{
    std::map<long long, std::string> registros;
    if (lado.caminho.empty() || linhas.empty())
        return registros;
    auto leitura = lado.fonte->abrir(lado.caminho);
    LeitorRegistros leitor(leitura->fluxo());
    RegistroLido r;
    // The set is sorted, so reading stops after the last line needed.
    const long long ultima = *linhas.rbegin();
    while (leitor.proximo(r) && r.numero <= ultima)
        if (linhas.count(r.numero))
            registros[r.numero] = r.bytes;
    leitura->verificar();
    return registros;
}

// A field's text whole: a history that changed after its fortieth character must show
// where.
std::string CitarInteiro(std::string_view valor)
{
    // Keeps the whole text, not a shortened one; non-printable bytes show as '?'.
    std::string saida = "«"_w1252;
    for (const char c : valor)
        saida.push_back(ByteImprimivel(static_cast<unsigned char>(c)) ? c : '?');
    return saida + "»"_w1252;
}

std::string ValorTexto(std::string_view campo)
{
    // A field that parses as an amount is formatted by Centavos; anything else is quoted as it
    // stands.
    if (const auto v = LerValor17(campo))
        return Centavos(*v);
    return Citar(campo);
}

// A balance as the file gives it, with its letter: «70,00 D».
struct Saldo {
    std::string texto;
    std::optional<Moeda> valor;
};

Saldo SaldoDoCampo(std::string_view registro, const CampoLeiaute& valor, const CampoLeiaute& indicador)
{
    const std::string_view letra = indicador.em(registro);
    const auto v = LerValor17(valor.em(registro));
    Saldo s;
    s.texto = ValorTexto(valor.em(registro)) + " " +
              (letra.empty() || letra == " " ? std::string("(sem letra)") : Citar(letra));
    // D gives a positive amount and C a negative one; any other letter, or an unreadable amount,
    // leaves the value empty.
    if (v && (letra == "D" || letra == "C"))
        s.valor = Moeda::deEscalado((letra == "D" ? *v : -*v) * 100);
    // With D or C the text shows the letter unquoted; otherwise a blank or empty letter shows as
    // "(sem letra)", and any other letter is quoted.
    if (letra == "D" || letra == "C")
        s.texto = ValorTexto(valor.em(registro)) + " " + std::string(letra);
    return s;
}

std::optional<Moeda> ValorMoeda(std::string_view campo)
{
    if (const auto v = LerValor17(campo))
        return Moeda::deEscalado(*v * 100);
    return std::nullopt;
}

std::string TextoCampo(const CampoLeiaute& c, std::string_view registro)
{
    const std::string_view bytes = c.em(registro);
    if (c.tipo == TipoCampo::Valor)
        return ValorTexto(bytes);
    return CitarInteiro(SemBrancosFinais(bytes));
}

std::string TextoChave(const ModoComparacao& modo, std::string_view registro)
{
    std::string texto;
    for (const CampoNomeado& c : modo.chave) {
        if (!texto.empty())
            texto += ", ";
        texto += std::string(c.nome) + " " + TextoCampo(c.campo, registro);
    }
    return texto;
}

// The balances file's fields as amounts: the two balances with their letters.
std::vector<CampoDiferente> CamposSaldo(std::string_view anterior, std::string_view atual, bool soDiferentes)
{
    using S = LeiauteSaldoMensal;
    std::vector<CampoDiferente> campos;
    const auto saldo = [&](const char* nome, const CampoLeiaute& valor, const CampoLeiaute& letra) {
        const Saldo a = SaldoDoCampo(anterior, valor, letra);
        const Saldo b = SaldoDoCampo(atual, valor, letra);
        // A balance counts as changed when its amount or its letter differs in bytes; with
        // soDiferentes false, all four fields are listed.
        if (!soDiferentes || valor.em(anterior) != valor.em(atual) || letra.em(anterior) != letra.em(atual))
            campos.push_back({nome, a.texto, b.texto, a.valor, b.valor});
    };
    const auto movimento = [&](const char* nome, const CampoLeiaute& valor) {
        if (!soDiferentes || valor.em(anterior) != valor.em(atual))
            campos.push_back({nome, ValorTexto(valor.em(anterior)), ValorTexto(valor.em(atual)),
                              ValorMoeda(valor.em(anterior)), ValorMoeda(valor.em(atual))});
    };
    saldo("saldo inicial", S::SALDO_INICIAL, S::INDICADOR_INICIAL);
    movimento("débitos"_w1252, S::DEBITOS);
    movimento("créditos"_w1252, S::CREDITOS);
    saldo("saldo final", S::SALDO_FINAL, S::INDICADOR_FINAL);
    return campos;
}

DiferencaRegistro Descrever(const ModoComparacao& modo, TipoArquivo tipo, const Par& par, const std::string* atual,
                            const std::string* anterior)
{
    DiferencaRegistro d;
    d.linhaAtual = par.linhaAtual;
    d.linhaAnterior = par.linhaAnterior;
    // At least one side must be given: a missing previous record means added, and a missing
    // current record means removed.
    d.tipo = !anterior ? TipoDiferenca::Incluido : !atual ? TipoDiferenca::Excluido : TipoDiferenca::Alterado;
    const std::string& referencia = atual ? *atual : *anterior;
    d.chave = TextoChave(modo, referencia);
    if (tipo == TipoArquivo::SaldoMensal) {
        // The trimmed account field: for 24110101 the entity below is 01, and a field of six
        // characters or fewer gives no entity.
        d.conta = std::string(SemBrancosFinais(LeiauteSaldoMensal::CONTA.em(referencia)));
        // The account field is the six-digit account code followed by the entity's.
        d.empresa = d.conta.size() > 6 ? d.conta.substr(6) : std::string();
        if (const auto data = LerData(LeiauteSaldoMensal::DATA.em(referencia)))
            d.mes = data->mes;
        // Replaces the generic key text; a month below 10 gets a leading zero, and an unreadable
        // date is quoted raw.
        d.chave =
            "conta " + Citar(d.conta) + " no mês "_w1252 +
            (d.mes ? (d.mes < 10 ? "0" : "") + std::to_string(d.mes) : Citar(LeiauteSaldoMensal::DATA.em(referencia)));
        const std::string vazio;
        // A changed record lists only the differing fields. An added or removed record lists all
        // four, with its missing side read from an empty string and then cleared below.
        d.campos = CamposSaldo(anterior ? *anterior : vazio, atual ? *atual : vazio, d.tipo == TipoDiferenca::Alterado);
        if (d.tipo != TipoDiferenca::Alterado)
            for (CampoDiferente& c : d.campos) {
                // Only one side has the record: its values, and no "other" side.
                if (d.tipo == TipoDiferenca::Incluido)
                    c.anterior.clear(), c.valorAnterior.reset();
                else
                    c.atual.clear(), c.valorAtual.reset();
            }
        return d;
    }
    for (const CampoNomeado& c : modo.outros) {
        if (d.tipo == TipoDiferenca::Alterado) {
            // Fields are compared as raw bytes first, and only the differing ones are rendered.
            if (c.campo.em(*anterior) == c.campo.em(*atual))
                continue;
            std::string textoAnterior = TextoCampo(c.campo, *anterior);
            std::string textoAtual = TextoCampo(c.campo, *atual);
            // A record cut short loses trailing blanks, not content: its length tells it.
            if (textoAnterior == textoAtual && atual->size() != anterior->size())
                continue;
            d.campos.push_back({c.nome, std::move(textoAnterior), std::move(textoAtual), {}, {}});
            if (c.campo.tipo == TipoCampo::Valor) {
                d.campos.back().valorAnterior = ValorMoeda(c.campo.em(*anterior));
                d.campos.back().valorAtual = ValorMoeda(c.campo.em(*atual));
            }
        } else if (c.campo.tipo != TipoCampo::Brancos) {
            const std::string texto = TextoCampo(c.campo, referencia);
            CampoDiferente campo{c.nome, {}, {}, {}, {}};
            (d.tipo == TipoDiferenca::Incluido ? campo.atual : campo.anterior) = texto;
            if (c.campo.tipo == TipoCampo::Valor)
                (d.tipo == TipoDiferenca::Incluido ? campo.valorAtual : campo.valorAnterior) =
                    ValorMoeda(c.campo.em(referencia));
            d.campos.push_back(std::move(campo));
        }
    }
    // A length difference gets its own entry, because the field loop skips differences that are
    // only missing trailing blanks.
    if (d.tipo == TipoDiferenca::Alterado && atual->size() != anterior->size())
        d.campos.push_back({"tamanho", std::to_string(anterior->size()), std::to_string(atual->size()), {}, {}});
    return d;
}

long long OrdemPar(const Par& p)
{
    // Position used to order the differences: the current line, or the previous line for a removed
    // record.
    return p.linhaAtual ? p.linhaAtual : p.linhaAnterior;
}

void CompararArquivo(ComparacaoConjunto& resultado, int tipo, const FonteEntrega& atual, const FonteEntrega& anterior,
                     ColetorAchados& achados)
{
    const ModoComparacao& modo = Modos()[static_cast<std::size_t>(tipo)];
    ComparacaoArquivo& arquivo = resultado.arquivos[static_cast<std::size_t>(tipo)];
    const ArquivoDoConjunto& a = resultado.conjuntoAtual.arquivos[static_cast<std::size_t>(tipo)];
    const ArquivoDoConjunto& b = resultado.conjuntoAnterior.arquivos[static_cast<std::size_t>(tipo)];
    arquivo.nome = a.nome.empty() ? b.nome : a.nome;
    arquivo.noAtual = !a.caminho.empty();
    arquivo.noAnterior = !b.caminho.empty();
    // A file in one delivery only gives a warning, and its records are still compared against an
    // empty side.
    if (arquivo.noAtual != arquivo.noAnterior)
        achados.adicionar(tipo, arquivo.nome, 0, "comparacao-arquivo", Gravidade::Aviso, "", {},
                          std::string("o arquivo só está na entrega "_w1252) +
                              (arquivo.noAtual ? "atual" : "anterior"));
    if (!arquivo.noAtual && !arquivo.noAnterior)
        return;
    // Equal receipts say the file is the one delivered before, without reading it.
    if (arquivo.noAtual && arquivo.noAnterior) {
        const auto hashAtual = atual.sha256Recibo(a.nome);
        const auto hashAnterior = anterior.sha256Recibo(b.nome);
        // If either receipt lacks a digest, the file is compared record by record. On a match, the
        // record counts and the difference list keep their defaults.
        if (hashAtual && hashAnterior && *hashAtual == *hashAnterior) {
            arquivo.inalteradoPeloRecibo = true;
            return;
        }
    }
    const bool saldos = static_cast<TipoArquivo>(tipo) == TipoArquivo::SaldoMensal;
    std::array<Moeda, 12> debitosAtual{}, creditosAtual{}, debitosAnterior{}, creditosAnterior{};
    LadoArquivo ladoAtual{&atual, a.caminho, {}};
    LadoArquivo ladoAnterior{&anterior, b.caminho, {}};
    Resumir(ladoAtual, modo, tipo, arquivo.nome, "atual", achados, saldos ? &debitosAtual : nullptr,
            saldos ? &creditosAtual : nullptr);
    Resumir(ladoAnterior, modo, tipo, arquivo.nome, "anterior", achados, saldos ? &debitosAnterior : nullptr,
            saldos ? &creditosAnterior : nullptr);
    arquivo.registrosAtual = static_cast<long long>(ladoAtual.resumos.size());
    arquivo.registrosAnterior = static_cast<long long>(ladoAnterior.resumos.size());
    std::vector<Par> pares = Diferencas(ladoAtual.resumos, ladoAnterior.resumos);
    // The summaries are released before the second pass, which needs only the pairs.
    ladoAtual.resumos = {};
    ladoAnterior.resumos = {};
    // These counts cover every difference, including those later left out of the list.
    for (const Par& p : pares)
        (p.linhaAnterior == 0 ? arquivo.incluidos : p.linhaAtual == 0 ? arquivo.excluidos : arquivo.alterados) += 1;
    std::sort(pares.begin(), pares.end(), [](const Par& x, const Par& y) { return OrdemPar(x) < OrdemPar(y); });
    // The balances' totals need every difference; the other files' lists stop growing.
    const std::size_t mostrados =
        saldos ? pares.size() : std::min(pares.size(), ComparacaoArquivo::DIFERENCAS_GUARDADAS);
    std::set<long long> linhasAtual, linhasAnterior;
    for (std::size_t k = 0; k < mostrados; ++k) {
        if (pares[k].linhaAtual)
            linhasAtual.insert(pares[k].linhaAtual);
        if (pares[k].linhaAnterior)
            linhasAnterior.insert(pares[k].linhaAnterior);
    }
    // Each side is reread only if it has lines to fetch.
    const auto registrosAtual = Buscar(ladoAtual, linhasAtual);
    const auto registrosAnterior = Buscar(ladoAnterior, linhasAnterior);
    std::set<std::string> contas;
    std::set<int> meses;
    for (std::size_t k = 0; k < mostrados; ++k) {
        const auto ra = registrosAtual.find(pares[k].linhaAtual);
        const auto rb = registrosAnterior.find(pares[k].linhaAnterior);
        DiferencaRegistro d = Descrever(modo, static_cast<TipoArquivo>(tipo), pares[k],
                                        ra == registrosAtual.end() ? nullptr : &ra->second,
                                        rb == registrosAnterior.end() ? nullptr : &rb->second);
        if (saldos) {
            contas.insert(d.conta);
            meses.insert(d.mes);
        }
        // For balances every pair is described, so the account and month counts are complete, but
        // only the first DIFERENCAS_GUARDADAS are stored.
        if (arquivo.diferencas.size() < ComparacaoArquivo::DIFERENCAS_GUARDADAS)
            arquivo.diferencas.push_back(std::move(d));
    }
    // The number of differences found but not listed.
    arquivo.diferencasOmitidas = static_cast<long long>(pares.size() - arquivo.diferencas.size());
    if (saldos) {
        // Distinct accounts and months among the differing balance records; the debit and credit
        // differences come instead from every record's monthly totals.
        resultado.contasSaldos = static_cast<long long>(contas.size());
        resultado.mesesSaldos = static_cast<long long>(meses.size());
        for (std::size_t m = 0; m < 12; ++m) {
            resultado.diferencaDebitos[m] = debitosAtual[m] - debitosAnterior[m];
            resultado.diferencaCreditos[m] = creditosAtual[m] - creditosAnterior[m];
        }
    }
}

} // namespace

bool ComparacaoConjunto::igual() const
{
    // A set found in only one delivery is never equal, whatever its files say.
    if (noAtual != noAnterior)
        return false;
    return std::all_of(arquivos.begin(), arquivos.end(), [](const ComparacaoArquivo& a) { return a.igual(); });
}

std::vector<ComparacaoConjunto> CompararEntregas(const FonteEntrega& atual, const FonteEntrega& anterior,
                                                 const std::optional<std::string>& empresa)
{
    // Keyed by entity, so each entity's sets from both deliveries meet in one entry, and the
    // results come out in entity order.
    std::map<std::string, ComparacaoConjunto> porEmpresa;
    for (ConjuntoArquivos& c : atual.conjuntos(empresa)) {
        ComparacaoConjunto& r = porEmpresa[c.empresa];
        r.empresa = c.empresa;
        r.noAtual = true;
        r.conjuntoAtual = std::move(c);
    }
    for (ConjuntoArquivos& c : anterior.conjuntos(empresa)) {
        ComparacaoConjunto& r = porEmpresa[c.empresa];
        r.empresa = c.empresa;
        r.noAnterior = true;
        r.conjuntoAnterior = std::move(c);
    }
    std::vector<ComparacaoConjunto> resultados;
    for (auto& [e, r] : porEmpresa) {
        // A set in one delivery only is itself the difference; its records are not listed.
        if (r.noAtual && r.noAnterior) {
            // Each set gets its own collector, and file types run in index order, so its findings
            // follow the set's file order.
            ColetorAchados achados;
            for (int tipo = 0; tipo < TIPOS_ARQUIVO; ++tipo)
                CompararArquivo(r, tipo, atual, anterior, achados);
            r.achados = achados.grupos();
        } else {
            // Only the file names and presence flags are filled for a set found in one delivery.
            const ConjuntoArquivos& presente = r.noAtual ? r.conjuntoAtual : r.conjuntoAnterior;
            for (int tipo = 0; tipo < TIPOS_ARQUIVO; ++tipo) {
                ComparacaoArquivo& arquivo = r.arquivos[static_cast<std::size_t>(tipo)];
                arquivo.nome = presente.arquivos[static_cast<std::size_t>(tipo)].nome;
                (r.noAtual ? arquivo.noAtual : arquivo.noAnterior) =
                    !presente.arquivos[static_cast<std::size_t>(tipo)].caminho.empty();
            }
        }
        resultados.push_back(std::move(r));
    }
    return resultados;
}
