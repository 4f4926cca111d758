#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QMetaObject>
#include <QString>
#include <QStringList>

#include "apoio/BancoTeste.h"
#include "windows/InterfaceUsuario.h"

class TfrmPrincipalGedra;
class QWidget;

// A QApplication on the offscreen platform, shared by every window test of the run.
void GarantirAplicacaoJanelas();

// Answers the dialogs instead of the operator and records the message boxes.
class InterfaceUsuarioTeste : public InterfaceUsuario {
public:
    struct Mensagem {
        QString texto;
        QString titulo;
        Mensageiro::Icone icone;
    };

    std::vector<Mensagem> mensagens;
    // The folder dialog's answers, in order; none left means "cancelled".
    std::vector<QString> pastas;

    void mensagem(QWidget* pai, const QString& texto, const QString& titulo, Mensageiro::Icone icone) override;
    // Where the folder dialog was asked to open, one entry per call.
    std::vector<QString> pastasIniciais;
    std::optional<QString> escolherPasta(QWidget* pai, const QString& inicial) override;
    // The yes/no answers, in order; none left means "Não". The questions asked.
    std::vector<bool> confirmacoes;
    std::vector<QString> perguntas;
    bool confirmar(QWidget* pai, const QString& texto, const QString& titulo) override;
    // The save dialog's answers, in order; none left means "cancelled". What it proposed.
    std::vector<QString> arquivosSalvar;
    std::vector<QString> sugestoesSalvar;
    std::optional<QString> escolherArquivoSalvar(QWidget* pai, const QString& titulo, const QString& sugerido,
                                                 const QString& filtro) override;

    const Mensagem* ultima() const { return mensagens.empty() ? nullptr : &mensagens.back(); }
};

// A test installation (database filled by a fixture script) that is the configuration
// folder while the object lives.
class InstalacaoJanelas {
public:
    explicit InstalacaoJanelas(const std::string& scriptDados = "janelas.sql");
    ~InstalacaoJanelas();

    BancoTeste banco;
    // The parameter file of the year, RARIVIDEZE.ini.
    std::string arquivoParametros() const { return banco.pastaDados() + "/RARIVIDEZE.ini"; }
    // A fresh output folder inside the installation, POSIX, with its final "/".
    std::string pastaSaida(const std::string& nome = "saida") const;

private:
    std::string pastaAnterior_;
};

// The main window over an installation, started as the program starts it (data
// module, then shown), with "GedraMURT8 MURT <usuario>" as command line.
struct JanelaTeste {
    // preparar runs on the installation before the window is created.
    explicit JanelaTeste(const QString& usuario = "operador",
                         const std::function<void(InstalacaoJanelas&)>& preparar = {},
                         const std::string& scriptDados = "janelas.sql");
    ~JanelaTeste();

    InstalacaoJanelas instalacao;
    InterfaceUsuarioTeste iu;
    std::unique_ptr<TfrmPrincipalGedra> janela;
    bool iniciou = false;
};

// Runs `acao` as soon as the next modal window is up (from inside its event loop).
void AoAbrirModal(std::function<void(QWidget*)> acao);

// The lines of a text file, CR LF or end of file ending each.
int ContarLinhas(const std::string& caminho);

// "Gerar Arquivos" as the operator presses it: the run goes on its own thread while this
// thread's event loop runs, until the run and the window's closing steps have ended.
class TfrmPrincipalGedra;
void GerarEAguardar(TfrmPrincipalGedra& janela);
// The same, with `depoisDoClique` run as the click returns, before the window's thread
// takes any report of the run.
void GerarEAguardar(TfrmPrincipalGedra& janela, const std::function<void()>& depoisDoClique);

// Calls `acao` once, on the window's thread, when the status row of `arquivo` is
// complete (its line count shown).
QMetaObject::Connection AoCompletarLinha(TfrmPrincipalGedra& janela, const std::string& arquivo,
                                         std::function<void()> acao);

// Calls `acao` on the window's thread before the window takes each report of the run
// (each report is one event on its thread).
class AntesDeCadaRelato {
public:
    AntesDeCadaRelato(TfrmPrincipalGedra& janela, std::function<void()> acao);
    ~AntesDeCadaRelato();
    AntesDeCadaRelato(const AntesDeCadaRelato&) = delete;
    AntesDeCadaRelato& operator=(const AntesDeCadaRelato&) = delete;

private:
    struct Filtro;
    std::unique_ptr<Filtro> filtro_;
};

// What the window looked like before it took each report of the run, and whenever
// gravar() is called: a record of every state it went through between two reports,
// taken on its own thread, instead of samples at times.
class GravadorEstadosJanela {
public:
    // `estado` describes the window; a description equal to the last one is not repeated.
    GravadorEstadosJanela(TfrmPrincipalGedra& janela, std::function<std::string()> estado);

    void gravar();
    const std::vector<std::string>& estados() const { return estados_; }

private:
    std::function<std::string()> estado_;
    std::vector<std::string> estados_;
    AntesDeCadaRelato antes_;
};
