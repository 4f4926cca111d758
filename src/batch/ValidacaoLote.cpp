#include "batch/ValidacaoLote.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>

#include <QGuiApplication>

#include "format/Plataforma.h"
#include "format/Texto1252.h"
#include "relatorio/RelatorioValidacao.h"
#include "settings/Configuracao.h"
#include "validation/SaidaValidacao.h"
#include "validation/Validacao.h"

bool ValidarSaidaDoLote(const EntradaGeracao& entrada, const PedidoValidacaoLote& pedido,
                        const CabecalhoRelatorio& cabecalho)
{
    const ResultadoValidacao r = ValidarConjunto(ConjuntoDaExecucao(CaminhoLocal(entrada.caminho), entrada.empresa));
    const std::string resumo = LinhaResumoConjunto(r);
    if (!pedido.silencioso)
        std::printf("%s\n", Utf8De1252(resumo).c_str());
    else if (!r.entregavel())
        std::fprintf(stderr, "gedra-lote: %s\n", Utf8De1252(resumo).c_str());
    std::fflush(stdout);

    if (!pedido.arquivoTexto.empty()) {
        std::ofstream f(CaminhoSistema(pedido.arquivoTexto), std::ios::binary | std::ios::trunc);
        for (const std::string& linha : LinhasDiagnostico(r))
            f << Utf8De1252(linha) << '\n';
        f << Utf8De1252(resumo) << '\n';
        if (!f.flush())
            throw std::runtime_error("N\xE3o foi poss\xEDvel gravar a valida\xE7\xE3o em " +
                                     Cp1252DeUtf8(pedido.arquivoTexto));
    }
    if (!pedido.arquivoPdf.empty()) {
        // The PDF needs Qt Gui; without a screen the offscreen platform will do.
        std::unique_ptr<QGuiApplication> aplicacao;
        if (QCoreApplication::instance() == nullptr) {
            if (!std::getenv("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            static int argc = 1;
            static char nome[] = "gedra-lote";
            static char* argv[] = {nome, nullptr};
            aplicacao = std::make_unique<QGuiApplication>(argc, argv);
        }
        GravarRelatorioValidacaoPdf(pedido.arquivoPdf, cabecalho, {r});
    }
    return r.entregavel();
}

CabecalhoRelatorio CabecalhoDoCliente(const DadosCliente& cliente, const std::string& exercicio)
{
    CabecalhoRelatorio cab;
    cab.nome = cliente.nome;
    cab.endereco = cliente.endereco;
    cab.cgc = cliente.cgc;
    cab.exercicio = exercicio;
    return cab;
}
