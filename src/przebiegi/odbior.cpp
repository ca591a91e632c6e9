/*
 * Acceptance check of a hub's sensors. PrzebiegOdbioru reads the hub's sensor list once and turns
 * each row into a sample; when a row is unread, or the memory read fails, it checks that the same
 * hub still answers. Callers gather the samples of several passes, and DopiszZnaneCzujniki keeps
 * the serials seen so far so that a failed pass can still record them as unread. OcenOdbior then
 * groups the samples by sensor, Ocen checks each group against the thresholds, and an optional
 * expected list read from a file adds the "not on the list" and "missing" results.
 * WczytajProgiOdbioru and ZapiszProgiOdbioru keep the thresholds in the user's settings.
 */
#include "odbior.h"

#include "katalog_wynikow.h"
#include "pliki.h"
#include "zapisy.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <algorithm>

namespace {

// The stable code and the translated text are appended together; OcenOdbior passes a sensor only
// when powody stays empty.
void Dodaj(TWerdyktCzujnika& w, TPowodOdrzucenia powod, const QString& tekst) {
    w.kody.append(NazwaPowodu(powod));
    w.powody.append(tekst);
}

// A sample with negative wiekS is unread and is skipped. Signal and battery come only from samples
// no older than the limit. For example, with maxWiekMin 30 (1800 s) and samples aged 120 s at
// signal 40 and 2400 s at signal 10, minSygnal is 40, wiekS is 2400, and the result is
// old-reading.
TWerdyktCzujnika Ocen(int32_t nr, const QList<TProbkaCzujnika>& probki, const TProgiOdbioru& progi) {
    TWerdyktCzujnika w;
    w.czujnik = nr;
    const int maxWiekS = progi.maxWiekMin * 60;
    const TProbkaCzujnika* ostatnia = nullptr;
    // The last pass could not read it: what it gave before tells nothing of the end of the run.
    const bool nieczytanyNaKoniec = !probki.isEmpty() && probki.back().wiekS < 0;
    for (const TProbkaCzujnika& p : probki) {
        if (p.wiekS < 0) {
            continue;
        }
        ostatnia = &p;
        if (p.wiekS <= maxWiekS) {
            // The first fresh sample sets minSygnal while it is still negative; after that the
            // minimum is kept. Battery is taken from the last fresh sample.
            w.minSygnal = w.minSygnal < 0 ? p.wiersz.sygnal : std::min(w.minSygnal, int(p.wiersz.sygnal));
            w.bateria = p.wiersz.bateria;
        }
    }
    if (ostatnia) {
        w.wiekS = ostatnia->wiekS;
    }
    // A sensor that was never read, or that was unread in the last pass, gets only
    // no-fresh-reading; the age check is then skipped.
    if (!ostatnia || nieczytanyNaKoniec) {
        Dodaj(w, TPowodOdrzucenia::BrakSwiezegoOdczytu,
              QCoreApplication::translate("TOdbior", "Brak świeżego odczytu"));
    } else if (ostatnia->wiekS > maxWiekS) {
        // The newest reading decides: a sensor that has gone quiet during the run shows it only there.
        Dodaj(w, TPowodOdrzucenia::StaryOdczyt,
              QCoreApplication::translate("TOdbior", "Odczyt sprzed %1 min (dopuszczalne %2 min)")
                  .arg(ostatnia->wiekS / 60)
                  .arg(progi.maxWiekMin));
    }
    // A negative value means no fresh sample set it, so no threshold is checked.
    if (w.minSygnal >= 0 && w.minSygnal < progi.minSygnal) {
        Dodaj(w, TPowodOdrzucenia::SlabySygnal,
              QCoreApplication::translate("TOdbior", "Sygnał %1 poniżej minimum %2")
                  .arg(w.minSygnal)
                  .arg(progi.minSygnal));
    }
    if (w.bateria >= 0 && w.bateria < progi.minBateria) {
        Dodaj(w, TPowodOdrzucenia::SlabaBateria,
              QCoreApplication::translate("TOdbior", "Bateria %1% poniżej minimum %2%")
                  .arg(w.bateria)
                  .arg(progi.minBateria));
    }
    return w;
}

} // namespace

