/*
 * Builds a receipt's origin from the run's input, completing the entity from TABEMPRESA and
 * describing the database from the connection settings, then stamps version, operator and time.
 */
#include "generation/ReciboExecucao.h"

#include "db/ConexaoBanco.h"
#include "format/Texto1252.h"
#include "settings/Caminhos.h"
#include "settings/Conexao.h"
#include "settings/Configuracao.h"

OrigemRecibo OrigemDaExecucao(ConexaoBanco& Conexao, const EntradaGeracao& entrada, const std::string& operador)
{
    OrigemRecibo origem;
    origem.exercicio = entrada.Exercicio;
    if (entrada.periodo.valido())
        origem.periodo = entrada.periodo.inicio.textoCurto() + " a " + entrada.periodo.fim.textoCurto();
    origem.empresa = entrada.empresa;
    origem.nomeEmpresa = entrada.nome;
    // Only an entity text that validates to a number is looked up; a name already in the input
    // wins over the table's, and a null CODAUDESP leaves it empty.
    if (const EntidadeValidada ent = ValidarEntidade(entrada.empresa); ent.numero) {
        const auto r =
            Conexao.consultar("SELECT NOME, CODAUDESP FROM TABEMPRESA WHERE EMPRESA = " + std::to_string(*ent.numero));
        if (!r.empty()) {
            if (origem.nomeEmpresa.empty())
                origem.nomeEmpresa = r[0][0].comoTexto();
            origem.codAudesp = r[0][1].nulo() ? std::string() : r[0][1].comoTexto();
        }
    } else if (entrada.empresa.empty()) {
        origem.nomeEmpresa = "Consolidado (todas as entidades)";
    }
    // As the operator knows it: a local file by its path on this workstation, a server's
    // database by the resolver text.
    origem.banco = PEGA_CAMINHO("B") + NomeArquivoBanco();
    const auto pasta = LocalizarPastaConfiguracao();
    // With the settings folder found and no server in Murt.ini, the database is a local file,
    // shown by its path on this machine in Windows-1252.
    if (pasta && LerIni(*pasta + "/Murt.ini", "MURT", "Servidor").empty())
        origem.banco = Cp1252DeUtf8(CaminhoLocal(origem.banco));
    origem.versao = GEDRA_VERSAO;
    origem.operador = operador;
    origem.dataHora = DataHoraAgora();
    return origem;
}
