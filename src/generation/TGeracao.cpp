#include "generation/TGeracao.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "db/ConexaoBanco.h"
#include "db/ErroBanco.h"
#include "format/Inteiro.h"
#include "format/Plataforma.h"
#include "format/Texto1252.h"
#include "format/funcoes_tce.h"
#include "generation/TravaGeracao.h"
#include "generation/VigiaBanco.h"
#include "settings/Caminhos.h"
#include "settings/Configuracao.h"
#include "settings/TrataErros.h"

namespace {

const std::string CABECALHO_LOG = "====================== RELACAO DE ERROS E INCONCISTENCIAS =========";
const std::string SEPARADOR_PROBLEMA = "====================== PROBLEMA ===================================";
const std::string SEPARADOR_SOLUCAO = "SOLUCAO: ----------------------------------------------------------";
const std::string LINHA_TRACOS(67, '-');
const std::string LINHA_IGUAIS(67, '=');
const std::string ATENCAO = "Aten\xE7\xE3o";
const std::string EM_ANDAMENTO = "Outra gera\xE7\xE3o de arquivos est\xE1 em andamento nesta base de dados.";
const std::string CONEXAO_PERDIDA =
    "A conex\xE3o com o banco de dados foi perdida e a gera\xE7\xE3o foi interrompida. O arquivo em "
    "andamento n\xE3o foi gravado e nenhuma tabela ficou pela metade. Gere os arquivos novamente quando o "
    "banco de dados voltar a responder.\r\r";

std::string hojeTextoCurto()
{
    const std::tm tm = HoraLocal(std::time(nullptr));
    return Data{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday}.textoCurto();
}

// The first control character of a text, named as the operator knows it, with its
// place ("uma tabulação (5º caractere)"); empty when there is none.
std::string CaractereDeControle(const std::string& texto)
{
    for (size_t i = 0; i < texto.size(); ++i) {
        const auto c = static_cast<unsigned char>(texto[i]);
        if (c >= 0x20 && c != 0x7F)
            continue;
        char codigo[8];
        std::snprintf(codigo, sizeof codigo, "0x%02X", c);
        const std::string nome = c == '\t'                ? "uma tabula\xE7\xE3o"
                                 : c == '\n' || c == '\r' ? "uma quebra de linha"
                                                          : "um caractere de controle (" + std::string(codigo) + ")";
        return nome + " (" + std::to_string(i + 1) + "\xBA caractere)";
    }
    return {};
}

} // namespace

TGeracao::TGeracao(ConexaoBanco& conexao, Tdm& datamodule, Relator& r, const EntradaGeracao& e)
    : Conexao(conexao)
    , dm(datamodule)
    , relator(r)
    , entrada(e)
{
}

DesfechoGeracao TGeracao::desfecho(ResultadoGeracao resultado) const
{
    DesfechoGeracao d;
    d.resultado = resultado;
    d.arquivos = arquivosGravados;
    d.causa = causaFalha;
    d.mensagensBanco = mensagensBanco;
    d.iniciada = iniciada;
    return d;
}

// ---------------------------------------------------------------------------
// Status list and error log

int IconeStatus(CodigoStatus codigo)
{
    switch (codigo) {
    case CodigoStatus::DadosIncorretos: return 0;
    case CodigoStatus::Gerado: return 1;
    case CodigoStatus::SendoPreenchido: return 2;
    case CodigoStatus::SemInformacao: return 3;
    }
    return 2;
}

void TGeracao::ESCREVE_ESTATUS(const std::string& nome, CodigoStatus codigo, long long linhas)
{
    if (codigo == CodigoStatus::SendoPreenchido) {
        relator.novaLinhaStatus(nome);
        return;
    }
    Relator::LinhaStatus linha;
    if (codigo != CodigoStatus::SemInformacao) {
        const std::string caminho = CaminhoArquivo(nome);
        linha.linhas = std::to_string(linhas);
        linha.data = hojeTextoCurto();
        linha.tamanho = TamanhoKb(caminho);
    }
    linha.icone = IconeStatus(codigo);
    relator.completarLinhaStatus(linha);
}

void TGeracao::ESCREVE_ERRO(const std::string& texto, TipoErro tipo)
{
    auto anexar = [this](const std::string& l) {
        log.push_back(l);
        relator.linhaLog(l);
    };
    switch (tipo) {
    case TipoErro::Problema:
        anexar(SEPARADOR_PROBLEMA);
        anexar(texto);
        ++TotalErros;
        break;
    case TipoErro::Solucao:
        anexar(SEPARADOR_SOLUCAO);
        anexar(texto);
        anexar(LINHA_TRACOS);
        anexar("");
        break;
    }
    HouveErro = true;
}

