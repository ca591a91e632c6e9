#pragma once

#include "argumenty.h"
#include "katalog_wynikow.h"
#include "kody.h"
#include "komunikacja.h"
#include "polecenia.h"
#include "porty.h"
#include "powod_portu.h"
#include "rekordy.h"
#include "zapisy.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QTextStream>
#include <cstdint>

// What every command's step works with: the checked request, the link, the streams, the hub's path and
// address, and how a failure is told.
struct TKontekstPolecenia {
    const TZlecenie& z;
    TFkomunikacja& k;
    QTextStream& out;
    QTextStream& err;
    TParamTrans t;
    uint8_t adres;
    TWybranyRejestrator wybrany;
    // Lines that tell how a long step goes on; they are no failure.
    QTextStream& postep;
    // The stable name of the failure reported last, for --json.
    QString kodBledu = {};
    // What a failure's JSON document carries beside its "error": what was done before the failure.
    QJsonObject jsonBledu = {};
    // The exit status is a verdict the output already gives (the doctor's 1), not a failure to report.
    bool wynikJestOcena = false;

    // Ends the command with an outcome of the catalogue: its code for --json and its exit status.
    int Porazka(TWynik wynik, int32_t kodCentrali = KOD_OK) {
        kodBledu = KodWyniku(wynik, kodCentrali);
        return WyjscieWyniku(wynik);
    }

    int Blad(int32_t kod, const QString& co) {
        // The link only knows that the port did not open; the port itself can tell why.
        if (kod == KOD_BLAD_OTWARCIA && z.port) {
            const TPowodPortu powod = SprawdzPort(t.port);
            if (powod != TPowodPortu::Brak && powod != TPowodPortu::Inny) {
                return BladPortu(powod);
            }
        }
        err << "veltra-cli: " << z.komenda << ": " << co << ": " << NazwaKodu(kod) << " (" << kod
            << "): " << OpisKodu(kod) << Qt::endl;
        return Porazka(TWynik::Centrala, kod);
    }

    // Why --port cannot be used, each cause in its own words and with where to look further.
    int BladPortu(TPowodPortu powod) {
        const QString rada = OpisPowoduPortuPoAngielsku(powod, t.port >= 0 ? NazwaPortu(t.port) : *z.port);
        err << "veltra-cli: " << z.komenda << ": ";
        switch (powod) {
        case TPowodPortu::BrakUprawnien:
            err << "no permission to open the serial port " << *z.port << ": " << rada;
            break;
        case TPowodPortu::Zajety:
            err << "the serial port " << *z.port << " is busy: " << rada;
            break;
        default:
            err << "no serial port " << *z.port
                << ": nothing is connected there (the adapter unplugged, or the "
                << "name mistyped); 'veltra-cli ports' lists the ports";
            break;
        }
        err << "; nothing was sent; 'veltra-cli doctor' names the cause and the fix" << Qt::endl;
        return Porazka(WynikPowoduPortu(powod));
    }

    // The serial number every write of this run checks: --serial, else the one the hub on the port gives
    // now, read once so that a hub put on the cable later is told apart. None on the LAN, where the envelope
    // names the hub. False (reported) when the hub does not give it or gives another.
    bool WybierzRejestrator() {
        if (z.lan) {
            return true;
        }
        if (wybrany) {
            const TWynikZapisu w = SprawdzRejestrator(k, t, *wybrany);
            if (!w.potwierdzony()) {
                BladZapisu(w, QStringLiteral("checking the hub"));
                return false;
            }
            return true;
        }
        uint32_t nr = 0;
        const int32_t kod = OdczytajNumerRejestratora(k, t, nr);
        if (kod != KOD_OK) {
            Blad(kod, QStringLiteral("reading the identity"));
            err << "veltra-cli: " << z.komenda << ": nothing was sent" << Qt::endl;
            return false;
        }
        wybrany = nr;
        return true;
    }

    // The hub's serial number: --lan's, else the one chosen by WybierzRejestrator.
    uint32_t NumerRejestratora() const { return z.lan ? *z.lan : wybrany.value_or(0); }

    // A write flow that did not end confirmed; `co` names the write.
    int BladZapisu(const TWynikZapisu& w, const QString& co) {
        // After the write went out the chosen hub may hold it; the check after it could not confirm it.
        const QString nic = w.wyslany ? co + QStringLiteral(" was sent but is not confirmed")
                                      : QStringLiteral("nothing was sent");
        switch (w.etap) {
        case TEtapZapisu::InnyRejestrator:
            err << "veltra-cli: " << z.komenda << ": another hub answers: the hub on the port is "
                << *w.numerRejestratora << ", not " << wybrany.value_or(0) << "; " << nic << Qt::endl;
            return Porazka(WynikZapisu(w));
        case TEtapZapisu::BrakOdpowiedzi:
            Blad(w.kod, QStringLiteral("the hub did not answer the identity check before ") + co);
            err << "veltra-cli: " << z.komenda << ": " << nic << Qt::endl;
            return WYJSCIE_CENTRALA;
        case TEtapZapisu::Zmieniony:
            err << "veltra-cli: " << z.komenda
                << ": the hub's settings have changed since they were read; nothing was written; read them "
                   "again"
                << Qt::endl;
            return Porazka(WynikZapisu(w));
        case TEtapZapisu::Zapis:
            return Blad(w.kod, co);
        case TEtapZapisu::OdczytZwrotny:
            return Blad(w.kod, QStringLiteral("reading back after ") + co);
        case TEtapZapisu::Kopia:
            if (w.kod != KOD_OK) {
                Blad(w.kod, w.kopia);
            } else {
                Porazka(WynikZapisu(w));
                err << "veltra-cli: " << z.komenda << ": keeping a copy of the record: " << w.kopia
                    << Qt::endl;
            }
            err << "veltra-cli: " << z.komenda << ": no copy of the record on the hub, so nothing was written"
                << Qt::endl;
            return WYJSCIE_CENTRALA;
        case TEtapZapisu::Niezgodny:
        case TEtapZapisu::Potwierdzony:
            break;
        }
        err << "veltra-cli: " << z.komenda << ": " << co << ": the hub does not read back what was sent"
            << Qt::endl;
        return Porazka(TWynik::NiePotwierdzony);
    }

    void Json(const QJsonObject& o) { out << QJsonDocument(o).toJson(QJsonDocument::Compact) << Qt::endl; }
};
