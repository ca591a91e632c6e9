/*
 * Turns on the frame logs. The operator's --log file is opened first, with its secrets kept only
 * on request. The log of recent runs then opens whether or not --log was given, and its failure
 * prints one line. Last, the log is handed to the link.
 */
#include "opcja_dziennika.h"

#include "dziennik_staly.h"
#include "komunikacja.h"

#include <cstdio>

bool WlaczDziennikZOpcji(const QStringList& argumenty, TDziennikRamek& dziennik, TFkomunikacja& kom,
                         QString& blad) {
    const qsizetype i = argumenty.indexOf(QStringLiteral("--log"));
    // Index 0 is the program name, so i < 1 means the option is absent.
    if (i >= 1) {
        if (i + 1 >= argumenty.size() || argumenty[i + 1].isEmpty()) {
            blad = QStringLiteral("--log: brak nazwy pliku");
            return false;
        }
        QString przyczyna;
        if (!dziennik.Otworz(argumenty[i + 1], &przyczyna)) {
            blad = QStringLiteral("--log %1: %2").arg(argumenty[i + 1], przyczyna);
            return false;
        }
        // Read only after the file opened, and only past the program name, like --log itself.
        dziennik.ZachowajTajne(argumenty.indexOf(QStringLiteral("--log-secrets")) >= 1);
    }
    QString przyczyna;
    if (!OtworzDziennikStaly(dziennik, przyczyna)) {
        std::fprintf(stderr, "veltraConfigTool: dziennik ostatnich uruchomień wyłączony: %s\n",
                     qPrintable(przyczyna));
    }
    kom.UstawDziennik(&dziennik);
    return true;
}
