#pragma once

#include "komunikacja.h"
#include "rekordy.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>

// One row of the hub's sensor list as a list pass read it.
struct TWierszCzujnika {
    int32_t nr_seryjny = 0;
    double pomiar1 = 0.0;
    double pomiar2 = 0.0;
    double pomiar3 = 0.0;
    double pomiar4 = 0.0;
    TDateTime czas_odczytu = 0.0;
    int32_t sygnal = 0;
    int32_t bateria = 0;
    // The kind byte of the reading (its status).
    uint8_t rodzaj = 0;
    // False for a listed sensor whose reading failed: it keeps its row, without values.
    bool odczytany = true;
};

// The outcome of one list pass: whether it counts as successful, and the rows it read.
struct TPrzebiegListy {
    bool udany = false;
    QList<TWierszCzujnika> wiersze;
    // The radio memory read's result code: a caller that reports the hub's answer needs more than `udany`.
    int32_t kodPamieci = KOD_OK;
};

// A date and time as "YYYY-MM-DDTHH:MM:SS", the form of the CLI and the report.
QString TekstCzasuIso(const QDateTime& czas);

// When the row's sensor took its reading, as `zapis` writes it; empty for a sensor that gave no reading,
// whose row would otherwise carry the PC's time of the failed request as if it were a measurement.
QString TekstCzasuOdczytu(const TWierszCzujnika& w,
                          const std::function<QString(const QDateTime&)>& zapis = TekstCzasuIso);

// What a list pass hands over while it runs: first the serials the radio memory lists (indeks -1), then
// each row as it is read, at its place in the list (a later read may replace a row without values).
struct TPostepListy {
    QList<uint16_t> wPamieci;
    int indeks = -1;
    TWierszCzujnika wiersz;
};

// Reads the radio memory, then each listed sensor in slot order. `przerwij` turning true ends the pass after
// the sensor being read (the pass then does not count); `postep` gets the memory's serials and each row.
TPrzebiegListy OdczytajListeCzujnikow(TFkomunikacja& k, uint8_t adres, const TParamTrans& t,
                                      const std::atomic<bool>* przerwij = nullptr,
                                      const std::function<void(const TPostepListy&)>& postep = {});

// One sensor's reading, a read only with the link's retries; a row without values when it does not answer.
TWierszCzujnika OdczytajJedenCzujnik(TFkomunikacja& k, uint8_t adres, const TParamTrans& t,
                                     int32_t nr_seryjny);

// True when the serial is listed in the hub's radio memory or the read fails.
bool CzujnikWPamieciRejestratora(TFkomunikacja& k, uint8_t adres, const TParamTrans& t, int32_t nr_seryjny);

// One tick of a pairing search: the serials the hub lists for which `znany` is false and that answer a
// reading, in slot order; `znaleziony` hears of each as it answers, before the next is asked. `przerwij`
// turning true ends it after the sensor being read. `odczytanoPamiec` learns whether the hub answered the
// radio memory read at all (an empty result says nothing about that); `odczyty` gets the reading of each new
// sensor, in the same order, so the finder can show what it found without asking the sensor twice.
QList<int32_t> SprawdzNoweCzujniki(TFkomunikacja& k, uint8_t adres, const TParamTrans& t,
                                   const std::function<bool(int32_t)>& znany,
                                   const std::atomic<bool>* przerwij = nullptr,
                                   const std::function<void(int32_t)>& znaleziony = {},
                                   bool* odczytanoPamiec = nullptr,
                                   QList<TWierszCzujnika>* odczyty = nullptr);
