/*
 * Runs passes over a hub's radio memory. Each pass reads the serials the memory lists, then asks
 * each sensor for a reading through TFkomunikacja and turns every answer or failure into a
 * TWierszCzujnika. OdczytajListeCzujnikow builds the full list and reports progress.
 * SprawdzNoweCzujniki reads only the serials the caller does not know. TekstCzasuOdczytu formats a
 * row's time only when the row holds a real reading.
 */
#include "czujniki.h"

#include "czas.h"
#include "dekodery.h"

#include <QHash>
#include <QSet>

namespace {

TWierszCzujnika WierszZOdczytu(int32_t nr, const TDanePAVO& dane) {
    TWierszCzujnika w;
    w.nr_seryjny = nr;
    w.pomiar1 = dane.temperatura;
    w.pomiar2 = dane.wilg;
    w.pomiar3 = dane.pom3;
    w.pomiar4 = dane.AlarmVOLMA;
    w.czas_odczytu = dane.czas_odczytu;
    w.rodzaj = dane.status;
    w.sygnal = dane.sygnal;
    w.bateria = dane.bateria;
    return w;
}

// A listed sensor that did not answer: left out, the pairing search would later offer it as new.
TWierszCzujnika WierszBezOdczytu(int32_t nr) {
    TWierszCzujnika w;
    w.nr_seryjny = nr;
    // czas_odczytu stays 0 here, which TekstCzasuOdczytu turns into an empty time.
    w.pomiar1 = w.pomiar2 = w.pomiar3 = w.pomiar4 = BRAK_ODCZYTU;
    w.odczytany = false;
    return w;
}

} // namespace

QString TekstCzasuIso(const QDateTime& czas) {
    return czas.isValid() ? czas.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) : QString();
}

QString TekstCzasuOdczytu(const TWierszCzujnika& w, const std::function<QString(const QDateTime&)>& zapis) {
    const QDateTime czas = DataCzasDoQt(w.czas_odczytu);
    // Empty for a failed row, for a time of zero or below, or for one Qt cannot convert.
    if (!w.odczytany || w.czas_odczytu <= 0.0 || !czas.isValid()) {
        return {};
    }
    return zapis(czas);
}

TPrzebiegListy OdczytajListeCzujnikow(TFkomunikacja& k, uint8_t adres, const TParamTrans& t,
                                      const std::atomic<bool>* przerwij,
                                      const std::function<void(const TPostepListy&)>& postep) {
    TPrzebiegListy przebieg;
    QByteArray pamiec;
    przebieg.kodPamieci = k.OdczytajPamiecRadioSentaroPonow(pamiec, adres, t);
    // Without the memory nothing is read: udany stays false, wiersze stays empty, and kodPamieci
    // tells the caller why.
    if (przebieg.kodPamieci != KOD_OK) {
        return przebieg;
    }
    const QList<uint16_t> wPamieci = CzujnikiZPamieci(pamiec);
    const auto zglos = [&postep](TPostepListy p) {
        if (postep) {
            postep(p);
        }
    };
    zglos({wPamieci, -1, {}});
    przebieg.udany = true;
    QSet<int32_t> odczytane;
    QHash<int32_t, int> bezOdczytu;
    for (uint16_t nr : wPamieci) {
        if (przerwij && przerwij->load()) {
            przebieg.udany = false;
            break;
        }
        // A serial listed in several slots is asked again in each slot until it answers once; its
        // later slots are then skipped.
        if (odczytane.contains(nr)) {
            continue;
        }
        TDanePAVO dane;
        QByteArray odp;
        // Overwritten on each read, so the pass counts as successful only if the last sensor asked
        // answered. An empty list gives a successful pass with no rows.
        przebieg.udany = k.odczytRadioSentaroPonow(odp, dane, adres, nr, t) == KOD_OK;
        // A sensor that failed is asked again in its next slot, as before; it still gets one row only.
        const auto wczesniej = bezOdczytu.constFind(nr);
        if (przebieg.udany) {
            odczytane.insert(nr);
            // A serial that failed earlier has its row index stored, and its answer replaces that
            // row in place; otherwise indeks equals the row count and a new row is appended. For
            // example, if serial 7 failed at row 2 and answers in a later slot, row 2 is replaced
            // and reported with indeks 2.
            const int indeks = wczesniej != bezOdczytu.cend() ? *wczesniej : int(przebieg.wiersze.size());
            if (indeks == przebieg.wiersze.size()) {
                przebieg.wiersze.append(WierszZOdczytu(nr, dane));
            } else {
                przebieg.wiersze[indeks] = WierszZOdczytu(nr, dane);
            }
            zglos({{}, indeks, przebieg.wiersze[indeks]});
        } else if (wczesniej == bezOdczytu.cend()) {
            bezOdczytu.insert(nr, przebieg.wiersze.size());
            przebieg.wiersze.append(WierszBezOdczytu(nr));
            zglos({{}, int(przebieg.wiersze.size() - 1), przebieg.wiersze.back()});
        }
    }
    return przebieg;
}

TWierszCzujnika OdczytajJedenCzujnik(TFkomunikacja& k, uint8_t adres, const TParamTrans& t,
                                     int32_t nr_seryjny) {
    TDanePAVO dane;
    QByteArray odp;
    if (k.odczytRadioSentaroPonow(odp, dane, adres, nr_seryjny, t) != KOD_OK) {
        return WierszBezOdczytu(nr_seryjny);
    }
    return WierszZOdczytu(nr_seryjny, dane);
}

bool CzujnikWPamieciRejestratora(TFkomunikacja& k, uint8_t adres, const TParamTrans& t, int32_t nr_seryjny) {
    QByteArray pamiec;
    if (k.OdczytajPamiecRadioSentaroPonow(pamiec, adres, t) != KOD_OK) {
        // A failed memory read counts as listed, so false comes only from a memory that was read
        // and lacks the serial.
        return true;
    }
    for (uint16_t nr : CzujnikiZPamieci(pamiec)) {
        if (nr == nr_seryjny) {
            return true;
        }
    }
    return false;
}

QList<int32_t> SprawdzNoweCzujniki(TFkomunikacja& k, uint8_t adres, const TParamTrans& t,
                                   const std::function<bool(int32_t)>& znany,
                                   const std::atomic<bool>* przerwij,
                                   const std::function<void(int32_t)>& znaleziony, bool* odczytanoPamiec,
                                   QList<TWierszCzujnika>* odczyty) {
    QList<int32_t> nowe;
    QByteArray pamiec;
    const bool odczytana = k.OdczytajPamiecRadioSentaroPonow(pamiec, adres, t) == KOD_OK;
    if (odczytanoPamiec) {
        *odczytanoPamiec = odczytana;
    }
    if (!odczytana) {
        return nowe;
    }
    for (uint16_t nr : CzujnikiZPamieci(pamiec)) {
        if (przerwij && przerwij->load()) {
            break;
        }
        // Known serials get no reading. An unknown serial that does not answer is neither returned
        // nor reported.
        if (znany(nr)) {
            continue;
        }
        TDanePAVO dane;
        QByteArray odp;
        if (k.odczytRadioSentaroPonow(odp, dane, adres, nr, t) == KOD_OK) {
            nowe.append(nr);
            if (odczyty) {
                odczyty->append(WierszZOdczytu(nr, dane));
            }
            if (znaleziony) {
                znaleziony(nr);
            }
        }
    }
    return nowe;
}
