/*
 * Validates one set of fixed-width record files (chart of accounts, cost centres, journal and
 * monthly balances) and returns grouped findings with per-month totals. ValidarConjunto runs a
 * Validador, which reads the four files in ORDEM_LEITURA. It checks each record's layout and
 * fields as it goes and fills maps keyed by account, by account and month, or by day and entity.
 * executar then runs the cross-file checks over those maps in a fixed order and takes the counts
 * from the ColetorAchados. The year is the one given or, failing that, the first readable date in
 * the files.
 */
#include "validation/Validacao.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "format/Inteiro.h"
#include "format/LeiauteArquivos.h"
#include "format/Literal1252.h"
#include "format/Plataforma.h"
#include "format/Texto1252.h"
#include "format/TextoAscii.h"
#include "validation/LeitorRegistros.h"
#include "validation/RegrasValidacao.h"
#include "validation/ValoresValidacao.h"

namespace {

using CC = LeiauteCentroCusto;
using LD = LeiauteLancamentos;
using SM = LeiauteSaldoMensal;
using PC = LeiautePlanoContas;

// The files are read in the order the cross-file checks need: the chart and the cost
// centres are the references the journal and the balances are checked against.
constexpr TipoArquivo ORDEM_LEITURA[] = {TipoArquivo::PlanoContas, TipoArquivo::CentroCusto, TipoArquivo::Lancamentos,
                                         TipoArquivo::SaldoMensal};

// Every layout opens with its date; the journal's field stands for the four.
constexpr CampoLeiaute DATA = LD::DATA;
// Fails the build unless every layout's date ends where the journal's does, because DATA is
// applied to records of all four types.
static_assert(CC::DATA.fim() == DATA.fim() && SM::DATA.fim() == DATA.fim() && PC::DATA.fim() == DATA.fim());

// Codes of the chart's first level (X00000) have no totalling account.
bool PrimeiroNivel(std::string_view conta)
{
    // Example: "100000" has "00000" after its first character and is first level; "110000" is not.
    // Any code shorter than six characters is never first level.
    return conta.size() >= 6 && conta.substr(1, 5) == "00000";
}

bool CodigoSintetico(std::string_view conta)
{
    // Judged by the code alone: "241100" looks synthetic and "24110101" does not. The chart's own
    // S/A letter is a separate matter.
    return conta.size() >= 6 && conta.substr(4, 2) == "00";
}

// A chart entry: the type letter as read (which may be neither S nor A) and the line where the
// code first appeared, which duplicate messages cite.
struct ContaPlano {
    char tipo;
    long long linha;
};

// Sums in cents, a record count and the line of the first record. The same shape serves the
// per-account-month journal sums and the per-day-and-entity balance check.
struct MovimentoDiario {
    std::int64_t debitos = 0;
    std::int64_t creditos = 0;
    long long registros = 0;
    long long linha = 0;
};

struct SaldoDoMes {
    std::int64_t debitos = 0;
    std::int64_t creditos = 0;
    long long linha = 0;
    // Set only when both the debits and credits fields parsed. The journal comparison skips
    // records where it is false.
    bool comparavel = false; // its amounts could be read
};

// The signed final balance (debit positive, credit negative) of an account's latest month seen. It
// is what the next month's opening balance is compared against.
struct UltimoSaldo {
    int mes;
    std::int64_t saldoFinal;
};

// The journal's movements without entity in an entity's set, told as one finding.
struct SemEntidade {
    // Only this many accounts are named in the text; any further distinct accounts are only
    // counted in outrasContas.
    static constexpr std::size_t CONTAS_CITADAS = 10;
    long long registros = 0;
    std::vector<long long> linhas;   // the first ones
    std::vector<std::string> contas; // the first distinct ones, in the order met
    std::unordered_set<std::string> vistas;
    long long outrasContas = 0;
};

// An entity's journal includes the movements without entity, their account field
// ending in entity 00, while the entity's balances take its own movements only (the
// file layout has that case). Not so for the consolidated set, nor for an entity whose
// code is itself 0.
bool SeparaSemEntidade(const std::string& empresa)
{
    // Any non-zero character makes it true: "03" separates, while "00" and an empty code do not.
    return empresa.find_first_not_of('0') != std::string::npos;
}

class Validador {
public:
    Validador(const ConjuntoArquivos& conjunto, std::optional<int> ano)
        : conjunto_(conjunto)
        , separaSemEntidade_(SeparaSemEntidade(conjunto.empresa))
    {
        resultado_.conjunto = conjunto;
        // With no year given, the files are opened an extra time just to read a first record. A
        // result of 0 turns off the year check in data().
        resultado_.ano = ano ? *ano : anoDosRegistros();
    }

