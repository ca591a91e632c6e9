// The survey page follows a sensor's changing signal and tells stale readings apart; the acceptance page
// gives exactly the failing sensors with their reasons, and no verdict at all when its hub goes silent or is
// swapped; both stop asking the hub when they are left.

#include "czujnik_testowy.h"
#include "czujniki_model.h"
#include "etykieta_link.h"
#include "jezyk.h"
#include "kontrolka.h"
#include "odbior.h"
#include "pasek_terenu.h"
#include "profil_czasu.h"
#include "stanowisko.h"
#include "strona_czujniki.h"
#include "strona_odbioru.h"
#include "strona_pomiaru.h"
#include "wykres_sygnalu.h"

#include <QElapsedTimer>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTranslator>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

// Readings of sensor `nr` in the hub's log.
size_t OdczytyCzujnika(const hubsim::Hub& hub, uint16_t nr) {
    size_t n = 0;
    for (const auto& z : hub.requests()) {
        n += z.bytes.size() > 6 && z.bytes[1] == 0x46 && z.bytes[2] == 0x30 &&
             (z.bytes[5] << 8 | z.bytes[6]) == nr;
    }
    return n;
}

// When each list pass began: the hub's radio memory reads.
QList<hubsim::Clock::time_point> Przebiegi(const hubsim::Hub& hub) {
    QList<hubsim::Clock::time_point> czasy;
    for (const auto& z : hub.requests()) {
        if (z.bytes.size() > 2 && z.bytes[1] == 0x46 && z.bytes[2] == 0x31) {
            czasy << z.at;
        }
    }
    return czasy;
}

// Where the screenshots go: VELTRA_ZRZUTY when set, else nowhere.
void Zrzut(QWidget* w, const QString& nazwa) {
    const QString katalog = qEnvironmentVariable("VELTRA_ZRZUTY");
    if (!katalog.isEmpty()) {
        QVERIFY(w->grab().save(katalog + QLatin1Char('/') + nazwa));
    }
}

} // namespace

class TestStronyTerenu : public QObject {
    Q_OBJECT

    TStanowisko s;
    QTemporaryDir konfiguracja;