// These fixed codes fill TWerdyktCzujnika::kody, unlike the translated texts.
QString NazwaPowodu(TPowodOdrzucenia powod) {
    switch (powod) {
    case TPowodOdrzucenia::BrakSwiezegoOdczytu:
        return QStringLiteral("no-fresh-reading");
    case TPowodOdrzucenia::SlabySygnal:
        return QStringLiteral("low-signal");
    case TPowodOdrzucenia::SlabaBateria:
        return QStringLiteral("low-battery");
    case TPowodOdrzucenia::StaryOdczyt:
        return QStringLiteral("old-reading");
    case TPowodOdrzucenia::SpozaListy:
        return QStringLiteral("not-expected");
    }
    return QString();
}

// No interruption gives an empty code; the other cases map to result codes through KodWyniku.
QString NazwaPrzerwania(TPrzerwanieOdbioru przerwanie) {
    switch (przerwanie) {
    case TPrzerwanieOdbioru::Brak:
        return QString();
    case TPrzerwanieOdbioru::BrakKomunikacji:
        return KodWyniku(TWynik::OdbiorBezLacza);
    case TPrzerwanieOdbioru::InnyRejestrator:
        return KodWyniku(TWynik::OdbiorInnyHub);
    }
    return QString();
}

// A failed serial-number read means the link is lost. A different serial means another hub, and
// that serial is kept in innyNumer.
TStanOdbioru SprawdzRejestratorOdbioru(TFkomunikacja& k, const TParamTrans& t, uint32_t nrRejestratora) {
    TStanOdbioru stan;
    uint32_t numer = 0;
    stan.kod = OdczytajNumerRejestratora(k, t, numer);
    if (stan.kod != KOD_OK) {
        stan.przerwanie = TPrzerwanieOdbioru::BrakKomunikacji;
    } else if (numer != nrRejestratora) {
        stan.przerwanie = TPrzerwanieOdbioru::InnyRejestrator;
        stan.innyNumer = numer;
    }
    return stan;
}

TPrzebiegOdbioru PrzebiegOdbioru(TFkomunikacja& k, uint8_t adres, const TParamTrans& t,
                                 uint32_t nrRejestratora, int maxWiekS, const QList<int32_t>& znane,
                                 const std::atomic<bool>* przerwij) {
    const TStreszczenieDziennika streszczenie(k.Dziennik(), QStringLiteral("acceptance pass"));
    TPrzebiegOdbioru wynik;
    // The pass stops after the sensor being read when the caller asks or the hub is gone.
    std::atomic<bool> stop{false};
    // A repeated index replaces the sample at that position; a new index appends one. The hub's
    // identity is checked only after a row that could not be read.
    const TPrzebiegListy lista = OdczytajListeCzujnikow(k, adres, t, &stop, [&](const TPostepListy& p) {
        if (p.indeks >= 0) {
            const TProbkaCzujnika probka = ProbkaZWiersza(p.wiersz, QDateTime::currentDateTime(), maxWiekS);
            if (p.indeks < wynik.probki.size()) {
                wynik.probki[p.indeks] = probka;
            } else {
                wynik.probki.append(probka);
            }
            if (!p.wiersz.odczytany) {
                wynik.stan = SprawdzRejestratorOdbioru(k, t, nrRejestratora);
            }
        }
        // Re-evaluated after every progress report, so it reflects the caller's flag and the
        // latest identity check.
        stop = (przerwij && przerwij->load()) || wynik.stan.przerwanie != TPrzerwanieOdbioru::Brak;
    });
    wynik.kodPamieci = lista.kodPamieci;
    // The identity is checked again, and each known serial gets an unread sample. Because this
    // sample comes last, Ocen reports no-fresh-reading for that sensor.
    if (wynik.kodPamieci != KOD_OK) {
        wynik.stan = SprawdzRejestratorOdbioru(k, t, nrRejestratora);
        const QDateTime teraz = QDateTime::currentDateTime();
        for (int32_t nr : znane) {
            TWierszCzujnika bez;
            bez.nr_seryjny = nr;
            bez.odczytany = false;
            wynik.probki.append(ProbkaZWiersza(bez, teraz, maxWiekS));
        }
    }
    return wynik;
}