    // Meant to run once: resultado_ is moved out at the end.
    ResultadoValidacao executar()
    {
        for (TipoArquivo tipo : ORDEM_LEITURA)
            lerArquivo(tipo);
        // The cross-file checks start only after all four files are read, because each needs maps
        // filled from the others. A totalling account may also be defined after the accounts that
        // name it.
        verificarTotalizadoras();
        verificarPartidasDobradas();
        verificarBalancetes();
        verificarDiarioContraSaldos();
        relatarSemEntidade();
        // Taken last, so the groups include relatarSemEntidade's single finding.
        resultado_.grupos = achados_.grupos();
        resultado_.erros = achados_.erros();
        resultado_.avisos = achados_.avisos();
        return std::move(resultado_);
    }

private:
    const std::string& nome(TipoArquivo tipo) const { return conjunto_.arquivos[static_cast<int>(tipo)].nome; }
    // lerArquivo stores a count of 0 or more for each file it read, and leaves an absent file's
    // slot untouched. An empty chart file therefore counts as present, and every account is then
    // reported as missing from it.
    bool presente(TipoArquivo tipo) const { return resultado_.totais.registros[static_cast<int>(tipo)] >= 0; }

    // A finding's text opens with its key: what the accountant looks up to correct it.
    void achar(TipoArquivo tipo, long long linha, const char* regra, Gravidade gravidade, const std::string& valor,
               const ChaveAchado& chave, const std::string& fato)
    {
        // With an empty key the fact stands alone; otherwise the stored text reads "key: fact".
        achados_.adicionar(static_cast<int>(tipo), nome(tipo), linha, regra, gravidade, valor, chave,
                           chave.vazia() ? fato : chave.texto() + ": " + fato);
    }
    void erro(TipoArquivo tipo, long long linha, const char* regra, const std::string& valor, const ChaveAchado& chave,
              const std::string& fato)
    {
        achar(tipo, linha, regra, Gravidade::Erro, valor, chave, fato);
    }
    // A difference of rounding (within `tolerancia` cents) is worth a look; more, and the
    // set would be rejected.
    void diferenca(TipoArquivo tipo, long long linha, const char* regra, std::int64_t falta, std::int64_t tolerancia,
                   const std::string& valor, const ChaveAchado& chave, const std::string& fato)
    {
        if (falta == 0)
            return;
        // Example with tolerancia 2: a shortfall of -2 cents is a warning and 3 cents is an error.
        const Gravidade g = std::llabs(falta) <= tolerancia ? Gravidade::Aviso : Gravidade::Erro;
        achar(tipo, linha, regra, g, valor, chave, fato);
    }

    // The key fields of a record where the record holds them; a date only when it is one.
    static ChaveAchado chaveDoRegistro(TipoArquivo tipo, const std::string& bytes)
    {
        const auto campo = [&bytes](const CampoLeiaute& c) {
            // A field past the end of a short record becomes empty instead of being read out of
            // range. Present fields are trimmed.
            return bytes.size() >= static_cast<std::size_t>(c.fim()) ? Aparar(c.em(bytes)) : std::string();
        };
        ChaveAchado chave;
        // The date enters the key only when it parses, so a garbled date is never shown as the
        // record's key.
        const auto data = bytes.size() >= static_cast<std::size_t>(DATA.fim()) ? LerData(DATA.em(bytes)) : std::nullopt;
        switch (tipo) {
        case TipoArquivo::CentroCusto: chave.centroCusto = campo(CC::CODIGO); break;
        case TipoArquivo::Lancamentos:
            chave.conta = campo(LD::CONTA);
            chave.centroCusto = campo(LD::CENTRO_CUSTO);
            if (data)
                chave.dia = std::string(DATA.em(bytes));
            break;
        case TipoArquivo::SaldoMensal:
            chave.conta = campo(SM::CONTA);
            if (data)
                chave.mes = data->mes;
            break;
        case TipoArquivo::PlanoContas: chave.conta = campo(PC::CONTA); break;
        }
        return chave;
    }

    const ChaveAchado& chave()
    {
        // Built at most once per record: lerArquivo resets chave_ before each one. Records without
        // findings never pay for it.
        if (!chave_)
            chave_ = chaveDoRegistro(atual_.tipo, atual_.registro->bytes);
        return *chave_;
    }

    int anoDosRegistros() const
    {
        // The first file whose first record holds a parseable date decides the year. This order
        // differs from ORDEM_LEITURA.
        for (TipoArquivo tipo :
             {TipoArquivo::PlanoContas, TipoArquivo::CentroCusto, TipoArquivo::SaldoMensal, TipoArquivo::Lancamentos}) {
            const std::string& caminho = conjunto_.arquivos[static_cast<int>(tipo)].caminho;
            if (caminho.empty())
                continue;
            VerificarArquivoComum(caminho);
            std::ifstream arquivo(CaminhoSistema(caminho), std::ios::binary);
            LeitorRegistros leitor(arquivo, 4096);
            RegistroLido registro;
            if (leitor.proximo(registro) && registro.bytes.size() >= static_cast<std::size_t>(DATA.fim()))
                if (auto data = LerData(DATA.em(registro.bytes)))
                    return data->ano;
        }
        // 0 when no file yields a date; data() then skips the year check.
        return 0;
    }

