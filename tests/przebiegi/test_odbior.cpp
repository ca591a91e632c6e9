// The acceptance verdict over the samples of a run, the expected-list reader and the kept thresholds.

#include "odbior.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A sample of one look at a sensor; `wiekS` -1 for one that did not answer.
struct TLook {
    int nr;
    int sygnal;
    int bateria;
    int wiekS;
};

QList<TProbkaCzujnika> Probki(const QList<TLook>& lista) {
    QList<TProbkaCzujnika> probki;
    for (const TLook& l : lista) {
        TProbkaCzujnika p;
        p.wiersz.nr_seryjny = l.nr;
        p.wiersz.sygnal = l.sygnal;
        p.wiersz.bateria = l.bateria;
        p.wiersz.odczytany = l.wiekS >= 0;
        p.wiekS = l.wiekS;
        // Left false on purpose: the verdict judges the age against its own maximum, not the survey's.
        p.swieza = false;
        probki.append(p);
    }
    return probki;
}

} // namespace

Q_DECLARE_METATYPE(QList<TLook>)

class TestOdbior : public QObject {
    Q_OBJECT

    QTemporaryDir konfiguracja;

  private slots:
    void initTestCase() {
        QVERIFY(konfiguracja.isValid());
        qputenv("XDG_CONFIG_HOME", konfiguracja.path().toLocal8Bit());
    }

    void werdykt_data() {
        QTest::addColumn<QList<TLook>>("probki");
        QTest::addColumn<QStringList>("kody");
        QTest::addColumn<int>("minSygnal");
        QTest::addColumn<int>("bateria");
        QTest::addColumn<int>("wiekS");
        // Thresholds of every row: signal 30, battery 30, age 60 min.
        QTest::newRow("dobry") << QList<TLook>{{7, 80, 90, 60}, {7, 70, 90, 120}} << QStringList{} << 70 << 90
                               << 120;
        QTest::newRow("milczy") << QList<TLook>{{7, 0, 0, -1}, {7, 0, 0, -1}}
                                << QStringList{"no-fresh-reading"} << -1 << -1 << -1;
        QTest::newRow("jeden slaby odczyt") << QList<TLook>{{7, 80, 90, 60}, {7, 15, 90, 60}, {7, 85, 90, 60}}
                                            << QStringList{"low-signal"} << 15 << 90 << 60;
        QTest::newRow("sygnal rowny minimum")
            << QList<TLook>{{7, 30, 90, 60}} << QStringList{} << 30 << 90 << 60;
        QTest::newRow("bateria z ostatniego")
            << QList<TLook>{{7, 80, 90, 60}, {7, 80, 29, 60}} << QStringList{"low-battery"} << 80 << 29 << 60;
        QTest::newRow("bateria rowna minimum")
            << QList<TLook>{{7, 80, 30, 60}} << QStringList{} << 80 << 30 << 60;
        // The age grows through the run: the last reading is over the limit, its signal is not counted.
        QTest::newRow("rosnacy wiek") << QList<TLook>{{7, 80, 90, 3540}, {7, 80, 90, 3600}, {7, 0, 90, 3660}}
                                      << QStringList{"old-reading"} << 80 << 90 << 3660;
        QTest::newRow("wiek rowny maksimum")
            << QList<TLook>{{7, 80, 90, 3600}} << QStringList{} << 80 << 90 << 3600;
        QTest::newRow("tylko stare odczyty")
            << QList<TLook>{{7, 80, 90, 7200}} << QStringList{"old-reading"} << -1 << -1 << 7200;
        // A stale reading between fresh ones tells of an old place: its weak signal is no reason.
        QTest::newRow("stary slaby pomiedzy")
            << QList<TLook>{{7, 80, 90, 60}, {7, 5, 90, 9000}, {7, 75, 90, 60}} << QStringList{} << 75 << 90
            << 60;
        QTest::newRow("odpowiedzial raz")
            << QList<TLook>{{7, 0, 0, -1}, {7, 60, 90, 0}, {7, 0, 0, -1}} << QStringList{} << 60 << 90 << 0;
        QTest::newRow("slaby i bez baterii")
            << QList<TLook>{{7, 20, 10, 60}} << QStringList{"low-signal", "low-battery"} << 20 << 10 << 60;
    }

