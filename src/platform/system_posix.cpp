#include "system.h"

int WersjaGlownaSystemu() {
    return 0;
}

bool JestRodzinaNT() {
    return true;
}