    void lerArquivo(TipoArquivo tipo)
    {
        const int i = static_cast<int>(tipo);
        const std::string& caminho = conjunto_.arquivos[i].caminho;
        if (caminho.empty()) {
            arquivoAusente(tipo);
            return;
        }
        VerificarArquivoComum(caminho);
        std::ifstream arquivo(CaminhoSistema(caminho), std::ios::binary);
        if (!arquivo)
            throw std::runtime_error("Não foi possível ler o arquivo "_w1252 + Cp1252DeUtf8(caminho));
        LeitorRegistros leitor(arquivo);
        RegistroLido registro;
        long long registros = 0;
        while (leitor.proximo(registro)) {
            ++registros;
            // atual_ points at the loop's local registro and is valid only during this iteration.
            // chave() reads it, so only per-record checks may call it; the later checks build
            // their keys themselves.
            atual_ = {tipo, &registro};
            chave_.reset();
            // A record of the wrong length gets no field checks, since the field offsets would not
            // line up. Only its reference key, if any, is kept.
            if (leiauteCorreto(tipo, registro))
                verificarCampos(tipo, registro);
            else
                guardarReferencia(tipo, registro);
        }
        // bad() covers read errors only; the normal end of the file sets eof and fail, which is
        // not an error here.
        if (arquivo.bad())
            throw std::runtime_error("Falha ao ler o arquivo " + Cp1252DeUtf8(caminho));
        // An empty file still gets a count of 0 and so counts as present, acting as a reference
        // with no entries.
        resultado_.totais.registros[i] = registros;
        if (registros == 0)
            erro(tipo, 0, regra::ARQUIVO_VAZIO, "", {}, "arquivo vazio: um arquivo presente precisa ter registros");
    }

    // The chart and the cost centres belong to every set. A run over a period without
    // movements writes neither the journal nor the balances, so those two missing
    // together is such a period; one without the other is a set cut short.
    void arquivoAusente(TipoArquivo tipo)
    {
        // Absence is judged by the path, not by presente(), so it also holds for files later in
        // ORDEM_LEITURA that have not been read yet.
        const auto ausente = [this](TipoArquivo t) { return conjunto_.arquivos[static_cast<int>(t)].caminho.empty(); };
        const std::string naoFeitas = "; as verificações que dependem dele não foram feitas"_w1252;
        // Cases: a chart or cost-centre file missing is always an error. Journal and balances both
        // missing gives one warning for each. Only one of the two missing is an error on that one.
        if (LeiauteDe(tipo).ausencia == AusenciaArquivo::Nunca) {
            erro(tipo, 0, regra::ARQUIVO_AUSENTE, "", {},
                 "arquivo ausente do conjunto: todo conjunto tem o plano de contas e os centros de custo" + naoFeitas);
        } else if (ausente(TipoArquivo::Lancamentos) && ausente(TipoArquivo::SaldoMensal)) {
            achar(tipo, 0, regra::ARQUIVO_AUSENTE, Gravidade::Aviso, "", {},
                  "arquivo ausente: sem movimento no período (nem lançamentos nem saldos mensais no conjunto)"_w1252);
        } else if (tipo == TipoArquivo::Lancamentos) {
            erro(tipo, 0, regra::ARQUIVO_AUSENTE, "", {},
                 "arquivo ausente do conjunto: há saldos mensais sem o arquivo de lançamentos"_w1252 + naoFeitas);
        } else {
            erro(tipo, 0, regra::ARQUIVO_AUSENTE, "", {},
                 "arquivo ausente do conjunto: há lançamentos sem o arquivo de saldos mensais"_w1252 + naoFeitas);
        }
    }

    bool leiauteCorreto(TipoArquivo tipo, const RegistroLido& r)
    {
        // Line-end and character faults are reported but do not reject the record; only a wrong
        // length does.
        if (r.fim == FimLinha::SoLf)
            erro(tipo, r.numero, regra::FIM_LINHA, "LF", chave(),
                 "linha terminada só por LF; cada registro termina com CR LF"_w1252);
        else if (r.fim == FimLinha::SemFim)
            erro(tipo, r.numero, regra::FIM_LINHA, "EOF", chave(),
                 "o arquivo termina sem CR LF depois do último registro"_w1252);
        // Only the first unprintable byte of a record is reported. Its position is given 1-based.
        for (std::size_t p = 0; p < r.bytes.size(); ++p) {
            const auto byte = static_cast<unsigned char>(r.bytes[p]);
            if (!ByteImprimivel(byte)) {
                const std::string codigo = CodigoByte(byte);
                erro(tipo, r.numero, regra::CARACTERE, codigo, chave(),
                     "caractere " + codigo + " na posição "_w1252 + std::to_string(p + 1) +
                         " não é um caractere imprimível do Windows-1252"_w1252);
                break;
            }
        }
        const auto esperado = static_cast<std::size_t>(LEIAUTES[static_cast<int>(tipo)]->tamanho);
        if (r.tamanho != esperado) {
            erro(tipo, r.numero, regra::TAMANHO, std::to_string(r.tamanho), chave(),
                 "registro com " + std::to_string(r.tamanho) + " caracteres; o leiaute pede " +
                     std::to_string(esperado));
            return false;
        }
        return true;
    }

