#pragma once

#include "komunikacja.h"

#include <QString>

class QSerialPort;

// Why `port` failed to open `sciezka`, the path that was opened (the library's portName() drops "/dev/");
// Inny for an error with no known cause.
TPowodPortu PowodBleduOtwarcia(const QSerialPort& port, const QString& sciezka);

// Opens port `indeks` and closes it again without sending anything; Brak when it opened.
TPowodPortu SprawdzPort(int indeks);

// Short stable name of a reason ("permission"); empty for Brak.
QString NazwaPowoduPortu(TPowodPortu powod);
// The operator's line about port `port`, naming the fix (for missing rights, the group the device belongs
// to); empty for a reason that has no advice.
QString OpisPowoduPortu(TPowodPortu powod, const QString& port);
