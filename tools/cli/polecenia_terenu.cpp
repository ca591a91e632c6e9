/*
 * Runs two field commands on the hub's radio data. `survey` samples one registered sensor at a
 * fixed interval until its time runs out or Ctrl+C, then summarises the signal. `accept` reads the
 * radio memory in passes for a set time, confirms that the same hub answered throughout, and
 * judges each sensor against signal, battery and age limits and an optional list of expected
 * sensors. SprawdzPomiar and CzytajOdstep store the survey's arguments in TZlecenie before Pomiar
 * runs. Both commands take the link, address and options from TKontekstPolecenia and write either
 * text or one JSON object.
 */
#include "polecenia_terenu.h"

#include "kontekst_polecenia.h"

#include "czas.h"
#include "czujniki.h"
#include "dekodery.h"
#include "odbior.h"
#include "pomiar_miejsca.h"
#include "raport.h"
#include "sygnaly.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QRegularExpression>

namespace {

// These defaults apply when no seconds option is given: 60 s for a survey and 120 s for an accept
// run.
constexpr int SEKUNDY_POMIARU = 60;
constexpr int SEKUNDY_ODBIORU = 120;

// A negative value marks something unknown in samples and verdicts. It becomes JSON null here and
// "-" in TekstLiczby.
QJsonValue LiczbaLubNic(int v) {
    return v < 0 ? QJsonValue() : QJsonValue(v);
}

QString TekstLiczby(int v) {
    return v < 0 ? QStringLiteral("-") : QString::number(v);
}

QJsonObject JsonProbki(const TProbkaCzujnika& p) {
    const QJsonObject czujnik = JsonCzujnika(p.wiersz);
    // A negative age marks a sample with no reading, so signal and battery become null. The
    // sensor's values are copied from its JSON either way.
    const bool jest = p.wiekS >= 0;
    return {{"time", TekstCzasuIso(p.kiedy)},
            {"signal", jest ? QJsonValue(p.wiersz.sygnal) : QJsonValue()},
            {"battery", jest ? QJsonValue(p.wiersz.bateria) : QJsonValue()},
            {"values", czujnik["values"]},
            {"age_s", LiczbaLubNic(p.wiekS)}};
}

// The sensor must be one the hub holds: a survey of another would only ever say "no reading".
bool CzujnikZarejestrowany(TKontekstPolecenia& c) {
    QByteArray blok;
    const int32_t kod = c.k.OdczytajPamiecRadioSentaroPonow(blok, c.adres, c.t);
    if (kod != KOD_OK) {
        c.Blad(kod, QStringLiteral("reading the radio memory"));
        return false;
    }
    if (!CzujnikiZPamieci(blok).contains(c.z.czujnik)) {
        c.kodBledu = KodWyniku(TWynik::NieZarejestrowany);
        c.err << "veltra-cli: survey: sensor " << c.z.czujnik << " is not registered in the hub" << Qt::endl;
        return false;
    }
    return true;
}

} // namespace

bool SprawdzPomiar(QStringList& pozycyjne, TZlecenie& z, QString& blad) {
    if (pozycyjne.size() != 1) {
        blad = QStringLiteral("survey needs one sensor serial number");
        return false;
    }
    // The serial number must lie from 1 to 65534, so the cast to uint16_t below cannot overflow.
    const auto nr = CzytajLiczbe(pozycyjne.takeFirst(), 1, 0xFFFE);
    if (!nr) {
        blad = QStringLiteral("survey: the sensor serial number must be a whole number from 1 to 65534");
        return false;
    }
    z.czujnik = static_cast<uint16_t>(*nr);
    return true;
}

