/*
 * Test support for the balances runs: a recorder that keeps what a run reports and can ask to
 * cancel, the Saldos fixture's helpers, and builders of fixed-width records. abrir must come
 * before gerar, because it points the configuration at the test database, creates the data module
 * and makes the output folder that gerar writes into. gerar keeps the whole outcome in desfecho.
 */
#include "balances/ApoioSaldos.h"

#include <algorithm>

#include "settings/Configuracao.h"

namespace {

// Cuts s to n characters or fills it with blanks on the right, so each field keeps its width:
// pad("211101", 8) gives "211101" and two blanks.
std::string pad(const std::string& s, std::size_t n)
{
    return s.substr(0, n) + std::string(n > s.size() ? n - s.size() : 0, ' ');
}

// Fills a cents string with zeros on the left up to 17 digits: "1050" becomes thirteen zeros
// followed by "1050".
std::string z17(const std::string& centavos)
{
    return std::string(17 - centavos.size(), '0') + centavos;
}

} // namespace

void GravadorSaldos::medidor(Medidor qual, int maximo, int progresso)
{
    // Only the GTodos gauge is tracked: its latest maximum and the highest progress ever reported,
    // so a gauge that restarts does not lower it.
    if (qual == Medidor::Todos) {
        maximoTodos = maximo;
        maiorProgressoTodos = std::max(maiorProgressoTodos, progresso);
    }
}

void GravadorSaldos::inicioEtapaLonga(const std::string& legenda)
{
    RelatorGravador::inicioEtapaLonga(legenda);
    legendasLongas.push_back(legenda);
}

void GravadorSaldos::aguardandoBanco(int milissegundos)
{
    maiorEsperaBanco = std::max(maiorEsperaBanco, milissegundos);
}

bool GravadorSaldos::cancelamentoPedido()
{
    // When cancelarAposEtapa is set, the answer is only whether that label is already in etapas;
    // the base's own request is consulted only when it is empty.
    std::lock_guard<std::recursive_mutex> trava(*mutex);
    if (!cancelarAposEtapa.empty())
        return std::find(etapas.begin(), etapas.end(), cancelarAposEtapa) != etapas.end();
    return RelatorGravador::cancelamentoPedido();
}

void Saldos::abrir()
{
    // The configuration must point at the test database's folder before the data module is
    // created.
    DefinirPastaConfiguracao(banco.pasta());
    ASSERT_TRUE(dm.DataModuleCreate());
    saida = std::filesystem::path(banco.pasta()) / "saida";
    std::filesystem::create_directories(saida);
}

ResultadoGeracao Saldos::gerar(const std::string& empresa, int indice, std::shared_ptr<const FonteGeracao> fonte)
{
    EntradaGeracao e = EntradaDaLista(indice, "2008");
    e.empresa = empresa;
    e.nome = "ENTIDADE";
    e.caminho = saida.string() + "/";
    e.fonte = std::move(fonte);
    desfecho = GerarArquivos(Conexao, dm, relator, e);
    return desfecho.resultado;
}

std::vector<std::string> Saldos::conplaMes(const std::string& condicao)
{
    std::vector<std::string> linhas;
    // condicao is pasted into the WHERE clause as written; a null amount or type prints as "-".
    for (const Registro& r : Conexao.consultar("SELECT MES, UG, BALCO, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL, "
                                               "TIPO_FINAL FROM CONPLA_MES WHERE " +
                                               condicao + " ORDER BY TIPO_FINAL, UG, BALCO")) {
        std::string l = r["MES"].comoTexto() + " " + r["UG"].comoTexto() + " " + r["BALCO"].comoTexto();
        for (const char* c : {"SALDO_INICIAL", "DEBIT", "CREDI", "SALDO_FINAL"})
            l += " " + (r[c].nulo() ? std::string("-") : r[c].comoMoeda().texto());
        l += " " + (r["TIPO_FINAL"].nulo() ? std::string("-") : r["TIPO_FINAL"].comoTexto());
        linhas.push_back(l);
    }
    return linhas;
}

std::string Saldos::consultarTexto(const std::string& sql)
{
    return Conexao.consultar(sql).at(0)[0].comoTexto();
}

std::string saldo(const std::string& data, const std::string& conta, const std::string& inicial, char indInicial,
                  const std::string& debito, const std::string& credito, const std::string& final_, char indFinal)
{
    // Fields in order: the date, the account in 28 columns, the initial amount with its indicator,
    // the debit, the credit, and the final amount with its indicator; each amount has 17 digits
    // and the record ends in CRLF.
    return data + pad(conta, 28) + z17(inicial) + indInicial + z17(debito) + z17(credito) + z17(final_) + indFinal +
           "\r\n";
}

std::string plano(const std::string& conta, char tipo, const std::string& totalizadora, const std::string& descricao)
{
    // The date is always 01012008, followed by the account (28 columns), the type, the totalizing
    // account (28) and the description (45).
    return "01012008" + pad(conta, 28) + tipo + pad(totalizadora, 28) + pad(descricao, 45) + "\r\n";
}
