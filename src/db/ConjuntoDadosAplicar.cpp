// Writing a dataset's pending changes to a table.

#include "db/ConjuntoDados.h"

#include <algorithm>
#include <cctype>

#include "db/ConexaoBancoImpl.h"
#include "db/ConjuntoDadosImpl.h"
#include "db/ErroBanco.h"
#include "format/funcoes_tce.h"

namespace {

// A column name as SQL: plain when it is a plain identifier, quoted otherwise.
std::string NomeSql(const std::string& nome)
{
    const bool simples =
        !nome.empty() && std::isalpha(static_cast<unsigned char>(nome[0])) &&
        std::all_of(nome.begin(), nome.end(), [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '$'; });
    if (simples)
        return nome;
    std::string q = "\"";
    for (char c : nome)
        q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

struct Coluna {
    int indice;
    std::string nome;
};

// The dataset's columns that belong to the table, by the table's own column names.
// Without origins (an in-memory table, or a statement whose columns are all
// expressions) every column is written under its own name.
std::vector<Coluna> ColunasDaTabela(const ConjuntoDados::Impl& d, const std::string& tabela)
{
    std::vector<Coluna> escolhidas;
    const std::string alvo = MAIUSCULAS_AZ(tabela);
    for (int i = 0; i < static_cast<int>(d.origens.size()); ++i)
        if (!d.origens[i].campo.empty() && MAIUSCULAS_AZ(d.origens[i].tabela) == alvo)
            escolhidas.push_back({i, d.origens[i].campo});
    if (escolhidas.empty())
        for (int i = 0; i < d.colunas->tamanho(); ++i)
            escolhidas.push_back({i, d.colunas->nomes()[i]});
    return escolhidas;
}

std::string SqlInsert(const std::string& tabela, const std::vector<Coluna>& colunas)
{
    std::string nomes, marcas;
    for (const Coluna& c : colunas) {
        nomes += (nomes.empty() ? "" : ", ") + NomeSql(c.nome);
        marcas += marcas.empty() ? "?" : ", ?";
    }
    return "INSERT INTO " + tabela + " (" + nomes + ") VALUES (" + marcas + ")";
}

// By the key as loaded; IS NOT DISTINCT FROM also finds a key field that was null.
std::string SqlUpdate(const std::string& tabela, const std::vector<Coluna>& colunas, const std::vector<Coluna>& chave)
{
    std::string sets, onde;
    for (const Coluna& c : colunas)
        sets += (sets.empty() ? "" : ", ") + NomeSql(c.nome) + " = ?";
    for (const Coluna& c : chave)
        onde += (onde.empty() ? "" : " AND ") + NomeSql(c.nome) + " IS NOT DISTINCT FROM ?";
    return "UPDATE " + tabela + " SET " + sets + " WHERE " + onde;
}

// The SQL type of each parameter of a prepared statement, to declare the parameters of
// a block that hands them on unchanged; empty when one has no such plain type.
std::vector<std::string> TiposDosParametros(EstadoFirebird& estado, Firebird::IStatement* comando)
{
    Firebird::IMessageMetadata* m = estado([&](auto* st) { return comando->getInputMetadata(st); });
    std::vector<std::string> tipos;
    try {
        estado([&](auto* st) {
            const unsigned n = m->getCount(st);
            for (unsigned i = 0; i < n; ++i) {
                const unsigned tipo = m->getType(st, i) & ~1u;
                const int escala = m->getScale(st, i);
                const std::string decimais = std::to_string(-escala);
                std::string t;
                switch (tipo) {
                case SQL_VARYING:
                case SQL_TEXT:
                    // Only the connection's own single-byte set, where bytes are characters.
                    if (m->getCharSet(st, i) != 53)
                        return;
                    t = "VARCHAR(" + std::to_string(std::max(1u, m->getLength(st, i))) + ") CHARACTER SET WIN1252";
                    break;
                case SQL_SHORT: t = escala < 0 ? "NUMERIC(4," + decimais + ")" : "SMALLINT"; break;
                case SQL_LONG: t = escala < 0 ? "NUMERIC(9," + decimais + ")" : "INTEGER"; break;
                case SQL_INT64: t = escala < 0 ? "NUMERIC(18," + decimais + ")" : "BIGINT"; break;
                case SQL_DOUBLE: t = "DOUBLE PRECISION"; break;
                case SQL_FLOAT: t = "FLOAT"; break;
                case SQL_TYPE_DATE: t = "DATE"; break;
                case SQL_TYPE_TIME: t = "TIME"; break;
                case SQL_TIMESTAMP: t = "TIMESTAMP"; break;
                case SQL_BOOLEAN: t = "BOOLEAN"; break;
                default: return;
                }
                tipos.push_back(std::move(t));
            }
        });
    } catch (...) {
        Liberar(m);
        throw;
    }
    const bool todos =
        static_cast<int>(tipos.size()) == estado([&](auto* st) { return static_cast<int>(m->getCount(st)); });
    Liberar(m);
    return todos ? tipos : std::vector<std::string>();
}

// One statement inserting `linhas` rows: the rows' parameters in order, declared with
// the types the single insert expects, so that each value is converted as there.
std::string SqlBloco(const std::string& tabela, const std::vector<Coluna>& colunas,
                     const std::vector<std::string>& tipos, int linhas)
{
    std::vector<std::string> nomes;
    nomes.reserve(colunas.size());
    for (const Coluna& c : colunas)
        nomes.push_back(NomeSql(c.nome));
    return SqlInsercaoEmBloco(tabela, nomes, tipos, static_cast<std::size_t>(linhas));
}

// Rows per block: the statement's text and its parameters' message each stay well
// inside the 64 KB a server takes.
int LinhasPorBloco(const std::string& tabela, const std::vector<Coluna>& colunas, const std::vector<std::string>& tipos)
{
    const std::size_t texto = SqlBloco(tabela, colunas, tipos, 1).size() + 16;
    std::size_t mensagem = 0;
    for (const std::string& t : tipos)
        mensagem += 10 + (t.rfind("VARCHAR(", 0) == 0 ? std::stoul(t.substr(8)) : 8);
    const std::size_t maior = std::max<std::size_t>({texto, mensagem, 1});
    return static_cast<int>(std::clamp<std::size_t>(48000 / maior, 1, 256));
}

} // namespace

std::string SqlInsercaoEmBloco(const std::string& tabela, const std::vector<std::string>& colunas,
                               const std::vector<std::string>& tipos, std::size_t linhas)
{
    std::string nomes;
    for (std::size_t i = 0; i < colunas.size(); ++i)
        nomes += (i == 0 ? "" : ", ") + colunas[i];
    std::string declaracoes, corpo;
    std::size_t n = 0;
    for (std::size_t l = 0; l < linhas; ++l) {
        std::string valores;
        for (std::size_t i = 0; i < colunas.size(); ++i, ++n) {
            const std::string p = "P" + std::to_string(n);
            declaracoes += (n == 0 ? "" : ", ") + p + " " + tipos[i] + " = ?";
            valores += (i == 0 ? ":" : ", :") + p;
        }
        corpo += "INSERT INTO " + tabela + " (" + nomes + ") VALUES (" + valores + ");\n";
    }
    return "EXECUTE BLOCK (" + declaracoes + ") AS BEGIN\n" + corpo + "END";
}

int ConjuntoDados::aplicarAlteracoes(ConexaoBanco& conexao, const std::string& tabela,
                                     const std::vector<std::string>& chave,
                                     const std::function<void(const std::string&)>& aoRecusar)
{
    return aplicar(conexao, tabela, chave, aoRecusar, false);
}

int ConjuntoDados::aplicarAlteracoesEmLote(ConexaoBanco& conexao, const std::string& tabela,
                                           const std::vector<std::string>& chave,
                                           const std::function<void(const std::string&)>& aoRecusar)
{
    return aplicar(conexao, tabela, chave, aoRecusar, true);
}

int ConjuntoDados::aplicar(ConexaoBanco& conexao, const std::string& tabela, const std::vector<std::string>& chave,
                           const std::function<void(const std::string&)>& aoRecusar, bool emLote)
{
    Impl& d = *impl_;
    d.exigirAberto();
    gravar();
    if (d.pendentes == 0)
        return 0;
    ConexaoBanco::Impl& c = conexao.impl();
    c.exigirAberta();

    const std::vector<Coluna> colunas = ColunasDaTabela(d, tabela);
    std::vector<Coluna> colunasChave;
    for (const std::string& nome : chave) {
        const int i = d.colunas->indiceObrigatorio(nome);
        auto mesma = std::find_if(colunas.begin(), colunas.end(), [i](const Coluna& k) { return k.indice == i; });
        colunasChave.push_back({i, mesma != colunas.end() ? mesma->nome : nome});
    }

    EstadoFirebird estado(*c.biblioteca);
    TransacaoDeUso transacao(c, estado);
    std::unique_ptr<Comando::Impl> inserir, atualizar, bloco;
    std::vector<int> aplicadas;
    std::vector<Valor> parametros;
    std::vector<std::string> recusas;
    // New rows in blocks: the types of the block's parameters, its rows, and the row
    // up to which a refused block's rows go one by one.
    std::vector<std::string> tipos;
    int porBloco = 0;
    int umaAUmaAte = 0;
    std::vector<int> doBloco;
    try {
        const bool insercoes = std::any_of(d.linhas.begin(), d.linhas.end(),
                                           [](const Impl::Linha& l) { return l.estado == Impl::Estado::Inserido; });
        if (emLote && insercoes) {
            inserir = std::make_unique<Comando::Impl>(c, SqlInsert(tabela, colunas), transacao.get());
            tipos = TiposDosParametros(estado, inserir->comando);
            if (!tipos.empty())
                porBloco = LinhasPorBloco(tabela, colunas, tipos);
        }
        // The rows go as one call that may wait (a row held elsewhere, a slow server), and
        // the refusals are told afterwards, on the caller's thread.
        Aguardando(c, [&] {
            for (int linha = 0; linha < static_cast<int>(d.linhas.size()); ++linha) {
                const Impl::Linha& l = d.linhas[linha];
                if (l.estado == Impl::Estado::Inalterado)
                    continue;
                if (porBloco > 1 && linha >= umaAUmaAte && l.estado == Impl::Estado::Inserido) {
                    doBloco.clear();
                    parametros.clear();
                    int fim = linha;
                    for (; fim < static_cast<int>(d.linhas.size()) && static_cast<int>(doBloco.size()) < porBloco;
                         ++fim) {
                        const Impl::Linha& b = d.linhas[fim];
                        if (b.estado == Impl::Estado::Inalterado)
                            continue;
                        if (b.estado != Impl::Estado::Inserido)
                            break;
                        doBloco.push_back(fim);
                        for (const Coluna& col : colunas)
                            parametros.push_back(b.valores[col.indice]);
                    }
                    if (doBloco.size() > 1) {
                        try {
                            const int n = static_cast<int>(doBloco.size());
                            if (n == porBloco) {
                                if (!bloco)
                                    bloco = std::make_unique<Comando::Impl>(c, SqlBloco(tabela, colunas, tipos, n),
                                                                            transacao.get());
                                bloco->executar(parametros, transacao.get());
                            } else {
                                Comando::Impl(c, SqlBloco(tabela, colunas, tipos, n), transacao.get())
                                    .executar(parametros, transacao.get());
                            }
                            aplicadas.insert(aplicadas.end(), doBloco.begin(), doBloco.end());
                            linha = doBloco.back();
                            continue;
                        } catch (const ErroBanco& e) {
                            if (e.falhaDoBanco())
                                throw;
                            // Nothing of the block stays; its rows go one by one.
                            umaAUmaAte = doBloco.back() + 1;
                        }
                    }
                }
                parametros.clear();
                for (const Coluna& col : colunas)
                    parametros.push_back(l.valores[col.indice]);
                try {
                    if (l.estado == Impl::Estado::Inserido) {
                        if (!inserir)
                            inserir = std::make_unique<Comando::Impl>(c, SqlInsert(tabela, colunas), transacao.get());
                        inserir->executar(parametros, transacao.get());
                    } else {
                        if (colunasChave.empty())
                            throw ErroBanco("N\xE3o h\xE1 campos chave para gravar a altera\xE7\xE3o em " + tabela);
                        if (!atualizar)
                            atualizar = std::make_unique<Comando::Impl>(c, SqlUpdate(tabela, colunas, colunasChave),
                                                                        transacao.get());
                        for (const Coluna& k : colunasChave)
                            parametros.push_back(l.originais[k.indice]);
                        if (atualizar->executar(parametros, transacao.get(), true) == 0)
                            throw ErroBanco("Registro n\xE3o encontrado ou alterado por outro usu\xE1rio");
                    }
                    aplicadas.push_back(linha);
                } catch (const ErroBanco& e) {
                    // A statement that cannot even be prepared refuses every row alike:
                    // that is a failure of the apply, not of this row. So does a failure of
                    // the database itself (the connection lost, the disk full, a row held by
                    // another workstation), which would otherwise "refuse" every row left.
                    if (e.falhaDoBanco() || (l.estado == Impl::Estado::Inserido && !inserir) ||
                        (l.estado == Impl::Estado::Modificado && !atualizar && !colunasChave.empty()))
                        throw;
                    recusas.push_back(e.what());
                }
            }
            inserir.reset();
            atualizar.reset();
            bloco.reset();
            transacao.concluir();
        });
    } catch (...) {
        // Rows written in the caller's transaction are its business now; in a
        // transaction of our own nothing was kept, so everything stays pending.
        if (!transacao.propria())
            for (int linha : aplicadas)
                d.marcarAplicada(linha);
        throw;
    }
    for (int linha : aplicadas)
        d.marcarAplicada(linha);
    if (aoRecusar)
        for (const std::string& m : recusas)
            aoRecusar(m);
    return static_cast<int>(recusas.size());
}