bool CzytajOdstep(TCzytnik& c, const QString& opcja, TZlecenie& z) {
    const auto tekst = c.Wartosc(opcja);
    if (!tekst) {
        return false;
    }
    // The pattern accepts one or two whole digits and up to three decimals. For example, "2.5"
    // gives 2500 ms. "0.05" gives 50 ms and is refused as under 100. Text that fails the pattern
    // becomes 0 and is refused too.
    static const QRegularExpression dziesietna(QStringLiteral("^[0-9]{1,2}(\\.[0-9]{1,3})?$"));
    const int ms = dziesietna.match(*tekst).hasMatch() ? int(std::lround(tekst->toDouble() * 1000)) : 0;
    if (ms < 100 || ms > 60000) {
        c.blad = QStringLiteral("%1: '%2' is not a number of seconds from 0.1 to 60").arg(opcja, *tekst);
        return false;
    }
    z.coMs = ms;
    return true;
}

int Pomiar(TKontekstPolecenia& c) {
    if (!CzujnikZarejestrowany(c)) {
        return WYJSCIE_CENTRALA;
    }
    // The overall deadline starts only after the registration check has passed.
    const QDeadlineTimer koniec(c.z.sekundy.value_or(SEKUNDY_POMIARU) * 1000);
    // An installer walking a sensor about stops when it is placed: Ctrl+C ends the samples, not the summary.
    TPrzerwanie przerwanie;
    QList<TProbkaCzujnika> probki;
    do {
        // Each interval starts before its read, so the time the read takes falls inside the
        // interval instead of being added to it.
        const QDeadlineTimer takt(c.z.coMs);
        // The do-while loop always takes at least one sample, even when the deadline has already
        // passed.
        const TProbkaCzujnika p = OdczytajProbke(c.k, c.adres, c.t, c.z.czujnik);
        probki.append(p);
        if (!c.z.json) {
            c.out << TekstCzasuIso(p.kiedy);
            if (p.wiekS < 0) {
                c.out << "\t-\t-\tno-reading";
            } else {
                c.out << '\t' << p.wiersz.sygnal << '\t' << p.wiersz.bateria;
                for (const auto& v : JsonCzujnika(p.wiersz)["values"].toArray()) {
                    c.out << '\t' << (v.isString() ? v.toString() : QString::number(v.toDouble(), 'g', 15));
                }
                c.out << '\t' << p.wiekS << " s\t" << (p.swieza ? "fresh" : "stale");
            }
            c.out << Qt::endl;
        }
        // The wait runs in slices of at most 50 ms, so Ctrl+C and the deadline are noticed
        // quickly. A slice never outlasts what is left of the interval.
        while (!TPrzerwanie::Bylo() && !takt.hasExpired() && !koniec.hasExpired()) {
            TFkomunikacja::Czekaj(int(std::min<qint64>(50, takt.remainingTime())));
        }
    } while (!TPrzerwanie::Bylo() && !koniec.hasExpired());
    przerwanie.Oddaj();

    const TPodsumowaniePomiaru s = PodsumujPomiar(probki);
    if (c.z.json) {
        QJsonArray lista;
        for (const TProbkaCzujnika& p : probki) {
            lista.append(JsonProbki(p));
        }
        c.Json({{"sensor", c.z.czujnik},
                {"samples", lista},
                {"summary", QJsonObject{{"count", s.wszystkie},
                                        {"min_signal", LiczbaLubNic(s.minSygnal)},
                                        {"median_signal", LiczbaLubNic(s.medianaSygnalu)},
                                        {"max_signal", LiczbaLubNic(s.maxSygnal)},
                                        {"fresh", s.swieze}}}});
    } else {
        c.out << "summary: " << s.wszystkie << " samples, " << s.swieze << " fresh; signal min "
              << TekstLiczby(s.minSygnal) << ", median " << TekstLiczby(s.medianaSygnalu) << ", max "
              << TekstLiczby(s.maxSygnal) << Qt::endl;
    }
    return WYJSCIE_OK;
}

