// The acceptance verdict over the samples of a run, one pass against the simulated hub going silent or
// swapped, the expected-list reader and the kept thresholds.

#include "czujnik_testowy.h"
#include "dziennik_ramek.h"
#include "lacze_na_pty.h"
#include "odbior.h"
#include "zapisy.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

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

namespace {

// Requests of one function and register in the hub's log, and the sensors read.
int Zadania(const hubsim::Hub& hub, uint8_t funkcja, uint8_t rejestr) {
    int n = 0;
    for (const auto& z : hub.requests()) {
        n += z.bytes.size() > 2 && z.bytes[1] == funkcja && z.bytes[2] == rejestr;
    }
    return n;
}

QList<int> Odczytane(const hubsim::Hub& hub) {
    QList<int> nr;
    for (const auto& z : hub.requests()) {
        if (z.bytes.size() > 6 && z.bytes[1] == 0x46 && z.bytes[2] == 0x30 &&
            !nr.contains(z.bytes[5] << 8 | z.bytes[6])) {
            nr << (z.bytes[5] << 8 | z.bytes[6]);
        }
    }
    return nr;
}

} // namespace

class TestOdbior : public QObject, TLaczeNaPty {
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
            << QList<TLook>{{7, 0, 0, -1}, {7, 60, 90, 0}, {7, 61, 90, 0}} << QStringList{} << 60 << 90 << 0;
        // The last pass could not read it: good readings before tell nothing of the end of the run.
        QTest::newRow("nieodczytany na koniec")
            << QList<TLook>{{7, 80, 90, 60}, {7, 75, 90, 60}, {7, 0, 0, -1}}
            << QStringList{"no-fresh-reading"} << 75 << 90 << 60;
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

    // Only a regular file of at most 1 MiB is read, and nothing that never ends or blocks is opened.
    void listaZPliku_data() {
        QTest::addColumn<QString>("rodzaj");
        QTest::addColumn<int>("blad");
        QTest::newRow("zwykly plik") << "plik" << int(TBladListy::Brak);
        QTest::newRow("dev zero") << "zero" << int(TBladListy::NieZwyklyPlik);
        QTest::newRow("fifo bez piszacego") << "fifo" << int(TBladListy::NieZwyklyPlik);
        QTest::newRow("katalog") << "katalog" << int(TBladListy::NieZwyklyPlik);
        QTest::newRow("ponad 1 MiB") << "duzy" << int(TBladListy::ZaDuzy);
        QTest::newRow("dokladnie 1 MiB") << "1MiB" << int(TBladListy::Brak);
        QTest::newRow("dowiazanie") << "link" << int(TBladListy::Otwarcie);
        QTest::newRow("nie ma") << "brak" << int(TBladListy::Otwarcie);
        QTest::newRow("zla linia") << "zla" << int(TBladListy::ZlaLinia);
    }

    void listaZPliku() {
        QFETCH(QString, rodzaj);
        QTemporaryDir d;
        const QString plik = d.filePath("lista.csv");
        const auto zapisz = [&plik](const QByteArray& tresc) {
            QFile f(plik);
            return f.open(QIODevice::WriteOnly) && f.write(tresc) == tresc.size();
        };
        QString sciezka = plik;
        QVERIFY(zapisz("serial;name\n4711;Chłodnia\n"));
        if (rodzaj == "zero") {
            sciezka = "/dev/zero";
        } else if (rodzaj == "fifo") {
            sciezka = d.filePath("fifo");
            QCOMPARE(::mkfifo(QFile::encodeName(sciezka).constData(), 0600), 0);
        } else if (rodzaj == "katalog") {
            sciezka = d.path();
        } else if (rodzaj == "duzy" || rodzaj == "1MiB") {
            // Valid lines to the end: only the size refuses it.
            QByteArray tresc("4711\n");
            tresc += QByteArray(LIMIT_LISTY_OCZEKIWANYCH - tresc.size() + (rodzaj == "duzy" ? 1 : 0), '\n');
            QVERIFY(zapisz(tresc));
        } else if (rodzaj == "link") {
            sciezka = d.filePath("link.csv");
            QVERIFY(QFile::link(plik, sciezka));
        } else if (rodzaj == "brak") {
            sciezka = d.filePath("nie-ma");
        } else if (rodzaj == "zla") {
            QVERIFY(zapisz("4711\ndwa\n"));
        }
        QList<int32_t> lista;
        const TWczytanieListy w = WczytajListeOczekiwanych(sciezka, lista);
        QTEST(int(w.blad), "blad");
        QCOMPARE(w.udane(), w.blad == TBladListy::Brak);
        if (w.udane()) {
            QCOMPARE(lista, QList<int32_t>{4711});
        } else if (w.blad == TBladListy::Otwarcie) {
            QVERIFY(w.przyczyna.contains(sciezka));
        } else if (w.blad == TBladListy::ZlaLinia) {
            QCOMPARE(w.zlaLinia, 2);
        }
    }

