#include "czujniki_model.h"
#include "etykieta_link.h"
#include "kontekst_kreatora.h"
#include "kontrolka.h"
#include "profil_czasu.h"
#include "stanowisko.h"
#include "straz_klikniec.h"
#include "strona_czujniki.h"
#include "wyglad.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStyle>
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
    void pelnyRejestrator();
    void sortowanie();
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
    auto* sortowanie = qobject_cast<QSortFilterProxyModel*>(g->model());
    QVERIFY(sortowanie);
    QCOMPARE(sortowanie->sourceModel(), Kontrolka<TMemCzujniki>(s.w, "memczujniki"));
    const QStringList tytuly = {"Nr czujnika",  "Nazwa",  "Rodzaj",  "Wartości",
                                "Czas odczytu", "Sygnał", "Bateria", "Uwagi"};
    const int* szerokosci = TStronaCzujnikow::SzerokosciKolumn;
    QCOMPARE(Kontrolka<TMemCzujniki>(s.w, "memczujniki")->columnCount(), tytuly.size());
    for (int k = 0; k < tytuly.size(); ++k) {
        QCOMPARE(Kontrolka<TMemCzujniki>(s.w, "memczujniki")->headerData(k, Qt::Horizontal).toString(),
                 tytuly[k]);
        if (szerokosci[k] > 0) {
            QCOMPARE(g->columnWidth(k), szerokosci[k]);
        }
    }
    // Two lines a row, so that nothing in a cell is cut; the titles keep the design's one line.
    QCOMPARE(g->verticalHeader()->defaultSectionSize(), TStronaCzujnikow::WysokoscWiersza(g->font()));
    QVERIFY(g->verticalHeader()->defaultSectionSize() >= 2 * QFontMetrics(g->font()).height());
    QCOMPARE(g->horizontalHeader()->height(), 29);
    // Inside the page's margins, with every column and the scroll bar of a full hub.
    QCOMPARE(g->x(), Wyglad::Margines);
    QCOMPARE(g->x() + g->width(), Wyglad::SzerokoscStrony - Wyglad::Margines);
    int kolumny = 2 * g->frameWidth() + g->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, g);
    for (int k = 0; k < tytuly.size(); ++k) {
        kolumny += g->columnWidth(k);
    }
    QVERIFY2(kolumny <= g->width(), qPrintable(QString::number(kolumny)));
    QCOMPARE(g->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(g->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    // Only the name column takes an edit; the model refuses it elsewhere.
    QVERIFY(g->editTriggers() & QAbstractItemView::DoubleClicked);
    QVERIFY(g->isSortingEnabled());
    // With the scroll bar showing, every column still fits the grid, and the grid the page.
    int razem = 0;
    for (int k = 0; k < tytuly.size(); ++k) {
        razem += g->columnWidth(k);
    }
    QVERIFY(razem + g->style()->pixelMetric(QStyle::PM_ScrollBarExtent) <= g->width());
    QVERIFY(g->x() >= 0 && g->geometry().right() < Wyglad::SzerokoscStrony);
    // Cells a pixel smaller than the titles: every value and mark of a row fits its two lines.
    QCOMPARE(g->font().pixelSize(), 14);
    QCOMPARE(g->horizontalHeader()->font().pixelSize(), 15);

    s.hub->addSensor(Czujnik(4711));
    OtworzListe();
    QTRY_VERIFY_WITH_TIMEOUT(!s.w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->CzekaNaListe(), 5000);
    for (int k = 0; k < tytuly.size(); ++k) {
        const auto wyrownanie = Kontrolka<TMemCzujniki>(s.w, "memczujniki")
                                    ->index(0, k)
                                    .data(Qt::TextAlignmentRole)
                                    .value<Qt::Alignment>();
        QCOMPARE(wyrownanie & Qt::AlignHorizontal_Mask,
                 k == TMemCzujniki::KolWartosci ? Qt::AlignRight : Qt::AlignLeft);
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
    // The list opens at its top with the first row current: a deletion without a click offers that sensor.
    QCOMPARE(Kontrolka<QTableView>(s.w, "JvDBGrid2")->currentIndex().row(), numery.isEmpty() ? -1 : 0);
}

void TestListaCzujnikow::komorki_data() {
    QTest::addColumn<int>("rodzaj");
    QTest::addColumn<int>("wartosc");
    QTest::addColumn<int>("bajt");
    QTest::addColumn<int>("trzecia");
    QTest::addColumn<QString>("nazwaRodzaju");
    QTest::addColumn<QString>("wartosci");
    // A value holds together: its number, unit and label are joined by no-break spaces.
    const auto razem = [](QString t) { return t.replace(QLatin1Char(' '), QChar(0x00A0)); };
    // The test runs in a Polish locale: the decimal separator is a comma. Byte 5 (7) shows for every kind and
    // the third value for the temperature kind, each named by its place.
    const QString piaty = razem("Pomiar 4: 7");
    QTest::newRow("temperatura i wilgotnosc")
        << 0 << 215 << 48 << -123 << "Temperatura i wilgotność"
        << razem("21,5 °C") + "; " + razem("48 %") + "; " + razem("Pomiar 3: -12,3") + "; " + piaty;
    QTest::newRow("wilgotnosc rowna zero") << 0 << -95 << 0 << 0 << "Temperatura i wilgotność"
                                           << razem("-9,5 °C") + "; " + razem("Pomiar 3: 0") + "; " + piaty;
    QTest::newRow("blad czujnika") << 0 << -3000 << 50 << -3000 << "Temperatura i wilgotność"
                                   << razem("błąd czujnika") + "; " + razem("50 %") + "; " +
                                          razem("Pomiar 3: błąd czujnika") + "; " + piaty;
    QTest::newRow("dokladnie -300") << 6 << -300 << 0 << 0 << "Wartość skalowana"
                                    << "-300; " + piaty;
    QTest::newRow("ponizej -300") << 6 << -3001 << 1 << 0 << "Wartość skalowana" << piaty;
    QTest::newRow("licznik") << 4 << 0 << 0 << 0 << "Licznik"
                             << "1234567; " + piaty;
    QTest::newRow("wejscie dwustanowe") << 9 << 0 << 1 << 0 << "Wejście dwustanowe"
                                        << "1; " + piaty;
}

void TestListaCzujnikow::komorki() {
    QFETCH(int, rodzaj);
    QFETCH(int, wartosc);
    QFETCH(int, bajt);
    QFETCH(int, trzecia);
    QFETCH(QString, nazwaRodzaju);
    QFETCH(QString, wartosci);
    hubsim::Sensor c = Czujnik(4711, static_cast<int16_t>(wartosc), static_cast<uint8_t>(bajt));
    c.kind = static_cast<uint8_t>(rodzaj);
    c.third = static_cast<int16_t>(trzecia);
    c.counter = 1234567;
    c.aux = 7;
    s.hub->addSensor(c);
    OtworzListe();
    QTRY_VERIFY_WITH_TIMEOUT(!s.w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->CzekaNaListe(), 5000);
    QCOMPARE(Kontrolka<TMemCzujniki>(s.w, "memczujniki")->rowCount(), 1);
    QCOMPARE(Kolumna(TMemCzujniki::KolRodzaj), QStringList{nazwaRodzaju});
    QCOMPARE(Kolumna(TMemCzujniki::KolWartosci), QStringList{wartosci});
    QCOMPARE(Kolumna(TMemCzujniki::KolSygnal), QStringList{"92"});
    QCOMPARE(Kolumna(TMemCzujniki::KolBateria), QStringList{"85"});
    QCOMPARE(Kolumna(TMemCzujniki::KolUwagi), QStringList{""});
    QVERIFY(!Kolumna(TMemCzujniki::KolCzasOdczytu).first().isEmpty());
}

// A full hub: every row can be reached, the header counts them, and the rows the installer must look at
// say why.
void TestListaCzujnikow::pelnyRejestrator() {
    for (uint16_t nr = 1; nr <= 64; ++nr) {
        hubsim::Sensor c = Czujnik(uint16_t(1000 + nr));
        if (nr == 10) {
            c.ageMinutes = 120;
        }
        if (nr == 20) {
            c.signal = 0;
        }
        s.hub->addSensor(c);
    }
    OtworzListe();
    QTRY_VERIFY_WITH_TIMEOUT(!s.w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->CzekaNaListe(), 20000);
    QCOMPARE(Kontrolka<TMemCzujniki>(s.w, "memczujniki")->rowCount(), 64);
    QCOMPARE(Kontrolka<QLabel>(s.w, "LabelLiczbaCzujnikow")->text(), QStringLiteral("Czujniki (64)"));
    auto* g = Kontrolka<QTableView>(s.w, "JvDBGrid2");
    QVERIFY(g->verticalScrollBar()->isVisible());
    QVERIFY(g->verticalScrollBar()->maximum() > 0);
    // The first row is current and in sight: the grid opened at its top.
    QCOMPARE(g->currentIndex().row(), 0);
    QCOMPARE(g->verticalScrollBar()->value(), 0);
    QCOMPARE(g->rowAt(0), 0);
    const QStringList uwagi = Kolumna(TMemCzujniki::KolUwagi);
    QCOMPARE(uwagi.count(QString()), 62);
    QCOMPARE(uwagi.at(9), QStringLiteral("stary odczyt"));
    QCOMPARE(uwagi.at(19), QStringLiteral("brak sygnału"));
}

// A click on a title sorts; the model keeps the hub's order, and the removal asks about the row the
// operator sees chosen, not the one at that place before the sort.
void TestListaCzujnikow::sortowanie() {
    const QList<QPair<uint16_t, uint8_t>> czujniki{{4711, 40}, {4712, 90}, {4713, 10}, {4714, 60}};
    for (const auto& [nr, sygnal] : czujniki) {
        hubsim::Sensor c = Czujnik(nr);
        c.signal = sygnal;
        s.hub->addSensor(c);
    }
    TOdpowiadacz odpowiadacz;
    s.w->Pokaz(TStrona::EKRANCZUJNIKI);
    QTest::qWait(ProfilCzasu().czasNaZastanowienieMs);
    s.w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->PokazListe();
    QTRY_VERIFY_WITH_TIMEOUT(!s.w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->CzekaNaListe(), 5000);
    auto* g = Kontrolka<QTableView>(s.w, "JvDBGrid2");
    const auto widoczne = [g](int k) {
        QStringList t;
        for (int r = 0; r < g->model()->rowCount(); ++r) {
            t << g->model()->index(r, k).data().toString();
        }
        return t;
    };
    // Unsorted until asked: the hub's order.
    QCOMPARE(widoczne(TMemCzujniki::KolNrSeryjny), (QStringList{"4711", "4712", "4713", "4714"}));
    auto* naglowek = g->horizontalHeader();
    const QPoint sygnal(naglowek->sectionViewportPosition(TMemCzujniki::KolSygnal) + 10,
                        naglowek->height() / 2);
    QTest::mouseClick(naglowek->viewport(), Qt::LeftButton, {}, sygnal);
    // Numbers sort as numbers: 10 before 40 before 60 before 90.
    QCOMPARE(widoczne(TMemCzujniki::KolNrSeryjny), (QStringList{"4713", "4711", "4714", "4712"}));
    QTest::mouseClick(naglowek->viewport(), Qt::LeftButton, {}, sygnal);
    QCOMPARE(widoczne(TMemCzujniki::KolNrSeryjny), (QStringList{"4712", "4714", "4711", "4713"}));
    QCOMPARE(Kolumna(TMemCzujniki::KolNrSeryjny), (QStringList{"4711", "4712", "4713", "4714"}));

    // The second row on screen is 4714; in the hub's order the second is 4712.
    g->setCurrentIndex(g->model()->index(1, TMemCzujniki::KolNrSeryjny));
    odpowiadacz.odpowiedz = QStringLiteral("Tak");
    Kliknij(Kontrolka<QPushButton>(s.w, "SpeedButton1"));
    QTRY_COMPARE_WITH_TIMEOUT(odpowiadacz.teksty.size(), 2, 10000);
    QCOMPARE(odpowiadacz.teksty.front(), QStringLiteral("Czy usunąć czujnik? 4714"));
    QVERIFY(!s.hub->sensor(4714));
    QVERIFY(s.hub->sensor(4712));
    QCOMPARE(s.w->Kontekst().Wizyta().usuniete, QList<int32_t>{4714});
    QTRY_VERIFY_WITH_TIMEOUT(!s.w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->CzekaNaListe(), 5000);
    // The sort the operator chose stays through the new list pass.
    QCOMPARE(widoczne(TMemCzujniki::KolNrSeryjny), (QStringList{"4712", "4711", "4713"}));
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
    // The silent sensor keeps its number and says why the rest of its row is empty.
    for (const int k : {TMemCzujniki::KolRodzaj, TMemCzujniki::KolWartosci, TMemCzujniki::KolCzasOdczytu,
                        TMemCzujniki::KolSygnal, TMemCzujniki::KolBateria}) {
        QCOMPARE(Kontrolka<TMemCzujniki>(s.w, "memczujniki")->index(1, k).data().toString(), QString());
        QVERIFY(!Kontrolka<TMemCzujniki>(s.w, "memczujniki")->index(0, k).data().toString().isEmpty());
    }
    QCOMPARE(Kontrolka<TMemCzujniki>(s.w, "memczujniki")->index(1, TMemCzujniki::KolUwagi).data().toString(),
             QStringLiteral("brak odczytu"));
    QCOMPARE(Kontrolka<TMemCzujniki>(s.w, "memczujniki")->index(0, TMemCzujniki::KolUwagi).data().toString(),
             QString());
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
    // The removal acts only a moment after its page showed: the page is up that long before the pass.
    s.w->Pokaz(TStrona::EKRANCZUJNIKI);
    QTest::qWait(ProfilCzasu().czasNaZastanowienieMs);
    s.w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->PokazListe();
    QVERIFY(s.w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->CzekaNaListe());
    QCOMPARE(Kontrolka<TMemCzujniki>(s.w, "memczujniki")->rowCount(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(Kontrolka<TMemCzujniki>(s.w, "memczujniki")->rowCount() > 0, 5000);
    QVERIFY(s.w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->CzekaNaListe());
    QVERIFY(Kontrolka<TMemCzujniki>(s.w, "memczujniki")->rowCount() < 3);
    const QString wybrany = Kolumna(TMemCzujniki::KolNrSeryjny).first();
    QCOMPARE(Kontrolka<QTableView>(s.w, "JvDBGrid2")->currentIndex().row(), 0);

    Kliknij(s.w->findChild<QPushButton*>(przycisk));
    if (przycisk == QLatin1String("SpeedButton3")) {
        QCOMPARE(Kontrolka<TMemCzujniki>(s.w, "memczujniki")->rowCount(), 0);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!s.w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->CzekaNaListe(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(s.w->Kontekst().ZleceniaWToku(), 0, 10000);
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
