/*
 * Builds the fixed-width records of the four file types from their fields, and writes a test set
 * into a folder in the form the run writes it. Text fields are cut or padded with spaces to their
 * width, and amounts in cents become 17 zero-padded digits. Limpo fills each file type's records.
 * gravar then writes every file that is not marked absent, either as its raw bytes or as its
 * records each ended by CR LF. Finally it hands the folder and entity to ConjuntoDaExecucao.
 */
#include "ApoioValidacao.h"

#include <fstream>

namespace {

// Cuts the text to the width first, then pads it with spaces, so the result is always exactly
// `largura` bytes: "77" at 12 becomes "77" followed by ten spaces.
std::string Largura(const std::string& texto, std::size_t largura)
{
    std::string s = texto.substr(0, largura);
    s.resize(largura, ' ');
    return s;
}

// Left-pads the decimal cents with zeros to 17 characters: 15000 becomes "00000000000015000".
std::string Valor(long long centavos)
{
    std::string s = std::to_string(centavos);
    return std::string(17 - s.size(), '0') + s;
}

} // namespace

std::string CentroCusto(const std::string& data, const std::string& codigo, const std::string& descricao)
{
    // 8-byte date + 28 + 45 gives an 81-byte cost-centre record.
    return data + Largura(codigo, 28) + Largura(descricao, 45);
}

std::string Lancamento(const std::string& data, const std::string& conta, const std::string& centro, long long centavos,
                       char letra)
{
    // Offsets: date 0, account 8, centre 36, blank 64, value 92, letter 109, the two "77" fields
    // 110 and 122, history 134, 284 bytes in all; the tests edit bytes 109 and 134+23 by these
    // offsets.
    return data + Largura(conta, 28) + Largura(centro, 28) + std::string(28, ' ') + Valor(centavos) + letra +
           Largura("77", 12) + Largura("77", 12) + Largura("PAGAMENTO DE FORNECEDOR", 150);
}

std::string Saldo(const std::string& data, const std::string& conta, long long inicial, char indInicial,
                  long long debitos, long long creditos, long long final_, char indFinal)
{
    // 8 + 28 + 17 + 1 + 17 + 17 + 17 + 1 gives a 106-byte monthly balance record.
    return data + Largura(conta, 28) + Valor(inicial) + indInicial + Valor(debitos) + Valor(creditos) + Valor(final_) +
           indFinal;
}

std::string Plano(const std::string& data, const std::string& conta, char tipo, const std::string& totalizadora,
                  const std::string& descricao)
{
    // 8 + 28 + 1 + 28 + 45 gives a 110-byte chart record; one byte less is what the tests call out
    // of layout.
    return data + Largura(conta, 28) + tipo + Largura(totalizadora, 28) + Largura(descricao, 45);
}

ConjuntoTeste ConjuntoTeste::Limpo()
{
    ConjuntoTeste c;
    const std::string ano = "01012008";
    c[TipoArquivo::CentroCusto] = {CentroCusto(ano, "001001", "SECRETARIA DE SAUDE")};
    // One 150,00 entry (15000 cents) debited to the cash account and credited to the supplier
    // account on the same day, so the journal balances.
    c[TipoArquivo::Lancamentos] = {Lancamento("15022008", "11110103", "001001", 15000, 'D'),
                                   Lancamento("15022008", "21120303", "001001", 15000, 'C')};
    // January balances are all zero; February carries the 15000 movement, debit on one account and
    // credit on the other.
    c[TipoArquivo::SaldoMensal] = {Saldo("01012008", "11110103", 0, 'D', 0, 0, 0, 'D'),
                                   Saldo("01012008", "21120303", 0, 'C', 0, 0, 0, 'C'),
                                   Saldo("01022008", "11110103", 0, 'D', 15000, 0, 15000, 'D'),
                                   Saldo("01022008", "21120303", 0, 'C', 0, 15000, 15000, 'C')};
    // Synthetic levels ('S') each name their upper level as totalizer, and the two analytic
    // accounts ('A') close the chains; with the other files this makes 17 records.
    c[TipoArquivo::PlanoContas] = {Plano(ano, "10000000", 'S', "", "ATIVO"),
                                   Plano(ano, "11000000", 'S', "10000000", "CIRCULANTE"),
                                   Plano(ano, "11100000", 'S', "11000000", "DISPONIVEL"),
                                   Plano(ano, "11110000", 'S', "11100000", "CAIXA"),
                                   Plano(ano, "11110103", 'A', "11110000", "CAIXA GERAL"),
                                   Plano(ano, "20000000", 'S', "", "PASSIVO"),
                                   Plano(ano, "21000000", 'S', "20000000", "CIRCULANTE"),
                                   Plano(ano, "21100000", 'S', "21000000", "OBRIGACOES"),
                                   Plano(ano, "21120000", 'S', "21100000", "FORNECEDORES"),
                                   Plano(ano, "21120303", 'A', "21120000", "FORNECEDORES A PAGAR")};
    return c;
}

ConjuntoArquivos ConjuntoTeste::gravar(const std::string& pasta) const
{
    for (int i = 0; i < TIPOS_ARQUIVO; ++i) {
        // An absent file is not created at all, so the folder holds fewer files.
        if (ausente[i])
            continue;
        // Truncation lets a second gravar into the same folder replace an earlier version of the
        // file.
        std::ofstream f(pasta + "/" + NomeArquivo(static_cast<TipoArquivo>(i), empresa),
                        std::ios::binary | std::ios::trunc);
        // Raw bytes go out unchanged, with no CR LF added.
        if (bruto[i]) {
            f << *bruto[i];
            continue;
        }
        for (const std::string& r : registros[i])
            f << r << "\r\n";
    }
    return ConjuntoDaExecucao(pasta, empresa);
}
