// veltra-cli survey and accept, run as a process against the simulated hub on a real pseudo-terminal: the
// verdicts, the expected list, the samples and the exit codes; only reads reach the hub.

#include "czujnik_testowy.h"
#include "lacze_na_pty.h"
#include "proces_cli.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QSet>
#include <QTest>

#include <sys/stat.h>
#include <thread>

using namespace std::chrono_literals;

namespace {

// The three sensors that init() makes fail acceptance; every other serial from 2001 to 2010 is
// expected to pass.
constexpr uint16_t SLABY = 2004, STARZEJACY = 2007, CICHY = 2009;

// What a run's JSON says of each sensor: serial -> reasons ("pass" for none).
QMap<int, QString> Werdykty(const QJsonObject& o) {
    QMap<int, QString> w;
    for (const auto& v : o["sensors"].toArray()) {
        const QJsonObject c = v.toObject();
        QStringList powody;
        for (const auto& p : c["reasons"].toArray()) {
            powody << p.toString();
        }
        // A pass maps to "pass" whatever its reasons array holds, while a failure's reasons are
        // joined with commas in document order, so ["low-signal","old-reading"] becomes
        // "low-signal,old-reading" and is checked as one exact string. A serial listed twice keeps
        // only its last entry.
        w.insert(c["serial"].toInt(), c["verdict"] == "pass" ? QStringLiteral("pass") : powody.join(','));
    }
    return w;
}

// Reads a JSON array of serials into ints in document order. A value that is not an array gives an
// empty list, and items that are not numbers become 0, so comparing with QList<int>{2010} checks
// order and count as well.
QList<int> Liczby(const QJsonValue& v) {
    QList<int> l;
    for (const auto& x : v.toArray()) {
        l << x.toInt();
    }
    return l;
}

} // namespace

// init() rebuilds the hub before every test function and cleanup() tears it down, so the request
// counts checked below see only the current test's frames.
class TestTerenCli : public QObject, TLaczeNaPty {
    Q_OBJECT

    TWynik Cli(const QStringList& argumenty, const QStringList& srodowisko = {}) {
        // Prepends the pty port and a 100 ms --timeout, so each test names only its subcommand.
        // Extra environment entries come as NAME=value strings, as odstepPrzebiegow passes
        // XDG_STATE_HOME.
        return UruchomCli(QStringList{"--port", SciezkaPortu(t.port), "--timeout", "100"} + argumenty, 60000,
                          srodowisko);
    }

    // Every request the hub got is a read: the identity, the radio memory or a sensor's reading.
    void TylkoOdczyty() {
        for (const auto& z : hub->requests()) {
            // A frame of three bytes or fewer fails too, since its command bytes cannot be
            // checked. Any frame outside the three read kinds fails the test, with its hex dump as
            // the message.
            QVERIFY2(z.bytes.size() > 2 &&
                         ((z.bytes[1] == 0x46 && (z.bytes[2] == 0x30 || z.bytes[2] == 0x31)) ||
                          (z.bytes[1] == 0x4A && z.bytes[2] == 0xAB)),
                     hubsim::toHex(z.bytes).c_str());
        }
    }

    // When each list pass began: the hub's radio memory reads.
    QList<hubsim::Clock::time_point> Przebiegi() {
        QList<hubsim::Clock::time_point> czasy;
        for (const auto& z : hub->requests()) {
            // Only 0x46 0x31 frames count here. 0x46 0x30 frames are the per-sensor readings, as
            // pomiarJson shows, so a pass is timed by its memory read, using the hub's receive
            // time z.at.
            if (z.bytes.size() > 2 && z.bytes[1] == 0x46 && z.bytes[2] == 0x31) {
                czasy << z.at;
            }
        }
        return czasy;
    }

