// A placement survey's samples of one sensor against the simulated hub, and their summary.

#include "czujnik_testowy.h"
#include "lacze_na_pty.h"
#include "pomiar_miejsca.h"

#include <QTest>

using namespace std::chrono_literals;

// `Zbuduj` in `init` and `Rozbierz` in `cleanup` give each test function a fresh hub, link and
// transport.
class TestPomiarMiejsca : public QObject, TLaczeNaPty {
    Q_OBJECT

  private slots:
    void init() { Zbuduj(); }
    void cleanup() { Rozbierz(); }

    void probka_data() {
        QTest::addColumn<int>("wiekMin");
        QTest::addColumn<bool>("odpowiada");
        QTest::addColumn<int16_t>("wartosc");
        QTest::addColumn<bool>("odczytany");
        QTest::addColumn<int>("wiekS");
        QTest::addColumn<bool>("swieza");
        // Age in minutes maps to `wiekS` in seconds: 2 minutes (120 s) is still fresh and 3
        // minutes (180 s) is stale, so the limit lies between them.
        QTest::newRow("swiezy") << 0 << true << int16_t(215) << true << 0 << true;
        QTest::newRow("na granicy") << 2 << true << int16_t(215) << true << 120 << true;
        QTest::newRow("nieaktualny") << 3 << true << int16_t(215) << true << 180 << false;
        // A silent sensor is not read, and its age comes back as -1.
        QTest::newRow("milczy") << 0 << false << int16_t(215) << false << -1 << false;
        // The hub gives a lost sensor the PC's time as its reading time; it is no fresh reading.
        QTest::newRow("zgubiony") << 1200 << true << int16_t(-3000) << true << -1 << false;
    }

    void probka() {
        QFETCH(int, wiekMin);
        QFETCH(bool, odpowiada);
        QFETCH(int16_t, wartosc);
        hubsim::Sensor s = Czujnik(4711, wartosc);
        // Each column is copied onto the sensor before it is added, so the hub answers with
        // exactly the row's state.
        s.ageMinutes = uint16_t(wiekMin);
        s.answers = odpowiada;
        s.signal = 64;
        hub->addSensor(s);
        const TProbkaCzujnika p = OdczytajProbke(*kom, 1, t, 4711);
        QCOMPARE(p.wiersz.nr_seryjny, 4711);
        QTEST(p.wiersz.odczytany, "odczytany");
        QTEST(p.swieza, "swieza");
        QFETCH(int, wiekS);
        // The hub counts whole minutes; the PC's clock moves on while the request travels.
        QVERIFY2(qAbs(p.wiekS - wiekS) <= 1, qPrintable(QString::number(p.wiekS)));
        // The signal, battery and value are checked only for a fresh sample; for the 215 rows the
        // value is expected as 21.5.
        if (p.swieza) {
            QCOMPARE(p.wiersz.sygnal, 64);
            QCOMPARE(p.wiersz.bateria, 85);
            QCOMPARE(p.wiersz.pomiar1, 21.5);
        }
        // The sample's time stamp must be the PC's current time, within 2 s.
        QVERIFY(qAbs(p.kiedy.msecsTo(QDateTime::currentDateTime())) < 2000);
    }

    // Only reading requests for this one sensor go out: no list pass, nothing written.
    void tylkoOdczytTegoCzujnika() {
        hub->addSensor(Czujnik(4711));
        hub->addSensor(Czujnik(4712));
        for (int i = 0; i < 3; ++i) {
            OdczytajProbke(*kom, 1, t, 4712);
        }
        const auto zadania = hub->requests();
        QCOMPARE(zadania.size(), size_t(3));
        for (const auto& z : zadania) {
            // Every request must be the same frame; the last two bytes are the serial 4712
            // (0x1268), high byte first.
            QCOMPARE(hubsim::toHex(z.bytes), hubsim::toHex(hubsim::buildFrame(1, 0x46, 0x30, {0x12, 0x68})));
        }
    }

