#include "sygnaly.h"

#include <atomic>
#include <csignal>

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

} // namespace

TPrzerwanie::TPrzerwanie() {
    przerwano = false;
    for (int i = 0; i < IleSygnalow; ++i) {
        poprzednie_[i] = std::signal(SygnalyKonca[i], Przerwij);
    }
}

TPrzerwanie::~TPrzerwanie() {
    Oddaj();
}

bool TPrzerwanie::Bylo() {
    return przerwano;
}

void TPrzerwanie::Oddaj() {
    if (oddane_) {
        return;
    }
    oddane_ = true;
    for (int i = 0; i < IleSygnalow; ++i) {
        std::signal(SygnalyKonca[i], poprzednie_[i]);
    }
}
