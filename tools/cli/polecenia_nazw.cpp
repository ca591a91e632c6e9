/*
 * Saves or clears a sensor's name for one hub, and loads the names that the sensor list shows.
 * NazwijCzujnik checks a non-empty name against the hub's radio memory before anything is written.
 * It then stores the name through ZapiszNazweCzujnika and reports the outcome as text or as one
 * compact JSON line. NazwyDoListy finds the hub's serial number, reading it over the link unless a
 * LAN number is given, and returns that hub's names. Any problem is reported on the error stream
 * without stopping the list.
 */
#include "polecenia_nazw.h"

#include "dekodery.h"
#include "katalog_wynikow.h"
#include "kody.h"
#include "nazwy_czujnikow.h"
#include "polecenia.h"
#include "zapisy.h"

#include <QJsonDocument>
#include <QJsonObject>

int NazwijCzujnik(const TZlecenie& z, TPolecenieNazwy& p) {
    const QString nazwa = NazwaCzujnikaDoZapisu(z.nazwaCzujnika);
    // A name for a mistyped serial number would wait unseen for a sensor that never comes; a removal must
    // also work for a sensor already taken out of the hub.
    if (!nazwa.isEmpty()) {
        QByteArray blok;
        // The radio memory is read only when a name is being set. If the read fails, nothing is
        // saved and the status is WYJSCIE_CENTRALA, whatever bladCentrali returns.
        const int32_t kod = p.k.OdczytajPamiecRadioSentaroPonow(blok, p.adres, p.t);
        if (kod != KOD_OK) {
            p.bladCentrali(kod, QStringLiteral("reading the radio memory"));
            p.err << "veltra-cli: name: no name was saved" << Qt::endl;
            return WYJSCIE_CENTRALA;
        }
        if (!CzujnikiZPamieci(blok).contains(z.czujnik)) {
            p.kodBledu = KodWyniku(TWynik::NieZarejestrowany);
            p.err << "veltra-cli: name: sensor " << z.czujnik << " is not registered in hub " << p.hub
                  << "; no name was saved" << Qt::endl;
            return WYJSCIE_CENTRALA;
        }
    }
    const TZapisNazwy w = ZapiszNazweCzujnika(p.hub, z.czujnik, nazwa);
    // A names file that could not be parsed is set aside under `odlozony`. This is reported even
    // when the new name is then saved.
    if (!w.odlozony.isEmpty()) {
        p.err << "veltra-cli: name: the names file could not be read and was kept as " << w.odlozony
              << Qt::endl;
    }
    if (!w.udany) {
        p.kodBledu = KodWyniku(TWynik::PlikNazw);
        p.err << "veltra-cli: name: " << w.blad << "; no name was saved" << Qt::endl;
        return WYJSCIE_CENTRALA;
    }
    if (z.json) {
        // With --json, a cleared name is written as null rather than as an empty string.
        p.out << QJsonDocument(QJsonObject{{"hub", double(p.hub)},
                                           {"sensor", z.czujnik},
                                           {"name", nazwa.isEmpty() ? QJsonValue() : QJsonValue(nazwa)}})
                     .toJson(QJsonDocument::Compact)
              << Qt::endl;
    } else if (nazwa.isEmpty()) {
        p.out << "sensor " << z.czujnik << " of hub " << p.hub << " has no name\n";
    } else {
        p.out << "sensor " << z.czujnik << " of hub " << p.hub << " is named " << nazwa << '\n';
    }
    return WYJSCIE_OK;
}

QHash<int32_t, QString> NazwyDoListy(TFkomunikacja& k, const TParamTrans& t, std::optional<uint32_t> lan,
                                     QTextStream& err) {
    // Without `lan`, the hub's serial number is asked of the hub itself. If that fails, an empty
    // list is returned, so the sensors are listed without names.
    uint32_t hub = lan.value_or(0);
    if (!lan) {
        const int32_t kod = OdczytajNumerRejestratora(k, t, hub);
        if (kod != KOD_OK) {
            err << "veltra-cli: sensors: the hub did not give its serial number (" << NazwaKodu(kod)
                << "), so no names are shown" << Qt::endl;
            return {};
        }
    }
    QString blad;
    const QHash<int32_t, QString> nazwy = CzytajNazwyCzujnikow(hub, blad);
    // Whatever CzytajNazwyCzujnikow returned is passed on even when it also reported an error.
    if (!blad.isEmpty()) {
        err << "veltra-cli: sensors: no names are shown: " << blad << Qt::endl;
    }
    return nazwy;
}
