#include "opcja_dziennika.h"

#include "komunikacja.h"

bool WlaczDziennikZOpcji(const QStringList& argumenty, TDziennikRamek& dziennik, TFkomunikacja& kom,
                         QString& blad) {
    const qsizetype i = argumenty.indexOf(QStringLiteral("--log"));
    if (i < 1) {
        return true;
    }
    if (i + 1 >= argumenty.size() || argumenty[i + 1].isEmpty()) {
        blad = QStringLiteral("--log: brak nazwy pliku");
        return false;
    }
    QString przyczyna;
    if (!dziennik.Otworz(argumenty[i + 1], &przyczyna)) {
        blad = QStringLiteral("--log %1: %2").arg(argumenty[i + 1], przyczyna);
        return false;
    }
    kom.UstawDziennik(&dziennik);
    return true;
}