// Serials are kept in order of first appearance, with no duplicates.
void DopiszZnaneCzujniki(QList<int32_t>& znane, const QList<TProbkaCzujnika>& probki) {
    for (const TProbkaCzujnika& p : probki) {
        if (!znane.contains(p.wiersz.nr_seryjny)) {
            znane.append(p.wiersz.nr_seryjny);
        }
    }
}

TWynikOdbioru OcenOdbior(const QList<TProbkaCzujnika>& probki, const TProgiOdbioru& progi,
                         const std::optional<QList<int32_t>>& oczekiwane) {
    TWynikOdbioru wynik;
    wynik.progi = progi;
    QList<int32_t> kolejnosc;
    QHash<int32_t, QList<TProbkaCzujnika>> wedlugCzujnika;
    // kolejnosc keeps the order in which sensors first appear, so verdicts follow the hub's list
    // order.
    for (const TProbkaCzujnika& p : probki) {
        const int32_t nr = p.wiersz.nr_seryjny;
        if (!wedlugCzujnika.contains(nr)) {
            kolejnosc.append(nr);
        }
        wedlugCzujnika[nr].append(p);
    }
    const QSet<int32_t> naLiscie =
        oczekiwane ? QSet<int32_t>(oczekiwane->cbegin(), oczekiwane->cend()) : QSet<int32_t>();
    for (int32_t nr : kolejnosc) {
        TWerdyktCzujnika w = Ocen(nr, wedlugCzujnika.value(nr), progi);
        // With no expected list, no sensor is marked as not-expected.
        if (oczekiwane && !naLiscie.contains(nr)) {
            Dodaj(w, TPowodOdrzucenia::SpozaListy,
                  QCoreApplication::translate("TOdbior", "Nie ma go na liście czujników"));
            wynik.nieoczekiwane.append(nr);
        }
        w.zaliczony = w.powody.isEmpty();
        wynik.czujniki.append(w);
    }
    if (oczekiwane) {
        for (int32_t nr : *oczekiwane) {
            // An expected sensor that gave no sample at all gets no verdict and is listed only in
            // brakujace.
            if (!wedlugCzujnika.contains(nr)) {
                wynik.brakujace.append(nr);
            }
        }
    }
    return wynik;
}

// Each line's first field, split at ';' or ',', with optional quotes and a leading BOM removed, is
// taken as a serial number. For example, "serial;name", "12;a", "\"300\",b", "12" gives [12, 300],
// with the second 12 dropped as a duplicate. On failure, lista keeps the numbers read before the
// bad line.
bool CzytajListeOczekiwanych(const QByteArray& tresc, QList<int32_t>& lista, int& zlaLinia) {
    lista.clear();
    zlaLinia = 0;
    QByteArray calosc = tresc;
    if (calosc.startsWith("\xEF\xBB\xBF")) {
        calosc.remove(0, 3);
    }
    static const QRegularExpression separator(QStringLiteral("[;,]"));
    bool pierwsza = true;
    int numerLinii = 0;
    // Empty lines are counted too, so zlaLinia matches the line number in the file; trimmed() also
    // drops a trailing '\r'.
    for (const QByteArray& surowa : calosc.split('\n')) {
        ++numerLinii;
        const QString linia = QString::fromUtf8(surowa).trimmed();
        if (linia.isEmpty()) {
            continue;
        }
        QString pole = linia.section(separator, 0, 0).trimmed();
        if (pole.size() >= 2 && pole.startsWith(u'"') && pole.endsWith(u'"')) {
            pole = pole.mid(1, pole.size() - 2).trimmed();
        }
        bool liczba = false;
        const uint nr = pole.toUInt(&liczba, 10);
        const bool mozeNaglowek = pierwsza;
        pierwsza = false;
        // Only the first non-empty line may be a non-numeric header. A number out of range such as
        // 0 or 70000 is refused even on that line.
        if (liczba && nr >= 1 && nr <= 0xFFFE) {
            if (!lista.contains(int32_t(nr))) {
                lista.append(int32_t(nr));
            }
        } else if (!mozeNaglowek || liczba) {
            zlaLinia = numerLinii;
            return false;
        }
    }
    return true;
}

