#pragma once

#include <string>

#include "settings/Mensageiro.h"

// What a run tells whoever drives it: the status list, the error log, the two
// gauges, the step label, messages, the long step and the cancel request. The main
// window implements it with widgets, gedra-lote with the terminal, tests with a recorder.
// All texts are Windows-1252 bytes. The run calls it from its own thread; the waiting
// notices (aguardandoBanco, fimAguardandoBanco) and cancelamentoPedido also come from
// the run's watcher thread, so an implementation guards what those share.
class Relator : public Mensageiro {
public:
    enum class Medidor { Parte, Todos }; // GParte, GTodos

    struct LinhaStatus {
        std::string linhas;  // "Linhas", empty for a file without data
        std::string data;    // "Data", dd/mm/yyyy
        std::string tamanho; // "Tamanho", for example «12,5 Kb»
        int icone = 2;       // the status icon (IconeStatus): 0 incorrect data, 1 success, 2 being filled, 3 no data
    };

    // ESCREVE_ESTATUS of a file being written: a new row at the end, which becomes the current row.
    virtual void novaLinhaStatus(const std::string& arquivo) = 0;
    // ESCREVE_ESTATUS of a finished file (written, or without data): completes the current row.
    virtual void completarLinhaStatus(const LinhaStatus& linha) = 0;
    virtual void limparStatus() = 0;

    // The error log (Memo1): one line appended; cleared at the start of a run.
    virtual void linhaLog(const std::string& linha) = 0;
    virtual void limparLog() = 0;

    virtual void medidor(Medidor qual, int maximo, int progresso) = 0;
    virtual void etapa(const std::string& rotulo) = 0; // lblStatus

    // The run's button states: running (btnGeraArq disabled, btnVisualizar hidden and
    // disabled) and idle again (closing steps).
    virtual void inicioExecucao() { }
    virtual void fimExecucao() { }

    // The long step (saving the work table): the wait window with this caption is up
    // between the two calls; fimEtapaLonga is called in every case, also on failure.
    virtual void inicioEtapaLonga(const std::string& legenda) { }
    virtual void fimEtapaLonga() { }

    // A call to the database has been waiting this long (called every tenth of a
    // second while it waits, from the run's watcher); fimAguardandoBanco when it ended.
    // After a while the front end says that it is waiting.
    virtual void aguardandoBanco(int milissegundos) { }
    virtual void fimAguardandoBanco() { }

    // The cancel request ("Cancelar", a close, Ctrl-C). Only the front end resets it,
    // before it starts a run, so that a request made while the run is getting under way
    // (connecting, starting its thread) is never lost; the run only reads it: before it
    // writes anything, after each file and each month, and while a call to the database
    // waits (the statement in progress is then stopped).
    virtual bool cancelamentoPedido() { return false; }
};