    void werdykt() {
        QFETCH(QList<TLook>, probki);
        QFETCH(QStringList, kody);
        const TWynikOdbioru w = OcenOdbior(Probki(probki), TProgiOdbioru{});
        QCOMPARE(w.czujniki.size(), 1);
        const TWerdyktCzujnika& c = w.czujniki.front();
        QCOMPARE(c.czujnik, 7);
        QCOMPARE(c.kody, kody);
        QCOMPARE(c.powody.size(), kody.size());
        QCOMPARE(c.zaliczony, kody.isEmpty());
        QTEST(c.minSygnal, "minSygnal");
        QTEST(c.bateria, "bateria");
        QTEST(c.wiekS, "wiekS");
        QVERIFY(w.brakujace.isEmpty());
        QVERIFY(w.nieoczekiwane.isEmpty());
    }

    void powodyMowiaLiczbami() {
        const TWynikOdbioru w = OcenOdbior(Probki({{7, 15, 12, 3900}, {8, 15, 12, 60}}), {30, 25, 60});
        QCOMPARE(w.czujniki[0].powody, QStringList{"Odczyt sprzed 65 min (dopuszczalne 60 min)"});
        QCOMPARE(w.czujniki[1].powody,
                 (QStringList{"Sygnał 15 poniżej minimum 30", "Bateria 12% poniżej minimum 25%"}));
    }

    void listaOczekiwanych() {
        const auto probki =
            Probki({{1001, 80, 90, 60}, {1002, 80, 90, 60}, {1003, 0, 0, -1}, {1001, 80, 90, 60}});
        const TWynikOdbioru w = OcenOdbior(probki, TProgiOdbioru{}, QList<int32_t>{1004, 1003, 1001, 1005});
        QCOMPARE(w.czujniki.size(), 3);
        QCOMPARE(w.czujniki[0].czujnik, 1001);
        QVERIFY(w.czujniki[0].zaliczony);
        QCOMPARE(w.czujniki[1].czujnik, 1002);
        QCOMPARE(w.czujniki[1].kody, QStringList{"not-expected"});
        // Listed by the hub, on the list, but silent: it is there, it fails on its own reason.
        QCOMPARE(w.czujniki[2].kody, QStringList{"no-fresh-reading"});
        QCOMPARE(w.brakujace, (QList<int32_t>{1004, 1005}));
        QCOMPARE(w.nieoczekiwane, QList<int32_t>{1002});
    }

    void pustaListaOczekiwanychToNieBrakListy() {
        const TWynikOdbioru w = OcenOdbior(Probki({{1001, 80, 90, 60}}), TProgiOdbioru{}, QList<int32_t>{});
        QCOMPARE(w.czujniki.front().kody, QStringList{"not-expected"});
        QCOMPARE(w.nieoczekiwane, QList<int32_t>{1001});
    }

