#include "system.h"

#include <unistd.h>

int WersjaGlownaSystemu() {
    return 0;
}

bool JestRodzinaNT() {
    return true;
}

bool ZapiszNaDysk(int uchwyt) {
    return ::fsync(uchwyt) == 0;
}
