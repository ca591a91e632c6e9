// veltra-cli report, run as a process against the simulated hub on a real pseudo-terminal: the PDF as text,
// the CSV and the JSON hold the hub and the same sensors.

#include "lacze_na_pty.h"
#include "proces_cli.h"
#include "raport_plik.h"
#include "stale.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>

namespace {

// The three serials that init adds to the hub. Each test sorts both this list and the serials it
// reads back before comparing them, so the order in which a report lists its sensors is never
// checked.
const QList<uint16_t> CZUJNIKI{4711, 815, 30001};

// ISO 8601 with the offset from UTC: "...T12:00:00+01:00" or "...Z".
bool MaStrefe(const QString& czas) {
    // The whole string must match: whole seconds with no fraction, then either Z or a signed
    // hours:minutes offset. A time with milliseconds, an offset written as +0100 without the
    // colon, or a time with no offset at all fails.
    return QRegularExpression(
               QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d(Z|[+-]\\d\\d:\\d\\d)$"))
        .match(czas)
        .hasMatch();
}

// One CSV line with ';' between fields; a quoted field may hold ';' and doubled quotes.
QStringList PolaCsv(const QString& linia) {
    // The list starts with one empty field, so an empty line yields one empty field and a trailing
    // ';' yields an empty last field: "a;" gives "a" and "".
    QStringList pola{QString()};
    bool wCudzyslowie = false;
    for (qsizetype i = 0; i < linia.size(); ++i) {
        const QChar z = linia[i];
        // Inside quotes, a doubled quote stands for one literal quote: one quote is kept and both
        // are consumed. Traced: a;"b;""c""";d gives the three fields a, b;"c" and d.
        if (wCudzyslowie && z == QLatin1Char('"') && i + 1 < linia.size() &&
            linia[i + 1] == QLatin1Char('"')) {
            pola.last() += z;
            ++i;
        } else if (z == QLatin1Char('"')) {
            // Any other quote only toggles quoting and is dropped, wherever it stands in a field,
            // so ab"c reads back as abc.
            wCudzyslowie = !wCudzyslowie;
        } else if (z == QLatin1Char(';') && !wCudzyslowie) {
            // A ';' ends the field only outside quotes. Inside quotes it falls through to the last
            // branch and stays in the text.
            pola << QString();
        } else {
            pola.last() += z;
        }
    }
    return pola;
}

} // namespace

// Qt Test calls init before and cleanup after every test function and every data row. Each case
// therefore starts from a hub built anew with exactly the three sensors added in init.
class TestRaportCli : public QObject, TLaczeNaPty {
    Q_OBJECT

    TWynik Cli(const QStringList& argumenty, const QStringList& srodowisko = {}) {
        // Every run gets the hub's port and the same --timeout in front of the test's own
        // arguments. srodowisko holds NAME=value entries that are passed on to UruchomCli.
        return UruchomCli(QStringList{"--port", SciezkaPortu(t.port), "--timeout", "300"} + argumenty, 60000,
                          srodowisko);
    }

  private slots:
    void init() {
        Zbuduj();
        // The value 234 shows as 23,4 °C in the PDF and as 23.4 in the CSV, so the reports give it
        // in tenths. Signal 18 is the one weak signal that both summaries count.
        hub->addSensor({.serial = 4711, .value = 234, .humidity = 55, .signal = 18, .battery = 90});
        // This sensor's counter of 1234 is what the reports give as its first measurement. Its
        // battery of 50 must not count as low.
        hub->addSensor({.serial = 815, .kind = 4, .signal = 51, .battery = 50, .counter = 1234});
        // Listed, but its reading gets no reply: its row stays, without values.
        hub->addSensor({.serial = 30001, .answers = false});
    }
    void cleanup() { Rozbierz(); }

