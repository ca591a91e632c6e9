// veltra-cli's search ended in the hub however its run ends early: here by a reader of its output that goes
// away (`pair | head -n 1`), through a real pipe, against the simulated hub on a pseudo-terminal.

#include "czujnik_testowy.h"
#include "hubsim.h"
#include "polecenia_huba.h"
#include "stale.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {} // namespace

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
        QTemporaryDir katalog;
        const QString port = katalog.filePath(QStringLiteral("hub0"));
        hubsim::Hub hub(NR_HUBA, SOFT_HUBA, 1);
        hub.queueJoining(Czujnik(4800), 1);
        hubsim::PtyEndpoint pty(&hub, port.toStdString());

        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VELTRA_NO_SYSTEM_PORTS", "1");
        env.insert("CLI", QStringLiteral(CLI_EXE));
        env.insert("PORT", port);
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
};

QTEST_GUILESS_MAIN(TestSygnaly)
#include "test_sygnaly.moc"
