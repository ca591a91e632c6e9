#include "system.h"

#include <QOperatingSystemVersion>

#include <io.h>

int WersjaGlownaSystemu() {
    return QOperatingSystemVersion::current().majorVersion();
}

bool JestRodzinaNT() {
    return true;
}

bool ZapiszNaDysk(int uchwyt) {
    return ::_commit(uchwyt) == 0;
}