    // Returns the new file's path, or an empty string if it cannot be opened. That empty path then
    // replaces the placeholder, so the CLI, not this helper, meets the failure.
    QString Plik(const QString& nazwa, const QByteArray& tresc) {
        const QString sciezka = katalog.filePath(nazwa);
        QFile f(sciezka);
        if (!f.open(QIODevice::WriteOnly)) {
            return {};
        }
        f.write(tresc);
        return sciezka;
    }

  private slots:
    // Ten sensors: one at signal 15, one whose reading ages ten minutes a second, one that never answers.
    void init() {
        Zbuduj();
        // Each signal is 60 plus the last digit, so 2001 gets 61 and 2010 gets 60; the three
        // special serials then override their settings.
        for (uint16_t nr = 2001; nr <= 2010; ++nr) {
            hubsim::Sensor s = Czujnik(nr);
            s.signal = uint8_t(60 + nr % 10);
            if (nr == SLABY) {
                s.signal = 15;
            } else if (nr == STARZEJACY) {
                s.ageMinutes = 0;
                // Starting at age 0 and gaining a minute every 100 ms, this sensor passes
                // --max-age 10 only for about its first second, so a 3 s run sees it as
                // old-reading.
                s.agingStep = 100ms;
            } else if (nr == CICHY) {
                // With no answer, its signal, battery and age are never known: they are null in
                // JSON and dashes in text.
                s.answers = false;
            }
            hub->addSensor(s);
        }
    }
    void cleanup() { Rozbierz(); }

    void odbiorDziesieciu() {
        const TWynik w = Cli({"accept", "--seconds", "3", "--max-age", "10", "--json"});
        // Status 3 is a finished verdict in which some sensor failed, as the three special sensors
        // must.
        QVERIFY2(w.kod == 3, w.bledy.constData());
        const QMap<int, QString> werdykty = Werdykty(w.json());
        QCOMPARE(werdykty.size(), 10);
        for (auto it = werdykty.cbegin(); it != werdykty.cend(); ++it) {
            // 2004 fails at signal 15, 2007 fails by age, 2009 fails with no reading at all, and
            // the other seven pass.
            const QString oczekiwany = it.key() == SLABY        ? "low-signal"
                                       : it.key() == STARZEJACY ? "old-reading"
                                       : it.key() == CICHY      ? "no-fresh-reading"
                                                                : "pass";
            QCOMPARE(it.value(), oczekiwany);
        }
        const QJsonArray czujniki = w.json()["sensors"].toArray();
        for (const auto& v : czujniki) {
            const QJsonObject c = v.toObject();
            if (c["serial"].toInt() == SLABY) {
                QCOMPARE(c["min_signal"].toInt(), 15);
            } else if (c["serial"].toInt() == STARZEJACY) {
                // 600 s is the 10-minute --max-age; at a minute per 100 ms the age passes it long
                // before the 3 s run ends.
                QVERIFY2(c["age_s"].toInt() > 600, qPrintable(QString::number(c["age_s"].toInt())));
            } else if (c["serial"].toInt() == CICHY) {
                QVERIFY(c["min_signal"].isNull() && c["battery"].isNull() && c["age_s"].isNull());
            } else {
                // 85 is the battery the ordinary sensors report, the same value that appears in
                // the text row in odbiorTekstem.
                QCOMPARE(c["battery"].toInt(), 85);
            }
        }
        QCOMPARE(w.json()["missing"].toArray().size(), 0);
        QCOMPARE(w.json()["unexpected"].toArray().size(), 0);
        QCOMPARE(w.json()["hub"].toInteger(), qint64(NR_HUBA));
        // Acceptance must not send a single write, however many passes it made.
        TylkoOdczyty();
    }