    // A reference record of the wrong length still names its key where the key should
    // be; keeping it spares the journal and the balances a cascade of misses that only
    // repeat the one layout fault.
    void guardarReferencia(TipoArquivo tipo, const RegistroLido& r)
    {
        // try_emplace keeps the first line for a code. A later well-formed record with the same
        // code is then reported by centroCusto as repeated, citing this line. A record too short
        // to reach the field keeps nothing.
        if (tipo == TipoArquivo::CentroCusto && r.bytes.size() >= static_cast<std::size_t>(CC::CODIGO.fim()))
            centros_.try_emplace(Aparar(CC::CODIGO.em(r.bytes)), r.numero);
        else if (tipo == TipoArquivo::PlanoContas && r.bytes.size() >= static_cast<std::size_t>(PC::TIPO.fim()))
            plano_.try_emplace(Aparar(PC::CONTA.em(r.bytes)), ContaPlano{PC::TIPO.em(r.bytes)[0], r.numero});
    }

    void verificarCampos(TipoArquivo tipo, const RegistroLido& r)
    {
        switch (tipo) {
        case TipoArquivo::CentroCusto: return centroCusto(r);
        case TipoArquivo::Lancamentos: return lancamento(r);
        case TipoArquivo::SaldoMensal: return saldoMensal(r);
        case TipoArquivo::PlanoContas: return plano(r);
        }
    }

    // The date field; nullopt when it is not a calendar date (already reported).
    std::optional<DataCampo> data(TipoArquivo tipo, const RegistroLido& r, const char* campo)
    {
        // This runs only after leiauteCorreto accepted the length, so the field lies within the
        // record.
        const std::string_view texto = DATA.em(r.bytes);
        const auto lida = LerData(texto);
        // The fault is in the date: the key names the record without it.
        const auto semData = [this] {
            ChaveAchado c = chave();
            c.dia.clear();
            return c;
        };
        if (!lida) {
            erro(tipo, r.numero, regra::DATA, std::string(texto), semData(),
                 std::string(campo) + " " + Citar(texto) + " não é uma data ddmmaaaa válida"_w1252);
            return std::nullopt;
        }
        // Year 0 means none was found, so any year passes.
        if (resultado_.ano != 0 && lida->ano != resultado_.ano)
            erro(tipo, r.numero, regra::DATA_EXERCICIO, std::string(texto), semData(),
                 std::string(campo) + " " + Citar(texto) + " fora do exercício "_w1252 +
                     std::to_string(resultado_.ano));
        return lida;
    }

    void dataDeAtualizacao(TipoArquivo tipo, const RegistroLido& r)
    {
        const auto lida = data(tipo, r, "data de atualização"_w1252);
        // The update date of the chart and the cost centres must be day 01 of month 01. Its year
        // is checked separately by data().
        if (lida && (lida->dia != 1 || lida->mes != 1))
            erro(tipo, r.numero, regra::DATA_ATUALIZACAO, std::string(DATA.em(r.bytes)), chave(),
                 "data de atualização "_w1252 + Citar(DATA.em(r.bytes)) + " não é 1º de janeiro do exercício"_w1252);
    }

    std::optional<std::int64_t> valor(TipoArquivo tipo, const RegistroLido& r, const CampoLeiaute& onde,
                                      const char* campo)
    {
        const std::string_view texto = onde.em(r.bytes);
        const auto lido = LerValor17(texto);
        // A nullopt value is reported here, and callers then skip the sums that depend on it.
        if (!lido)
            erro(tipo, r.numero, regra::VALOR, std::string(texto), chave(),
                 std::string(campo) + " " + Citar(texto) + " não tem 17 dígitos"_w1252);
        return lido;
    }

    std::optional<char> indicador(TipoArquivo tipo, const RegistroLido& r, const CampoLeiaute& onde, const char* campo)
    {
        // Only the field's first character is examined.
        const char letra = onde.em(r.bytes)[0];
        if (letra == 'D' || letra == 'C')
            return letra;
        erro(tipo, r.numero, regra::INDICADOR, std::string(1, letra), chave(),
             std::string(campo) + " " + Citar(std::string_view(&letra, 1)) + " não é «D» nem «C»"_w1252);
        return std::nullopt;
    }

    // An account of the journal or of the balances must be an analytic account of the
    // chart. A posting on a synthetic account is only worth a look.
    void contaNoPlano(TipoArquivo tipo, const RegistroLido& r, const std::string& conta)
    {
        // With no chart there is nothing to look up. The absence is already one error, and each
        // account would otherwise add another.
        if (!presente(TipoArquivo::PlanoContas))
            return;
        const auto it = plano_.find(conta);
        if (it == plano_.end()) {
            erro(tipo, r.numero, regra::CONTA_PLANO, conta, chave(), "não está no arquivo do plano de contas"_w1252);
        } else if (it->second.tipo != 'A') {
            if (CodigoSintetico(conta) && it->second.tipo == 'S')
                achar(tipo, r.numero, regra::CONTA_SINTETICA, Gravidade::Aviso, conta, chave(),
                      "movimento em conta sintética"_w1252);
            else
                erro(tipo, r.numero, regra::CONTA_PLANO, conta, chave(),
                     "não está no plano de contas como analítica (A)"_w1252);
        }
    }