namespace {

// Why the expected list was not taken, in the words of the other refusals of a file.
QString OpisBleduListy(const QString& sciezka, const TWczytanieListy& w) {
    // An open failure or a missing file has no message of its own here, so the loader's
    // `przyczyna` text is used.
    switch (w.blad) {
    case TBladListy::NieZwyklyPlik:
        return QStringLiteral("%1 is not a regular file; give the path of a list file").arg(sciezka);
    case TBladListy::ZaDuzy:
        return QStringLiteral("%1 is larger than %2 bytes, too large for a list of sensors")
            .arg(sciezka)
            .arg(LIMIT_LISTY_OCZEKIWANYCH);
    case TBladListy::ZlaLinia:
        return QStringLiteral("%1: line %2 holds no sensor serial number").arg(sciezka).arg(w.zlaLinia);
    case TBladListy::Otwarcie:
    case TBladListy::Brak:
        break;
    }
    return w.przyczyna;
}

// A run that lost its hub ends without a verdict: what it read so far belongs to no hub it can name.
int OdbiorPrzerwany(TKontekstPolecenia& c, const TStanOdbioru& stan) {
    // The stable error code is named after the kind of abort. For another hub the message shows
    // both serial numbers; otherwise it shows the result code that ended the link.
    c.kodBledu = NazwaPrzerwania(stan.przerwanie);
    c.err << "veltra-cli: accept: aborted, no verdict: ";
    if (stan.przerwanie == TPrzerwanieOdbioru::InnyRejestrator) {
        c.err << "another hub answers: " << stan.innyNumer << ", not " << c.NumerRejestratora();
    } else {
        c.err << "the hub " << c.NumerRejestratora() << " no longer answers: " << NazwaKodu(stan.kod) << " ("
              << stan.kod << "): " << OpisKodu(stan.kod);
    }
    c.err << Qt::endl;
    return WYJSCIE_CENTRALA;
}

} // namespace

