#include "czujniki_model.h"
#include "etykieta_link.h"
#include "kontekst_kreatora.h"
#include "kontrolka.h"
#include "stanowisko.h"
#include "straz_klikniec.h"
#include "strona_czujniki.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

// The sensor list of EKRANCZUJNIKI against the simulated hub: which rows a pass gives, what the cells
// show, and that nothing runs into a pass already under way.
class TestListaCzujnikow : public QObject {
    Q_OBJECT

  private slots:
    void init() { s.Przygotuj(); }
    void cleanup() { s.Zatrzymaj(); }

    void siatka();
    void wiersze_data();
    void wiersze();
    void komorki_data();
    void komorki();
    void czujnikBezOdczytuMaWiersz_data();
    void czujnikBezOdczytuMaWiersz();
    void przyciskiDzialajaWTrakciePrzebiegu_data();
    void przyciskiDzialajaWTrakciePrzebiegu();

  private:
    void OtworzListe();
    QStringList Kolumna(int k) const;

    TStanowisko s;
};

void TestListaCzujnikow::OtworzListe() {
    s.w->Kontekst().PokazFunkcjeHuba();
    Kliknij(Kontrolka<TEtykietaLink>(s.w, "lbDalejFunkcje"));
    QCOMPARE(s.w->AktualnaStrona(), QStringLiteral("EKRANCZUJNIKI"));
}

QStringList TestListaCzujnikow::Kolumna(int k) const {
    QStringList kolumna;
    for (int r = 0; r < Kontrolka<TMemCzujniki>(s.w, "memczujniki")->rowCount(); ++r) {
        kolumna << Kontrolka<TMemCzujniki>(s.w, "memczujniki")->index(r, k).data().toString();
    }
    return kolumna;
}

