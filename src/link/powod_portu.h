#pragma once

#include "komunikacja.h"

#include <QString>

class QSerialPort;

// Why `port` failed to open `sciezka`, the path that was opened (the library's portName() drops "/dev/");
// Inny for an error with no known cause.
TPowodPortu PowodBleduOtwarcia(const QSerialPort& port, const QString& sciezka);

// Opens port `indeks` and closes it again without sending anything; Brak when it opened.
TPowodPortu SprawdzPort(int indeks);

// The udev rule the package ships, to be filled in with the hub's USB ids.
inline constexpr char SZABLON_REGULY_UDEV[] = "/usr/share/veltra-config-tool/99-veltra-hub.rules";

// The group to join for the rights to `port`: the group the device belongs to, or, for a port of group root
// (which nobody should join), the distribution's serial group (dialout, uucp on Arch) that a udev rule gives
// it.
struct TRadaUprawnien {
    QString grupa;
    bool grupaRoot = false;
};
TRadaUprawnien RadaUprawnien(const QString& port);

// The operator's line about port `port`, naming the fix (for missing rights, the group to join), in the
// wizard's language (Polish source through translate); empty for a reason that has no advice.
QString OpisPowoduPortu(TPowodPortu powod, const QString& port);
// The same advice in English, for the command line.
QString OpisPowoduPortuPoAngielsku(TPowodPortu powod, const QString& port);
