#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "apoio/EmpatesArquivo.h"
#include "apoio/Processo.h"
#include "apoio/RelatorGravador.h"
#include "generation/Geracao.h"

class BancoTeste;
class ConexaoBanco;

// gedra-lote with these arguments.
ChamadaProcesso Lote(const std::vector<std::string>& argumentos);
// gedra-lote run to its end: exit status, standard output and error together.
ResultadoProcesso ExecutarLote(const std::vector<std::string>& argumentos);

// The run's recorder with one action to take at a chosen step label or message.
class RelatorComGatilho : public RelatorGravador {
public:
    std::string etapaGatilho;    // a step label, exactly
    std::string mensagemGatilho; // a piece of a message text
    std::function<void()> acao;
    bool disparado = false;

    void etapa(const std::string& rotulo) override;
    void mostrar(const std::string& texto, const std::string& titulo, Icone icone) override;

private:
    void disparar();
};

// The input of a run as the main window gives it; indice 0 is "TODOS", 1 to 12 a month.
EntradaGeracao Entrada(const std::string& empresa, int indice, const std::string& pasta);

// Files of a folder (names), and of a whole tree (paths relative to it).
std::set<std::string> ArquivosDaPasta(const std::string& pasta);
std::set<std::string> ArvoreDeArquivos(const std::string& raiz);

// True when a digital file is whole: at least one record, every record ended by CR LF
// and all of the same length. `motivo` says what is wrong otherwise.
bool ArquivoCompleto(const std::string& conteudo, std::string& motivo);
// The four files of a folder, as "name\ncontent" (journal ties ordered), by name.
std::vector<std::string> ArquivosDigitais(const std::string& pasta);

// What `sha256sum -c --strict SHA256SUMS` says in the folder when the receipt does not
// hold; empty when it does. A folder without a receipt holds only while no file of a set
// is in it (nothing there claims anything, and a set file would be unvouched).
std::string ReciboNaoConfere(const std::string& pasta);

// The rows of a table as texts «[v1][v2]...», in the statement's order.
std::vector<std::string> Linhas(ConexaoBanco& conexao, const std::string& sql);

// Murt.ini of a workstation whose database server is `endereco`; the installation
// folder serves as both the server's and the workstation's view.
void MurtModoServidor(const std::string& pastaInstalacao, const std::string& endereco);