    void odbiorTekstem() {
        // Ageing a minute a second: the start of a sanitized program on a loaded machine stays well
        // within 10.
        hubsim::Sensor starzejacy = *hub->sensor(STARZEJACY);
        // setSensor replaces the stored copy, which keeps the ageMinutes of 0 that init() set.
        starzejacy.agingStep = 1000ms;
        hub->setSensor(starzejacy);
        const TWynik w = Cli({"accept", "--seconds", "1", "--min-signal", "10", "--max-age", "10"});
        QCOMPARE(w.kod, 3);
        const QStringList linie = QString::fromUtf8(w.wyjscie).split('\n', Qt::SkipEmptyParts);
        // Ten sensor rows plus the summary line; SkipEmptyParts drops the empty entry after the
        // final newline.
        QCOMPARE(linie.size(), 11);
        // Rows are tab-separated, with '-' where there is no value or no reason.
        QVERIFY2(linie.contains(QStringLiteral("%1\tFAIL\t-\t-\t-\tno-fresh-reading").arg(CICHY)),
                 w.wyjscie.constData());
        // The threshold was lowered below the weak sensor's signal.
        QVERIFY2(linie.contains(QStringLiteral("%1\tPASS\t15\t85\t180\t-").arg(SLABY)),
                 w.wyjscie.constData());
        // 9 of 10, because only the silent sensor fails: 2004 passes at the threshold lowered to
        // 10, and 2007 stays under 10 minutes.
        QVERIFY2(linie.last().startsWith(QStringLiteral("9 of 10 sensors pass")), w.wyjscie.constData());
        QVERIFY2(linie.last().endsWith(QStringLiteral(" on hub 12345")), w.wyjscie.constData());
    }

    void listaOczekiwanych() {
        // With 2010 gone and the three special sensors made ordinary, every sensor on the hub
        // would pass, so only list membership can fail.
        hub->removeSensor(2010);
        for (uint16_t nr : {SLABY, STARZEJACY, CICHY}) {
            hub->setSensor(Czujnik(nr));
        }
        // 2005 is held back from the list; 2010 is on it but no longer in the hub.
        const QString lista = Plik(
            "lista.csv", "serial;miejsce\n2001;hala\n2002;hala\n2003;biuro\n2004;biuro\n\n2006;chlodnia\n"
                         "2007;chlodnia\n2008;magazyn\n2009;magazyn\n2010;rampa\n");
        // The list has a header, a blank line and a second column. It must still be accepted
        // rather than rejected as bad lines; otherwise the status would be 2, not 3.
        const TWynik w = Cli({"accept", "--seconds", "1", "--expect", lista, "--json"});
        QVERIFY2(w.kod == 3, w.bledy.constData());
        const QMap<int, QString> werdykty = Werdykty(w.json());
        // Nine verdicts for the hub's sensors 2001 to 2009: 2005 fails as not-expected and the
        // eight others pass, while 2010 shows up only under missing.
        QCOMPARE(werdykty.size(), 9);
        QCOMPARE(werdykty.value(2005), QStringLiteral("not-expected"));
        QCOMPARE(QList<QString>(werdykty.values()).count(QStringLiteral("pass")), 8);
        QCOMPARE(Liczby(w.json()["missing"]), QList<int>{2010});
        QCOMPARE(Liczby(w.json()["unexpected"]), QList<int>{2005});
    }

