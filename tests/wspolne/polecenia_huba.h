#pragma once

#include "hubsim.h"

#include <QString>
#include <QStringList>

#include <cstddef>

// Function and register bytes of every request the hub logged from `od` on, "46 31" and so on.
inline QStringList Polecenia(const hubsim::Hub& hub, size_t od = 0) {
    QStringList lista;
    const auto log = hub.requests();
    for (size_t i = od; i < log.size(); ++i) {
        const hubsim::Bytes& b = log[i].bytes;
        lista << (b.size() > 2
                      ? QString::fromStdString(hubsim::toHex(hubsim::Bytes(b.begin() + 1, b.begin() + 3)))
                      : QString());
    }
    return lista;
}
