#pragma once

#include "diagnoza.h"

#include <QString>

// The support bundle: a zip the operator sends to service, with what explains a lost day and no secret.
// Entries: the kept frame logs of the last runs (masked once more on the way in), the versions, the doctor's
// results, the last report's JSON when one is kept, the names of the network record's copies, and a manifest
// of every entry. A folder or file that is not the user's own (root with another user's HOME after `su`), or
// a link in its place, is left out, and the manifest names it ("not included: PATH: why").
struct TZrodlaPakietu {
    QString katalogStanu;        // the kept logs and the last report
    QString katalogKopii;        // the copies of the network record, names only
    TKorzenie korzenie;          // the doctor's roots; etc also for os-release
    QList<TWynikBadania> wyniki; // the doctor's results, already run
};
// The sources as the program has them; runs the doctor (which may take a few seconds for the firewall).
TZrodlaPakietu ZrodlaPakietu();

// Whether the bundle may go to `plik` (its folder exists; no link or other user's file stands there); false
// with `blad` naming the path. Asked before the sources are gathered, so a refusal costs no doctor's run.
bool MoznaZapisacPakiet(const QString& plik, QString& blad);

// Writes the bundle to `plik` (0600; the folder must exist, and a link or another user's file in its place
// is refused). Returns false with `blad` naming the path.
bool ZapiszPakietSerwisowy(const QString& plik, const TZrodlaPakietu& zrodla, QString& blad);
