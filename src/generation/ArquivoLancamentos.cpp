#include <algorithm>
#include <cstdlib>
#include <limits>
#include <map>
#include <string_view>
#include <vector>

#include "generation/ArquivoLancamentos.h"

#include "format/LeiauteArquivos.h"
#include "format/Literal1252.h"
#include "format/funcoes_tce.h"
#include "generation/ArquivoDigital.h"
#include "generation/RegistroExecucao.h"

namespace {

// The history of an entry whose own description cleans to nothing, by entry type.
// Used as it stands: these texts keep their accents and hyphen in the file.
const std::map<std::string, std::string>& HistoricoPadrao()
{
    static const std::map<std::string, std::string> TABELA = {
        {"1", "SALDO DE BALANÇO"_w1252},
        {"2", "SALDO DE BALANÇO"_w1252},
        {"3", "SALDO DE BALANÇO"_w1252},
        {"6", "CRÉDITOS SUPLEMENTARES"_w1252},
        {"7", "DESPESA EMPENHADA"},
        {"8", "DESPESA ANULADA"},
        {"9", "RECEITA REALIZADA"},
        {"11", "EXTRA-ORÇAMENTÁRIO"_w1252},
        {"12", "CONTA CORRENTE E CAIXA"},
        {"13", "PAGAMENTO ORÇAMENTÁRIO"_w1252},
        {"16", "DÍVIDA ATIVA"_w1252},
        {"18", "CAUSÕES"_w1252},
        {"19", "CONTRIBUIÇÃO PATRONAL"_w1252},
        {"22", "VALORES EM GUARDA"},
        {"24", "ADIANTAMENTO"},
        {"26", "RESTOS A PAGAR"},
        {"27", "AMORTIZAÇÕES"_w1252},
        {"30", "AUTOMÁTICO P/ USUÁRIO"_w1252},
        {"33", "MANUAL P/ USUÁRIO"_w1252},
        {"35", "FINAIS"},
        {"36", "FINAIS"},
        {"37", "INCORPORAÇÃO DE BENS PATRIMONIAIS"_w1252},
        {"38", "BAIXA DE BENS PATRIMONIAIS"},
    };
    return TABELA;
}

} // namespace

