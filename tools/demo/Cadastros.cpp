/*
 * Builds the demo municipality's fixed registers and writes them, together with the chart of
 * accounts, through an open connection. The entity and cost-centre tables are literal rows with
 * UTF-8 text. montarEntidades and montarCentros convert the names to Windows-1252 with cp1252. The
 * public getters keep the results in function-local statics, so each list is built once and every
 * later call returns the same vector. GravarCadastros inserts in a fixed order: CADCLI, then
 * TABEMPRESA, VINCODIGO and CONPLA.
 */
#include "demo/Cadastros.h"

#include "db/ConexaoBanco.h"
#include "demo/PlanoContas.h"
#include "demo/Texto1252.h"

namespace {

// Entity codes are not contiguous (there is no 6, nor 8 to 11), so code that needs a position in
// the list must search by empresa instead of indexing by code. GeradorDiario's sortearEntidade
// does this.
std::vector<EntidadeDemo> montarEntidades()
{
    struct Linha {
        int empresa;
        const char* nome;
        const char* audesp;
        // The weights in the table add up to 100 (46 + 6 + 20 + 6 + 14 + 8 + 0), so each one reads
        // as a percentage of the journal lines.
        int peso;
        // Each value must match a grupo in montarCentros' rows. Group "002" is shared by entities
        // 3 and 12, so both can charge the health centres.
        std::vector<std::string> grupos;
    };
    // Entity 12 joined a consortium late in the year and has no entries yet.
    const Linha linhas[] = {
        {1, "PREFEITURA MUNICIPAL DE SÃO JOSÉ DO VALE", "10452", 46, {"001", "003", "004", "009"}},
        {2, "CÂMARA MUNICIPAL DE SÃO JOSÉ DO VALE", "10453", 6, {"006"}},
        {3, "FUNDO MUNICIPAL DE SAÚDE", "10454", 20, {"002"}},
        {4, "INSTITUTO DE PREVIDÊNCIA DOS SERVIDORES MUNICIPAIS", "10455", 6, {"007"}},
        {5, "SERVIÇO AUTÔNOMO DE ÁGUA E ESGOTO", "10456", 14, {"008"}},
        {7, "FUNDO MUNICIPAL DE ASSISTÊNCIA SOCIAL", "10457", 8, {"005"}},
        {12, "CONSÓRCIO INTERMUNICIPAL DE SAÚDE DO VALE", "10461", 0, {"002"}},
    };
    std::vector<EntidadeDemo> entidades;
    for (const auto& l : linhas)
        entidades.push_back({l.empresa, cp1252(l.nome), l.audesp, l.peso, l.grupos});
    return entidades;
}

std::vector<CentroCustoDemo> montarCentros()
{
    struct Linha {
        const char* grupo;
        const char* codigo;
        const char* nome;
    };
    // Each row is (grupo, codigo, nome). codigo restarts at 001 in every group, so only the pair
    // identifies a centre.
    const Linha linhas[] = {
        {"001", "001", "Gabinete do Prefeito"},
        {"001", "002", "Secretaria de Administração"},
        {"001", "003", "Secretaria de Finanças"},
        {"001", "004", "Procuradoria Jurídica"},
        {"002", "001", "Secretaria de Saúde"},
        {"002", "002", "Unidade Básica de Saúde - Centro"},
        {"002", "003", "Unidade Básica de Saúde - Vila Nova"},
        {"002", "004", "Hospital Municipal São Vicente"},
        {"003", "001", "Secretaria de Educação"},
        {"003", "002", "Escola Municipal Monteiro Lobato"},
        {"003", "003", "Creche Municipal Pequeno Príncipe"},
        {"003", "004", "Transporte Escolar"},
        {"004", "001", "Secretaria de Obras e Serviços Urbanos"},
        {"004", "002", "Limpeza Pública"},
        {"004", "003", "Iluminação Pública"},
        {"005", "001", "Secretaria de Assistência Social"},
        {"005", "002", "Conselho Tutelar"},
        {"006", "001", "Câmara Municipal - Secretaria"},
        {"006", "002", "Câmara Municipal - Plenário"},
        {"007", "001", "Instituto de Previdência - Administração"},
        {"007", "002", "Benefícios Previdenciários"},
        {"008", "001", "SAAE - Administração"},
        {"008", "002", "Estação de Tratamento de Água"},
        {"008", "003", "Rede de Esgoto"},
        // Typed in a hurry years ago and never corrected: too short to be a name.
        {"009", "001", "- A"},
    };
    std::vector<CentroCustoDemo> centros;
    for (const auto& l : linhas)
        centros.push_back({l.grupo, l.codigo, cp1252(l.nome)});
    return centros;
}

// An absent title becomes a default-constructed Valor, which gravarPlano passes for the account
// whose title is nullptr in the plan. Any other title, including one of points only, goes in as
// text.
Valor textoOuNulo(const std::optional<std::string>& t)
{
    return t ? Valor::texto(*t) : Valor();
}

// Writes a single row. MEXER carries ANO_DEMO, the same year InstalacaoDemo uses for the ARQ
// folder and the database file name.
void gravarCliente(ConexaoBanco& conexao)
{
    conexao.executar("INSERT INTO CADCLI (MEXER, CLNT1, ENDERE, CGC, BLOQBANCO) VALUES (?, ?, ?, ?, ?)",
                     {Valor::texto(ANO_DEMO), Valor::texto(NomeClienteDemo()),
                      Valor::texto(cp1252("PRAÇA DA MATRIZ, 100 - CENTRO")), Valor::texto("12.345.678/0001-95"),
                      Valor::texto("N")});
}

void gravarEntidades(ConexaoBanco& conexao)
{
    // The statement is prepared once and executed per entity. Only code, name and AUDESP code are
    // stored; peso and grupos exist only in memory for the journal generator.
    Comando inserir = conexao.preparar("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (?, ?, ?)");
    for (const auto& e : EntidadesDemo())
        inserir.executar({Valor::inteiro(e.empresa), Valor::texto(e.nome), Valor::texto(e.codAudesp)});
}

void gravarCentros(ConexaoBanco& conexao)
{
    // Inserts rows in montarCentros' order, with the names already in Windows-1252 as the users
    // typed them, not capitalised.
    Comando inserir = conexao.preparar("INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES (?, ?, ?)");
    for (const auto& c : CentrosCustoDemo())
        inserir.executar({Valor::texto(c.grupo), Valor::texto(c.codigo), Valor::texto(c.nome)});
}

void gravarPlano(ConexaoBanco& conexao)
{
    // An empty natureza, the case for the codes in SEM_NATUREZA, is written as empty text, not as
    // a null.
    Comando inserir = conexao.preparar("INSERT INTO CONPLA (BALCO, TITCO, D_C) VALUES (?, ?, ?)");
    for (const auto& c : PlanoDeContasDemo())
        inserir.executar({Valor::texto(c.balco), textoOuNulo(c.titulo), Valor::texto(c.natureza)});
}

} // namespace

// The reference stays valid for the rest of the program, so callers may keep references into the
// vector. GeradorDiario does.
const std::vector<EntidadeDemo>& EntidadesDemo()
{
    static const std::vector<EntidadeDemo> entidades = montarEntidades();
    return entidades;
}

// GeradorDiario stores pointers to these elements and computes a centre's position by subtracting
// data(). Both depend on this vector being built once and never changing.
const std::vector<CentroCustoDemo>& CentrosCustoDemo()
{
    static const std::vector<CentroCustoDemo> centros = montarCentros();
    return centros;
}

// The same text as entity 1's name, kept apart because CADCLI holds the public body rather than
// one of its entities.
const std::string& NomeClienteDemo()
{
    static const std::string nome = cp1252("PREFEITURA MUNICIPAL DE SÃO JOSÉ DO VALE");
    return nome;
}

// Opens no transaction itself. InstalacaoDemo::criarBanco wraps this call in one and commits after
// it.
void GravarCadastros(ConexaoBanco& conexao)
{
    gravarCliente(conexao);
    gravarEntidades(conexao);
    gravarCentros(conexao);
    gravarPlano(conexao);
}