    // The simulator's changing signal comes through sample by sample, and its growing age turns a sample
    // stale.
    void zmiennySygnalIStarzenie() {
        hubsim::Sensor s = Czujnik(4711);
        s.ageMinutes = 0;
        // The signal switches between 20 and 90 every 400 ms, and the age grows every 300 ms, so
        // some 15 samples over 1.5 s see both values and the age passing the limit.
        s.signalSteps = {20, 90};
        s.signalPeriod = 400ms;
        s.agingStep = 300ms;
        hub->addSensor(s);
        QList<int> sygnaly;
        QList<bool> swieze;
        QDeadlineTimer koniec(1500);
        while (!koniec.hasExpired()) {
            const TProbkaCzujnika p = OdczytajProbke(*kom, 1, t, 4711);
            sygnaly << p.wiersz.sygnal;
            swieze << p.swieza;
            QTest::qWait(100);
        }
        QVERIFY(sygnaly.contains(20));
        QVERIFY(sygnaly.contains(90));
        QVERIFY(swieze.first());
        QVERIFY(!swieze.last());
        // Reading the list backward as sorted means it is fresh first and stale after, never fresh
        // again once stale.
        QVERIFY(std::is_sorted(swieze.rbegin(), swieze.rend()));
    }

    void podsumowanie_data() {
        QTest::addColumn<QList<int>>("sygnaly");
        QTest::addColumn<QList<bool>>("swieze");
        QTest::addColumn<QList<int>>("oczekiwane"); // wszystkie, swieze, min, mediana, max
        QTest::newRow("nieparzyscie")
            << QList<int>{50, 70, 60} << QList<bool>{true, true, true} << QList<int>{3, 3, 50, 60, 70};
        // Even count: the middle pair 60 and 71 gives (60+71)/2 = 65.5, expected as 65.
        QTest::newRow("parzyscie") << QList<int>{50, 71, 60, 90} << QList<bool>{true, true, true, true}
                                   << QList<int>{4, 4, 50, 65, 90};
        // Stale samples count in the total only: the fresh 70 and 60 give min 60, median 65, max
        // 70.
        QTest::newRow("nieaktualne pominiete")
            << QList<int>{5, 70, 99, 60} << QList<bool>{false, true, false, true}
            << QList<int>{4, 2, 60, 65, 70};
        // With no fresh sample, min, median and max all come back as -1.
        QTest::newRow("same nieaktualne")
            << QList<int>{5, 99} << QList<bool>{false, false} << QList<int>{2, 0, -1, -1, -1};
        QTest::newRow("brak probek") << QList<int>{} << QList<bool>{} << QList<int>{0, 0, -1, -1, -1};
    }

    void podsumowanie() {
        QFETCH(QList<int>, sygnaly);
        QFETCH(QList<bool>, swieze);
        QFETCH(QList<int>, oczekiwane);
        QList<TProbkaCzujnika> probki;
        for (qsizetype i = 0; i < sygnaly.size(); ++i) {
            TProbkaCzujnika p;
            p.wiersz.sygnal = sygnaly[i];
            p.swieza = swieze[i];
            probki << p;
        }
        const TPodsumowaniePomiaru s = PodsumujPomiar(probki);
        QCOMPARE((QList<int>{s.wszystkie, s.swieze, s.minSygnal, s.medianaSygnalu, s.maxSygnal}), oczekiwane);
        const TPomiarNaMiejscu w = WynikPomiaru(4711, QDateTime::currentDateTime(), s);
        // `liczba` must equal the fresh count, so the total is dropped from the expectation.
        QCOMPARE((QList<int>{w.liczba, w.minSygnal, w.medianaSygnalu, w.maxSygnal}), oczekiwane.mid(1));
    }
};

QTEST_GUILESS_MAIN(TestPomiarMiejsca)
#include "test_pomiar_miejsca.moc"