    void plano(const RegistroLido& r)
    {
        const auto tipo = TipoArquivo::PlanoContas;
        dataDeAtualizacao(tipo, r);
        const std::string conta = Aparar(PC::CONTA.em(r.bytes));
        const char tipoConta = PC::TIPO.em(r.bytes)[0];
        if (tipoConta != 'S' && tipoConta != 'A')
            erro(tipo, r.numero, regra::TIPO_CONTA, std::string(1, tipoConta), chave(),
                 "tipo da conta " + Citar(std::string_view(&tipoConta, 1)) + " não é «S» nem «A»"_w1252);
        const std::string totalizadora = Aparar(PC::TOTALIZADORA.em(r.bytes));
        if (totalizadora.empty()) {
            // Only first-level accounts may leave the totalling account blank.
            if (!PrimeiroNivel(conta))
                erro(tipo, r.numero, regra::TOTALIZADORA, conta, chave(),
                     "conta totalizadora em branco numa conta que não é de primeiro nível"_w1252);
        } else {
            // Checked later in verificarTotalizadoras, since the totalling account may appear
            // further down the file.
            totalizadoras_.push_back({totalizadora, conta, r.numero});
        }
        // A record with an invalid type letter is still stored, so postings to it fall to the "not
        // analytic" error rather than "not in chart".
        const auto [it, nova] = plano_.try_emplace(conta, ContaPlano{tipoConta, r.numero});
        if (!nova)
            erro(tipo, r.numero, regra::DUPLICADO, conta, chave(),
                 "repetida (já na linha "_w1252 + std::to_string(it->second.linha) + ")");
    }

    void centroCusto(const RegistroLido& r)
    {
        const auto tipo = TipoArquivo::CentroCusto;
        dataDeAtualizacao(tipo, r);
        const std::string codigo = Aparar(CC::CODIGO.em(r.bytes));
        // Duplicates keep the first line, which the message cites.
        const auto [it, novo] = centros_.try_emplace(codigo, r.numero);
        if (!novo)
            erro(tipo, r.numero, regra::DUPLICADO, codigo, chave(),
                 "repetido (já na linha "_w1252 + std::to_string(it->second) + ")");
    }

    void lancamento(const RegistroLido& r)
    {
        const auto tipo = TipoArquivo::Lancamentos;
        // All field checks run even when an earlier one failed, so one record can yield several
        // findings.
        const auto quando = data(tipo, r, "data do lançamento"_w1252);
        const std::string conta = Aparar(LD::CONTA.em(r.bytes));
        contaNoPlano(tipo, r, conta);
        const std::string centro = Aparar(LD::CENTRO_CUSTO.em(r.bytes));
        if (presente(TipoArquivo::CentroCusto) && !centros_.count(centro))
            erro(tipo, r.numero, regra::CENTRO_CUSTO, centro, chave(),
                 "centro de custo " + Citar(centro) + " não está no arquivo de centros de custo"_w1252);
        const auto quanto = valor(tipo, r, LD::VALOR, "valor");
        const auto letra = indicador(tipo, r, LD::INDICADOR, "indicador de débito/crédito"_w1252);
        // A record with any unreadable date, amount or indicator adds to no sum.
        if (!quando || !quanto || !letra)
            return;
        const bool debito = *letra == 'D';
        // A calendar month 1–12 indexes slots 0–11.
        TotaisMes& mes = resultado_.totais.meses[quando->mes - 1];
        ++mes.registrosDiario;
        (debito ? mes.debitosDiario : mes.creditosDiario) += *quanto;

        // Example for entity "03": account "24110100" (eight characters ending in "00") is counted
        // apart and kept out of diario_. "24110103" goes to diario_ under "24110103|MM". Both
        // still count in the month totals and in the day balance.
        if (separaSemEntidade_ && conta.size() == 8 && conta.compare(6, 2, "00") == 0) {
            ++mes.registrosSemEntidade;
            (debito ? mes.debitosSemEntidade : mes.creditosSemEntidade) += *quanto;
            guardarSemEntidade(r.numero, conta);
        } else {
            MovimentoDiario& m = diario_[chaveMes(conta, quando->mes)];
            if (m.registros++ == 0)
                m.linha = r.numero;
            (debito ? m.debitos : m.creditos) += *quanto;
        }

        // Debits and credits balance per day and entity: the entity is what follows the
        // six-digit code in the account field.
        const std::string entidade = conta.size() > 6 ? conta.substr(6) : std::string();
        // Key "ddmmaaaa|entity". The date is already valid here, so it is exactly eight
        // characters, which verificarPartidasDobradas relies on when it splits the key.
        MovimentoDiario& dia = partidas_[std::string(DATA.em(r.bytes)) + '|' + entidade];
        if (dia.registros++ == 0)
            dia.linha = r.numero;
        (debito ? dia.debitos : dia.creditos) += *quanto;
    }