    void pdf() {
        // The PDF is checked through its text, so without pdftotext the case is skipped rather
        // than failed.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
            QSKIP("pdftotext (poppler-utils) is not installed; scripts/deps.sh installs it");
        }
        const QString plik = katalog.filePath(QStringLiteral("raport.pdf"));
        const TWynik w = Cli({"report", plik, "--site", "Chłodnia Łódź", "--customer", "Firma Żuraw",
                              "--installer", "Jan Kowalski"});
        // On a non-zero exit, the failure message is the CLI's stderr.
        QVERIFY2(w.kod == 0, w.bledy.constData());
        // The current-user bits are masked out, and what remains must be exactly owner read and
        // write. Any group, other or execute bit fails the comparison.
        QCOMPARE(QFile(plik).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QProcess tekst;
        // -layout keeps the PDF's columns on shared lines, and "-" sends the text to stdout, where
        // it is read below.
        tekst.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), plik, QStringLiteral("-")});
        QVERIFY(tekst.waitForFinished(30000));
        QCOMPARE(tekst.exitCode(), 0);
        // The PDF's font joins "fi" and "fl" into one glyph, which a random folder name may hold.
        const QString t = QString::fromUtf8(tekst.readAllStandardOutput())
                              .replace(QChar(0xFB01), QLatin1String("fi"))
                              .replace(QChar(0xFB02), QLatin1String("fl"))
                              .replace(QChar(0x00A0), QLatin1Char(' '));
        // The hub's serial must appear in the report.
        QVERIFY2(t.contains(QString::number(NR_HUBA)), qPrintable(t));
        // The report must name the connection and the exact port path the CLI was given.
        QVERIFY2(t.contains(QStringLiteral("Połączenie")) && t.contains(SciezkaPortu(this->t.port)),
                 qPrintable(t));
        for (const uint16_t nr : CZUJNIKI) {
            QVERIFY2(t.contains(QString::number(nr)), qPrintable(t));
        }
        // Values in their units, with the kind's name, and the summary before the sensors.
        for (const char* napis : {"Chłodnia Łódź", "Firma Żuraw", "Jan Kowalski", "Temperatura i wilgotność",
                                  "Licznik", "23,4 °C; 55 %", "1234", "Podsumowanie", "Strona 1 z",
                                  "Rejestrator nr 12345", "podpis instalatora"}) {
            // Each phrase is decoded from UTF-8 so that the Polish letters compare, and the
            // failure message is the missing phrase. "23,4 °C; 55 %" pins both the decimal comma
            // and the units of sensor 4711.
            QVERIFY2(t.contains(QString::fromUtf8(napis)), napis);
        }
        // "Podsumowanie" was already found above, so its index is at least 0. A missing "Czujniki
        // (3)" gives -1 and fails; the 3 is the sensor count.
        QVERIFY(t.indexOf(QStringLiteral("Podsumowanie")) < t.indexOf(QStringLiteral("Czujniki (3)")));
        // One weak signal (18), one silent sensor (30001), no low battery (50 is not low).
        QVERIFY2(QRegularExpression(QStringLiteral("Słaby sygnał:\\s+1\\b")).match(t).hasMatch(),
                 qPrintable(t));
        // The \b after the count keeps a count such as 10 from passing as 1.
        QVERIFY2(QRegularExpression(QStringLiteral("Milczące:\\s+1\\b")).match(t).hasMatch(), qPrintable(t));
        QVERIFY2(QRegularExpression(QStringLiteral("Niska bateria:\\s+0\\b")).match(t).hasMatch(),
                 qPrintable(t));
    }

    void csv() {
        // The site name holds a ';' and quotes. The CSV must quote that field and double its
        // quotes, or PolaCsv splits or mangles it on reading back.
        const QString plik = katalog.filePath(QStringLiteral("raport.csv"));
        const TWynik w =
            Cli({"report", plik, "--site", "Hala 3; rampa \"B\"", "--installer", "Jan Kowalski"});
        QVERIFY2(w.kod == 0, w.bledy.constData());
        QFile f(plik);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray tresc = f.readAll();
        // UTF-8 with a byte order mark, so a spreadsheet in Polish reads the letters right.
        QVERIFY(tresc.startsWith("\xEF\xBB\xBF"));
        // The three mark bytes are dropped so that the first header name compares equal to its
        // plain text.
        tresc.remove(0, 3);
        QList<QStringList> wiersze;
        // Splitting on '\n' and trimming each line also removes the '\r' of CRLF endings. Blank
        // lines, such as the one after the final newline, are skipped.
        for (const QByteArray& l : tresc.split('\n')) {
            if (!l.trimmed().isEmpty()) {
                wiersze << PolaCsv(QString::fromUtf8(l.trimmed()));
            }
        }
        // One header row plus one row per sensor; the silent sensor keeps its row.
        QCOMPARE(wiersze.size(), 1 + CZUJNIKI.size());
        const QStringList naglowek = wiersze.takeFirst();
        // kolumna finds a column by its header name, so the test does not depend on the order of
        // the columns.
        const auto kolumna = [&](const char* nazwa) {
            return int(naglowek.indexOf(QString::fromUtf8(nazwa)));
        };
        QList<uint16_t> numery;
        for (const QStringList& r : wiersze) {
            // Each row must have as many fields as the header. A site name split at its ';' would
            // add a field and fail here.
            QCOMPARE(r.size(), naglowek.size());
            QCOMPARE(r[kolumna("Numer rejestratora")], QString::number(NR_HUBA));
            numery << r[kolumna("Numer czujnika")].toUShort();
            QCOMPARE(r[kolumna("Obiekt")], QStringLiteral("Hala 3; rampa \"B\""));
            QCOMPARE(r[kolumna("Instalator")], QStringLiteral("Jan Kowalski"));
            // Values read back with a decimal comma are the values the hub gave.
            const QLocale pl(QLocale::Polish, QLocale::Poland);
            // The Polish locale reads "23,4" as 23.4, and QCOMPARE matches doubles with a fuzzy
            // comparison.
            if (numery.last() == 4711) {
                QCOMPARE(pl.toDouble(r[kolumna("Pomiar 1")]), 23.4);
                QCOMPARE(pl.toDouble(r[kolumna("Pomiar 2")]), 55.0);
                QCOMPARE(r[kolumna("Jednostka 1")], QStringLiteral("°C"));
                QCOMPARE(r[kolumna("Jednostka 2")], QStringLiteral("%"));
                // Sensor 4711 has two units, so its third unit column is present but empty.
                QCOMPARE(r[kolumna("Jednostka 3")], QString());
                QCOMPARE(r[kolumna("Nazwa rodzaju")], QStringLiteral("Temperatura i wilgotność"));
                QCOMPARE(r[kolumna("Sygnał")], QStringLiteral("18"));
                QCOMPARE(r[kolumna("Bateria")], QStringLiteral("90"));
            }
            if (numery.last() == 815) {
                QCOMPARE(pl.toDouble(r[kolumna("Pomiar 1")]), 1234.0);
                QCOMPARE(r[kolumna("Nazwa rodzaju")], QStringLiteral("Licznik"));
            }
            // A time of reading is checked only where one is given; the silent sensor's row leaves
            // it empty.
            if (!r[kolumna("Czas odczytu")].isEmpty()) {
                QVERIFY2(MaStrefe(r[kolumna("Czas odczytu")]), qPrintable(r[kolumna("Czas odczytu")]));
            }
            // The time of the report is on every row, the silent sensor's included.
            QVERIFY(MaStrefe(r[kolumna("Czas raportu")]));
            // A sensor that gave no reading has no time of reading, not the PC's time of the failed request.
            QCOMPARE(r[kolumna("Czas odczytu")].isEmpty(), numery.last() == 30001);
            if (numery.last() == 30001) {
                // The silent sensor's first measurement column holds the text "brak odczytu" in
                // place of a number.
                QCOMPARE(r[kolumna("Pomiar 1")], QStringLiteral("brak odczytu"));
            }
        }
        // The serials come back in whatever order the CSV has, so both lists are sorted before
        // they are compared.
        std::sort(numery.begin(), numery.end());
        QList<uint16_t> oczekiwane = CZUJNIKI;
        std::sort(oczekiwane.begin(), oczekiwane.end());
        QCOMPARE(numery, oczekiwane);
    }

    void json() {
        // With --json and no file, the report goes to stdout as one JSON document.
        const TWynik w = Cli({"--json", "report"});
        QVERIFY2(w.kod == 0, w.bledy.constData());
        // Output that is not a JSON object parses to an empty object, and every check below then
        // fails.
        const QJsonObject o = QJsonDocument::fromJson(w.wyjscie).object();
        QCOMPARE(o["hub"]["serial"].toInt(), int(NR_HUBA));
        QCOMPARE(o["hub"]["address"].toString(), SciezkaPortu(t.port));
        QVERIFY(o["network"].isObject());
        // Qt::ISODate parsing confirms the PC time is a real time, and MaStrefe confirms it
        // carries an offset.
        QVERIFY(QDateTime::fromString(o["clock"]["pc"].toString(), Qt::ISODate).isValid());
        QVERIFY2(MaStrefe(o["clock"]["pc"].toString()), qPrintable(o["clock"]["pc"].toString()));
        QVERIFY(MaStrefe(o["report_time"].toString()));
        // These three keys must be strings even though this run gives no --site, --customer or
        // --installer.
        for (const char* klucz : {"site", "customer", "installer"}) {
            QVERIFY2(o[klucz].isString(), klucz);
        }
        const QJsonObject podsumowanie = o["summary"].toObject();
        // The summary counts all three sensors, the silent one included.
        QCOMPARE(podsumowanie["sensors"].toInt(), 3);
        QCOMPARE(podsumowanie["weak_signal"].toInt(), 1);
        QCOMPARE(podsumowanie["silent"].toInt(), 1);
        QCOMPARE(podsumowanie["low_battery"].toInt(), 0);
        QList<uint16_t> numery;
        for (const QJsonValue& c : o["sensors"].toArray()) {
            numery << uint16_t(c["serial"].toInt());
            // The same rule as `sensors --json`: no time for no reading.
            QCOMPARE(c["time"].isNull(), numery.last() == 30001);
            // Both keys must exist on every sensor, including the one that gave no reading.
            QVERIFY(c.toObject().contains("kind_name") && c.toObject().contains("units"));
            if (numery.last() == 4711) {
                QCOMPARE(c["kind_name"].toString(), QStringLiteral("temperature-humidity"));
                // Each sensor has four unit slots. A slot with no unit holds an empty string.
                QCOMPARE(c["units"].toArray(), (QJsonArray{"°C", "%", "", ""}));
                QVERIFY(MaStrefe(c["time"].toString()));
            }
            if (numery.last() == 815) {
                QCOMPARE(c["kind_name"].toString(), QStringLiteral("counter"));
                // For the counter, the third slot is null, not an empty string, and QJsonArray
                // comparison tells the two apart.
                QCOMPARE(c["units"].toArray(), (QJsonArray{"", "", QJsonValue(), ""}));
            }
        }
        std::sort(numery.begin(), numery.end());
        QList<uint16_t> oczekiwane = CZUJNIKI;
        std::sort(oczekiwane.begin(), oczekiwane.end());
        QCOMPARE(numery, oczekiwane);
    }

    // The wizard saves through the same function: a folder that is not there is named, never made.
    void zapisBezFolderu_data() {
        QTest::addColumn<QString>("plik");
        // A single missing folder.
        QTest::newRow("PDF") << "brak/raport.pdf";
        // Two missing levels, to show that the error names the full parent path.
        QTest::newRow("CSV, dwa poziomy") << "brak/glebiej/raport.csv";
    }

    // ZapiszRaport is called in this process with empty report data. Only the missing folder can
    // make it fail here.
    void zapisBezFolderu() {
        QFETCH(QString, plik);
        const QString sciezka = katalog.filePath(plik);
        QString blad;
        QVERIFY(!ZapiszRaport(TDaneRaportu{}, sciezka, blad));
        QVERIFY2(blad.contains(QFileInfo(sciezka).absolutePath() + QStringLiteral(" does not exist")),
                 qPrintable(blad));
        // Nothing is created on the way, not even the first level.
        QVERIFY(!QFileInfo::exists(katalog.filePath(QStringLiteral("brak"))));
    }

    // A report made, as a file or as JSON, is kept as the last report and goes into the support bundle; a
    // report that failed leaves the one kept before.
    void ostatniRaportWPakiecie_data() {
        QTest::addColumn<QStringList>("argumenty");
        // PLIK is replaced below with a path in the test folder.
        QTest::newRow("csv") << QStringList{"report", "PLIK.csv"};
        // The JSON form writes no file, yet its report is kept as well.
        QTest::newRow("json") << QStringList{"report", "--json"};
    }
    void ostatniRaportWPakiecie() {
        QFETCH(QStringList, argumenty);
        const QString stan = katalog.filePath(QStringLiteral("stan"));
        // XDG_STATE_HOME points into the test folder, so the kept report is written and read only
        // there.
        const QStringList srodowisko{QStringLiteral("XDG_STATE_HOME=") + stan};
        // PLIK.csv becomes the path ending in r.csv. The JSON row holds no PLIK and is unchanged.
        argumenty.replaceInStrings(QStringLiteral("PLIK"), katalog.filePath(QStringLiteral("r")));
        const TWynik w = Cli(argumenty, srodowisko);
        QVERIFY2(w.kod == 0, w.bledy.constData());
        // numerZachowanego returns -1 when the kept report cannot be opened; otherwise it returns
        // the hub serial stored in the report.
        const auto numerZachowanego = [&] {
            QFile f(stan + QStringLiteral("/veltra-config-tool/ostatni-raport.json"));
            return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll())["hub"]["serial"].toInt()
                                               : -1;
        };
        QCOMPARE(numerZachowanego(), int(NR_HUBA));

        // From here on the hub gives no replies, so the next report fails.
        hub->setSilent(true);
        // The CSV target is renamed to r2.csv, so that the failure comes from the silent hub (exit
        // 1) and not from the refusal of an existing file (exit 2). The JSON row holds no "/r."
        // and stays as it was.
        argumenty.replaceInStrings(QStringLiteral("/r."), QStringLiteral("/r2."));
        QCOMPARE(Cli(argumenty, srodowisko).kod, 1);
        // The failed run left the report kept before it in place.
        QCOMPARE(numerZachowanego(), int(NR_HUBA));

        // The data tag in the zip name keeps the two rows' bundles apart, so the second row does
        // not meet an existing file.
        const QString zip = katalog.filePath(QStringLiteral("pakiet-%1.zip").arg(QTest::currentDataTag()));
        // The bundle runs with the same XDG_STATE_HOME, so that it reads the same kept report.
        const TWynik p = UruchomCli({"bundle", zip}, 60000, srodowisko);
        QVERIFY2(p.kod == 0, p.bledy.constData());
        QProcess unzip;
        // unzip -p writes only the content of last-report.json to stdout.
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, QStringLiteral("last-report.json")});
        QVERIFY(unzip.waitForFinished(30000));
        QCOMPARE(QJsonDocument::fromJson(unzip.readAllStandardOutput())["hub"]["serial"].toInt(),
                 int(NR_HUBA));
    }

    // The names kept for the hub (`name`) are in the report the CLI makes, as in the wizard's.
    void nazwyWRaporcie() {
        // A data folder of its own, so the name stored here cannot leak into other tests.
        const QStringList dane{QStringLiteral("XDG_DATA_HOME=") +
                               katalog.filePath(QStringLiteral("dane-nazwy"))};
        // The name is stored first; both reports below must then carry it.
        QVERIFY(Cli({"name", "4711", "Chłodnia 2"}, dane).kod == 0);
        TWynik w = Cli({"--json", "report"}, dane);
        QVERIFY2(w.kod == 0, w.bledy.constData());
        QMap<int, QJsonValue> nazwy;
        // Names are collected by serial, since the order of the sensors is not fixed.
        for (const QJsonValue& c : w.json()["sensors"].toArray()) {
            nazwy.insert(c["serial"].toInt(), c["name"]);
        }
        QCOMPARE(nazwy.value(4711), QJsonValue(QStringLiteral("Chłodnia 2")));
        // Sensor 815 was given no name.
        QVERIFY(nazwy.value(815).isNull());
        const QString plik = katalog.filePath(QStringLiteral("nazwy.csv"));
        w = Cli({"report", plik}, dane);
        QVERIFY2(w.kod == 0, w.bledy.constData());
        QFile f(plik);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // In the CSV, the name follows the serial directly, unquoted, between separators.
        QVERIFY(f.readAll().contains(QStringLiteral(";4711;Chłodnia 2;").toUtf8()));
    }

    // What a person typed reaches the spreadsheet as text, never as a formula, and without terminal or
    // direction controls; the sensors' negative values the hub gave stay numbers.
    void formulaWCsv() {
        // The value -53 must reach the CSV as -5,3: a leading minus from the hub is not treated
        // like a leading '=' or '@'.
        hub->addSensor({.serial = 77, .value = -53, .humidity = 40, .signal = 60, .battery = 60});
        const QString plik = katalog.filePath(QStringLiteral("formula.csv"));
        // The customer holds an escape sequence, a right-to-left override and a carriage return.
        const TWynik w = Cli({"report", plik, "--site", "=1+1", "--installer", "@SUM(A1)", "--customer",
                              QStringLiteral("\x1b[2J\u202Eabc\rdef")});
        QVERIFY2(w.kod == 0, w.bledy.constData());
        QFile f(plik);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList linie =
            QString::fromUtf8(f.readAll().mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // Rows end with CRLF, and mid(3) above drops the byte order mark. The expected count is
        // the header, the three sensors from init, and sensor 77.
        QCOMPARE(linie.size(), 1 + CZUJNIKI.size() + 1);
        const QStringList naglowek = PolaCsv(linie[0]);
        for (const QString& linia : linie.mid(1)) {
            const QStringList r = PolaCsv(linia);
            const auto pole = [&](const char* nazwa) {
                return r.value(naglowek.indexOf(QString::fromUtf8(nazwa)));
            };
            // Text typed by a person gets a leading apostrophe, so the spreadsheet shows it as
            // text instead of computing it.
            QCOMPARE(pole("Obiekt"), QStringLiteral("'=1+1"));
            QCOMPARE(pole("Instalator"), QStringLiteral("'@SUM(A1)"));
            // Traced: the escape character is dropped and "[2J" stays as text, U+202E is dropped,
            // and the carriage return becomes a space.
            QCOMPARE(pole("Klient"), QStringLiteral("[2Jabc def"));
            if (pole("Numer czujnika") == QLatin1String("77")) {
                // The hub's negative value gets no apostrophe and keeps the decimal comma.
                QCOMPARE(pole("Pomiar 1"), QStringLiteral("-5,3"));
            }
        }
    }

    // An existing file is refused before anything is sent and left as it was, unless --force.
    void istniejacyPlik_data() {
        QTest::addColumn<QStringList>("argumenty");
        QTest::addColumn<QString>("plik");
        // Each row names a different file, since a row that succeeds with --force leaves its file
        // behind.
        QTest::newRow("report PDF") << QStringList{"report", "PLIK"} << "cenny.pdf";
        QTest::newRow("report CSV") << QStringList{"report", "PLIK", "--site", "Hala"} << "cenny.csv";
        QTest::newRow("bundle") << QStringList{"bundle", "PLIK"} << "cenny.zip";
        // The JSON form also refuses, and it adds an error code.
        QTest::newRow("bundle, JSON") << QStringList{"--json", "bundle", "PLIK"} << "cenny-json.zip";
    }
    void istniejacyPlik() {
        QFETCH(QStringList, argumenty);
        QFETCH(QString, plik);
        const QString sciezka = katalog.filePath(plik);
        // Every PLIK becomes the path of the file made below.
        argumenty.replaceInStrings(QStringLiteral("PLIK"), sciezka);
        QFile f(sciezka);
        // The file is created with known contents, so any overwrite shows.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("precious\n");
        f.close();
        // The count is taken before the run, so that any request the refused run sends would show.
        const size_t przed = hub->requestCount();
        TWynik w = Cli(argumenty);
        // Exit 2 is the refusal.
        QVERIFY2(w.kod == 2, w.bledy.constData());
        QVERIFY2(w.bledy.contains("already exists") && w.bledy.contains("--force"), w.bledy.constData());
        // kodBledu is checked only when the run was made with --json.
        if (argumenty.contains(QStringLiteral("--json"))) {
            QCOMPARE(w.kodBledu(), QStringLiteral("file-exists"));
        }
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The refused run left the file byte for byte as it was.
        QCOMPARE(f.readAll(), QByteArray("precious\n"));
        f.close();
        // No request reached the hub: the check comes before any exchange.
        QCOMPARE(hub->requestCount(), przed);

        // --force is appended after all other arguments.
        w = Cli(argumenty + QStringList{"--force"});
        QVERIFY2(w.kod == 0, w.bledy.constData());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // With --force, the file now holds the new report or bundle.
        QVERIFY(f.readAll() != QByteArray("precious\n"));
    }

    // A report on a full disk names the cause, and leaves no file; the folder is a tmpfs of its own.
    void pelnyDysk() {
        // Without a tmpfs of its own, the disk cannot be filled without touching the real one, so
        // the case is skipped.
        if (!MoznaMontowacTmpfs()) {
            QSKIP("no mount namespace with a tmpfs can be made here (needs root)");
        }
        const QString folder = katalog.filePath(QStringLiteral("pelny"));
        QVERIFY(QDir().mkpath(folder));
        const QString plik = folder + QStringLiteral("/raport.pdf");
        // The shell step writes up to 1 MiB of zeros into $D. "|| true" lets that write stop at a
        // full disk without failing the step.
        const TWynik w =
            UruchomCliNaTmpfs(folder, QStringLiteral("head -c 1M /dev/zero > \"$D/wypelnienie\" || true"),
                              {"--port", SciezkaPortu(t.port), "--timeout", "300", "report", plik}, 60000);
        QVERIFY2(w.kod == 1, qPrintable(QString::fromUtf8(w.bledy)));
        // The error must carry the system's text for ENOSPC, not a generic "Unknown error".
        QVERIFY2(w.bledy.contains("No space left on device") && !w.bledy.contains("Unknown error"),
                 w.bledy.constData());
    }

    // A hub that does not answer gives no report and the status of the other commands.
    void bezOdpowiedzi() {
        // The hub gets requests but sends no replies.
        hub->setSilent(true);
        const QString plik = katalog.filePath(QStringLiteral("brak.pdf"));
        const TWynik w = Cli({"report", plik});
        // Exit 1, the status the other commands give when the hub does not answer.
        QCOMPARE(w.kod, 1);
        // No partial file is left behind.
        QVERIFY(!QFileInfo::exists(plik));
    }
};

// The test runs under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestRaportCli)
#include "test_raport_cli.moc"
