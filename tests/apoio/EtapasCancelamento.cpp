/*
 * Supplies the cancellation stages and the tools to judge a cancelled run. It snapshots the output
 * folder and the CONPLA_MES rows grouped by month, gives an update that makes the next run differ,
 * and compares three snapshots: before the run, after the cancelled run, and after a complete run.
 * The check passes when every file and month matches either the previous state or the complete
 * run.
 */
#include "apoio/EtapasCancelamento.h"

#include <cstdio>
#include <filesystem>
#include <set>

#include "apoio/BancoTeste.h"
#include "db/ConexaoBanco.h"

namespace fs = std::filesystem;

const std::vector<EtapaCancelamento>& EtapasCancelamento()
{
    // The month's old rows are deleted first: a row of February held elsewhere stops the
    // run inside February's write, January already rewritten. A row of the work table held
    // elsewhere stops its refill, which the monthly balances file waits for after the
    // journal.
    const std::string mesDaEntidade =
        "UPDATE CONPLA_MES SET OBS = 'retida' WHERE MES = 2 AND TIPO_FINAL = 'UG' AND UG = 3";
    const std::string mesConsolidado = "UPDATE CONPLA_MES SET OBS = 'retida' WHERE MES = 2 AND TIPO_FINAL = 'CO'";
    // Assigning a column to itself changes no value but still keeps every row of the table held by
    // the transaction that runs it.
    const std::string tabelaTrabalho = "UPDATE GEDRA_CONDIA SET CREDI = CREDI";
    // Static and built on the first call only. The local strings above are used just then. Entries
    // are name, entity, held update and trigger file. The first entry holds nothing and has no
    // trigger.
    static const std::vector<EtapaCancelamento> etapas = {
        {"antes do inicio", "3", "", ""},
        {"na leitura do diario", "3", tabelaTrabalho, "ARQ_4.9.3_3_CENTRO_CUSTO_DESPESA.txt"},
        {"entre dois arquivos", "3", tabelaTrabalho, "ARQ_4.1.1_3_LANC_DIARIO_GERAL.txt"},
        {"dentro de um mes do CONPLA_MES", "3", mesDaEntidade, "ARQ_4.1.1_3_LANC_DIARIO_GERAL.txt"},
        {"entre dois conjuntos", "todas", mesConsolidado, "ARQ_4.9.2_3_PLANO_DIARIO_GERAL.txt"},
    };
    return etapas;
}

EstadoExecucao LerEstadoExecucao(const std::string& pasta, ConexaoBanco& conexao)
{
    EstadoExecucao e;
    std::error_code erro;
    // With the error_code overload, a missing folder yields no files instead of throwing.
    for (const auto& f : fs::directory_iterator(pasta, erro))
        if (f.is_regular_file())
            e.arquivos[f.path().filename().string()] = LerArquivo(f.path().string());
    for (const Registro& r :
         conexao.consultar("SELECT MES, UG, BALCO, TIPO_FINAL, SALDO_INICIAL, DEBIT, CREDI, "
                           "SALDO_FINAL, OBS FROM CONPLA_MES ORDER BY MES, TIPO_FINAL, UG, BALCO")) {
        std::string linha;
        for (const Valor& v : r.valores())
            linha += "[" + (v.nulo() ? std::string("null") : v.comoTexto()) + "]";
        char chave[64];
        // The key is month, type and entity: MES 2, TIPO_FINAL "UG" and UG 3 give "02 UG 3". A
        // null type leaves the middle empty.
        std::snprintf(chave, sizeof chave, "%02lld %s %lld", static_cast<long long>(r[0].comoInteiro()),
                      r[3].nulo() ? "" : r[3].comoTexto().c_str(), static_cast<long long>(r[1].comoInteiro()));
        e.meses[chave].push_back(linha);
    }
    return e;
}

std::string AlteracaoDoDiario()
{
    // Adds 10 to the debit of rows 1 and 2, and adds 10 to their credit only where it is positive,
    // so a zero credit stays zero.
    return "UPDATE CONDIA SET DEBIT = DEBIT + 10, CREDI = CREDI + CASE WHEN CREDI > 0 THEN 10 ELSE 0 END "
           "WHERE ID IN (1, 2)";
}

std::string ConferirCancelamento(const EstadoExecucao& antes, const EstadoExecucao& depois,
                                 const EstadoExecucao& proxima)
{
    std::string problemas;
    // rfind('.', 0) == 0 tests for a leading dot. Names containing ".parcial" or ".tmp" are also
    // counted as temporary.
    for (const auto& [nome, conteudo] : depois.arquivos)
        if (nome.rfind('.', 0) == 0 || nome.find(".parcial") != std::string::npos ||
            nome.find(".tmp") != std::string::npos)
            problemas += "arquivo tempor\xC3\xA1rio deixado: " + nome + "\n";
    // The receipt follows the folder; the sets are what is compared.
    auto semRecibo = [](std::map<std::string, std::string> a) {
        a.erase("SHA256SUMS");
        return a;
    };
    const auto arquivosAntes = semRecibo(antes.arquivos);
    const auto arquivosDepois = semRecibo(depois.arquivos);
    const auto arquivosProxima = semRecibo(proxima.arquivos);
    // Only checked when the folder changed. Each remaining file must then be byte-for-byte the
    // complete run's file of the same name.
    if (arquivosDepois != arquivosAntes) {
        for (const auto& [nome, conteudo] : arquivosDepois) {
            const auto p = arquivosProxima.find(nome);
            if (p == arquivosProxima.end() || p->second != conteudo)
                problemas +=
                    "arquivo que n\xC3\xA3o \xC3\xA9 do conjunto anterior inteiro nem desta execu\xC3\xA7\xC3\xA3o: " +
                    nome + "\n";
        }
    }
    // The union of keys from all three snapshots. A key missing from one counts as no rows there.
    std::set<std::string> chaves;
    for (const EstadoExecucao* e : {&antes, &depois, &proxima})
        for (const auto& [chave, linhas] : e->meses)
            chaves.insert(chave);
    for (const std::string& chave : chaves) {
        auto linhas = [&chave](const EstadoExecucao& e) {
            const auto m = e.meses.find(chave);
            return m == e.meses.end() ? std::vector<std::string>() : m->second;
        };
        // A month passes when it equals either its old rows or the complete run's rows.
        if (linhas(depois) != linhas(antes) && linhas(depois) != linhas(proxima))
            problemas += "CONPLA_MES " + chave + ": nem as linhas antigas nem as novas\n";
    }
    // If the old and new sets are identical, no result could show which one the folder holds, so
    // that is reported too.
    if (arquivosAntes == arquivosProxima)
        problemas += "o teste n\xC3\xA3o distingue o conjunto anterior do novo\n";
    return problemas;
}
