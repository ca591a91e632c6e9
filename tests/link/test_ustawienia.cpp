/*
 * Checks TFkomunikacja's timing settings and retry helpers without any hub. It covers the defaults
 * of a new object, how UstawParametry and UstawStalaOdczytu fill the read-timeout template
 * szablon, how Ponow repeats an attempt with pauses, the lower bound of Czekaj, and the checks
 * WymienRamke makes before a serial port is opened.
 */
#include "komunikacja.h"

#include <QElapsedTimer>
#include <QTest>

class TestUstawienia : public QObject {
    Q_OBJECT
  private slots:
    void nowyObiektMaStaleProjektu() {
        TFkomunikacja k;
        QCOMPARE(k.timeoutStand.load(), 2000);
        QCOMPARE(k.szablon.ReadTotalTimeoutConstant.load(), 2000);
        QCOMPARE(k.szablon.ReadIntervalTimeout.load(), 500);
        QCOMPARE(k.szablon.ReadTotalTimeoutMultiplier.load(), 2);
        QVERIFY(!k.JESTKOMLAN.load());
        QVERIFY(k.UDPInterface().isEmpty());
    }

    void ustawParametryKopiujeDoSzablonu() {
        TFkomunikacja k;
        k.timeoutStand = 1000;
        k.ReadInterval = 70;
        k.ReadTotalMultiplier = 3;
        // Copies timeoutStand, ReadInterval and ReadTotalMultiplier into the template's total
        // constant, interval and multiplier.
        k.UstawParametry();
        QCOMPARE(k.szablon.ReadTotalTimeoutConstant.load(), 1000);
        QCOMPARE(k.szablon.ReadIntervalTimeout.load(), 70);
        QCOMPARE(k.szablon.ReadTotalTimeoutMultiplier.load(), 3);
    }

    void polityki_data() {
        QTest::addColumn<int>("stala");
        QTest::addColumn<int>("polityka");
        QTest::addColumn<int>("oczekiwana");
        // Lacze takes timeoutStand as it is, Ograniczona caps it at 1500, and Stala always sets
        // 1500, whatever timeoutStand holds.
        QTest::newRow("link 1000") << 1000 << int(TPolitykaCzasu::Lacze) << 1000;
        QTest::newRow("link 3000") << 3000 << int(TPolitykaCzasu::Lacze) << 3000;
        QTest::newRow("capped below the cap") << 1000 << int(TPolitykaCzasu::Ograniczona) << 1000;
        QTest::newRow("capped at the cap") << 1500 << int(TPolitykaCzasu::Ograniczona) << 1500;
        QTest::newRow("capped above the cap") << 3000 << int(TPolitykaCzasu::Ograniczona) << 1500;
        QTest::newRow("fixed") << 100 << int(TPolitykaCzasu::Stala) << 1500;
    }
    void polityki() {
        QFETCH(int, stala);
        QFETCH(int, polityka);
        QFETCH(int, oczekiwana);
        TFkomunikacja k;
        k.timeoutStand = stala;
        k.UstawStalaOdczytu(static_cast<TPolitykaCzasu>(polityka));
        QCOMPARE(k.szablon.ReadTotalTimeoutConstant.load(), oczekiwana);
    }

    void ponowRobiSwojeProbyIPauzuje() {
        TFkomunikacja k;
        int wywolan = 0;
        QElapsedTimer zegar;
        zegar.start();
        // Every attempt fails here, so Ponow runs all 3 and returns the last attempt's code.
        const int32_t wynik = k.Ponow(TParamTrans{}, TPolitykaCzasu::Lacze, 3, 30, [&] {
            ++wywolan;
            return int32_t(KOD_ZLE_CRC);
        });
        QCOMPARE(wynik, int32_t(KOD_ZLE_CRC));
        QCOMPARE(wywolan, 3);
        // A pause follows every failed attempt, the last one included.
        QVERIFY2(zegar.elapsed() >= 90, qPrintable(QString::number(zegar.elapsed())));
    }

    void ponowKonczyNaPierwszymSukcesie() {
        TFkomunikacja k;
        int wywolan = 0;
        const int32_t wynik = k.Ponow(TParamTrans{}, TPolitykaCzasu::Lacze, 3, 1,
                                      [&] { return int32_t(++wywolan == 2 ? 0 : 8); });
        QCOMPARE(wynik, 0);
        QCOMPARE(wywolan, 2);
    }

    void czekajNieKrocejNizProszono() {
        for (const int ms : {0, 1, 5, 20}) {
            QElapsedTimer zegar;
            zegar.start();
            TFkomunikacja::Czekaj(ms);
            // Czekaj must never return early, and a wait of 0 must return as well.
            QVERIFY2(zegar.nsecsElapsed() >= qint64(ms) * 1000000, qPrintable(QString::number(ms)));
        }
    }

    void wymianaSzeregowaOdrzucaKrotkaDlugoscBezPortu() {
        TFkomunikacja k;
        TParamTrans t;
        t.port = 987654; // never listed: touching it would fail with code 1
        QByteArray odpowiedz;
        // An expected length of 3 is refused before the port is looked up; 13 passes that check
        // and then fails to open the port.
        QCOMPARE(k.WymienRamke(QByteArray::fromHex("F646040007F95E"), 3, t, odpowiedz),
                 int32_t(KOD_ZLA_DLUGOSC_OCZEKIWANA));
        QCOMPARE(k.WymienRamke(QByteArray::fromHex("F646040007F95E"), 13, t, odpowiedz),
                 int32_t(KOD_BLAD_OTWARCIA));
    }
};

QTEST_GUILESS_MAIN(TestUstawienia)
#include "test_ustawienia.moc"