    void saldoMensal(const RegistroLido& r)
    {
        const auto tipo = TipoArquivo::SaldoMensal;
        const auto quando = data(tipo, r, "data do mês"_w1252);
        if (quando && quando->dia != 1)
            erro(tipo, r.numero, regra::DATA_MES, std::string(DATA.em(r.bytes)), chave(),
                 "data do mês "_w1252 + Citar(DATA.em(r.bytes)) + " não é o primeiro dia do mês"_w1252);
        const std::string conta = Aparar(SM::CONTA.em(r.bytes));
        contaNoPlano(tipo, r, conta);
        const auto inicial = valor(tipo, r, SM::SALDO_INICIAL, "saldo inicial");
        const auto indInicial = indicador(tipo, r, SM::INDICADOR_INICIAL, "indicador do saldo inicial");
        const auto debitos = valor(tipo, r, SM::DEBITOS, "débitos do mês"_w1252);
        const auto creditos = valor(tipo, r, SM::CREDITOS, "créditos do mês"_w1252);
        const auto saldoFinalLido = valor(tipo, r, SM::SALDO_FINAL, "saldo final");
        const auto indFinal = indicador(tipo, r, SM::INDICADOR_FINAL, "indicador do saldo final");
        // The field checks above run before this return, so a bad date does not hide them.
        if (!quando)
            return;
        const int mes = quando->mes;
        const std::string chave = chaveMes(conta, mes);
        // The entry starts non-comparable and is updated below only when the amounts parse. A
        // duplicate account-month adds nothing to any sum.
        const auto [it, novo] = saldos_.try_emplace(chave, SaldoDoMes{0, 0, r.numero, false});
        if (!novo) {
            erro(tipo, r.numero, regra::DUPLICADO, chave, this->chave(),
                 "repetida no mês (já na linha "_w1252 + std::to_string(it->second.linha) + ")");
            return;
        }
        // Each check uses the fields it needs, so one bad field does not hide the others'.
        const bool temFinal = saldoFinalLido && indFinal;
        // A credit balance is negative: a final balance of 150000 with C becomes -150000.
        const std::int64_t saldoFinal = temFinal ? (*indFinal == 'D' ? *saldoFinalLido : -*saldoFinalLido) : 0;
        // Synthetic-looking codes are left out, so the trial balance sums analytic codes only.
        if (temFinal && !CodigoSintetico(conta)) {
            auto& balancete = balancetes_[mes - 1];
            // The first contributing record's line becomes the finding's line.
            if (balancete.second == 0)
                balancete.second = r.numero;
            balancete.first += saldoFinal;
        }
        if (!debitos || !creditos)
            return;
        it->second = SaldoDoMes{*debitos, *creditos, r.numero, true};
        TotaisMes& totais = resultado_.totais.meses[mes - 1];
        ++totais.registrosSaldos;
        totais.debitosSaldos += *debitos;
        totais.creditosSaldos += *creditos;
        // The continuity checks need every field, so a missing one skips them.
        if (!inicial || !indInicial || !temFinal)
            return;

        const std::int64_t saldoInicial = *indInicial == 'D' ? *inicial : -*inicial;
        // Example: opening 1000 D, debits 500 and credits 300 give 1200 expected. A final 1202 D
        // is a warning (2 cents) and 1203 D is an error.
        const std::int64_t esperado = saldoInicial + *debitos - *creditos;
        diferenca(tipo, r.numero, regra::SALDO_FINAL, saldoFinal - esperado, 2, conta, this->chave(),
                  "saldo final " + Centavos(saldoFinal) +
                      " difere do saldo inicial mais débitos menos créditos ("_w1252 + Centavos(esperado) + ")");

        const auto anterior = ultimoSaldo_.find(conta);
        // Only an earlier month is compared, not necessarily the previous one. A month read after
        // a later one is neither compared nor stored.
        if (anterior != ultimoSaldo_.end() && anterior->second.mes < mes)
            diferenca(tipo, r.numero, regra::SALDO_INICIAL, saldoInicial - anterior->second.saldoFinal, 2, conta,
                      this->chave(),
                      "saldo inicial " + Centavos(saldoInicial) + " difere do saldo final do mês "_w1252 +
                          DoisDigitos(anterior->second.mes) + " (" + Centavos(anterior->second.saldoFinal) + ")");
        if (anterior == ultimoSaldo_.end())
            ultimoSaldo_.emplace(conta, UltimoSaldo{mes, saldoFinal});
        else if (anterior->second.mes < mes)
            anterior->second = UltimoSaldo{mes, saldoFinal};
    }

    void verificarTotalizadoras()
    {
        for (const auto& [totalizadora, conta, linha] : totalizadoras_) {
            const auto it = plano_.find(totalizadora);
            ChaveAchado chave;
            chave.conta = conta;
            if (it == plano_.end())
                erro(TipoArquivo::PlanoContas, linha, regra::TOTALIZADORA_PLANO, totalizadora, chave,
                     "conta totalizadora " + Citar(totalizadora) + " não está no plano de contas"_w1252);
            else if (it->second.tipo != 'S')
                erro(TipoArquivo::PlanoContas, linha, regra::TOTALIZADORA_PLANO, totalizadora, chave,
                     "conta totalizadora " + Citar(totalizadora) +
                         " não está no plano de contas como sintética (S)"_w1252);
        }
        // The list is needed only once.
        totalizadoras_.clear();
    }

    // The maps hold no order; findings from them are made in line order so that a
    // group's first lines are the file's first.
    template <typename Mapa, typename Linha>
    static std::vector<typename Mapa::const_pointer> emOrdemDeLinha(const Mapa& mapa, Linha linha)
    {
        // Pointers into the map, valid while it is unchanged. Ties on line are broken by key, so
        // the order is deterministic.
        std::vector<typename Mapa::const_pointer> itens;
        itens.reserve(mapa.size());
        for (const auto& item : mapa)
            itens.push_back(&item);
        std::sort(itens.begin(), itens.end(), [&](auto a, auto b) {
            return std::pair(linha(a->second), a->first) < std::pair(linha(b->second), b->first);
        });
        return itens;
    }

