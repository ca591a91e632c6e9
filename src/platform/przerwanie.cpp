#include "sygnaly.h"

#include <atomic>
#include <csignal>

#ifdef _WIN32
#include <windows.h>
#endif

// Plain C signals, which both platforms have: a console program gets Ctrl+C as SIGINT everywhere, and
// SIGHUP only where there are terminal sessions to close.

namespace {

#ifdef SIGHUP
constexpr int SygnalyKonca[] = {SIGINT, SIGTERM, SIGHUP};
#else
constexpr int SygnalyKonca[] = {SIGINT, SIGTERM};
#endif
constexpr int IleSygnalow = int(sizeof SygnalyKonca / sizeof SygnalyKonca[0]);

std::atomic<bool> przerwano{false};

extern "C" void Przerwij(int sygnal) {
    przerwano = true;
    // Where the C library puts the default back before the call, the signal stays caught until Oddaj().
    std::signal(sygnal, Przerwij);
}

#ifdef _WIN32
// A closed console window, a log-off and a shutdown come to a console program as console events, not as C
// signals, and the system ends the process once the handler returns (after about 5 s at the latest): the
// handler holds it until the long command has ended its own way.
HANDLE skonczone = CreateEventW(nullptr, TRUE, FALSE, nullptr);

BOOL WINAPI ZdarzenieKonsoli(DWORD rodzaj) {
    przerwano = true;
    if (rodzaj == CTRL_CLOSE_EVENT || rodzaj == CTRL_LOGOFF_EVENT || rodzaj == CTRL_SHUTDOWN_EVENT) {
        WaitForSingleObject(skonczone, 4500);
    }
    return TRUE;
}
#endif

} // namespace

TPrzerwanie::TPrzerwanie() {
    przerwano = false;
    for (int i = 0; i < IleSygnalow; ++i) {
        poprzednie_[i] = std::signal(SygnalyKonca[i], Przerwij);
    }
#ifdef _WIN32
    ResetEvent(skonczone);
    // Called before the C library's own handler, which then never sees Ctrl+C.
    SetConsoleCtrlHandler(ZdarzenieKonsoli, TRUE);
#endif
}

TPrzerwanie::~TPrzerwanie() {
    Oddaj();
#ifdef _WIN32
    SetEvent(skonczone);
#endif
}

bool TPrzerwanie::Bylo() {
    return przerwano;
}

void TPrzerwanie::Oddaj() {
    if (oddane_) {
        return;
    }
    oddane_ = true;
#ifdef _WIN32
    SetConsoleCtrlHandler(ZdarzenieKonsoli, FALSE);
#endif
    for (int i = 0; i < IleSygnalow; ++i) {
        std::signal(SygnalyKonca[i], poprzednie_[i]);
    }
}