std::string TamanhoKb(const std::string& caminho)
{
    long long centesimos = 100; // a file that is not found counts as 1 Kb
    std::error_code erro;
    if (const auto tamanho = std::filesystem::file_size(CaminhoSistema(caminho), erro); !erro) {
        long long bytes = static_cast<long long>(tamanho);
        centesimos = (bytes * 100 * 2 + 1024) / 2048; // half away from zero
    }
    std::string texto = std::to_string(centesimos / 100);
    int frac = static_cast<int>(centesimos % 100);
    if (frac != 0) {
        char buf[4];
        std::snprintf(buf, sizeof buf, "%02d", frac);
        std::string decimais = buf;
        if (decimais.back() == '0')
            decimais.pop_back();
        texto += "," + decimais;
    }
    return texto + " Kb";
}

// ---------------------------------------------------------------------------
// Names, accounts, gauges

std::string TGeracao::NomeArquivo(const std::string& prefixo, const std::string& palavra) const
{
    return prefixo + "_" + entrada.empresa + palavra;
}

std::string TGeracao::CaminhoArquivo(const std::string& nome) const
{
    return pastaSaida + nome;
}

std::string TGeracao::ContaComEmpresa(const std::string& balco, long long empresa)
{
    char buf[32];
    if (empresa < 0)
        std::snprintf(buf, sizeof buf, "-%02lld", -empresa);
    else
        std::snprintf(buf, sizeof buf, "%02lld", empresa);
    return balco + buf;
}

void TGeracao::RegistrarConta(const std::string& conta, const std::string& balco, long long empresa,
                              const std::string& data, Moeda valor, const std::string& indicador)
{
    if (cdsTemp.localizar({"CONTA"}, {Valor::texto(conta)}))
        return;
    cdsTemp.anexar();
    cdsTemp.definir("DATA", Valor::texto(data));
    cdsTemp.definir("CONTA", Valor::texto(conta));
    cdsTemp.definir("BALCO", Valor::texto(balco));
    cdsTemp.definir("EMPRESA", Valor::inteiro(empresa));
    cdsTemp.definir("VALOR", Valor::moeda(valor));
    cdsTemp.definir("INDICADOR", Valor::texto(indicador));
    cdsTemp.gravar();
}

void TGeracao::AvancarTodos()
{
    ++progressoTodos;
    relator.medidor(Relator::Medidor::Todos, maximoTodos, std::min(progressoTodos, maximoTodos));
}

void TGeracao::VerificarCancelamento()
{
    if (relator.cancelamentoPedido())
        throw CancelamentoGeracao{};
}

// ---------------------------------------------------------------------------
// The per-file frame for a file that comes from one statement

void TGeracao::GerarPorConsulta(const std::string& prefixo, const std::string& palavra, const std::string& rotulo,
                                const std::string& sql,
                                const std::function<void(const ConjuntoDados&, ArquivoDigital&)>& porLinha)
{
    const std::string nome = NomeArquivo(prefixo, palavra);
    ArquivoDigital arquivo(CaminhoArquivo(nome));
    IniciarArquivo(arquivo, nome, rotulo);

    ConjuntoDados cdsAux;
    cdsAux.abrir(Conexao, sql);
    if (cdsAux.contar() > 0) {
        const int total = cdsAux.contar();
        relator.medidor(Relator::Medidor::Parte, total, 0);
        int progresso = 0;
        for (cdsAux.primeiro(); !cdsAux.fim(); cdsAux.proximo()) {
            porLinha(cdsAux, arquivo);
            relator.medidor(Relator::Medidor::Parte, total, ++progresso);
        }
    }
    ConcluirArquivo(arquivo, nome);
}

void TGeracao::IniciarArquivo(ArquivoDigital& arquivo, const std::string& nome, const std::string& rotulo)
{
    ESCREVE_ESTATUS(nome, CodigoStatus::SendoPreenchido);
    EstadoArquivo = CodigoStatus::Gerado;
    arquivo.abrir();
    relator.etapa(rotulo);
}

void TGeracao::ConcluirArquivo(ArquivoDigital& arquivo, const std::string& nome)
{
    // A file without records is not left on disk: its row shows "no data".
    if (arquivo.registros() > 0) {
        arquivo.concluir();
        arquivosGravados.push_back(nome);
    } else {
        arquivo.descartar();
        EstadoArquivo = CodigoStatus::SemInformacao;
    }
    // The writer counted its records, each one line of the file.
    ESCREVE_ESTATUS(nome, EstadoArquivo, arquivo.registros());
}

