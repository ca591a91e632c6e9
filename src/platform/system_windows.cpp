#include "system.h"

#include <QOperatingSystemVersion>

int WersjaGlownaSystemu() {
    return QOperatingSystemVersion::current().majorVersion();
}

bool JestRodzinaNT() {
    return true;
}