    void pomiarJson() {
        hubsim::Sensor s = Czujnik(2001);
        s.ageMinutes = 0;
        // The signal steps between 30 and 70 with a 1 s period, so a 3 s run sees both values.
        s.signalSteps = {30, 70};
        s.signalPeriod = 1000ms;
        hub->setSensor(s);
        const TWynik w = Cli({"survey", "2001", "--seconds", "3", "--every", "0.3", "--json"});
        QVERIFY2(w.kod == 0, w.bledy.constData());
        const QJsonObject o = w.json();
        QCOMPARE(o["sensor"].toInt(), 2001);
        const QJsonArray probki = o["samples"].toArray();
        // 3 s at one sample every 0.3 s gives about 10 samples, or 11 with one at the start; 6
        // leaves room for a slow machine.
        QVERIFY2(probki.size() >= 6 && probki.size() <= 11, qPrintable(QString::number(probki.size())));
        QSet<int> sygnaly;
        for (const auto& v : probki) {
            const QJsonObject p = v.toObject();
            const QStringList klucze = p.keys();
            QCOMPARE(QSet<QString>(klucze.begin(), klucze.end()),
                     (QSet<QString>{"time", "signal", "battery", "values", "age_s"}));
            sygnaly << p["signal"].toInt();
            QCOMPARE(p["values"].toArray().first().toDouble(), 21.5);
            // Age 0 because ageMinutes is 0 and this sensor has no ageing step.
            QCOMPARE(p["age_s"].toInt(), 0);
        }
        QCOMPARE(sygnaly, (QSet<int>{30, 70}));
        const QJsonObject s2 = o["summary"].toObject();
        QCOMPARE(s2["count"].toInt(), probki.size());
        QCOMPARE(s2["fresh"].toInt(), probki.size());
        QCOMPARE(s2["min_signal"].toInt(), 30);
        QCOMPARE(s2["max_signal"].toInt(), 70);
        // One radio memory read to know the sensor, then its readings alone.
        const auto zadania = hub->requests();
        // One memory read first and then one request per sample, so 10 samples make 11 requests.
        // Each later frame is the reading request for 2001, whose serial is the payload 0x07D1 =
        // 2001.
        QCOMPARE(zadania.size(), size_t(probki.size() + 1));
        for (size_t i = 1; i < zadania.size(); ++i) {
            QCOMPARE(hubsim::toHex(zadania[i].bytes),
                     hubsim::toHex(hubsim::buildFrame(1, 0x46, 0x30, {0x07, 0xD1})));
        }
    }

    // A reading five minutes old is stale: shown as such and left out of the summary.
    void pomiarNieaktualny() {
        hubsim::Sensor s = Czujnik(2002);
        s.ageMinutes = 5;
        hub->setSensor(s);
        const TWynik w = Cli({"survey", "2002", "--seconds", "1", "--every", "0.4"});
        QVERIFY2(w.kod == 0, w.bledy.constData());
        const QStringList linie = QString::fromUtf8(w.wyjscie).split('\n', Qt::SkipEmptyParts);
        QVERIFY(linie.size() >= 3);
        // Every line but the summary ends with 300 s, which is five minutes, and the stale mark.
        for (const QString& l : linie.mid(0, linie.size() - 1)) {
            QVERIFY2(l.endsWith(QStringLiteral("\t300 s\tstale")), qPrintable(l));
        }
        // Stale samples are counted but add nothing to the fresh count or the signal figures,
        // which show as dashes.
        QCOMPARE(linie.last(), QStringLiteral("summary: %1 samples, 0 fresh; signal min -, median -, max -")
                                   .arg(linie.size() - 1));
    }

    // The hub goes silent, or another takes its place, during the run: no verdict, status 1, the reason by
    // its stable name; a silent sensor beside it is told apart by the identity check.
    void przerwanie_data() {
        QTest::addColumn<QString>("zdarzenie");
        QTest::addColumn<QString>("kod");
        QTest::addColumn<QString>("tekst");
        QTest::newRow("rejestrator milknie") << "cisza"
                                             << "aborted-no-link"
                                             << "the hub 12345 no longer answers";
        QTest::newRow("inny rejestrator") << "inny"
                                          << "aborted-other-hub"
                                          << "another hub answers: 54321, not 12345";
    }