ResultadoLancamentos EscreverLancamentos(const Periodo& periodo, const PercorrerDiario& percorrer,
                                         ArquivoDigital& arquivo, RegistroExecucao& registroExecucao)
{
    ResultadoLancamentos resultado;
    // The partial gauge follows the days of the period, since the records come in date
    // order.
    const Data primeiroDia = periodo.inicio;
    const long dias = std::max(1L, periodo.fim.diasDesdeEpoca() - primeiroDia.diasDesdeEpoca() + 1);
    const int maximo = static_cast<int>(std::min<long>(dias, std::numeric_limits<int>::max()));
    registroExecucao.medidorParte(maximo, 0);

    // The parts of a record that a group's debit and credit records share, cleaned once;
    // the account and the numbers repeat from row to row, so the last ones are kept.
    using L = LeiauteLancamentos;
    const std::string reservado(L::RESERVADO.largura, ' ');
    std::string registro, contaLida, campoConta, numeroLido, lancamentoLido, campoNumeros, centroLido, campoCentro;
    // The description as it goes into the record, before the blanks that fill its field.
    constexpr std::size_t CORTE_HISTORICO = 49;
    std::string_view historico;
    // Cleaning is a function of the text alone and most descriptions repeat, so each one
    // the source numbers is cleaned once: its text kept in `historicosLimpos`, found by
    // the description's number (place + 1; 0 not yet cleaned). One that cleans to nothing
    // takes its entry type's text, made per record since the type may differ.
    std::string historicosLimpos, historicoAvulso;
    std::vector<uint32_t> inicioLimpo;
    std::vector<uint8_t> tamanhoLimpo;
    auto cortado = [&](const std::string& limpo) { return std::string_view(limpo).substr(0, CORTE_HISTORICO); };
    auto historicoLimpo = [&](const GrupoDiario& r) -> std::string_view {
        const uint32_t n = r.numeroHistorico;
        if (n == GrupoDiario::SEM_NUMERO) {
            historicoAvulso = LIMPA_TEXTO(r.historico);
            return cortado(historicoAvulso);
        }
        if (n >= inicioLimpo.size()) {
            inicioLimpo.resize(std::size_t(n) + 1, 0);
            tamanhoLimpo.resize(std::size_t(n) + 1, 0);
        }
        if (inicioLimpo[n] == 0) {
            const std::string inteiro = LIMPA_TEXTO(r.historico);
            const std::string_view limpo = cortado(inteiro);
            inicioLimpo[n] = static_cast<uint32_t>(historicosLimpos.size()) + 1;
            tamanhoLimpo[n] = static_cast<uint8_t>(limpo.size());
            historicosLimpos += limpo;
        }
        return std::string_view(historicosLimpos).substr(inicioLimpo[n] - 1, tamanhoLimpo[n]);
    };
    long long empresaLida = 0;
    // Records of one account follow one another, and an account once looked up there is
    // in it: it is looked up when the account or entity changes.
    bool contaNova = false;
    std::string campoData;
    Data data;
    std::string conta;
    long long empresa = 0;
    auto preparar = [&](const GrupoDiario& r, const std::string& arquivamento, const std::string& lancamento) {
        historico = historicoLimpo(r);
        if (historico.empty()) {
            auto p = HistoricoPadrao().find(r.ie);
            if (p != HistoricoPadrao().end())
                historico = std::string_view(p->second).substr(0, CORTE_HISTORICO);
        }
        if (r.data != data || campoData.empty()) {
            data = r.data;
            campoData = DATA_DDMMAAAA(data);
        }
        conta = r.conta;
        empresa = r.empresa;
        if (conta != contaLida || empresa != empresaLida || campoConta.empty()) {
            contaLida = conta;
            empresaLida = empresa;
            campoConta = COMPLETA_BRANCOS(L::CONTA.largura, ContaComEmpresa(LIMPA_TEXTO(conta), empresa));
            contaNova = true;
        }
        const std::string& centro = r.centro;
        if (centro != centroLido || campoCentro.empty()) {
            centroLido = centro;
            campoCentro = COMPLETA_BRANCOS(L::CENTRO_CUSTO.largura, LIMPA_TEXTO(centro));
        }
        if (arquivamento != numeroLido || lancamento != lancamentoLido || campoNumeros.empty()) {
            numeroLido = arquivamento;
            lancamentoLido = lancamento;
            campoNumeros = COMPLETA_BRANCOS(L::ARQUIVAMENTO.largura, LIMPA_TEXTO(arquivamento)) +
                           COMPLETA_BRANCOS(L::LANCAMENTO.largura, LIMPA_TEXTO(lancamento));
        }
    };
    Data diaDoMedidor{};
    auto escrever = [&](Moeda valor, bool debito) {
        const bool negativo = valor < Moeda();
        const char* indicador = debito ? (negativo ? "C" : "D") : (negativo ? "D" : "C");

        registro.clear();
        registro += campoData;
        registro += campoConta;
        registro += campoCentro;
        registro += reservado;
        registro += CampoValor(valor);
        registro += indicador;
        registro += campoNumeros;
        constexpr auto LARGURA = static_cast<std::size_t>(L::HISTORICO.largura);
        registro += historico.substr(0, LARGURA);
        registro.append(LARGURA - std::min(LARGURA, historico.size()), ' ');
        LEIAUTE_LANCAMENTOS.verificar(registro);
        arquivo.escreverRegistro(registro);

        if (contaNova) {
            resultado.contas.registrar(ContaComEmpresa(conta, empresa), conta);
            contaNova = false;
        }
        resultado.ultimoIndicador = indicador;
        // The gauge moves with the day; the records of one day leave it where it is.
        if (data != diaDoMedidor) {
            diaDoMedidor = data;
            const long dia = data.diasDesdeEpoca() - primeiroDia.diasDesdeEpoca() + 1;
            registroExecucao.medidorParte(maximo, static_cast<int>(std::clamp<long>(dia, 0, maximo)));
        }
    };
    percorrer([&](const GrupoDiario& g, const std::string& arquivamento, const std::string& lancamento, Moeda valor,
                  bool debito) {
        preparar(g, arquivamento, lancamento);
        escrever(valor, debito);
    });
    return resultado;
}