// ---------------------------------------------------------------------------
// The run

bool TGeracao::ValidarEntrada()
{
    EntidadeValidada ent = ValidarEntidade(entrada.empresa);
    if (!ent.valida) {
        relator.mostrar("C\xF3"
                        "digo de entidade inv\xE1lido: " +
                            entrada.empresa,
                        ATENCAO, Mensageiro::Icone::Aviso);
        return false;
    }
    consolidado = !ent.numero.has_value();
    if (!consolidado) {
        numeroEmpresa = *ent.numero;
        const std::string n = std::to_string(numeroEmpresa);
        FiltroEmpresaDiario = "   AND (A.EMPRESA = " + n + " OR A.EMPRESA IS NULL) ";
        FiltroEmpresaTrabalho = "B.EMPRESA= " + n + " AND ";
        CodigoEmpresa = n;
    }

    // The year goes into the statements as it is: only digits may reach them.
    if (!entrada.periodo.valido() || !SoDigitos(entrada.Exercicio)) {
        relator.mostrar("Per\xEDodo de refer\xEAncia inv\xE1lido: " + LiteralSQL(entrada.periodo.inicio) + " a " +
                            LiteralSQL(entrada.periodo.fim),
                        ATENCAO, Mensageiro::Icone::Aviso);
        return false;
    }
    return ValidarPasta();
}

bool TGeracao::ValidarPasta()
{
    const std::string& p = entrada.caminho;
    if (const std::string controle = CaractereDeControle(p); !controle.empty()) {
        relator.mostrar("Pasta de destino inv\xE1lida: o nome tem " + controle +
                            ", que o Windows n\xE3o aceita em nomes de pastas: " + p,
                        ATENCAO, Mensageiro::Icone::Aviso);
        return false;
    }
    // The text is stored and shown in Windows-1252; a name that it cannot hold would
    // name another folder (or none) once converted back.
    // A byte that is not UTF-8 reaches here as U+FFFD: a name the system cannot give as text.
    if (entrada.caminhoSistema.find("\xEF\xBF\xBD") != std::string::npos) {
        relator.mostrar("Pasta de destino inv\xE1lida: o nome n\xE3o \xE9 um texto v\xE1lido na codifica\xE7\xE3o do "
                        "sistema (UTF-8): " +
                            p + "\rRenomeie a pasta ou escolha outra.",
                        ATENCAO, Mensageiro::Icone::Aviso);
        return false;
    }
    if (!entrada.caminhoSistema.empty() && Utf8De1252(p) != entrada.caminhoSistema) {
        relator.mostrar("Pasta de destino inv\xE1lida: o nome tem caracteres que n\xE3o existem no Windows-1252 (" +
                            CaracteresForaDe1252(entrada.caminhoSistema) + "): " + p +
                            "\rEscolha uma pasta cujo nome use apenas letras, n\xFAmeros e acentos do portugu\xEAs.",
                        ATENCAO, Mensageiro::Icone::Aviso);
        return false;
    }
    std::string pasta = p.empty() ? std::string() : CaminhoLocal(p);
    if (!pasta.empty() && pasta.back() != '/')
        pasta += '/';
    const int erro = pasta.empty() ? ENOENT : ErroPasta(pasta);
    if (erro == ENAMETOOLONG) {
        relator.mostrar("Pasta de destino inv\xE1lida: o nome \xE9 longo demais: " + p, ATENCAO,
                        Mensageiro::Icone::Aviso);
        return false;
    }
    if (erro != 0) {
        relator.mostrar("Pasta de destino n\xE3o encontrada: " + p, ATENCAO, Mensageiro::Icone::Aviso);
        return false;
    }
    pastaSaida = pasta;
    return true;
}

