#pragma once

#include "rekordy.h"

#include <QDateTime>

// Local date-time to days since 1899-12-30 (time of day as the fraction, millisecond precision).
TDateTime DataCzasZQt(const QDateTime& dt);
// The reverse, as local time; an invalid QDateTime for a value that is not finite.
QDateTime DataCzasDoQt(TDateTime wartosc);
// The PC's current local time.
TDateTime Teraz();
// A date-time from its parts; false when the parts are not a valid date and time.
bool ZlozDataCzas(int rok, int miesiac, int dzien, int godzina, int minuta, int sekunda, TDateTime& wynik);

inline constexpr double SEKUND_NA_DOBE = 86400.0;
inline constexpr double MINUT_NA_DOBE = 1440.0;
