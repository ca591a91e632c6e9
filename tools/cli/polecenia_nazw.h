#pragma once

#include "argumenty.h"
#include "komunikacja.h"

#include <QHash>
#include <QString>
#include <QTextStream>
#include <cstdint>
#include <functional>

// What the name commands need of a command's run: the link to the hub, its serial number, where text goes.
struct TPolecenieNazwy {
    TFkomunikacja& k;
    uint8_t adres;
    const TParamTrans& t;
    uint32_t hub;
    QTextStream& out;
    QTextStream& err;
    // The stable name of the failure, for --json.
    QString& kodBledu;
    // Reports a hub command's failed result code `kod` while doing `co`; returns the exit status.
    std::function<int(int32_t kod, const QString& co)> bladCentrali;
};

// `name SENSOR TEXT`: keeps TEXT as the name of a sensor the hub's radio memory lists (nothing is sent to the
// hub); an empty TEXT removes the name, of a sensor the hub no longer lists too.
int NazwijCzujnik(const TZlecenie& z, TPolecenieNazwy& p);

// The names `sensors` shows for hub `hub` of the link `t` (none on the LAN without `lan`): over a serial port
// the hub's serial number is read first. What stops the names from being shown is said on `err`, and the
// list goes on without them.
QHash<int32_t, QString> NazwyDoListy(TFkomunikacja& k, const TParamTrans& t, std::optional<uint32_t> lan,
                                     QTextStream& err);
