#pragma once

#include "czujniki.h"
#include "komunikacja.h"
#include "rekordy.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

// The hub's identity as the identity request gives it.
struct TTozsamoscRejestratora {
    uint32_t numer = 0;
    uint32_t soft = 0;
    QString typ;
    int firmware = 0;
};

// The identity request to bus address `adres` (the hub answers it at 246 on a serial port); its result code.
int32_t OdczytajTozsamosc(TFkomunikacja& k, uint8_t adres, const TParamTrans& t,
                          TTozsamoscRejestratora& tozsamosc);

// What the installer takes away from a visit: the hub, how it was reached, its clock, its network settings
// and its sensors, as read at one moment.
struct TDaneRaportu {
    QDateTime utworzony;
    uint32_t numer = 0;
    QString typ;
    int firmware = 0;
    // The serial device, or the hub's IPv4 address on the LAN.
    QString polaczenie;
    bool lan = false;
    // The hub's clock (0 when unreadable) and the PC's, read one after the other.
    TDateTime zegarRejestratora = 0.0;
    QDateTime zegarPC;
    // None when the hub did not give its network record.
    std::optional<eth_config_t> siec;
    QList<TWierszCzujnika> czujniki;
    // Sensors paired while the program ran.
    QList<int32_t> sparowane;
};

// Reads the identity, the clock, the network record and the sensor list. Returns the identity's or the sensor
// memory's result code with `co` naming it; the clock and the network record may fail without failing it.
int32_t ZbierzDaneRaportu(TFkomunikacja& k, uint8_t adres, const TParamTrans& t, TDaneRaportu& dane,
                          QString& co);

// A signal or battery level as the report and the sensor grid colour it: at or below 20 low, at or below 50
// middle, above that good.
enum class TPoziom { Niski, Sredni, Dobry };
TPoziom PoziomWskaznika(int wartosc);

// A sensor value as text: the number, or the name of the mark that stands in for it.
QString TekstPomiaru(double v);
// The same in JSON: a number, or the mark's name as a string.
QJsonValue WartoscJson(double v);

// One sensor as the CLI's list and the report's JSON give it; a sensor that gave no reading has no kind,
// "no-reading" for each value and no time.
QJsonObject JsonCzujnika(const TWierszCzujnika& w);

// One header line and one row per sensor; the hub's data repeats on every row.
QByteArray CsvRaportu(const TDaneRaportu& dane);
QJsonObject JsonRaportu(const TDaneRaportu& dane);