    void czytanieListy_data() {
        QTest::addColumn<QByteArray>("tresc");
        QTest::addColumn<bool>("dobra");
        QTest::addColumn<QList<int32_t>>("lista");
        QTest::addColumn<int>("zlaLinia");
        QTest::newRow("numer w linii")
            << QByteArray("1001\n1002\n") << true << QList<int32_t>{1001, 1002} << 0;
        QTest::newRow("puste linie i CRLF")
            << QByteArray("\r\n1001\r\n\r\n  1002  \r\n") << true << QList<int32_t>{1001, 1002} << 0;
        QTest::newRow("BOM i naglowek CSV")
            << QByteArray("\xEF\xBB\xBFserial;nazwa\n1001;Chłodnia 2\n1002;Magazyn\n") << true
            << QList<int32_t>{1001, 1002} << 0;
        QTest::newRow("CSV z przecinkami i cudzyslowami")
            << QByteArray("\"nr\",\"gdzie\"\n\"1001\",\"hala\"\n1002,biuro") << true
            << QList<int32_t>{1001, 1002} << 0;
        QTest::newRow("powtorzony numer")
            << QByteArray("1001\n1002\n1001\n") << true << QList<int32_t>{1001, 1002} << 0;
        QTest::newRow("pusty plik") << QByteArray("\n\n") << true << QList<int32_t>{} << 0;
        QTest::newRow("tekst w srodku") << QByteArray("1001\n1002\nabc\n") << false << QList<int32_t>{} << 3;
        QTest::newRow("drugi naglowek")
            << QByteArray("serial\nnazwa\n1001\n") << false << QList<int32_t>{} << 2;
        // A number out of range is a mistyped serial, not a header.
        QTest::newRow("zero w pierwszej") << QByteArray("0\n1001\n") << false << QList<int32_t>{} << 1;
        QTest::newRow("za duzy numer") << QByteArray("1001\n70000\n") << false << QList<int32_t>{} << 2;
        QTest::newRow("ujemny") << QByteArray("1001\n-5\n") << false << QList<int32_t>{} << 2;
    }

    void czytanieListy() {
        QFETCH(QByteArray, tresc);
        QFETCH(bool, dobra);
        QFETCH(QList<int32_t>, lista);
        QList<int32_t> wczytana{99};
        int zlaLinia = -7;
        QCOMPARE(CzytajListeOczekiwanych(tresc, wczytana, zlaLinia), dobra);
        QTEST(zlaLinia, "zlaLinia");
        if (dobra) {
            // Qt 6.4 hands memcmp a null pointer for two empty lists of which one has room.
            QCOMPARE(wczytana.size(), lista.size());
            if (!lista.isEmpty()) {
                QCOMPARE(wczytana, lista);
            }
        }
    }

    void listaZPliku() {
        QTemporaryDir d;
        QList<int32_t> lista;
        int zlaLinia = 0;
        QVERIFY(!WczytajListeOczekiwanych(d.filePath("nie-ma"), lista, zlaLinia));
        QCOMPARE(zlaLinia, -1);
        QFile f(d.filePath("lista.csv"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("serial;name\n4711;Chłodnia\n");
        f.close();
        QVERIFY(WczytajListeOczekiwanych(f.fileName(), lista, zlaLinia));
        QCOMPARE(lista, QList<int32_t>{4711});
    }

    void progiWUstawieniach() {
        const TProgiOdbioru d;
        const TProgiOdbioru przedZapisem = WczytajProgiOdbioru();
        QCOMPARE(przedZapisem.minSygnal, d.minSygnal);
        QCOMPARE(przedZapisem.minBateria, d.minBateria);
        QCOMPARE(przedZapisem.maxWiekMin, d.maxWiekMin);

        ZapiszProgiOdbioru({45, 20, 15});
        const TProgiOdbioru p = WczytajProgiOdbioru();
        QCOMPARE(p.minSygnal, 45);
        QCOMPARE(p.minBateria, 20);
        QCOMPARE(p.maxWiekMin, 15);

        // Edited by hand into nonsense: each bad value falls back to its default, the good one stays.
        {
            QSettings s(QSettings::IniFormat, QSettings::UserScope, "veltra-config-tool", "odbior");
            QVERIFY(s.fileName().startsWith(konfiguracja.path()));
            s.setValue("progi/minSygnal", "dużo");
            s.setValue("progi/maxWiekMin", 0);
        }
        const TProgiOdbioru z = WczytajProgiOdbioru();
        QCOMPARE(z.minSygnal, d.minSygnal);
        QCOMPARE(z.minBateria, 20);
        QCOMPARE(z.maxWiekMin, d.maxWiekMin);
    }
};

QTEST_GUILESS_MAIN(TestOdbior)
#include "test_odbior.moc"