TWczytanieListy WczytajListeOczekiwanych(const QString& sciezka, QList<int32_t>& lista) {
    TWczytanieListy wynik;
    // Opened as every file the program reads: /dev/zero never ends, a FIFO waits for a writer.
    const int fd = OtworzDoOdczytu(sciezka, wynik.przyczyna);
    if (fd < 0) {
        const QFileInfo f(sciezka);
        // Something that exists, is not a link and is not a regular file (a FIFO, device or
        // folder) is reported apart from a plain open failure.
        wynik.blad =
            f.exists() && !f.isSymLink() && !f.isFile() ? TBladListy::NieZwyklyPlik : TBladListy::Otwarcie;
        return wynik;
    }
    QFile plik;
    if (!plik.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        wynik.blad = TBladListy::Otwarcie;
        wynik.przyczyna = plik.errorString();
        return wynik;
    }
    // One byte over the cap tells a file that grew after it was measured.
    const QByteArray tresc =
        plik.size() > LIMIT_LISTY_OCZEKIWANYCH ? QByteArray() : plik.read(LIMIT_LISTY_OCZEKIWANYCH + 1);
    if (plik.size() > LIMIT_LISTY_OCZEKIWANYCH || tresc.size() > LIMIT_LISTY_OCZEKIWANYCH) {
        wynik.blad = TBladListy::ZaDuzy;
        return wynik;
    }
    if (!CzytajListeOczekiwanych(tresc, lista, wynik.zlaLinia)) {
        wynik.blad = TBladListy::ZlaLinia;
    }
    return wynik;
}

namespace {

const QString PLIK_USTAWIEN = QStringLiteral("odbior");

// A stored value that is no number in range (edited by hand) gives the default rather than a threshold
// that fails or passes everything.
int Prog(const QSettings& s, const QString& klucz, int domyslny, int min, int max) {
    // For example, minSygnal stored as 150, or as text, is replaced by the default, not clamped to
    // 100.
    bool liczba = false;
    const int v = s.value(klucz).toInt(&liczba);
    return liczba && v >= min && v <= max ? v : domyslny;
}

} // namespace

TProgiOdbioru WczytajProgiOdbioru() {
    // The defaults are those of a default-constructed TProgiOdbioru.
    const TProgiOdbioru d;
    const QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("veltra-config-tool"),
                      PLIK_USTAWIEN);
    TProgiOdbioru p;
    p.minSygnal = Prog(s, QStringLiteral("progi/minSygnal"), d.minSygnal, 0, 100);
    p.minBateria = Prog(s, QStringLiteral("progi/minBateria"), d.minBateria, 0, 100);
    // The age limit must be at least one minute, because Ocen multiplies it by 60 to get the limit
    // in seconds.
    p.maxWiekMin = Prog(s, QStringLiteral("progi/maxWiekMin"), d.maxWiekMin, 1, MAX_WIEK_ODBIORU_MIN);
    return p;
}

void ZapiszProgiOdbioru(const TProgiOdbioru& progi) {
    QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("veltra-config-tool"),
                PLIK_USTAWIEN);
    // Values are stored without range checks; WczytajProgiOdbioru falls back to the default for
    // any out-of-range value it finds.
    s.setValue(QStringLiteral("progi/minSygnal"), progi.minSygnal);
    s.setValue(QStringLiteral("progi/minBateria"), progi.minBateria);
    s.setValue(QStringLiteral("progi/maxWiekMin"), progi.maxWiekMin);
}