    void OtworzListe() {
        s.w->Kontekst().PokazFunkcjeHuba();
        Kliknij(Kontrolka<TEtykietaLink>(s.w, "lbDalejFunkcje"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->CzekaNaListe(),
                                 10000);
    }

  private slots:
    void initTestCase() {
        QVERIFY(konfiguracja.isValid());
        qputenv("XDG_CONFIG_HOME", konfiguracja.path().toLocal8Bit());
    }
    void init() { s.Przygotuj(); }
    void cleanup() { s.Zatrzymaj(); }

    // The simulator changes the signal every 2 s; the page polls every 1.5 s, so before the next change each
    // value must be on the bar. A double-click on the grid's row opens the survey of that sensor.
    void pomiarNadazaZaSygnalem() {
        hubsim::Sensor c = Czujnik(2001);
        c.ageMinutes = 0;
        c.signalSteps = {25, 60, 90};
        c.signalPeriod = 2000ms;
        s.hub->addSensor(Czujnik(2000));
        s.hub->addSensor(c);
        QElapsedTimer odZmian;
        odZmian.start();
        OtworzListe();
        auto* siatka = Kontrolka<QTableView>(s.w, "JvDBGrid2");
        QCOMPARE(siatka->model()->rowCount(), 2);
        Zrzut(s.w.get(), QStringLiteral("czujniki.png"));
        const QRect wiersz = siatka->visualRect(siatka->model()->index(1, 0));
        QTest::mouseClick(siatka->viewport(), Qt::LeftButton, {}, wiersz.center());
        QTest::mouseDClick(siatka->viewport(), Qt::LeftButton, {}, wiersz.center());
        QCOMPARE(s.w->AktualnaStrona(), QStringLiteral("POMIAR"));
        auto* strona = s.w->Strona<TStronaPomiaru>(TStrona::POMIAR);
        QVERIFY(strona->Odpytuje());
        auto* wskaznik = Kontrolka<TWskaznikSygnalu>(s.w, "WskaznikSygnalu");

        const qint64 start = odZmian.elapsed();
        const QList<int> kroki{25, 60, 90};
        qint64 k = start / 2000 + 1;
        for (int sprawdzone = 0; sprawdzone < 3; ++sprawdzone, ++k) {
            // Within 1.9 s of the change: one poll (1.5 s) and its answer, before the next change at 2 s.
            // Looked for from the change on, so that a late wake-up of the test cannot land past the next
            // one.
            QTest::qWait(int(std::max<qint64>(0, k * 2000 - odZmian.elapsed())));
            QTRY_VERIFY_WITH_TIMEOUT(wskaznik->Sygnal() == kroki[int(k % 3)],
                                     int(std::max<qint64>(0, k * 2000 + 1900 - odZmian.elapsed())));
            QVERIFY(wskaznik->Swiezy());
        }
        QVERIFY(
            Kontrolka<QLabel>(s.w, "LabelWiekOdczytu")->text().startsWith(QStringLiteral("odczyt sprzed ")));
        QVERIFY(Kontrolka<QLabel>(s.w, "LabelWartosci")->text().contains(QStringLiteral("21,5\u00A0°C")));
        Zrzut(s.w.get(), QStringLiteral("pomiar.png"));

        // Only this sensor is asked, and only reads.
        for (const QString& p : s.Polecenia()) {
            QVERIFY2(p == ODCZYT_CZUJNIKA || p == ODCZYT_PAMIECI, qPrintable(p));
        }
        Kliknij(Kontrolka<TEtykietaLink>(s.w, "LabelwsteczPomiar"));
        QCOMPARE(s.w->AktualnaStrona(), QStringLiteral("EKRANCZUJNIKI"));
        QVERIFY(!strona->Odpytuje());
        const size_t odczyty = OdczytyCzujnika(*s.hub, 2001);
        QTest::qWait(ProfilCzasu().odstepPomiaruMs + 300);
        QCOMPARE(OdczytyCzujnika(*s.hub, 2001), odczyty);
    }

    // A reading that has aged past the limit shows as stale, and "Zapisz wynik" keeps only the fresh ones:
    // the weak signal of the stale readings is not in it.
    void nieaktualnyPomijanyWWyniku() {
        hubsim::Sensor c = Czujnik(2002);
        c.ageMinutes = 0;
        // Stale from 0.75 s on (three minutes old); weak from 1 s on, until long after the test.
        c.agingStep = 250ms;
        c.signalSteps = {80, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10};
        c.signalPeriod = 1000ms;
        s.hub->addSensor(c);
        s.w->Kontekst().UstawCzujnikPomiaru(2002);
        s.w->Kontekst().Otworz(TStrona::POMIAR);
        auto* strona = s.w->Strona<TStronaPomiaru>(TStrona::POMIAR);
        QTRY_VERIFY_WITH_TIMEOUT(strona->Probki().size() >= 3, 8000);
        QVERIFY(Kontrolka<QLabel>(s.w, "LabelWiekOdczytu")->text().endsWith(QStringLiteral("nieaktualny")));
        QVERIFY(!Kontrolka<TWskaznikSygnalu>(s.w, "WskaznikSygnalu")->Swiezy());
        Zrzut(s.w.get(), QStringLiteral("pomiar_nieaktualny.png"));
        int swieze = 0;
        int slabe = 0;
        for (const TProbkaCzujnika& p : strona->Probki()) {
            swieze += p.swieza;
            slabe += p.wiersz.sygnal == 10;
            if (p.swieza) {
                QCOMPARE(p.wiersz.sygnal, 80);
            }
        }
        QVERIFY(slabe >= 1);
        QVERIFY(swieze >= 1 && swieze < strona->Probki().size());
        QVERIFY(
            Kontrolka<QLabel>(s.w, "LabelPodsumowanie")
                ->text()
                .startsWith(
                    QStringLiteral("Próbek: %1, aktualnych: %2").arg(strona->Probki().size()).arg(swieze)));
        Kliknij(Kontrolka<QPushButton>(s.w, "ZapiszWynik"));
        const auto& pomiary = s.w->Kontekst().Wizyta().pomiary;
        QCOMPARE(pomiary.size(), 1);
        QCOMPARE(pomiary[0].czujnik, 2002);
        QCOMPARE(pomiary[0].liczba, swieze);
        QCOMPARE(pomiary[0].minSygnal, 80);
        QCOMPARE(pomiary[0].maxSygnal, 80);
        // The window going stops the polling too.
        s.w->close();
        QVERIFY(!strona->Odpytuje());
    }

    // Ten sensors, one at signal 15, one whose reading ages, one silent, and a list that names one more: the
    // three fail with their reasons, the one more is missing, the rest pass.
    void odbiorDziesieciu() {
        for (uint16_t nr = 2001; nr <= 2010; ++nr) {
            hubsim::Sensor c = Czujnik(nr);
            if (nr == 2004) {
                c.signal = 15;
            } else if (nr == 2007) {
                c.ageMinutes = 0;
                c.agingStep = 100ms;
            } else if (nr == 2009) {
                c.answers = false;
            }
            s.hub->addSensor(c);
        }
        s.kom->timeoutStand = 60;
        OtworzListe();
        QTemporaryDir d;
        QFile plik(d.filePath("lista.csv"));
        QVERIFY(plik.open(QIODevice::WriteOnly));
        plik.write(
            "serial;miejsce\n2001;hala\n2002\n2003\n2004\n2005\n2006\n2007\n2008\n2009\n2010\n2011;rampa\n");
        plik.close();
        s.okna = std::make_unique<TOdpowiadacz>();
        s.okna->plik = plik.fileName();
        Kliknij(Kontrolka<TEtykietaLink>(s.w, "LabelListaCzujnikow"));
        QCOMPARE(s.okna->dialogiPlikow.size(), 1);
        QVERIFY(s.w->Kontekst().ListaOczekiwanych().has_value());
        QCOMPARE(s.w->Kontekst().ListaOczekiwanych()->size(), 11);
        Kliknij(Kontrolka<TEtykietaLink>(s.w, "LabelOdbiorInstalacji"));
        QCOMPARE(s.w->AktualnaStrona(), QStringLiteral("ODBIOR"));
        Kontrolka<QSpinBox>(s.w, "CzasOdbioru")->setValue(4);
        Kontrolka<QSpinBox>(s.w, "MaxWiek")->setValue(10);
        s.hub->clearRequests();
        Kliknij(Kontrolka<QPushButton>(s.w, "RozpocznijOdbior"));
        auto* strona = s.w->Strona<TStronaOdbioru>(TStrona::ODBIOR);
        QVERIFY(strona->Trwa());
        QTRY_VERIFY_WITH_TIMEOUT(Kontrolka<QProgressBar>(s.w, "PasekOdbioru")->value() > 0, 2000);
        QTRY_VERIFY_WITH_TIMEOUT(!strona->Trwa(), 20000);

        auto* tabela = Kontrolka<QTableWidget>(s.w, "TabelaOdbioru");
        QMap<QString, QString> niezaliczone;
        int zaliczone = 0;
        for (int r = 0; r < tabela->rowCount(); ++r) {
            if (tabela->item(r, 1)->text() == "ZALICZONY") {
                ++zaliczone;
            } else {
                niezaliczone.insert(tabela->item(r, 0)->text(),
                                    tabela->item(r, 1)->text() + ": " + tabela->item(r, 5)->text());
            }
        }
        QCOMPARE(zaliczone, 7);
        QCOMPARE(niezaliczone.keys(), (QStringList{"2004", "2007", "2009", "2011"}));
        QCOMPARE(niezaliczone["2004"], QStringLiteral("NIEZALICZONY: Sygnał 15 poniżej minimum 30"));
        QVERIFY2(niezaliczone["2007"].startsWith(QStringLiteral("NIEZALICZONY: Odczyt sprzed ")),
                 qPrintable(niezaliczone["2007"]));
        QCOMPARE(niezaliczone["2009"], QStringLiteral("NIEZALICZONY: Brak świeżego odczytu"));
        QCOMPARE(niezaliczone["2011"], QStringLiteral("BRAK: Na liście czujników, brak w rejestratorze"));
        Zrzut(s.w.get(), QStringLiteral("odbior.png"));

        const auto& odbior = s.w->Kontekst().Wizyta().odbior;
        QVERIFY(odbior.has_value());
        QCOMPARE(odbior->czujniki.size(), 10);
        QCOMPARE(odbior->brakujace, QList<int32_t>{2011});
        QCOMPARE(odbior->progi.maxWiekMin, 10);
        QCOMPARE(odbior->sekundy, 4);
        QCOMPARE(WczytajProgiOdbioru().maxWiekMin, 10);
        for (const QString& p : s.Polecenia()) {
            QVERIFY2(p == ODCZYT_CZUJNIKA || p == ODCZYT_PAMIECI || p == TOZSAMOSC, qPrintable(p));
        }
        // A pass at most every 2 s: four seconds hold two, and the identity is asked at the start and the
        // end.
        const auto czasy = Przebiegi(*s.hub);
        QCOMPARE(czasy.size(), 2);
        const auto odstep = std::chrono::duration_cast<std::chrono::milliseconds>(czasy[1] - czasy[0]);
        QVERIFY2(odstep >= 1900ms, qPrintable(QString::number(odstep.count())));
        QCOMPARE(s.Polecenia().first(), TOZSAMOSC);
        QCOMPARE(s.Polecenia().last(), TOZSAMOSC);
    }

    // A short run gives its verdict in the language shown; a run whose hub goes silent, or is swapped for
    // another, two seconds into its thirty ends at once with no verdict, and the verdict of the run before is
    // dropped from the visit.
    void odbiorBezRejestratora_data() {
        QTest::addColumn<QString>("zdarzenie");
        QTest::addColumn<QString>("jezyk");
        QTest::addColumn<QStringList>("slowa");
        QTest::addColumn<QString>("tekst");
        QTest::newRow("cisza") << "cisza"
                               << "pl" << QStringList{"ZALICZONY", "NIEZALICZONY"}
                               << "Przerwano: brak komunikacji";
        QTest::newRow("inny") << "inny"
                              << "pl" << QStringList{"ZALICZONY", "NIEZALICZONY"}
                              << "Przerwano: inny rejestrator";
        QTest::newRow("cisza en") << "cisza"
                                  << "en" << QStringList{"PASS", "FAIL"} << "Aborted: no communication";
        QTest::newRow("inny en") << "inny"
                                 << "en" << QStringList{"PASS", "FAIL"} << "Aborted: another logger";
    }

    void odbiorBezRejestratora() {
        QFETCH(QString, zdarzenie);
        QFETCH(QString, jezyk);
        QFETCH(QStringList, slowa);
        if (jezyk != "pl") {
            // The pages take their texts when they are made.
            s.Zatrzymaj();
            QVERIFY(ZaladujTlumaczenia(*QCoreApplication::instance(), jezyk));
            s.Przygotuj();
        }
        const auto poTescie =
            qScopeGuard([] { qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator*>()); });
        s.hub->addSensor(Czujnik(2001));
        s.hub->addSensor(Czujnik(2002));
        // A silent sensor: each pass then asks who answers, as it cannot tell the sensor from the hub.
        hubsim::Sensor cichy = Czujnik(2003);
        cichy.answers = false;
        s.hub->addSensor(cichy);
        s.kom->timeoutStand = 60;
        OtworzListe();
        Kliknij(Kontrolka<TEtykietaLink>(s.w, "LabelOdbiorInstalacji"));
        auto* strona = s.w->Strona<TStronaOdbioru>(TStrona::ODBIOR);
        auto* tabela = Kontrolka<QTableWidget>(s.w, "TabelaOdbioru");
        auto* stan = Kontrolka<QLabel>(s.w, "LabelStanOdbioru");

        Kontrolka<QSpinBox>(s.w, "CzasOdbioru")->setValue(1);
        Kliknij(Kontrolka<QPushButton>(s.w, "RozpocznijOdbior"));
        QTRY_VERIFY_WITH_TIMEOUT(!strona->Trwa(), 10000);
        QCOMPARE(tabela->rowCount(), 3);
        QStringList werdykty;
        for (int r = 0; r < 3; ++r) {
            werdykty << tabela->item(r, 1)->text();
        }
        QCOMPARE(werdykty, (QStringList{slowa[0], slowa[0], slowa[1]}));
        QVERIFY(s.w->Kontekst().Wizyta().odbior.has_value());

        Kontrolka<QSpinBox>(s.w, "CzasOdbioru")->setValue(30);
        s.hub->clearRequests();
        Kliknij(Kontrolka<QPushButton>(s.w, "RozpocznijOdbior"));
        QElapsedTimer odStartu;
        odStartu.start();
        QTRY_VERIFY_WITH_TIMEOUT(Przebiegi(*s.hub).size() >= 2, 8000);
        if (zdarzenie == "cisza") {
            s.hub->setSilent(true);
        } else {
            s.hub->setSerial(NR_HUBA + 1);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!strona->Trwa(), 10000);
        QVERIFY2(odStartu.elapsed() < 20000, qPrintable(QString::number(odStartu.elapsed())));
        QTEST(stan->text(), "tekst");
        QCOMPARE(tabela->rowCount(), 0);
        QVERIFY(!s.w->Kontekst().Wizyta().odbior.has_value());
        Zrzut(s.w.get(), QStringLiteral("odbior_przerwany_%1_%2.png").arg(zdarzenie, jezyk));
        // Nothing more is asked once it ended.
        const size_t po = s.hub->requestCount();
        QTest::qWait(ProfilCzasu().odstepPrzebiegowOdbioruMs + 300);
        QCOMPARE(s.hub->requestCount(), po);
    }