    void przerwanie() {
        QFETCH(QString, zdarzenie);
        // The expected texts below hard-code 12345, so this check keeps them in step with NR_HUBA.
        QCOMPARE(NR_HUBA, 12345u);
        // Once the second pass began (2 s in), the hub changes.
        std::thread zmiana([this, zdarzenie] {
            // Polls every 50 ms, at most 600 times (30 s), then changes the hub anyway. The change
            // lands after the second pass's memory read, so at least one pass ran against the
            // right hub.
            for (int i = 0; i < 600 && Przebiegi().size() < 2; ++i) {
                std::this_thread::sleep_for(50ms);
            }
            if (zdarzenie == "cisza") {
                hub->setSilent(true);
            } else {
                hub->setSerial(54321);
            }
        });
        const TWynik w = Cli({"accept", "--seconds", "10", "--max-age", "10", "--json"});
        // Joined before the checks, so the thread has finished with the hub before the assertions
        // run and before cleanup() tears the hub down.
        zmiana.join();
        QVERIFY2(w.kod == 1, qPrintable(QString::number(w.kod) + w.bledy));
        // kodBledu() is the error's stable name, compared with the row's "kod" column.
        QTEST(w.kodBledu(), "kod");
        QFETCH(QString, tekst);
        QVERIFY2(QString::fromUtf8(w.bledy).contains("accept: aborted, no verdict: " + tekst),
                 w.bledy.constData());
        // An aborted run reports no sensor verdicts at all, not even a partial list.
        QVERIFY(!w.json().contains("sensors"));
        TylkoOdczyty();
    }

    // At most one list pass every 2 s: five seconds hold three.
    void odstepPrzebiegow() {
        const QString stan = katalog.filePath("stan");
        // Redirecting XDG_STATE_HOME puts the frame log inside the test's own folder, where it is
        // read back below.
        const TWynik w = Cli({"accept", "--seconds", "5"}, {"XDG_STATE_HOME=" + stan});
        QVERIFY2(w.kod == 3, w.bledy.constData());
        const auto czasy = Przebiegi();
        // Five seconds at one pass per 2 s start passes at about 0, 2 and 4 s, hence three. The
        // 1900 ms bound leaves 100 ms for timing jitter.
        QCOMPARE(czasy.size(), 3);
        for (int i = 1; i < czasy.size(); ++i) {
            const auto odstep =
                std::chrono::duration_cast<std::chrono::milliseconds>(czasy[i] - czasy[i - 1]);
            QVERIFY2(odstep >= 1900ms, qPrintable(QString::number(odstep.count())));
        }
        // The kept log has a line a pass, not one a frame; the identity frames around them are lines.
        const QStringList dzienniki =
            QDir(stan + "/veltra-config-tool").entryList({"ramki-*.log"}, QDir::Files);
        QCOMPARE(dzienniki.size(), 1);
        QFile f(stan + "/veltra-config-tool/" + dzienniki.first());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray dziennik = f.readAll();
        // One summary line per pass, and no raw reading or memory-read bytes in the log.
        QCOMPARE(dziennik.count(" SUM "), 3);
        QCOMPARE(dziennik.count(" acceptance pass: "), 3);
        QVERIFY2(!dziennik.contains(" 01 46 31 ") && !dziennik.contains(" 01 46 30 "), dziennik.constData());
    }