int Odbior(TKontekstPolecenia& c) {
    std::optional<QList<int32_t>> oczekiwane;
    // A bad --expect list stops the run with usage status before anything is sent to the hub.
    if (c.z.oczekiwane) {
        QList<int32_t> lista;
        const TWczytanieListy wczytanie = WczytajListeOczekiwanych(*c.z.oczekiwane, lista);
        if (!wczytanie.udane()) {
            c.kodBledu = KodWyniku(TWynik::Uzycie);
            c.err << "veltra-cli: accept: --expect: " << OpisBleduListy(*c.z.oczekiwane, wczytanie)
                  << "; nothing was sent" << Qt::endl;
            return WYJSCIE_UZYCIE;
        }
        oczekiwane = lista;
    }
    TProgiOdbioru progi;
    // Each limit keeps its TProgiOdbioru default unless its option was given.
    progi.minSygnal = c.z.minSygnal.value_or(progi.minSygnal);
    progi.minBateria = c.z.minBateria.value_or(progi.minBateria);
    progi.maxWiekMin = c.z.maxWiekMin.value_or(progi.maxWiekMin);
    const int sekundy = c.z.sekundy.value_or(SEKUNDY_ODBIORU);

    // The hub judged is named at the start (on the LAN its discovery did); the run checks it again.
    if (!c.WybierzRejestrator()) {
        return WYJSCIE_CENTRALA;
    }
    // Every pass and the final check compare the answering hub against this number.
    const uint32_t numer = c.NumerRejestratora();
    const QDeadlineTimer koniec(sekundy * 1000);
    QList<TProbkaCzujnika> probki;
    QList<int32_t> znane;
    int przebiegi = 0;
    int32_t kodPamieci = KOD_OK;
    do {
        const QDeadlineTimer takt(ODSTEP_PRZEBIEGOW_ODBIORU_MS);
        const TPrzebiegOdbioru przebieg =
            PrzebiegOdbioru(c.k, c.adres, c.t, numer, progi.maxWiekMin * 60, znane);
        if (przebieg.stan.przerwanie != TPrzerwanieOdbioru::Brak) {
            return OdbiorPrzerwany(c, przebieg.stan);
        }
        probki += przebieg.probki;
        DopiszZnaneCzujniki(znane, przebieg.probki);
        // A pass whose memory read failed still adds its samples but is not counted. Its code is
        // kept, in case no pass succeeds.
        if (przebieg.kodPamieci != KOD_OK) {
            kodPamieci = przebieg.kodPamieci;
        } else {
            ++przebiegi;
        }
        // The seconds left are rounded up; for example, 1500 ms left shows as "2 s".
        c.postep << "veltra-cli: accept: pass " << przebiegi << ", " << (koniec.remainingTime() + 999) / 1000
                 << " s left" << Qt::endl;
        while (!takt.hasExpired() && !koniec.hasExpired()) {
            TFkomunikacja::Czekaj(int(std::min<qint64>(50, takt.remainingTime())));
        }
    } while (!koniec.hasExpired());
    // A run with no successful pass has nothing to judge. It reports the last memory-read failure,
    // which must be set because every pass failed.
    if (przebiegi == 0) {
        return c.Blad(kodPamieci, QStringLiteral("reading the radio memory"));
    }
    // The passes may all have been another hub's, put on the cable between two of them.
    const TStanOdbioru naKoniec = SprawdzRejestratorOdbioru(c.k, c.t, numer);
    if (naKoniec.przerwanie != TPrzerwanieOdbioru::Brak) {
        return OdbiorPrzerwany(c, naKoniec);
    }

    TWynikOdbioru wynik = OcenOdbior(probki, progi, oczekiwane);
    wynik.sekundy = sekundy;
    // The run passes only if no expected sensor is missing and every judged sensor passed. No
    // sensors and nothing missing also counts as a pass.
    bool wszystkie = wynik.brakujace.isEmpty();
    for (const TWerdyktCzujnika& w : wynik.czujniki) {
        wszystkie = wszystkie && w.zaliczony;
    }
    if (c.z.json) {
        QJsonArray czujniki;
        for (const TWerdyktCzujnika& w : wynik.czujniki) {
            // Each verdict's reasons are written as a JSON array of their codes. Unknown minimum
            // signal, battery or age values become null.
            czujniki.append(QJsonObject{{"serial", w.czujnik},
                                        {"verdict", w.zaliczony ? "pass" : "fail"},
                                        {"reasons", QJsonArray::fromStringList(w.kody)},
                                        {"min_signal", LiczbaLubNic(w.minSygnal)},
                                        {"battery", LiczbaLubNic(w.bateria)},
                                        {"age_s", LiczbaLubNic(w.wiekS)}});
        }
        QJsonArray brakujace, nieoczekiwane;
        for (int32_t nr : wynik.brakujace) {
            brakujace.append(nr);
        }
        for (int32_t nr : wynik.nieoczekiwane) {
            nieoczekiwane.append(nr);
        }
        c.Json({{"hub", qint64(numer)},
                {"sensors", czujniki},
                {"missing", brakujace},
                {"unexpected", nieoczekiwane}});
    } else {
        int zaliczone = 0;
        for (const TWerdyktCzujnika& w : wynik.czujniki) {
            zaliczone += w.zaliczony ? 1 : 0;
            // The columns are serial, verdict, minimum signal, battery, age and reason codes
            // joined by commas, with "-" where there are none.
            c.out << w.czujnik << '\t' << (w.zaliczony ? "PASS" : "FAIL") << '\t' << TekstLiczby(w.minSygnal)
                  << '\t' << TekstLiczby(w.bateria) << '\t' << TekstLiczby(w.wiekS) << '\t'
                  << (w.kody.isEmpty() ? QStringLiteral("-") : w.kody.join(QLatin1Char(','))) << '\n';
        }
        // Missing expected sensors get FAIL rows with no readings, after the judged sensors.
        for (int32_t nr : wynik.brakujace) {
            c.out << nr << "\tFAIL\t-\t-\t-\tmissing\n";
        }
        // The total counts judged sensors plus missing ones. For example, 3 judged with 2 passing
        // and 1 missing prints "2 of 4".
        c.out << zaliczone << " of " << wynik.czujniki.size() + wynik.brakujace.size() << " sensors pass, "
              << przebiegi << " passes in " << sekundy << " s on hub " << numer << Qt::endl;
    }
    // The verdict is the output itself: a failed sensor is no failure of the program to report.
    c.wynikJestOcena = !wszystkie;
    return wszystkie ? WYJSCIE_OK : WYJSCIE_ODRZUCONY;
}
