// Windows has no signals: Ctrl-C, Ctrl-Break and the console's closing reach a console
// control handler, which the system runs on a thread of its own.
#include "generation/SinaisEncerramento.h"

#include <mutex>

#include <windows.h>

namespace {

std::mutex& Trava()
{
    static std::mutex m;
    return m;
}

std::function<void()>& AoReceberPedido()
{
    static std::function<void()> f;
    return f;
}

BOOL WINAPI AoControleConsole(DWORD evento)
{
    std::function<void()> aoReceber;
    {
        std::lock_guard<std::mutex> guarda(Trava());
        aoReceber = AoReceberPedido();
    }
    // Before anyone waits for the requests they are taken and ignored, as blocked
    // signals are on Linux: the database client's own handler must not see them.
    if (aoReceber)
        aoReceber();
    // The system ends the process when this returns from a closing console, the session's
    // end or a shutdown: the run gets a few seconds to cancel and remove its partial file.
    if (evento == CTRL_CLOSE_EVENT || evento == CTRL_LOGOFF_EVENT || evento == CTRL_SHUTDOWN_EVENT)
        Sleep(4000);
    return TRUE;
}

void BloquearSinaisDeEncerramento()
{
    static std::once_flag instalado;
    std::call_once(instalado, [] { SetConsoleCtrlHandler(AoControleConsole, TRUE); });
}

} // namespace

// The console's handler runs on the system's own thread: nothing of ours to stop at the
// end but the call it makes.
struct SinaisEncerramento::Impl { };

SinaisEncerramento::SinaisEncerramento()
    : impl_(std::make_unique<Impl>())
{
    BloquearSinaisDeEncerramento();
}

SinaisEncerramento::~SinaisEncerramento()
{
    std::lock_guard<std::mutex> guarda(Trava());
    AoReceberPedido() = nullptr;
}

void SinaisEncerramento::aoReceber(std::function<void()> aoReceber)
{
    std::lock_guard<std::mutex> guarda(Trava());
    AoReceberPedido() = std::move(aoReceber);
}
