#pragma once

#include "czujniki.h"
#include "komunikacja.h"
#include "wizyta.h"

#include <QDateTime>
#include <QList>
#include <cstdint>

// A reading older than this says nothing about where the sensor stands now: the hub keeps the last one it
// heard, so a sensor carried out of range goes on showing the signal of its old place.
inline constexpr int WIEK_NIEAKTUALNEGO_S = 120;

// One look at one sensor: when the PC asked, what the hub gave, and whether it tells of the present.
struct TProbkaCzujnika {
    QDateTime kiedy;
    TWierszCzujnika wiersz;
    // Seconds between the sensor's reading and `kiedy`; -1 when the sensor gave none.
    int wiekS = -1;
    bool swieza = false;
};

// A sample of a row read at `kiedy`: fresh when the sensor answered with values no older than `maxWiekS`.
TProbkaCzujnika ProbkaZWiersza(const TWierszCzujnika& w, const QDateTime& kiedy,
                               int maxWiekS = WIEK_NIEAKTUALNEGO_S);

// Asks the hub for this one sensor's reading (a read only, with the link's retries) and takes it as a
// sample; a sensor that does not answer gives a sample without a reading.
TProbkaCzujnika OdczytajProbke(TFkomunikacja& k, uint8_t adres, const TParamTrans& t, int32_t nr,
                               int maxWiekS = WIEK_NIEAKTUALNEGO_S);

// The signal over the fresh samples of a placement; the stale ones count only in `wszystkie`.
struct TPodsumowaniePomiaru {
    int wszystkie = 0;
    int swieze = 0;
    // -1 without a fresh sample; the median of an even count is the mean of the two middle ones, rounded
    // down.
    int minSygnal = -1;
    int medianaSygnalu = -1;
    int maxSygnal = -1;
};

TPodsumowaniePomiaru PodsumujPomiar(const QList<TProbkaCzujnika>& probki);

// What the visit keeps of a placement: the sensor, when, and the summary of its fresh samples.
TPomiarNaMiejscu WynikPomiaru(int32_t czujnik, const QDateTime& kiedy, const TPodsumowaniePomiaru& p);