// The year's files come from the year's database: a copy of another year's database in
// this year's folder, or an exercise typed wrong in CADCLI, would write another year's
// set under this one's name, or rewrite the balances of months that are not this year's.
bool TGeracao::ExercicioConfere()
{
    const std::vector<Registro> linhas = Conexao.consultar("SELECT MEXER FROM CADCLI");
    const std::string anoInstalacao = LerIni(ArquivoMurtIni(), "MURT", "Ano");
    std::string problema;
    if (linhas.empty()) {
        problema = "o banco de dados n\xE3o tem o registro do cliente (a tabela CADCLI est\xE1 vazia), que diz o "
                   "exerc\xED"
                   "cio.";
    } else if (linhas[0][0].nulo()) {
        problema = "o exerc\xED"
                   "cio do banco de dados (CADCLI.MEXER) est\xE1 vazio.";
    } else {
        std::string mexer = linhas[0][0].comoTexto();
        while (!mexer.empty() && mexer.back() == ' ')
            mexer.pop_back();
        const std::optional<int> ano = mexer.size() == 4 && SoDigitos(mexer) ? LerInteiro(mexer) : std::optional<int>();
        if (!ano || *ano < 1900) {
            problema = "o exerc\xED"
                       "cio do banco de dados (CADCLI.MEXER) n\xE3o \xE9 um ano v\xE1lido: \"" +
                       mexer + "\".";
        } else if (!anoInstalacao.empty() && mexer != anoInstalacao) {
            problema = "o banco de dados \xE9 do exerc\xED"
                       "cio " +
                       mexer +
                       " e a instala\xE7\xE3o (chave Ano do Murt.ini) \xE9 do exerc\xED"
                       "cio " +
                       anoInstalacao + ".";
        } else if (entrada.periodo.valido() && entrada.periodo.inicio.ano != *ano) {
            problema = "o per\xED"
                       "odo escolhido \xE9 de " +
                       std::to_string(entrada.periodo.inicio.ano) +
                       " e o banco de dados \xE9 do exerc\xED"
                       "cio " +
                       mexer + ".";
        }
    }
    if (problema.empty())
        return true;
    relator.mostrar("O exerc\xED"
                    "cio do banco de dados n\xE3o confere: " +
                        problema + "\rBanco de dados: " + Cp1252DeUtf8(Conexao.parametros().DataBase) +
                        "\rNenhum arquivo foi gravado e nenhuma tabela foi alterada. Confira o banco de dados da "
                        "pasta do exerc\xED"
                        "cio e o Murt.ini.",
                    ATENCAO, Mensageiro::Icone::Aviso);
    return false;
}

// A number that no entity holds would give files with only the lines without entity,
// reported as a success.
bool TGeracao::EmpresaCadastrada()
{
    if (consolidado)
        return true;
    const auto linhas =
        Conexao.consultar("SELECT COUNT(*) FROM TABEMPRESA WHERE EMPRESA = " + std::to_string(numeroEmpresa));
    if (!linhas.empty() && linhas[0][0].comoTexto() != "0")
        return true;
    relator.mostrar("Entidade " + std::to_string(numeroEmpresa) + " n\xE3o cadastrada.", ATENCAO,
                    Mensageiro::Icone::Aviso);
    return false;
}

// The four names of this run start empty, so that a run that stops half-way never
// leaves this run's files beside an earlier run's under the names of one set.
void TGeracao::RemoverConjuntoAnterior()
{
    for (const ArquivoDaGeracao& a : ARQUIVOS_GERACAO)
        ArquivoDigital::remover(CaminhoArquivo(NomeArquivo(a)));
}

void TGeracao::Abertura()
{
    relator.limparStatus();
    relator.medidor(Relator::Medidor::Parte, 100, 0);
    maximoTodos = entrada.indiceReferencia <= 0 ? 16 : entrada.indiceReferencia + 3;
    progressoTodos = 0;
    relator.medidor(Relator::Medidor::Todos, maximoTodos, 0);
    relator.etapa("");
    HouveErro = false;
    TotalErros = 0;
    log.clear();
    relator.limparLog();
}

void TGeracao::PassosFinais()
{
    relator.medidor(Relator::Medidor::Parte, 100, 0);
    relator.medidor(Relator::Medidor::Todos, maximoTodos > 0 ? maximoTodos : 100, 0);
    relator.etapa("");
    relator.fimExecucao();
}

void TGeracao::Fechamento()
{
    relator.medidor(Relator::Medidor::Parte, 100, 0);
    relator.medidor(Relator::Medidor::Todos, maximoTodos, 0);
    relator.etapa("");
    for (const std::string& l :
         {LINHA_IGUAIS, "FORAM ENCONTRADOS " + std::to_string(TotalErros) + " ERROS NA GERACAO DOS ARQUIVOS",
          LINHA_IGUAIS}) {
        log.push_back(l);
        relator.linhaLog(l);
    }
    // The closing notice (success, or data problems to look at) is the front end's.
}

// An error that stopped the run, kept for the front end to tell: the maintenance lock
// with who locked the database and why; a lost connection with what became of the files
// and the balances; an engine error with a Portuguese sentence before its own wording;
// anything else as the error's own text.
void TGeracao::RegistrarFalha(const std::exception& e)
{
    const std::string texto = e.what();
    causaFalha = texto;
    if (ErroDeBloqueio(texto)) {
        // Looked up now, on the run's side: the database is the run's to ask.
        mensagensBanco = MensagensErroBanco(texto);
        return;
    }
    const auto* erroBanco = dynamic_cast<const ErroBanco*>(&e);
    // A server that refuses a new attachment in the middle of a run (the work table's own
    // attachment, opened beside the first files) has gone away as surely as one that
    // drops an open connection.
    if (erroBanco && erroBanco->servidorSemResposta())
        causaFalha = CONEXAO_PERDIDA + texto;
    else if (erroBanco && !erroBanco->causa().empty())
        causaFalha = erroBanco->causa() + "\r\r" + texto;
}

