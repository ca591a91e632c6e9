#pragma once

#include "rekordy.h"

#include <QList>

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
    // False for a listed sensor whose reading failed: it keeps its row, without values.
    bool odczytany = true;
};

// The outcome of one list pass: whether it counts as successful, and the rows it read.
struct TPrzebiegListy {
    bool udany = false;
    QList<TWierszCzujnika> wiersze;
};

// What a list pass hands over while it runs: first the serials the radio memory lists (indeks -1), then
// each row as it is read, at its place in the list (a later read may replace a row without values).
struct TPostepListy {
    QList<uint16_t> wPamieci;
    int indeks = -1;
    TWierszCzujnika wiersz;
};
