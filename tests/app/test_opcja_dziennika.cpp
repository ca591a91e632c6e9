// The wizard's --log option: the frame log it opens holds the frames the link exchanges with the hub.

#include "lacze_na_pty.h"
#include "opcja_dziennika.h"

#include <QFile>
#include <QTest>

class TestOpcjaDziennika : public QObject, TLaczeNaPty {
    Q_OBJECT

  private slots:
    void init() { Zbuduj(); }
    void cleanup() { Rozbierz(); }

    void opcja_data() {
        QTest::addColumn<QStringList>("argumenty");
        QTest::addColumn<bool>("przyjeta");
        QTest::addColumn<bool>("loguje");
        QTest::newRow("bez opcji") << QStringList{"veltraConfigTool"} << true << false;
        QTest::newRow("plik") << QStringList{"veltraConfigTool", "--log", "LOG"} << true << true;
        QTest::newRow("bez pliku") << QStringList{"veltraConfigTool", "--log"} << false << false;
        QTest::newRow("folder, ktorego nie ma")
            << QStringList{"veltraConfigTool", "--log", "LOG/../brak/ramki.log"} << false << false;
    }

    // With the option, one identity exchange leaves its request and reply in the log, and nothing more.
    void opcja() {
        QFETCH(QStringList, argumenty);
        QFETCH(bool, przyjeta);
        QFETCH(bool, loguje);
        const QString log = katalog.filePath(QStringLiteral("ramki-%1.log").arg(QTest::currentDataTag()));
        argumenty.replaceInStrings(QStringLiteral("LOG"), log);
        TDziennikRamek dziennik;
        QString blad;
        QCOMPARE(WlaczDziennikZOpcji(argumenty, dziennik, *kom, blad), przyjeta);
        QCOMPARE(blad.isEmpty(), przyjeta);
        uint32_t soft = 0, numer = 0;
        QCOMPARE(kom->OdczytajSoftSentaroPonow(soft, numer, 246, t, 14), KOD_OK);
        QFile f(log);
        QCOMPARE(f.exists(), loguje);
        if (!loguje) {
            return;
        }
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> linie = f.readAll().trimmed().split('\n');
        QCOMPARE(linie.size(), 2);
        const auto zadanie = hub->requests().front().bytes;
        const QByteArray hex =
            QByteArray(reinterpret_cast<const char*>(zadanie.data()), int(zadanie.size())).toHex(' ');
        QVERIFY2(linie[0].endsWith(" TX " + SciezkaPortu(t.port).toUtf8() + ' ' + hex), linie[0].constData());
        QVERIFY2(linie[1].contains(" RX " + SciezkaPortu(t.port).toUtf8() + " f6 4a ab"),
                 linie[1].constData());
    }
};

QTEST_GUILESS_MAIN(TestOpcjaDziennika)
#include "test_opcja_dziennika.moc"