    // Leaving during a run ends it: no pass is given after the one under way.
    void odbiorPrzerwanyWyjsciem() {
        for (uint16_t nr = 2001; nr <= 2003; ++nr) {
            s.hub->addSensor(Czujnik(nr));
        }
        OtworzListe();
        Kliknij(Kontrolka<TEtykietaLink>(s.w, "LabelOdbiorInstalacji"));
        Kontrolka<QSpinBox>(s.w, "CzasOdbioru")->setValue(60);
        Kliknij(Kontrolka<QPushButton>(s.w, "RozpocznijOdbior"));
        // Into the second pass.
        QTRY_VERIFY_WITH_TIMEOUT(s.hub->requestCount() > 6, 8000);
        Kliknij(Kontrolka<TEtykietaLink>(s.w, "LabelwsteczOdbior"));
        QVERIFY(!s.w->Strona<TStronaOdbioru>(TStrona::ODBIOR)->Trwa());
        QTest::qWait(300);
        const size_t po = s.hub->requestCount();
        QTest::qWait(700);
        QCOMPARE(s.hub->requestCount(), po);
        QVERIFY(!s.w->Kontekst().Wizyta().odbior.has_value());
    }

    void pomiarBezWybranegoCzujnika() {
        s.hub->addSensor(Czujnik(2001));
        OtworzListe();
        Kontrolka<QTableView>(s.w, "JvDBGrid2")->setCurrentIndex({});
        s.okna = std::make_unique<TOdpowiadacz>();
        Kliknij(Kontrolka<TEtykietaLink>(s.w, "LabelPomiarNaMiejscu"));
        QCOMPARE(s.w->AktualnaStrona(), QStringLiteral("EKRANCZUJNIKI"));
        QVERIFY(s.okna->teksty.contains(QStringLiteral("Wybierz czujnik na liście.")));
    }
};

QTEST_MAIN(TestStronyTerenu)
#include "test_strony_terenu.moc"