    void verificarPartidasDobradas()
    {
        for (const auto* item : emOrdemDeLinha(partidas_, [](const MovimentoDiario& m) { return m.linha; })) {
            const auto& [chave, dia] = *item;
            // An unbalanced day and entity is only a warning.
            if (dia.debitos == dia.creditos)
                continue;
            ChaveAchado doDia;
            // Split of "ddmmaaaa|entity": eight date characters, the bar, then the entity.
            doDia.dia = chave.substr(0, 8);
            doDia.empresa = chave.substr(9);
            achar(TipoArquivo::Lancamentos, dia.linha, regra::PARTIDAS_DOBRADAS, Gravidade::Aviso, chave, doDia,
                  "débitos "_w1252 + Centavos(dia.debitos) + " e créditos "_w1252 + Centavos(dia.creditos) +
                      " não se igualam"_w1252);
        }
    }

    void verificarBalancetes()
    {
        for (int m = 0; m < 12; ++m) {
            const auto& [soma, linha] = balancetes_[m];
            ChaveAchado doMes;
            doMes.mes = m + 1;
            if (linha != 0 && soma != 0)
                achar(TipoArquivo::SaldoMensal, linha, regra::BALANCETE, Gravidade::Aviso, DoisDigitos(m + 1), doMes,
                      "os saldos finais das contas analíticas somam "_w1252 + Centavos(soma) + ", não zero"_w1252);
        }
    }

    // The journal's sums of each account and month against the balances file; one cent
    // per journal record is the rounding the journal's two decimals allow.
    void verificarDiarioContraSaldos()
    {
        // Comparing needs both files; a missing one is already reported.
        if (!presente(TipoArquivo::Lancamentos) || !presente(TipoArquivo::SaldoMensal))
            return;
        for (const auto* item : emOrdemDeLinha(diario_, [](const MovimentoDiario& m) { return m.linha; })) {
            const auto& [chave, mov] = *item;
            // Key "conta|MM": the account is all but the last three characters, and the month is
            // the last two.
            const std::string conta = chave.substr(0, chave.size() - 3);
            if (CodigoSintetico(conta))
                continue;
            const std::string mes = chave.substr(chave.size() - 2);
            ChaveAchado doMes;
            doMes.conta = conta;
            doMes.mes = std::stoi(mes);
            const auto it = saldos_.find(chave);
            if (it == saldos_.end()) {
                erro(TipoArquivo::Lancamentos, mov.linha, regra::DIARIO_SALDOS, conta, doMes,
                     "tem lançamentos (débitos "_w1252 + Centavos(mov.debitos) + ", créditos "_w1252 +
                         Centavos(mov.creditos) + ") mas não está no arquivo de saldos mensais desse mês"_w1252);
                continue;
            }
            const SaldoDoMes& saldo = it->second;
            // Balances with unreadable amounts were reported already.
            if (!saldo.comparavel)
                continue;
            // The tolerance is the account-month's journal record count. With 3 records, a 3-cent
            // difference is a warning and 4 cents is an error.
            diferenca(TipoArquivo::SaldoMensal, saldo.linha, regra::DIARIO_SALDOS, saldo.debitos - mov.debitos,
                      mov.registros, conta + "|D", doMes,
                      "débitos "_w1252 + Centavos(saldo.debitos) + " diferem da soma dos lançamentos ("_w1252 +
                          Centavos(mov.debitos) + ")");
            diferenca(TipoArquivo::SaldoMensal, saldo.linha, regra::DIARIO_SALDOS, saldo.creditos - mov.creditos,
                      mov.registros, conta + "|C", doMes,
                      "créditos "_w1252 + Centavos(saldo.creditos) + " diferem da soma dos lançamentos ("_w1252 +
                          Centavos(mov.creditos) + ")");
        }
        // The reverse pass covers balances with movement but no journal entries for that account
        // and month. Rows with zero debits and credits are expected and skipped.
        for (const auto* item : emOrdemDeLinha(saldos_, [](const SaldoDoMes& m) { return m.linha; })) {
            const auto& [chave, saldo] = *item;
            if (!saldo.comparavel || (saldo.debitos == 0 && saldo.creditos == 0) || diario_.count(chave))
                continue;
            ChaveAchado doMes;
            doMes.conta = chave.substr(0, chave.size() - 3);
            doMes.mes = std::stoi(chave.substr(chave.size() - 2));
            erro(TipoArquivo::SaldoMensal, saldo.linha, regra::DIARIO_SALDOS, doMes.conta, doMes,
                 "débitos "_w1252 + Centavos(saldo.debitos) + " e créditos "_w1252 + Centavos(saldo.creditos) +
                     " sem nenhum lançamento no diário"_w1252);
        }
    }

    void guardarSemEntidade(long long linha, const std::string& conta)
    {
        SemEntidade& s = semEntidade_;
        ++s.registros;
        // Keeps as many lines as a findings group keeps.
        if (s.linhas.size() < ColetorAchados::LINHAS_GUARDADAS)
            s.linhas.push_back(linha);
        // A repeated account adds only to the record and line counts.
        if (!s.vistas.insert(conta).second)
            return;
        if (s.contas.size() < SemEntidade::CONTAS_CITADAS)
            s.contas.push_back(conta);
        else
            ++s.outrasContas;
    }

