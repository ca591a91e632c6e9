/*
 * Swaps in a handler for SIGINT, SIGTERM and SIGHUP that only sets an atomic flag, and keeps the
 * earlier handlers to put back once.
 */
#include "przerwanie.h"

#include <atomic>
#include <csignal>

namespace {

constexpr int Sygnaly[3] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<bool> przerwano{false};

extern "C" void Przerwij(int) {
    przerwano = true;
}

} // namespace

TPrzerwanie::TPrzerwanie() {
    // Cleared so that a signal caught under an earlier object does not end this one's command.
    przerwano = false;
    for (int i = 0; i < 3; ++i) {
        poprzednie_[i] = std::signal(Sygnaly[i], Przerwij);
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
    for (int i = 0; i < 3; ++i) {
        std::signal(Sygnaly[i], poprzednie_[i]);
    }
}
