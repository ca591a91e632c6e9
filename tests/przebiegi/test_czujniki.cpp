// The shared sensor flows against the simulated hub on a real pseudo-terminal.

#include "czas.h"
#include "czujniki.h"
#include "hubsim.h"
#include "komunikacja.h"
#include "lacze_na_pty.h"
#include "porty.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TestCzujniki : public QObject, TLaczeNaPty {
    Q_OBJECT

    // Fills the radio memory slot by slot; a serial listed twice has one reading.
    void UstawPamiec(const QList<int>& sloty, const QList<int>& ciche) {
        for (int i = 0; i < 64; ++i) {
            hub->setSlot(i, 0xFFFF);
        }
        for (qsizetype i = 0; i < sloty.size(); ++i) {
            hubsim::Sensor s;
            s.serial = static_cast<uint16_t>(sloty[i]);
            s.value = 215;
            s.answers = !ciche.contains(sloty[i]);
            hub->setSensor(s);
            hub->setSlot(int(i), s.serial);
        }
    }

    // The serial of every reading request (after address, function, register and length), retries included,
    // in the order sent.
    QList<int> Pytane() const {
        QList<int> nr;
        for (const auto& z : hub->requests()) {
            if (z.bytes.size() > 6 && z.bytes[1] == 0x46 && z.bytes[2] == 0x30) {
                nr << (z.bytes[5] << 8 | z.bytes[6]);
            }
        }
        return nr;
    }

    static QList<int> Numery(const QList<TWierszCzujnika>& wiersze) {
        QList<int> nr;
        for (const auto& w : wiersze) {
            nr << w.nr_seryjny;
        }
        return nr;
    }

  private slots:
    void init() { Zbuduj(); }
    void cleanup() { Rozbierz(); }

    void przebiegListy_data() {
        QTest::addColumn<QList<int>>("sloty");
        QTest::addColumn<QList<int>>("ciche");
        QTest::addColumn<QList<int>>("numery");
        QTest::addColumn<QList<bool>>("odczytane");
        QTest::addColumn<bool>("udany");
        QTest::addColumn<QList<int>>("pytane");
        QTest::newRow("wszystkie odpowiadaja")
            << QList<int>{4711, 4712, 4713} << QList<int>{} << QList<int>{4711, 4712, 4713}
            << QList<bool>{true, true, true} << true << QList<int>{4711, 4712, 4713};
        QTest::newRow("milczy srodkowy")
            << QList<int>{4711, 4712, 4713} << QList<int>{4712} << QList<int>{4711, 4712, 4713}
            << QList<bool>{true, false, true} << true << QList<int>{4711, 4712, 4712, 4712, 4713};
        // The last sensor asked decides, as before: the wizard repeats such a pass.
        QTest::newRow("milczy ostatni")
            << QList<int>{4711, 4712, 4713} << QList<int>{4713} << QList<int>{4711, 4712, 4713}
            << QList<bool>{true, true, false} << false << QList<int>{4711, 4712, 4713, 4713, 4713};
        QTest::newRow("czujnik w dwoch slotach")
            << QList<int>{4711, 4712, 4711} << QList<int>{} << QList<int>{4711, 4712}
            << QList<bool>{true, true} << true << QList<int>{4711, 4712};
        QTest::newRow("cichy w dwoch slotach")
            << QList<int>{4712, 4711, 4712} << QList<int>{4712} << QList<int>{4712, 4711}
            << QList<bool>{false, true} << false << QList<int>{4712, 4712, 4712, 4711, 4712, 4712, 4712};
        QTest::newRow("pusta pamiec")
            << QList<int>{} << QList<int>{} << QList<int>{} << QList<bool>{} << true << QList<int>{};
    }

    // Every listed sensor gets one row at the place of its first slot, read or not; what the progress hands
    // over builds the same rows.
    void przebiegListy() {
        QFETCH(QList<int>, sloty);
        QFETCH(QList<int>, ciche);
        QFETCH(QList<int>, numery);
        QFETCH(QList<bool>, odczytane);
        QFETCH(bool, udany);
        QFETCH(QList<int>, pytane);
        UstawPamiec(sloty, ciche);
        QList<uint16_t> wPamieci;
        QList<TWierszCzujnika> zPostepu;
        const TPrzebiegListy p = OdczytajListeCzujnikow(*kom, 1, t, nullptr, [&](const TPostepListy& postep) {
            if (postep.indeks < 0) {
                wPamieci = postep.wPamieci;
            } else if (postep.indeks == zPostepu.size()) {
                zPostepu.append(postep.wiersz);
            } else {
                QVERIFY(postep.indeks < zPostepu.size());
                zPostepu[postep.indeks] = postep.wiersz;
            }
        });
        QCOMPARE(p.udany, udany);
        QCOMPARE(Numery(p.wiersze), numery);
        QList<bool> stan;
        for (const auto& w : p.wiersze) {
            stan << w.odczytany;
            QCOMPARE(w.pomiar1, w.odczytany ? 21.5 : BRAK_ODCZYTU);
        }
        QCOMPARE(stan, odczytane);
        QCOMPARE(p.kodPamieci, int32_t(KOD_OK));
        // A row that was read has its time of reading; one that was not has none.
        for (const auto& w : p.wiersze) {
            QCOMPARE(TekstCzasuOdczytu(w).isEmpty(), !w.odczytany);
        }
        QCOMPARE(Pytane(), pytane);
        QCOMPARE(QList<int>(wPamieci.begin(), wPamieci.end()), sloty);
        QCOMPARE(Numery(zPostepu), numery);
        for (qsizetype i = 0; i < zPostepu.size(); ++i) {
            QCOMPARE(zPostepu[i].odczytany, p.wiersze[i].odczytany);
        }
    }

    // An unreadable radio memory: no rows, no reading asked, and the pass does not count.
    void pamiecNieczytelna() {
        UstawPamiec({4711}, {});
        hub->setPersistentFault(hubsim::Fault::NoReply);
        bool postep = false;
        const TPrzebiegListy p =
            OdczytajListeCzujnikow(*kom, 1, t, nullptr, [&](const TPostepListy&) { postep = true; });
        QVERIFY(!p.udany);
        QVERIFY(p.wiersze.isEmpty());
        // The hub's own answer, for a caller that reports it (the CLI's exit status and message).
        QCOMPARE(p.kodPamieci, int32_t(KOD_BRAK_ODPOWIEDZI));
        QVERIFY(!postep);
        QVERIFY(Pytane().isEmpty());
    }

    void tekstCzasuOdczytu_data() {
        QTest::addColumn<bool>("odczytany");
        QTest::addColumn<QDateTime>("czas");
        QTest::addColumn<QString>("iso");
        QTest::addColumn<QString>("wlasny");
        const QDateTime chwila(QDate(2026, 12, 1), QTime(8, 5, 9));
        QTest::newRow("odczytany") << true << chwila << "2026-12-01T08:05:09"
                                   << "01.12.2026 08:05";
        // The link stamps a failed read with the PC's clock; that is no time of a measurement.
        QTest::newRow("bez odczytu, z czasem komputera") << false << QDateTime::currentDateTime() << ""
                                                         << "";
        QTest::newRow("odczytany bez czasu") << true << QDateTime() << ""
                                             << "";
    }

    // One text for the CLI, the report and the grid, each in its own form.
    void tekstCzasuOdczytu() {
        QFETCH(bool, odczytany);
        QFETCH(QDateTime, czas);
        TWierszCzujnika w;
        w.odczytany = odczytany;
        w.czas_odczytu = czas.isValid() ? DataCzasZQt(czas) : 0.0;
        QTEST(TekstCzasuOdczytu(w), "iso");
        QTEST(TekstCzasuOdczytu(
                  w, [](const QDateTime& c) { return c.toString(QStringLiteral("dd.MM.yyyy HH:mm")); }),
              "wlasny");
    }

    void przerwanie_data() {
        QTest::addColumn<int>("poWierszu");
        QTest::addColumn<bool>("udany");
        QTest::newRow("przed pierwszym czujnikiem") << -1 << false;
        QTest::newRow("po pierwszym") << 0 << false;
        QTest::newRow("po trzecim") << 2 << false;
        QTest::newRow("po ostatnim") << 3 << true;
    }

    // Cancelled while a sensor is read, the pass ends after that sensor and does not count unless it had read
    // them all.
    void przerwanie() {
        QFETCH(int, poWierszu);
        QFETCH(bool, udany);
        UstawPamiec({4711, 4712, 4713, 4714}, {});
        std::atomic<bool> przerwij{false};
        const TPrzebiegListy p =
            OdczytajListeCzujnikow(*kom, 1, t, &przerwij, [&](const TPostepListy& postep) {
                if (postep.indeks == poWierszu) {
                    przerwij = true;
                }
            });
        const QList<int> czytane = QList<int>{4711, 4712, 4713, 4714}.mid(0, poWierszu + 1);
        QCOMPARE(Pytane(), czytane);
        QCOMPARE(Numery(p.wiersze), czytane);
        QCOMPARE(p.udany, udany);
    }

    void noweCzujniki_data() {
        QTest::addColumn<QList<int>>("sloty");
        QTest::addColumn<QList<int>>("ciche");
        QTest::addColumn<bool>("znalezioneZnane");
        QTest::addColumn<QList<int>>("nowe");
        QTest::addColumn<QList<int>>("pytane");
        // 6001 is known throughout.
        QTest::newRow("znany i cichy pominiete")
            << QList<int>{6001, 6002, 6003, 6004} << QList<int>{6003} << false << QList<int>{6002, 6004}
            << QList<int>{6002, 6003, 6003, 6003, 6004};
        QTest::newRow("nowy w dwoch slotach") << QList<int>{6002, 6001, 6002} << QList<int>{} << false
                                              << QList<int>{6002, 6002} << QList<int>{6002, 6002};
        // A caller that counts each find as known at once asks it only once.
        QTest::newRow("nowy w dwoch slotach, znaleziony znany od razu")
            << QList<int>{6002, 6001, 6002} << QList<int>{} << true << QList<int>{6002} << QList<int>{6002};
    }

    void noweCzujniki() {
        QFETCH(QList<int>, sloty);
        QFETCH(QList<int>, ciche);
        QFETCH(bool, znalezioneZnane);
        QFETCH(QList<int>, nowe);
        QFETCH(QList<int>, pytane);
        UstawPamiec(sloty, ciche);
        QList<int32_t> znalezione;
        const QList<int32_t> wynik = SprawdzNoweCzujniki(
            *kom, 1, t,
            [&](int32_t nr) { return nr == 6001 || (znalezioneZnane && znalezione.contains(nr)); }, nullptr,
            [&](int32_t nr) { znalezione.append(nr); });
        QCOMPARE(QList<int>(wynik.begin(), wynik.end()), nowe);
        QCOMPARE(QList<int>(znalezione.begin(), znalezione.end()), nowe);
        QCOMPARE(Pytane(), pytane);
    }

    // Cancelled during a tick, the check ends after the sensor being read.
    void noweCzujnikiPrzerwane() {
        UstawPamiec({6002, 6003, 6004}, {});
        std::atomic<bool> przerwij{false};
        const QList<int32_t> wynik = SprawdzNoweCzujniki(
            *kom, 1, t, [](int32_t) { return false; }, &przerwij, [&](int32_t) { przerwij = true; });
        QCOMPARE(wynik, QList<int32_t>{6002});
        QCOMPARE(Pytane(), QList<int>{6002});
    }
};

QTEST_GUILESS_MAIN(TestCzujniki)
#include "test_czujniki.moc"
