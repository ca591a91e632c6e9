// veltra-cli's long commands ended early, against the simulated hub on a pseudo-terminal: the search ended in
// the hub when the reader of its output goes away (`pair | head -n 1`, through a real pipe); a survey stopped
// by Ctrl+C still sums up what it took; a search whose end fails still says in its one JSON document what it
// found.

#include "czujnik_testowy.h"
#include "hubsim.h"
#include "polecenia_huba.h"
#include "stale.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

// A simulated hub on a pseudo-terminal in a folder of its own, for one test.
struct THubNaPty {
    QTemporaryDir katalog;
    const QString port = katalog.filePath(QStringLiteral("hub0"));
    hubsim::Hub hub{NR_HUBA, SOFT_HUBA, 1};
    hubsim::PtyEndpoint pty{&hub, port.toStdString()};
};

QProcessEnvironment Srodowisko() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VELTRA_NO_SYSTEM_PORTS", "1");
    return env;
}

} // namespace

class TestSygnaly : public QObject {
    Q_OBJECT

  private slots:
    void czytelnikOdchodzi_data() {
        QTest::addColumn<QString>("dokad");
        QTest::addColumn<QByteArray>("przeczytane");
        QTest::addColumn<int>("kod");
        // The reader has gone before anything more is written: seen without a write. The shell's status is
        // the reader's.
        QTest::newRow("potok zamkniety po pierwszej linii")
            << "| head -n 1" << QByteArray("new sensor: 4800\n") << 0;
        // A write that fails (a full disk) ends it the same way, and the run says the output was lost.
        QTest::newRow("zapis nieudany") << "> /dev/full" << QByteArray() << 1;
    }

    void czytelnikOdchodzi() {
        QFETCH(QString, dokad);
        QFETCH(QByteArray, przeczytane);
        QFETCH(int, kod);
        THubNaPty h;
        hubsim::Hub& hub = h.hub;
        hub.queueJoining(Czujnik(4800), 1);

        QProcess p;
        QProcessEnvironment env = Srodowisko();
        env.insert("CLI", QStringLiteral(CLI_EXE));
        env.insert("PORT", h.port);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("/bin/sh"),
                {"-c", "\"$CLI\" --port \"$PORT\" --timeout 200 pair --seconds 30 " + dokad});
        // The shell waits for both ends of the pipe.
        QVERIFY2(p.waitForFinished(30000), qPrintable(Polecenia(hub).join(' ')));
        QCOMPARE(p.readAllStandardOutput(), przeczytane);
        QCOMPARE(p.exitCode(), kod);
        QVERIFY(!hub.searching());
        QCOMPARE(hub.lastSearchMode(), 0);
        const QStringList polecenia = Polecenia(hub);
        QCOMPARE(polecenia.mid(polecenia.size() - 5),
                 (QStringList{TOZSAMOSC, KONIEC_SZUKANIA, TRYB_SZUKANIA, TOZSAMOSC, RESTART}));
        QCOMPARE(hub.requests()[size_t(polecenia.lastIndexOf(TRYB_SZUKANIA))].bytes[5], uint8_t(0));
        // The search ended when its reader went, not at its 30 s: a tick or two of 2 s each, not fifteen.
        const QStringList wSzukaniu =
            polecenia.mid(polecenia.indexOf(TRYB_SZUKANIA),
                          polecenia.indexOf(KONIEC_SZUKANIA) - polecenia.indexOf(TRYB_SZUKANIA));
        QVERIFY2(wSzukaniu.count(ODCZYT_PAMIECI) <= 3, qPrintable(polecenia.join(' ')));
    }

    void pomiarPrzerwany_data() {
        QTest::addColumn<bool>("json");
        QTest::addColumn<int>("sygnal");
        QTest::newRow("tekst, Ctrl+C") << false << SIGINT;
        QTest::newRow("JSON, Ctrl+C") << true << SIGINT;
        QTest::newRow("tekst, SIGTERM") << false << SIGTERM;
    }

    // The samples stop at the signal, long before their 60 s, and the summary of those taken still comes.
    void pomiarPrzerwany() {
        QFETCH(bool, json);
        QFETCH(int, sygnal);
        THubNaPty h;
        hubsim::Hub& hub = h.hub;
        hubsim::Sensor czujnik = Czujnik(2001);
        czujnik.ageMinutes = 0;
        hub.addSensor(czujnik);

        QProcess p;
        p.setProcessEnvironment(Srodowisko());
        p.start(QStringLiteral(CLI_EXE), QStringList{"--port", h.port, "--timeout", "200", "survey", "2001",
                                                     "--seconds", "60", "--every", "0.2"} +
                                             (json ? QStringList{"--json"} : QStringList{}));
        QVERIFY(p.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(Polecenia(hub).count(ODCZYT_CZUJNIKA) >= 3, 20000);
        ::kill(pid_t(p.processId()), sygnal);
        QVERIFY2(p.waitForFinished(10000), qPrintable(Polecenia(hub).join(' ')));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        const QByteArray wyjscie = p.readAllStandardOutput();
        const int odczyty = int(Polecenia(hub).count(ODCZYT_CZUJNIKA));
        int probki = 0;
        if (json) {
            QJsonParseError blad;
            const QJsonObject o = QJsonDocument::fromJson(wyjscie, &blad).object();
            QVERIFY2(blad.error == QJsonParseError::NoError, wyjscie.constData());
            probki = int(o["samples"].toArray().size());
            QCOMPARE(o["summary"]["count"].toInt(), probki);
            QCOMPARE(o["summary"]["fresh"].toInt(), probki);
        } else {
            const QList<QByteArray> linie = wyjscie.trimmed().split('\n');
            probki = int(linie.size()) - 1;
            QVERIFY2(linie.last().startsWith("summary: " + QByteArray::number(probki) + " samples, " +
                                             QByteArray::number(probki) + " fresh"),
                     wyjscie.constData());
        }
        // Every reading the hub answered is a sample: none lost to the signal, none made up.
        QVERIFY2(probki >= 3 && probki == odczyty,
                 qPrintable(QStringLiteral("%1 %2").arg(probki).arg(odczyty)));
    }

    // The hub goes quiet after the search found a sensor: the end is not confirmed, and the one document a
    // script reads gives both the failure and the sensor now paired.
    void parowanieBezKonca() {
        THubNaPty h;
        hubsim::Hub& hub = h.hub;
        hub.queueJoining(Czujnik(4800), 1);

        QProcess p;
        p.setProcessEnvironment(Srodowisko());
        p.start(QStringLiteral(CLI_EXE),
                {"--port", h.port, "--timeout", "200", "--json", "pair", "--seconds", "3"});
        QVERIFY(p.waitForStarted());
        QByteArray postep;
        QTRY_VERIFY_WITH_TIMEOUT((postep += p.readAllStandardError()).contains("1 new so far"), 20000);
        hub.setSilent(true);
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 1);
        const QByteArray wyjscie = p.readAllStandardOutput();
        QCOMPARE(wyjscie.count('\n'), 1);
        QJsonParseError blad;
        const QJsonObject o = QJsonDocument::fromJson(wyjscie, &blad).object();
        QVERIFY2(blad.error == QJsonParseError::NoError, wyjscie.constData());
        QCOMPARE(o["new_sensors"].toArray(), QJsonArray{4800});
        QCOMPARE(o["error"]["code"].toString(), QStringLiteral("no-reply"));
    }
};

QTEST_GUILESS_MAIN(TestSygnaly)
#include "test_sygnaly.moc"
