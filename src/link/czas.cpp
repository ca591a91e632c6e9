/*
 * Converts between local QDateTime and TDateTime, a count of days since 1899-12-30 with the time
 * of day as the fraction, and builds values from parts or from the PC clock.
 */
#include "czas.h"

#include <cmath>

namespace {
// Day 0 of the count, so 1900-01-01 is 2.0.
const QDate EPOKA(1899, 12, 30);
}

TDateTime DataCzasZQt(const QDateTime& dt) {
    const QDate d = dt.date();
    const QTime t = dt.time();
    const double dni = static_cast<double>(EPOKA.daysTo(d));
    // Noon adds 43,200,000 ms / 86,400,000 ms = 0.5 day.
    return dni + t.msecsSinceStartOfDay() / (SEKUND_NA_DOBE * 1000.0);
}

QDateTime DataCzasDoQt(TDateTime wartosc) {
    // The bound keeps floor, llround and addDays in range, and non-finite input yields an invalid
    // QDateTime.
    if (!std::isfinite(wartosc) || std::fabs(wartosc) > 3.0e6) {
        return {};
    }
    const double dni = std::floor(wartosc);
    qint64 ms = std::llround((wartosc - dni) * SEKUND_NA_DOBE * 1000.0);
    QDate d = EPOKA.addDays(static_cast<qint64>(dni));
    // Rounding can reach a whole day, as with a fraction of 0.9999999999, which becomes midnight
    // of the next day. Negative values go through floor: -0.5 gives 1899-12-29 12:00.
    if (ms >= 86400000) {
        d = d.addDays(1);
        ms -= 86400000;
    }
    return QDateTime(d, QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

TDateTime Teraz() {
    return DataCzasZQt(QDateTime::currentDateTime());
}

bool ZlozDataCzas(int rok, int miesiac, int dzien, int godzina, int minuta, int sekunda, TDateTime& wynik) {
    const QDate d(rok, miesiac, dzien);
    if (!d.isValid() || !QTime::isValid(godzina, minuta, sekunda, 0)) {
        return false;
    }
    wynik = DataCzasZQt(QDateTime(d, QTime(godzina, minuta, sekunda)));
    return true;
}
