#pragma once

#include "strona.h"

#include <QString>
#include <QTest>

// The page whose objectName is `nazwa`, for the tests whose tables name pages as the operator sees them.
inline TStrona StronaONazwie(const QString& nazwa) {
    for (int i = 0; i < LICZBA_STRON; ++i) {
        if (NazwaStrony(static_cast<TStrona>(i)) == nazwa) {
            return static_cast<TStrona>(i);
        }
    }
    qFatal("no page named %s", qPrintable(nazwa));
}
