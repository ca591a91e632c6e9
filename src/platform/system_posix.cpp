/*
 * POSIX versions of the system queries and of the disk writes. The write loop retries interrupted
 * writes and finishes with fsync.
 */
#include "system.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

int WersjaGlownaSystemu() {
    // Zero, which keeps the header's rule that this is never 5 off Windows.
    return 0;
}

bool JestRodzinaNT() {
    return true;
}

bool ZapiszNaDysk(int uchwyt) {
    return ::fsync(uchwyt) == 0;
}

bool ZapiszCalyNaDysk(int uchwyt, const QByteArray& dane, QString& przyczyna) {
    const char* p = dane.constData();
    qsizetype zostalo = dane.size();
    while (zostalo > 0) {
        const ssize_t n = ::write(uchwyt, p, size_t(zostalo));
        // EINTR means a signal came before anything was written, so the same remaining bytes are
        // tried again.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A write that takes nothing without an error would loop for ever; the disk is full.
        if (n <= 0) {
            przyczyna = QString::fromLocal8Bit(std::strerror(n < 0 ? errno : ENOSPC));
            return false;
        }
        p += n;
        zostalo -= n;
    }
    if (::fsync(uchwyt) != 0) {
        przyczyna = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
}
