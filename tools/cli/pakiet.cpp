/*
 * Writes the support bundle to the named file and reports it as one JSON object or a line of text;
 * a failure sets the catalogue's file code and returns 1.
 */
#include "pakiet.h"

#include "katalog_wynikow.h"
#include "pakiet_serwisowy.h"

#include <QJsonDocument>
#include <QJsonObject>

int WykonajPakiet(const QString& plik, bool json, QTextStream& wyjscie, QTextStream& bledy,
                  QString& kodBledu) {
    QString blad;
    // The check that the file can be written runs first, so a file that cannot be written stops
    // the command before any bundle is built; either failure leaves its reason in `blad`.
    if (!MoznaZapisacPakiet(plik, blad) || !ZapiszPakietSerwisowy(plik, ZrodlaPakietu(), blad)) {
        kodBledu = KodWyniku(TWynik::Plik);
        bledy << "veltra-cli: bundle: " << blad << Qt::endl;
        return 1;
    }
    if (json) {
        wyjscie << QJsonDocument(QJsonObject{{QStringLiteral("bundle"), plik}}).toJson(QJsonDocument::Compact)
                << Qt::endl;
    } else {
        wyjscie << "Support bundle written to " << plik << Qt::endl;
    }
    return 0;
}
