#pragma once

#include "argumenty.h"

#include <QJsonValue>
#include <QTextStream>

class TFkomunikacja;

// Exit status of the companion.
inline constexpr int WYJSCIE_OK = 0;
inline constexpr int WYJSCIE_CENTRALA = 1;
inline constexpr int WYJSCIE_UZYCIE = 2;

// Runs one checked request against the hub; text or JSON goes to `wyjscie`, failures to `bledy`.
int Wykonaj(const TZlecenie& z, TFkomunikacja& k, QTextStream& wyjscie, QTextStream& bledy);

// One serial port as `ports` lists it; the reason column stays empty until a port is known to be unusable.
// Only ports the scan probes are opened for that check.
struct TWierszPortu {
    int indeks = -1;
    QString urzadzenie;
    bool sondowany = false;
    QString powod;
};
QList<TWierszPortu> ListaPortow();