    // One finding for them all: a fact of the layout, not a fault of each record.
    void relatarSemEntidade()
    {
        const SemEntidade& s = semEntidade_;
        if (s.registros == 0)
            return;
        const bool um = s.registros == 1;
        // Reads as count, "na conta" or "nas contas" with the cited accounts, "e em mais N" when
        // more exist, then "linha" or "linhas" with the stored lines and ", ..." when records
        // outnumber them.
        std::string texto = std::to_string(s.registros) +
                            (um ? " lançamento sem entidade (entidade 00 depois do código da conta)"_w1252
                                : " lançamentos sem entidade (entidade 00 depois do código da conta)"_w1252);
        texto += s.contas.size() == 1 ? " na conta" : " nas contas";
        for (std::size_t i = 0; i < s.contas.size(); ++i)
            texto += (i ? ", " : " ") + Citar(s.contas[i]);
        if (s.outrasContas > 0)
            texto += " e em mais " + std::to_string(s.outrasContas);
        texto += s.linhas.size() == 1 ? "; linha" : "; linhas";
        for (std::size_t i = 0; i < s.linhas.size(); ++i)
            texto += (i ? ", " : " ") + std::to_string(s.linhas[i]);
        if (s.registros > static_cast<long long>(s.linhas.size()))
            texto += ", ...";
        texto += ": o diário de uma entidade inclui os movimentos sem entidade e o arquivo de saldos mensais "
                 "da entidade, por leiaute, não os inclui; ficaram fora da comparação com os saldos"_w1252;
        // The text names the accounts itself; the key says which entity they lack.
        ChaveAchado chave;
        chave.empresa = "00";
        // Reported once, at the first such record's line.
        achados_.adicionar(static_cast<int>(TipoArquivo::Lancamentos), nome(TipoArquivo::Lancamentos), s.linhas.front(),
                           regra::SEM_ENTIDADE, Gravidade::Aviso, "00", chave, texto);
    }

    // Example: ("24110101", 5) gives "24110101|05". The three-character suffix is what
    // verificarDiarioContraSaldos strips off.
    static std::string chaveMes(const std::string& conta, int mes) { return conta + '|' + DoisDigitos(mes); }

    // Held by reference: the set must outlive the validator, as it does within ValidarConjunto's
    // single call.
    const ConjuntoArquivos& conjunto_;
    const bool separaSemEntidade_;
    SemEntidade semEntidade_;
    ResultadoValidacao resultado_;
    ColetorAchados achados_;
    std::unordered_map<std::string, ContaPlano> plano_;
    struct Totalizadora {
        std::string totalizadora;
        std::string conta;
        long long linha;
    };
    std::vector<Totalizadora> totalizadoras_;
    // The record being read, and its key once a finding needed it: most records have none.
    struct RegistroAtual {
        TipoArquivo tipo = TipoArquivo::CentroCusto;
        const RegistroLido* registro = nullptr;
    } atual_;
    std::optional<ChaveAchado> chave_;
    // Cost-centre code mapped to the line where it first appeared.
    std::unordered_map<std::string, long long> centros_;
    std::unordered_map<std::string, MovimentoDiario> diario_;
    std::unordered_map<std::string, MovimentoDiario> partidas_;
    std::unordered_map<std::string, SaldoDoMes> saldos_;
    std::unordered_map<std::string, UltimoSaldo> ultimoSaldo_;
    // Per month, the signed sum of final balances and the first contributing line, both zero until
    // a record adds to them.
    std::array<std::pair<std::int64_t, long long>, 12> balancetes_{};
};

} // namespace

TotaisMes& TotaisMes::operator+=(const TotaisMes& outro)
{
    debitosDiario += outro.debitosDiario;
    creditosDiario += outro.creditosDiario;
    debitosSaldos += outro.debitosSaldos;
    creditosSaldos += outro.creditosSaldos;
    registrosDiario += outro.registrosDiario;
    registrosSaldos += outro.registrosSaldos;
    debitosSemEntidade += outro.debitosSemEntidade;
    creditosSemEntidade += outro.creditosSemEntidade;
    registrosSemEntidade += outro.registrosSemEntidade;
    return *this;
}

bool MesDivergente(const TotaisMes& mes)
{
    // Movements without entity are taken out of the journal side, as the balances leave them out.
    // The tolerance is one cent per remaining journal record: with 4 records, 1 of them without
    // entity, a debit difference of 4 cents makes the month divergent and 3 does not.
    const long long registros = mes.registrosDiario - mes.registrosSemEntidade;
    return std::llabs(mes.debitosDiario - mes.debitosSemEntidade - mes.debitosSaldos) > registros ||
           std::llabs(mes.creditosDiario - mes.creditosSemEntidade - mes.creditosSaldos) > registros;
}

ResultadoValidacao ValidarConjunto(const ConjuntoArquivos& conjunto, std::optional<int> ano)
{
    // The validator lives only for this call, so each set starts with empty maps.
    return Validador(conjunto, ano).executar();
}
