#include "generation/ReciboExecucao.h"

#include "db/ConexaoBanco.h"
#include "settings/Caminhos.h"
#include "settings/Conexao.h"

OrigemRecibo OrigemDaExecucao(ConexaoBanco& Conexao, const EntradaGeracao& entrada, const std::string& operador)
{
    OrigemRecibo origem;
    origem.exercicio = entrada.Exercicio;
    if (entrada.periodo.valido())
        origem.periodo = entrada.periodo.inicio.textoCurto() + " a " + entrada.periodo.fim.textoCurto();
    origem.empresa = entrada.empresa;
    origem.nomeEmpresa = entrada.nome;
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
    origem.banco = PEGA_CAMINHO("B") + NomeArquivoBanco();
    origem.versao = GEDRA_VERSAO;
    origem.operador = operador;
    origem.dataHora = DataHoraAgora();
    return origem;
}