void TestListaCzujnikow::siatka() {
    QTableView* g = Kontrolka<QTableView>(s.w, "JvDBGrid2");
    QCOMPARE(g->model(), Kontrolka<TMemCzujniki>(s.w, "memczujniki"));
    const QStringList tytuly = {"Nr czujnika", "Czas odczytu", "Pomiar 1", "Pomiar 2",
                                "Pomiar 3",    "Pomiar 4",     "Sygnał",   "Bateria"};
    const int szerokosci[] = {-1, 191, 92, 97, 96, 98, 61, 69};
    QCOMPARE(Kontrolka<TMemCzujniki>(s.w, "memczujniki")->columnCount(), tytuly.size());
    for (int k = 0; k < tytuly.size(); ++k) {
        QCOMPARE(Kontrolka<TMemCzujniki>(s.w, "memczujniki")->headerData(k, Qt::Horizontal).toString(),
                 tytuly[k]);
        if (szerokosci[k] > 0) {
            QCOMPARE(g->columnWidth(k), szerokosci[k]);
        }
    }
    QCOMPARE(g->verticalHeader()->defaultSectionSize(), 29);
    QCOMPARE(g->horizontalHeader()->height(), 29);
    QCOMPARE(g->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(g->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(g->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(g->font().pixelSize(), 19);

    s.hub->addSensor(Czujnik(4711));
    OtworzListe();
    QTRY_VERIFY_WITH_TIMEOUT(!s.w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->CzekaNaListe(), 5000);
    for (int k = 0; k < tytuly.size(); ++k) {
        const auto wyrownanie = Kontrolka<TMemCzujniki>(s.w, "memczujniki")
                                    ->index(0, k)
                                    .data(Qt::TextAlignmentRole)
                                    .value<Qt::Alignment>();
        const bool pomiar = k >= TMemCzujniki::KolPomiar1 && k <= TMemCzujniki::KolPomiar4;
        QCOMPARE(wyrownanie & Qt::AlignHorizontal_Mask, pomiar ? Qt::AlignRight : Qt::AlignLeft);
    }
}

void TestListaCzujnikow::wiersze_data() {
    QTest::addColumn<QList<int>>("sloty");
    QTest::addColumn<QStringList>("numery");
    QTest::addColumn<QStringList>("polecenia");
    const QList<int> pelne(64, 0);
    QList<int> sloty = pelne;
    sloty[0] = 0xFFFF;
    sloty[1] = 4711;
    sloty[2] = 0x0000;
    sloty[5] = 4711;
    sloty[63] = 5120;
    QTest::newRow("puste sloty i numer w dwoch slotach")
        << sloty << QStringList{"4711", "5120"}
        << QStringList{ODCZYT_PAMIECI, ODCZYT_CZUJNIKA, ODCZYT_CZUJNIKA};
    QList<int> puste(64, 0xFFFF);
    puste[7] = 0;
    QTest::newRow("rejestrator bez czujnikow") << puste << QStringList{} << QStringList{ODCZYT_PAMIECI};
}

void TestListaCzujnikow::wiersze() {
    QFETCH(QList<int>, sloty);
    QFETCH(QStringList, numery);
    QFETCH(QStringList, polecenia);
    for (int k = 0; k < sloty.size(); ++k) {
        s.hub->setSlot(k, static_cast<uint16_t>(sloty[k]));
    }
    for (const QString& nr : numery) {
        s.hub->setSensor(Czujnik(nr.toUShort()));
    }
    OtworzListe();
    QTRY_VERIFY_WITH_TIMEOUT(!s.w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->CzekaNaListe(), 5000);
    // One pass was enough: it counted as successful.
    QCOMPARE(Polecenia(*s.hub), polecenia);
    QCOMPARE(Kolumna(TMemCzujniki::KolNrSeryjny), numery);
    QVERIFY(!Kontrolka<QLabel>(s.w, "Labeltrwaodczyt")->isVisible());
    QVERIFY(!QApplication::overrideCursor());
    // The current row is the last one appended, so a deletion offers the last listed sensor.
    QCOMPARE(Kontrolka<QTableView>(s.w, "JvDBGrid2")->currentIndex().row(), numery.size() - 1);
}

void TestListaCzujnikow::komorki_data() {
    QTest::addColumn<int>("rodzaj");
    QTest::addColumn<int>("wartosc");
    QTest::addColumn<int>("bajt");
    QTest::addColumn<int>("trzecia");
    QTest::addColumn<QStringList>("pomiary");
    // The test runs in a Polish locale: the decimal separator is a comma.
    QTest::newRow("temperatura i wilgotnosc")
        << 0 << 215 << 48 << -123 << QStringList{"21,5", "48", "-12,3", "7"};
    QTest::newRow("wilgotnosc rowna zero") << 0 << -95 << 0 << 0 << QStringList{"-9,5", "", "0", "7"};
    QTest::newRow("blad czujnika") << 0 << -3000 << 50 << -3000 << QStringList{"", "50", "", "7"};
    QTest::newRow("dokladnie -300") << 6 << -300 << 0 << 0 << QStringList{"-300", "", "0", "7"};
    QTest::newRow("ponizej -300") << 6 << -3001 << 1 << 0 << QStringList{"", "", "0", "7"};
    QTest::newRow("licznik") << 4 << 0 << 0 << 0 << QStringList{"1234567", "", "0", "7"};
}

void TestListaCzujnikow::komorki() {
    QFETCH(int, rodzaj);
    QFETCH(int, wartosc);
    QFETCH(int, bajt);
    QFETCH(int, trzecia);
    QFETCH(QStringList, pomiary);
    hubsim::Sensor c = Czujnik(4711, static_cast<int16_t>(wartosc), static_cast<uint8_t>(bajt));
    c.kind = static_cast<uint8_t>(rodzaj);
    c.third = static_cast<int16_t>(trzecia);
    c.counter = 1234567;
    c.aux = 7;
    s.hub->addSensor(c);
    OtworzListe();
    QTRY_VERIFY_WITH_TIMEOUT(!s.w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->CzekaNaListe(), 5000);
    QCOMPARE(Kontrolka<TMemCzujniki>(s.w, "memczujniki")->rowCount(), 1);
    QStringList widziane;
    for (int k = TMemCzujniki::KolPomiar1; k <= TMemCzujniki::KolPomiar4; ++k) {
        widziane << Kontrolka<TMemCzujniki>(s.w, "memczujniki")->index(0, k).data().toString();
    }
    QCOMPARE(widziane, pomiary);
    QCOMPARE(Kolumna(TMemCzujniki::KolSygnal), QStringList{"92"});
    QCOMPARE(Kolumna(TMemCzujniki::KolBateria), QStringList{"85"});
    QVERIFY(!Kolumna(TMemCzujniki::KolCzasOdczytu).first().isEmpty());
}

void TestListaCzujnikow::czujnikBezOdczytuMaWiersz_data() {
    QTest::addColumn<bool>("milczyOstatni");
    QTest::newRow("milczy czujnik w srodku") << false;
    QTest::newRow("milczy ostatni czujnik") << true;
}

void TestListaCzujnikow::czujnikBezOdczytuMaWiersz() {
    QFETCH(bool, milczyOstatni);
    hubsim::Sensor cichy = Czujnik(4712);
    cichy.answers = false;
    s.hub->addSensor(Czujnik(4711));
    s.hub->addSensor(cichy);
    if (!milczyOstatni) {
        s.hub->addSensor(Czujnik(4713));
    }
    OtworzListe();
    const QStringList numery =
        milczyOstatni ? QStringList{"4711", "4712"} : QStringList{"4711", "4712", "4713"};
    QTRY_COMPARE_WITH_TIMEOUT(Kolumna(TMemCzujniki::KolNrSeryjny), numery, 5000);
    // The silent sensor keeps its number; every other cell of its row is empty.
    for (int k = TMemCzujniki::KolCzasOdczytu; k < TMemCzujniki::LiczbaKolumn; ++k) {
        QCOMPARE(Kontrolka<TMemCzujniki>(s.w, "memczujniki")->index(1, k).data().toString(), QString());
        QVERIFY(!Kontrolka<TMemCzujniki>(s.w, "memczujniki")->index(0, k).data().toString().isEmpty());
    }
    if (milczyOstatni) {
        // The last sensor asked did not answer: the pass failed and is repeated, as before.
        QTRY_VERIFY_WITH_TIMEOUT(s.hub->requestCount() >= 2 * 5 + 1, 10000);
        QVERIFY(s.w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->CzekaNaListe());
        QCOMPARE(Kolumna(TMemCzujniki::KolNrSeryjny), numery);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(!s.w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->CzekaNaListe(),
                                 5000);
        // One memory read, one reading each, two more attempts for the silent one.
        QCOMPARE(s.hub->requestCount(), size_t(1 + 3 + 2));
    }
}

void TestListaCzujnikow::przyciskiDzialajaWTrakciePrzebiegu_data() {
    QTest::addColumn<QString>("przycisk");
    QTest::newRow("Odśwież") << "SpeedButton3";
    QTest::newRow("Usuń wybrany czujnik") << "SpeedButton1";
    QTest::newRow("Dodaj czujniki") << "SpeedButton2";
}

// Rows come in as the pass reads them; a button pressed meanwhile stops the pass after its current sensor
// and then acts.
void TestListaCzujnikow::przyciskiDzialajaWTrakciePrzebiegu() {
    QFETCH(QString, przycisk);
    for (uint16_t nr : {4711, 4712, 4713}) {
        s.hub->addSensor(Czujnik(nr));
    }
    s.hub->setReplyDelay(std::chrono::milliseconds(150));
    TOdpowiadacz odpowiadacz({QStringLiteral("Tak"), QStringLiteral("OK")});
    // The removal acts only a second after its page showed: the page is up that long before the pass.
    s.w->Pokaz(TStrona::EKRANCZUJNIKI);
    QTest::qWait(TStrazKlikniec::CzasNaZastanowienieMs);
    s.w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->PokazListe();
    QVERIFY(s.w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->CzekaNaListe());
    QCOMPARE(Kontrolka<TMemCzujniki>(s.w, "memczujniki")->rowCount(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(Kontrolka<TMemCzujniki>(s.w, "memczujniki")->rowCount() > 0, 5000);
    QVERIFY(s.w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->CzekaNaListe());
    QVERIFY(Kontrolka<TMemCzujniki>(s.w, "memczujniki")->rowCount() < 3);
    const QString wybrany = Kolumna(TMemCzujniki::KolNrSeryjny).last();
    QCOMPARE(Kontrolka<QTableView>(s.w, "JvDBGrid2")->currentIndex().row(),
             Kontrolka<TMemCzujniki>(s.w, "memczujniki")->rowCount() - 1);

    Kliknij(s.w->findChild<QPushButton*>(przycisk));
    if (przycisk == QLatin1String("SpeedButton3")) {
        QCOMPARE(Kontrolka<TMemCzujniki>(s.w, "memczujniki")->rowCount(), 0);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!s.w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->CzekaNaListe(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(s.w->Kontekst().Lacze().Oczekujace(), 0, 10000);
    const QStringList polecenia = Polecenia(*s.hub);
    if (przycisk == QLatin1String("SpeedButton3")) {
        QCOMPARE(polecenia.count(ODCZYT_PAMIECI), 2);
        QVERIFY(polecenia.count(ODCZYT_CZUJNIKA) < 6);
        QCOMPARE(Kolumna(TMemCzujniki::KolNrSeryjny), (QStringList{"4711", "4712", "4713"}));
    } else if (przycisk == QLatin1String("SpeedButton1")) {
        QCOMPARE(odpowiadacz.teksty, (QStringList{QStringLiteral("Czy usunąć czujnik? ") + wybrany,
                                                  QStringLiteral("Czujnik został usunięty")}));
        QVERIFY(!s.hub->sensor(wybrany.toUShort()));
        QStringList zostaly{"4711", "4712", "4713"};
        zostaly.removeOne(wybrany);
        QCOMPARE(Kolumna(TMemCzujniki::KolNrSeryjny), zostaly);
        // The first pass did not read every sensor before the removal went out.
        const qsizetype usun = polecenia.indexOf(USUN_CZUJNIK);
        QVERIFY(usun > 0);
        QVERIFY(polecenia.mid(0, usun).count(ODCZYT_CZUJNIKA) < 3);
    } else {
        QCOMPARE(s.w->AktualnaStrona(), QStringLiteral("WLACZCZUJNIKI"));
        QVERIFY(polecenia.count(ODCZYT_CZUJNIKA) < 3);
        QCOMPARE(polecenia.mid(polecenia.size() - 4),
                 (QStringList{TOZSAMOSC, KONIEC_SZUKANIA, TRYB_SZUKANIA, TOZSAMOSC}));
        QVERIFY(odpowiadacz.teksty.isEmpty());
    }
    QVERIFY(!QApplication::overrideCursor());
}

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VELTRA_NO_SYSTEM_PORTS", "1");
    QApplication aplikacja(argc, argv);
    TestListaCzujnikow test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_lista_czujnikow.moc"
