/*
 * Copies the client's name, address and CGC, plus the given exercise year, into a report header.
 */
#include "frentes/CabecalhoCliente.h"

CabecalhoRelatorio CabecalhoDoCliente(const DadosCliente& cliente, const std::string& exercicio)
{
    CabecalhoRelatorio cabecalho;
    cabecalho.nome = cliente.nome;
    cabecalho.endereco = cliente.endereco;
    cabecalho.cgc = cliente.cgc;
    cabecalho.exercicio = exercicio;
    return cabecalho;
}
