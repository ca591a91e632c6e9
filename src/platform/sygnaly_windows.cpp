#include "sygnaly.h"

#include <atomic>
#include <csignal>

// Windows ends a program without such signals, and a write to a closed pipe fails without one. A console
// program still gets Ctrl+C as SIGINT, and SIGTERM where the C library raises it.

namespace {

constexpr int SygnalyKonca[2] = {SIGINT, SIGTERM};

std::atomic<bool> przerwano{false};

extern "C" void Przerwij(int sygnal) {
    przerwano = true;
    // The C library puts the default back before calling: this one stays caught until Oddaj().
    std::signal(sygnal, Przerwij);
}

} // namespace

int KanalSygnalowKonca() {
    return -1;
}

void OproznijKanalSygnalow(int) {}

void IgnorujZerwanyPotok() {}

bool OdbiorcaOdszedl(int) {
    return false;
}

TPrzerwanie::TPrzerwanie() {
    przerwano = false;
    for (int i = 0; i < 2; ++i) {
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
    for (int i = 0; i < 2; ++i) {
        std::signal(SygnalyKonca[i], poprzednie_[i]);
    }
}
