#include "sygnaly.h"

// Windows ends a program without such signals, and a write to a closed pipe fails without one.

int KanalSygnalowKonca() {
    return -1;
}

void OproznijKanalSygnalow(int) {}

void IgnorujZerwanyPotok() {}

bool OdbiorcaOdszedl(int) {
    return false;
}