ResultadoGeracao TGeracao::executar()
{
    Abertura();
    if (entrada.indiceReferencia < 0) {
        relator.mostrar("Escolha o M\xEAs de Refer\xEAncia ou Informe um Per\xEDodo !", ATENCAO,
                        Mensageiro::Icone::Informacao);
        PassosFinais();
        return ResultadoGeracao::SemPeriodo;
    }
    // The database's exercise first: a year that is no year also leaves the period empty.
    try {
        if (!ExercicioConfere()) {
            PassosFinais();
            return ResultadoGeracao::EntradaInvalida;
        }
    } catch (const std::exception& e) {
        PassosFinais();
        RegistrarFalha(e);
        return ResultadoGeracao::Falhou;
    }
    if (!ValidarEntrada()) {
        PassosFinais();
        return ResultadoGeracao::EntradaInvalida;
    }
    ResultadoGeracao resultado = ResultadoGeracao::Falhou;
    arquivosGravados.clear();
    // Long calls to the database are watched from a thread of their own: the front end
    // says that the run is waiting, and a cancel request stops the statement in progress.
    VigiaBanco vigia(
        relator, [this] { return std::max(Conexao.esperaAtual(), esperaPreenchimento.decorrido()); },
        [this] {
            Conexao.cancelarOperacao();
            std::lock_guard<std::mutex> trava(mutexPreenchimento);
            if (preenchimento)
                preenchimento->cancelarOperacao();
        });
    // Taken before anything is written and let go before the closing messages, which
    // may wait for the operator.
    std::optional<TravaGeracao> trava;
    auto desfazerTransacao = [this] {
        try {
            if (Conexao.emTransacao())
                Conexao.desfazer();
        } catch (const std::exception&) {
            // The connection itself is gone; the server undoes the transaction.
        }
    };
    auto cancelar = [&] {
        desfazerTransacao();
        LiberarPreenchimento();
        trava.reset();
        resultado = ResultadoGeracao::Cancelada;
    };
    try {
        if (!EmpresaCadastrada()) {
            PassosFinais();
            return ResultadoGeracao::EntradaInvalida;
        }
        if (!entrada.travaDoChamador)
            trava.emplace(Conexao.parametros());
        // A cancel asked for before the run got here (while the front end connected, or
        // before this thread started) leaves the folder and the balances as they were.
        VerificarCancelamento();

        iniciada = true;

        for (const std::string& l : {CABECALHO_LOG, std::string()}) {
            log.push_back(l);
            relator.linhaLog(l);
        }
        relator.inicioExecucao();
        relator.limparStatus();

        RemoverConjuntoAnterior();

        IniciarTabelaTrabalho();
        GERA_CENTRO_CUSTO();
        AvancarTodos();
        VerificarCancelamento();

        cdsTemp.criar({"DATA", "CONTA", "BALCO", "EMPRESA", "VALOR", "INDICADOR"});
        GERA_LANCAMENTOS();
        AvancarTodos();
        VerificarCancelamento();

        GERA_SALDO_MENSAL();
        VerificarCancelamento();

        GERA_PLANO_CONTAS();
        AvancarTodos();
        VerificarCancelamento();

        trava.reset();
        Fechamento();
        resultado = HouveErro ? ResultadoGeracao::ComErros : ResultadoGeracao::Sucesso;
    } catch (const GeracaoEmAndamento&) {
        PassosFinais();
        relator.mostrar(EM_ANDAMENTO, ATENCAO, Mensageiro::Icone::Aviso);
        return ResultadoGeracao::EmAndamento;
    } catch (const CancelamentoGeracao&) {
        cancelar();
    } catch (const std::exception& e) {
        // A statement stopped by the cancel request is the cancel, not a failure.
        const auto* erroBanco = dynamic_cast<const ErroBanco*>(&e);
        if (erroBanco && erroBanco->cancelada() && vigia.cancelamentoEnviado()) {
            cancelar();
        } else {
            desfazerTransacao();
            LiberarPreenchimento();
            trava.reset();
            PassosFinais();
            RegistrarFalha(e);
            return ResultadoGeracao::Falhou;
        }
    }
    PassosFinais();
    return resultado;
}
