#pragma once

#include "czujniki.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <cstdint>

// What the kind byte of a reading says about its four values. The meanings come from how the hub's reading
// is decoded: every value the decoding takes from the hub's reply has an entry, and is shown; a value it
// never fills (the third of a counter) or fills with a constant (the second of a scaled value) has none.

// One value the hub gives for its kind: which of pomiar1..pomiar4 it is (1 to 4) and its unit (empty for a
// count, a state or a value whose unit the reading does not tell).
struct TZnaczeniePomiaru {
    int pomiar = 1;
    QString jednostka;
};

// The meaningful values of a kind, in the order they are shown.
QList<TZnaczeniePomiaru> ZnaczeniaPomiarow(uint8_t rodzaj);

// The kind as the operator reads it ("Temperatura i wilgotność", "Licznik", ...).
QString NazwaRodzaju(uint8_t rodzaj);
// The kind for JSON and the CLI: "temperature-humidity", "counter", "scaled-value", "two-state-input".
QString NazwaRodzajuAng(uint8_t rodzaj);

// The unit of each of the four values, for JSON: the unit, "" for a value without one, a null string for a
// value the kind gives no meaning to.
QList<QString> JednostkiPomiarow(uint8_t rodzaj);

// The row's values with their units, as "21,5 °C; 48 %; Pomiar 3: 7,7; Pomiar 4: 9": a value without a unit,
// other than the kind's own first one, is named by its place; a sensor mark (a failed sensor, a lost one) in
// words; empty for a sensor that gave no reading. Each value holds together (no break inside it), so a
// narrow place wraps only between values.
QString TekstWartosci(const TWierszCzujnika& w, const QLocale& jezyk = QLocale::system());