    // One pass: a failed read has the identity checked at once; a hub gone or swapped ends the pass and the
    // run, a hub still there after a failed memory read leaves a sample without a reading for every sensor
    // known from before.
    void przebieg_data() {
        QTest::addColumn<QString>("zdarzenie");
        QTest::addColumn<int>("przerwanie");
        QTest::addColumn<QList<int>>("odczytane");
        QTest::addColumn<int>("bezOdczytu");
        QTest::addColumn<int>("tozsamosci");
        QTest::newRow("wszystko odpowiada")
            << "" << int(TPrzerwanieOdbioru::Brak) << QList<int>{2001, 2002, 2003} << 0 << 0;
        QTest::newRow("czujnik milczy")
            << "cichy" << int(TPrzerwanieOdbioru::Brak) << QList<int>{2001, 2002, 2003} << 1 << 1;
        QTest::newRow("rejestrator milczy")
            << "cisza" << int(TPrzerwanieOdbioru::BrakKomunikacji) << QList<int>{} << 3 << 3;
        // The swap shows at the silent sensor: the pass stops there, 2003 is not asked.
        QTest::newRow("inny rejestrator")
            << "inny" << int(TPrzerwanieOdbioru::InnyRejestrator) << QList<int>{2001, 2002} << 1 << 1;
        QTest::newRow("pamiec bez odpowiedzi")
            << "pamiec" << int(TPrzerwanieOdbioru::Brak) << QList<int>{} << 3 << 1;
    }

    void przebieg() {
        QFETCH(QString, zdarzenie);
        Zbuduj();
        for (uint16_t nr = 2001; nr <= 2003; ++nr) {
            hubsim::Sensor c = Czujnik(nr);
            c.answers = nr != 2002 || (zdarzenie != "cichy" && zdarzenie != "inny");
            hub->addSensor(c);
        }
        if (zdarzenie == "cisza") {
            hub->setSilent(true);
        } else if (zdarzenie == "inny") {
            hub->setSerial(NR_HUBA + 1);
        } else if (zdarzenie == "pamiec") {
            hub->injectOnce(hubsim::Fault::NoReply, 3);
        }
        const TPrzebiegOdbioru p = PrzebiegOdbioru(*kom, 1, t, NR_HUBA, 3600, {2001, 2002, 2003});
        QTEST(int(p.stan.przerwanie), "przerwanie");
        QCOMPARE(p.kodPamieci == KOD_OK, zdarzenie != "cisza" && zdarzenie != "pamiec");
        if (zdarzenie == "inny") {
            QCOMPARE(p.stan.innyNumer, NR_HUBA + 1);
        }
        QTEST(Odczytane(*hub), "odczytane");
        QTEST(Zadania(*hub, 0x4A, 0xAB), "tozsamosci");
        int bez = 0;
        for (const TProbkaCzujnika& pr : p.probki) {
            bez += pr.wiekS < 0;
        }
        QTEST(bez, "bezOdczytu");
        Rozbierz();
    }

    // The kept log has one line a pass, the identity check after the silent sensor counted in it; the
    // operator's file has every frame.
    void przebiegStreszczonyWDzienniku() {
        Zbuduj();
        hub->addSensor(Czujnik(2001));
        hubsim::Sensor cichy = Czujnik(2002);
        cichy.answers = false;
        hub->addSensor(cichy);
        TDziennikRamek dziennik;
        QVERIFY(dziennik.Otworz(katalog.filePath("operator.log")));
        QVERIFY(dziennik.OtworzStaly(katalog.filePath("staly.log"), 1 << 20));
        kom->UstawDziennik(&dziennik);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(int(PrzebiegOdbioru(*kom, 1, t, NR_HUBA, 3600, {}).stan.przerwanie),
                     int(TPrzerwanieOdbioru::Brak));
        }
        // A frame outside a pass is kept as ever.
        uint32_t numer = 0;
        QCOMPARE(OdczytajNumerRejestratora(*kom, t, numer), KOD_OK);
        kom->UstawDziennik(nullptr);
        QFile staly(katalog.filePath("staly.log"));
        QVERIFY(staly.open(QIODevice::ReadOnly));
        QList<QByteArray> linie = staly.readAll().trimmed().split('\n');
        QCOMPARE(linie.size(), 5);
        for (int i = 0; i < 3; ++i) {
            const QList<QByteArray> pola = linie[i].split(' ');
            QCOMPARE(pola[1], QByteArray("SUM"));
            QCOMPARE(pola[2], QFile::encodeName(katalog.filePath("hub0")));
            // Memory, 2001, 2002 three times unanswered, the identity: 6 sent, 3 answered.
            QVERIFY2(linie[i].endsWith("acceptance pass: 6 frames sent, 3 received"), linie[i].constData());
        }
        QVERIFY2(linie[3].split(' ')[1] == "TX" && linie[4].split(' ')[1] == "RX", linie[3].constData());
        QFile operatora(katalog.filePath("operator.log"));
        QVERIFY(operatora.open(QIODevice::ReadOnly));
        QCOMPARE(int(operatora.readAll().count(" TX ")), int(hub->requestCount()));
        Rozbierz();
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
