#pragma once

#include "frentes/PalavrasDesfecho.h"
#include "generation/Geracao.h"
#include "generation/GeracaoTodasEntidades.h"
#include "generation/Relator.h"

class ConexaoBanco;
class Tdm;

// A run as the window makes it: the run, which shows no closing notice of its own, then
// the notices the window shows once it returns, told to the same reporter.
inline DesfechoGeracao GerarComAvisos(ConexaoBanco& Conexao, Tdm& dm, Relator& relator, const EntradaGeracao& e)
{
    DesfechoGeracao d = GerarArquivos(Conexao, dm, relator, e);
    for (const AvisoDesfecho& a : AvisosDesfecho(d, e, FrenteExecucao::Janela))
        relator.mostrar(a.texto, a.titulo, a.icone);
    return d;
}

inline ResultadoTodasEntidades GerarTodasComAvisos(ConexaoBanco& Conexao, Tdm& dm, Relator& relator,
                                                   const EntradaGeracao& e)
{
    ResultadoTodasEntidades r = GerarTodasEntidades(Conexao, dm, relator, e);
    for (const AvisoDesfecho& a : AvisosTodas(r, e, FrenteExecucao::Janela))
        relator.mostrar(a.texto, a.titulo, a.icone);
    return r;
}
