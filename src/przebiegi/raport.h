#pragma once

#include "czujniki.h"
#include "komunikacja.h"
#include "rekordy.h"
#include "wizyta.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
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
    // What the visit adds: where, for whom and by whom; the operator's sensor names; what it removed,
    // measured and judged.
    QString obiekt;
    QString klient;
    QString instalator;
    QHash<int32_t, QString> nazwy;
    QList<int32_t> usuniete;
    QList<TPomiarNaMiejscu> pomiary;
    std::optional<TWynikOdbioru> odbior;
    // A reading older than this counts as stale in the summary.
    int maxWiekMin = TProgiOdbioru{}.maxWiekMin;
};

// Takes into the report what the visit recorded: site, customer, installer, the sensors paired and removed,
// the survey results and the acceptance run (whose thresholds then decide what is stale).
void DodajWizyte(TDaneRaportu& dane, const TWizyta& wizyta);

// The counts at the top of the report. Weak and low are the levels the report colours red; a sensor that
// gave no reading or whose signal is 0 is silent and counts as nothing else.
struct TPodsumowanieRaportu {
    int czujniki = 0;
    int slabySygnal = 0;
    int niskaBateria = 0;
    int nieaktualne = 0;
    int milczace = 0;
    int sparowane = 0;
    int usuniete = 0;
};
TPodsumowanieRaportu PodsumujRaport(const TDaneRaportu& dane);
// True when the row's reading is older than `maxWiekMin` at `chwila`.
bool OdczytNieaktualny(const TWierszCzujnika& w, const QDateTime& chwila, int maxWiekMin);

// The hub's version as the wizard's header line shows it after "Soft: ".
QString TekstWersji(int firmware);
// A date and time in ISO 8601 with its offset from UTC ("2026-12-14T11:05:00+01:00"); empty when invalid.
QString TekstCzasuIsoStrefa(const QDateTime& czas);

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

// What a CSV field carries: text a person typed or the hub named (or the program's words), or a number the
// program wrote.
enum class TPoleCsv { Tekst, Liczba };
// One field as the CSV writes it: text that a spreadsheet would take for a formula (it starts with = + - @,
// TAB or CR) gets a leading ', a number never does; a field holding ';', '"', CR or LF is quoted.
QString PoleCsv(QString pole, TPoleCsv rodzaj);

// For a spreadsheet in Polish, in the PDF's language: UTF-8 with a byte order mark, ';' between fields, a
// decimal comma; one header line and one row per sensor, the hub's data repeated on every row.
QByteArray CsvRaportu(const TDaneRaportu& dane);
QJsonObject JsonRaportu(const TDaneRaportu& dane);
