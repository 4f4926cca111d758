/*
 * Turns the main window's choices into a run's input and checks them. It covers the month list and
 * each entry's period, the client record and an entity's name read from the database, the check of
 * the entity text, and the closing text that lists the files written. EntradaDaLista relies on
 * cbMesRefChange, which parses an entry's first two characters and the exercise year with
 * LerInteiroComBrancos. Both throw std::invalid_argument when a text does not convert or a date is
 * not valid.
 */
#include "generation/Geracao.h"

#include <cctype>
#include <stdexcept>

#include "db/ConexaoBanco.h"
#include "db/ConjuntoDados.h"
#include "format/Inteiro.h"
#include "format/TextoAscii.h"
#include "format/funcoes_tce.h"

namespace {

// StrToInt of the original: optional blanks before, an optional sign, digits.
int LerInteiroComBrancos(const std::string& texto)
{
    // Only leading blanks are skipped, so " 12" is parsed as "12"; an empty or all-blank text is
    // passed on as an empty view rather than a substring at npos.
    const std::size_t i = texto.find_first_not_of(' ');
    const std::optional<int> valor =
        LerInteiro(i == std::string::npos ? std::string_view() : std::string_view(texto).substr(i));
    // The message quotes the whole text as given, blanks included.
    if (!valor)
        throw std::invalid_argument("'" + texto + "' is not a valid integer value");
    return *valor;
}

} // namespace

std::string ArquivosGravadosTexto(const std::vector<std::string>& arquivos)
{
    // Each name follows a carriage return, so two files give the heading and two lines; an empty
    // list gives a single sentence instead.
    if (arquivos.empty())
        return "\r\rNenhum arquivo foi gravado nesta execu\xE7\xE3o.";
    std::string texto = "\r\rArquivos gravados nesta execu\xE7\xE3o:";
    for (const std::string& nome : arquivos)
        texto += "\r" + nome;
    return texto;
}

const std::vector<std::string>& ListaReferencias()
{
    static const std::vector<std::string> LISTA = {
        "TODOS",      "01 - Janeiro", "02 - Fevereiro", "03 - Mar\xE7o", "04 - Abril",    "05 - Maio",     "06 - Junho",
        "07 - Julho", "08 - Agosto",  "09 - Setembro",  "10 - Outubro",  "11 - Novembro", "12 - Dezembro",
    };
    return LISTA;
}

EntradaGeracao EntradaDaLista(int indice, const std::string& Exercicio)
{
    EntradaGeracao e;
    e.indiceReferencia = indice;
    // at() throws std::out_of_range for an index outside 0..12, including -1 for no choice.
    e.referencia = ListaReferencias().at(static_cast<std::size_t>(indice));
    // A year that is no year leaves the period empty: the run says what is wrong with
    // the database's exercise before it looks at the period.
    try {
        e.periodo = cbMesRefChange(e.referencia, Exercicio);
    } catch (const std::invalid_argument&) {
        e.periodo = Periodo{};
    }
    e.Exercicio = Exercicio;
    return e;
}

DadosCliente LerCliente(ConexaoBanco& Conexao)
{
    ConjuntoDados qrCliente;
    qrCliente.abrir(Conexao, "SELECT * FROM CADCLI");
    DadosCliente c;
    // With no row, encontrado stays false and every field stays empty.
    if (qrCliente.contar() > 0) {
        c.encontrado = true;
        c.Exercicio = qrCliente.campo("MEXER").comoTexto();
        c.nome = qrCliente.campo("CLNT1").comoTexto();
        c.endereco = qrCliente.campo("ENDERE").comoTexto();
        c.cgc = qrCliente.campo("CGC").comoTexto();
    }
    return c;
}

std::string NomeDaEntidade(ConexaoBanco& Conexao, long long numero)
{
    // numero is a long long, so the statement holds only its decimal digits and sign; with no row
    // the name is empty.
    const auto r = Conexao.consultar("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = " + std::to_string(numero));
    return r.empty() ? std::string() : r[0][0].comoTexto();
}

Periodo cbMesRefChange(const std::string& textoLista, const std::string& Exercicio)
{
    const std::string p = textoLista.substr(0, 2);
    if (p == "TO") {
        const int ano = LerInteiroComBrancos(Exercicio);
        if (!Data{ano, 12, 31}.valida())
            throw std::invalid_argument("Invalid argument to date encode");
        return Periodo::doAno(ano);
    }
    // For "03 - Mar..." p is "03", so mes is 3 and the result is month 3 of the exercise year.
    const int mes = LerInteiroComBrancos(p);
    const int ano = LerInteiroComBrancos(Exercicio);
    ULTIMO_DIA_MES(mes, ano); // throws the conversion message of a month or year out of range
    if (!Data{ano, mes, 1}.valida())
        throw std::invalid_argument("Invalid argument to date encode");
    return Periodo::doMes(ano, mes);
}

EntidadeValidada ValidarEntidade(const std::string& texto)
{
    EntidadeValidada r;
    // A slash, backslash or control character anywhere refuses the text before any trimming;
    // valida stays false and numero empty.
    for (unsigned char c : texto)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F)
            return r;
    const std::string numero = Aparar(texto);
    if (numero.empty()) {
        r.valida = true; // blank: the consolidated files
        return r;
    }
    if (SO_NUMEROS(texto).empty())
        return r; // "abc" would name consolidated files after itself
    // An optional leading minus, then one to nine digits: "-" alone, "+5" and ten digits are
    // refused, and at most nine digits means std::stoll cannot overflow below, so "  -42 " gives
    // -42.
    size_t d = (numero[0] == '-') ? 1 : 0;
    if (numero.size() == d || numero.size() - d > 9)
        return r;
    for (size_t k = d; k < numero.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(numero[k])))
            return r;
    r.valida = true;
    r.numero = std::stoll(numero);
    return r;
}
