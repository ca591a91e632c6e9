// veltra-cli report, run as a process against the simulated hub on a real pseudo-terminal: the PDF as text,
// the CSV and the JSON hold the hub and the same sensors.

#include "lacze_na_pty.h"
#include "proces_cli.h"
#include "raport_plik.h"
#include "stale.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>

namespace {

const QList<uint16_t> CZUJNIKI{4711, 815, 30001};

} // namespace

class TestRaportCli : public QObject, TLaczeNaPty {
    Q_OBJECT

    TWynik Cli(const QStringList& argumenty) {
        return UruchomCli(QStringList{"--port", SciezkaPortu(t.port), "--timeout", "300"} + argumenty, 60000);
    }

  private slots:
    void init() {
        Zbuduj();
        hub->addSensor({.serial = 4711, .value = 234, .humidity = 55, .signal = 18, .battery = 90});
        hub->addSensor({.serial = 815, .kind = 4, .signal = 51, .battery = 50, .counter = 1234});
        // Listed, but its reading gets no reply: its row stays, without values.
        hub->addSensor({.serial = 30001, .answers = false});
    }
    void cleanup() { Rozbierz(); }

    void pdf() {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
            QSKIP("pdftotext (poppler-utils) is not installed; scripts/deps.sh installs it");
        }
        const QString plik = katalog.filePath(QStringLiteral("raport.pdf"));
        const TWynik w = Cli({"report", plik});
        QVERIFY2(w.kod == 0, w.bledy.constData());
        QCOMPARE(QFile(plik).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QProcess tekst;
        tekst.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), plik, QStringLiteral("-")});
        QVERIFY(tekst.waitForFinished(30000));
        QCOMPARE(tekst.exitCode(), 0);
        // The PDF's font joins "fi" and "fl" into one glyph, which a random folder name may hold.
        const QString t = QString::fromUtf8(tekst.readAllStandardOutput())
                              .replace(QChar(0xFB01), QLatin1String("fi"))
                              .replace(QChar(0xFB02), QLatin1String("fl"));
        QVERIFY2(t.contains(QString::number(NR_HUBA)), qPrintable(t));
        QVERIFY2(t.contains(QStringLiteral("Połączenie")) && t.contains(SciezkaPortu(this->t.port)),
                 qPrintable(t));
        for (const uint16_t nr : CZUJNIKI) {
            QVERIFY2(t.contains(QString::number(nr)), qPrintable(t));
        }
        QVERIFY2(t.contains(QStringLiteral("23.4")), qPrintable(t));
    }

    void csv() {
        const QString plik = katalog.filePath(QStringLiteral("raport.csv"));
        const TWynik w = Cli({"report", plik});
        QVERIFY2(w.kod == 0, w.bledy.constData());
        QFile f(plik);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> linie = f.readAll().split('\n');
        QList<QStringList> wiersze;
        for (const QByteArray& l : linie) {
            if (!l.trimmed().isEmpty()) {
                wiersze << QString::fromUtf8(l.trimmed()).split(',');
            }
        }
        QCOMPARE(wiersze.size(), 1 + CZUJNIKI.size());
        const QStringList naglowek = wiersze.takeFirst();
        const auto kolumna = [&](const char* nazwa) { return int(naglowek.indexOf(QLatin1String(nazwa))); };
        QList<uint16_t> numery;
        for (const QStringList& r : wiersze) {
            QCOMPARE(r.size(), naglowek.size());
            QCOMPARE(r[kolumna("hub_serial")], QString::number(NR_HUBA));
            numery << r[kolumna("sensor_serial")].toUShort();
            if (numery.last() == 4711) {
                QCOMPARE(r[kolumna("value1")], QStringLiteral("23.4"));
                QCOMPARE(r[kolumna("signal")], QStringLiteral("18"));
                QCOMPARE(r[kolumna("battery")], QStringLiteral("90"));
            }
            // A sensor that gave no reading has no time of reading, not the PC's time of the failed request.
            QCOMPARE(r[kolumna("reading_time")].isEmpty(), numery.last() == 30001);
            if (numery.last() == 30001) {
                QCOMPARE(r[kolumna("value1")], QStringLiteral("no-reading"));
            }
        }
        std::sort(numery.begin(), numery.end());
        QList<uint16_t> oczekiwane = CZUJNIKI;
        std::sort(oczekiwane.begin(), oczekiwane.end());
        QCOMPARE(numery, oczekiwane);
    }

    void json() {
        const TWynik w = Cli({"--json", "report"});
        QVERIFY2(w.kod == 0, w.bledy.constData());
        const QJsonObject o = QJsonDocument::fromJson(w.wyjscie).object();
        QCOMPARE(o["hub"]["serial"].toInt(), int(NR_HUBA));
        QCOMPARE(o["hub"]["address"].toString(), SciezkaPortu(t.port));
        QVERIFY(o["network"].isObject());
        QVERIFY(QDateTime::fromString(o["clock"]["pc"].toString(), Qt::ISODate).isValid());
        QList<uint16_t> numery;
        for (const QJsonValue& c : o["sensors"].toArray()) {
            numery << uint16_t(c["serial"].toInt());
            // The same rule as `sensors --json`: no time for no reading.
            QCOMPARE(c["time"].isNull(), numery.last() == 30001);
        }
        std::sort(numery.begin(), numery.end());
        QList<uint16_t> oczekiwane = CZUJNIKI;
        std::sort(oczekiwane.begin(), oczekiwane.end());
        QCOMPARE(numery, oczekiwane);
    }

    // The wizard saves through the same function: a folder that is not there is named, never made.
    void zapisBezFolderu_data() {
        QTest::addColumn<QString>("plik");
        QTest::newRow("PDF") << "brak/raport.pdf";
        QTest::newRow("CSV, dwa poziomy") << "brak/glebiej/raport.csv";
    }

    void zapisBezFolderu() {
        QFETCH(QString, plik);
        const QString sciezka = katalog.filePath(plik);
        QString blad;
        QVERIFY(!ZapiszRaport(TDaneRaportu{}, sciezka, blad));
        QVERIFY2(blad.contains(QFileInfo(sciezka).absolutePath() + QStringLiteral(" does not exist")),
                 qPrintable(blad));
        QVERIFY(!QFileInfo::exists(katalog.filePath(QStringLiteral("brak"))));
    }

    // A hub that does not answer gives no report and the status of the other commands.
    void bezOdpowiedzi() {
        hub->setSilent(true);
        const QString plik = katalog.filePath(QStringLiteral("brak.pdf"));
        const TWynik w = Cli({"report", plik});
        QCOMPARE(w.kod, 1);
        QVERIFY(!QFileInfo::exists(plik));
    }
};

QTEST_GUILESS_MAIN(TestRaportCli)
#include "test_raport_cli.moc"