    // Statuses: 0 when all pass; 3 when a sensor fails or an expected one is missing; 1 when the
    // hub or sensor gives no usable answer; 2 for bad arguments or a bad list file, in which case
    // nicNieWyslano requires that nothing reaches the hub.
    void kodyWyjscia_data() {
        QTest::addColumn<QStringList>("argumenty");
        QTest::addColumn<QString>("przygotowanie");
        QTest::addColumn<int>("kod");
        QTest::addColumn<bool>("nicNieWyslano");
        QTest::newRow("wszystkie przechodza")
            << QStringList{"accept", "--seconds", "1"} << "tylko dobre" << 0 << false;
        QTest::newRow("jeden odpada") << QStringList{"accept", "--seconds", "1"} << "" << 3 << false;
        QTest::newRow("brakuje oczekiwanego")
            << QStringList{"accept", "--seconds", "1", "--expect", "LISTA"} << "tylko dobre" << 3 << false;
        QTest::newRow("rejestrator milczy")
            << QStringList{"accept", "--seconds", "1"} << "cisza" << 1 << false;
        QTest::newRow("prog poza zakresem")
            << QStringList{"accept", "--min-signal", "101"} << "" << 2 << true;
        QTest::newRow("opcja innej komendy") << QStringList{"accept", "--every", "1"} << "" << 2 << true;
        QTest::newRow("brak pliku listy")
            << QStringList{"accept", "--expect", "/nie/ma/takiego.csv"} << "" << 2 << true;
        QTest::newRow("zla linia listy") << QStringList{"accept", "--expect", "ZLA"} << "" << 2 << true;
        // Nothing that never ends, blocks or fills the memory is read as a list.
        QTest::newRow("lista z dev zero")
            << QStringList{"accept", "--expect", "/dev/zero"} << "" << 2 << true;
        QTest::newRow("lista z fifo") << QStringList{"accept", "--expect", "FIFO"} << "" << 2 << true;
        QTest::newRow("lista ponad 1 MiB") << QStringList{"accept", "--expect", "DUZA"} << "" << 2 << true;
        QTest::newRow("lista to katalog") << QStringList{"accept", "--expect", "KATALOG"} << "" << 2 << true;
        QTest::newRow("pomiar dobrego")
            << QStringList{"survey", "2001", "--seconds", "1"} << "" << 0 << false;
        QTest::newRow("pomiar niezarejestrowanego")
            << QStringList{"survey", "3001", "--seconds", "1"} << "" << 1 << false;
        QTest::newRow("pomiar bez numeru") << QStringList{"survey"} << "" << 2 << true;
        // A zero interval and a decimal comma are both rejected; only a dot is read as the decimal
        // mark.
        QTest::newRow("odstep zero") << QStringList{"survey", "2001", "--every", "0"} << "" << 2 << true;
        QTest::newRow("odstep z przecinkiem")
            << QStringList{"survey", "2001", "--every", "0,5"} << "" << 2 << true;
    }

    void kodyWyjscia() {
        QFETCH(QStringList, argumenty);
        QFETCH(QString, przygotowanie);
        if (przygotowanie == "tylko dobre") {
            for (uint16_t nr : {SLABY, STARZEJACY, CICHY}) {
                hub->setSensor(Czujnik(nr));
            }
        } else if (przygotowanie == "cisza") {
            hub->setSilent(true);
        }
        // The files are written for every row, but only rows that hold the placeholder use them.
        argumenty.replaceInStrings(QStringLiteral("LISTA"), Plik("lista.csv", "2001\n2002\n3001\n"));
        argumenty.replaceInStrings(QStringLiteral("ZLA"), Plik("zla.csv", "2001\ndwa tysiace\n"));
        if (argumenty.contains(QStringLiteral("FIFO"))) {
            const QString fifo = katalog.filePath("lista.fifo");
            // A FIFO with no writer would block a reader forever, so the CLI must reject it rather
            // than hang.
            QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
            argumenty.replaceInStrings(QStringLiteral("FIFO"), fifo);
        }
        // One serial followed by 1 MiB of newlines makes 1048581 bytes, so the file's size alone
        // must get it rejected.
        argumenty.replaceInStrings(QStringLiteral("DUZA"),
                                   Plik("duza.csv", "2001\n" + QByteArray(1024 * 1024, '\n')));
        argumenty.replaceInStrings(QStringLiteral("KATALOG"), katalog.path());
        const TWynik w = Cli(argumenty + QStringList{"--json"});
        QTEST(w.kod, "kod");
        QFETCH(int, kod);
        // A verdict is the document itself; a failure is the error object.
        const QJsonObject o = w.json();
        // The error object appears exactly for statuses 1 and 2; for 0 and 3 the document is the
        // verdict itself.
        QCOMPARE(o.contains("error"), kod == 1 || kod == 2);
        QFETCH(bool, nicNieWyslano);
        if (nicNieWyslano) {
            // Bad arguments must be caught before the port is used, leaving the hub with zero
            // requests.
            QCOMPARE(hub->requestCount(), size_t(0));
        }
        TylkoOdczyty();
    }
};

QTEST_GUILESS_MAIN(TestTerenCli)
#include "test_teren_cli.moc"
