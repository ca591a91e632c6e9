/*
 * Turns hub rows into timed samples and summarises them. OdczytajProbke reads one sensor and
 * stamps the row with the PC's current time. ProbkaZWiersza works out the reading's age and
 * whether it is fresh. PodsumujPomiar takes the signal spread over the fresh samples, and
 * WynikPomiaru copies that summary into what a visit keeps.
 */
#include "pomiar_miejsca.h"

#include "czas.h"
#include "rekordy.h"

#include <algorithm>
#include <cmath>

TProbkaCzujnika ProbkaZWiersza(const TWierszCzujnika& w, const QDateTime& kiedy, int maxWiekS) {
    TProbkaCzujnika p;
    p.kiedy = kiedy;
    p.wiersz = w;
    // A lost sensor carries the PC's time as its reading time, which would pass it as brand new.
    if (!w.odczytany || w.czas_odczytu <= 0.0 || w.pomiar1 == CZUJNIK_ZGUBIONY) {
        return p;
    }
    // The TDateTime difference counts days, so it is scaled by SEKUND_NA_DOBE and rounded to whole
    // seconds.
    const double sekundy = (DataCzasZQt(kiedy) - w.czas_odczytu) * SEKUND_NA_DOBE;
    // A reading stamped after `kiedy` (the hub's clock ahead of the PC's) would give a negative
    // age; it is clamped to 0 and so counts as fresh.
    p.wiekS = std::max(0, int(std::lround(sekundy)));
    p.swieza = p.wiekS <= maxWiekS;
    return p;
}

TProbkaCzujnika OdczytajProbke(TFkomunikacja& k, uint8_t adres, const TParamTrans& t, int32_t nr,
                               int maxWiekS) {
    const TWierszCzujnika w = OdczytajJedenCzujnik(k, adres, t, nr);
    return ProbkaZWiersza(w, QDateTime::currentDateTime(), maxWiekS);
}

TPodsumowaniePomiaru PodsumujPomiar(const QList<TProbkaCzujnika>& probki) {
    TPodsumowaniePomiaru s;
    s.wszystkie = int(probki.size());
    QList<int> sygnaly;
    for (const TProbkaCzujnika& p : probki) {
        if (p.swieza) {
            sygnaly.append(p.wiersz.sygnal);
        }
    }
    s.swieze = int(sygnaly.size());
    if (sygnaly.isEmpty()) {
        return s;
    }
    std::sort(sygnaly.begin(), sygnaly.end());
    const qsizetype n = sygnaly.size();
    s.minSygnal = sygnaly.front();
    s.maxSygnal = sygnaly.back();
    // With signals 10, 30, 40 the median is 30. With 10, 30, 40, 70 it is (30 + 40) / 2 = 35, the
    // integer division rounding down.
    s.medianaSygnalu = n % 2 ? sygnaly[n / 2] : (sygnaly[n / 2 - 1] + sygnaly[n / 2]) / 2;
    return s;
}

TPomiarNaMiejscu WynikPomiaru(int32_t czujnik, const QDateTime& kiedy, const TPodsumowaniePomiaru& p) {
    TPomiarNaMiejscu w;
    w.czujnik = czujnik;
    w.kiedy = kiedy;
    w.liczba = p.swieze;
    w.minSygnal = p.minSygnal;
    w.medianaSygnalu = p.medianaSygnalu;
    w.maxSygnal = p.maxSygnal;
    return w;
}
