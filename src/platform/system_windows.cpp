/*
 * Windows versions that use the C runtime's _write and _commit, with the system version taken from
 * Qt.
 */
#include "system.h"

#include <QOperatingSystemVersion>

#include <cerrno>
#include <cstring>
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

bool ZapiszCalyNaDysk(int uchwyt, const QByteArray& dane, QString& przyczyna) {
    const char* p = dane.constData();
    qsizetype zostalo = dane.size();
    while (zostalo > 0) {
        // _write takes an unsigned count, so at most 1 GiB goes per call. A 3 GiB buffer therefore
        // takes three calls.
        const unsigned kawalek = unsigned(qMin<qsizetype>(zostalo, 1 << 30));
        const int n = ::_write(uchwyt, p, kawalek);
        // A zero-byte write without an error would repeat for ever, so it is reported as ENOSPC.
        if (n <= 0) {
            przyczyna = QString::fromLocal8Bit(std::strerror(n < 0 ? errno : ENOSPC));
            return false;
        }
        p += n;
        zostalo -= n;
    }
    if (::_commit(uchwyt) != 0) {
        przyczyna = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
}
