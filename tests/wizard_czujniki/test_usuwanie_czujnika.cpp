/*
 * Drives the wizard's sensor-list page against a simulated hub and checks sensor deletion end to
 * end. Most tests follow the same steps: put sensors into the hub, open the list through
 * OtworzListe, note the request count, then click the delete button with scripted dialog answers.
 * They then compare the dialog texts, the named requests sent after that count, and the serial
 * numbers left in the list model. czujnikWPamieci instead calls CzujnikWPamieciRejestratora
 * directly on memory slots filled by hand. Other cases cover refusal, hub faults, a different hub
 * on the port, and clicking or leaving while a deletion is still running.
 */
#include "czujniki_model.h"
#include "etykieta_link.h"
#include "kontekst_kreatora.h"
#include "kontrolka.h"
#include "stanowisko.h"
#include "strona_czujniki.h"

#include <QPushButton>
#include <QSet>
#include <QTableView>

// Deleting a sensor from EKRANCZUJNIKI, and the radio-memory check that judges the deletion.
class TestUsuwanieCzujnika : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test runs init before and cleanup after every test function and every data row, so each
    // row starts from a fresh Przygotuj.
    void init() { s.Przygotuj(); }
    void cleanup() { s.Zatrzymaj(); }

    void czujnikWPamieci_data();
    void czujnikWPamieci();
    void pustaLista();
    void bezZgody_data();
    void bezZgody();
    void usuniecie_data();
    void usuniecie();
    void przyciskiCzekajaNaUsuniecie();
    void wyjscieWTrakcieUsuwania_data();
    void wyjscieWTrakcieUsuwania();

  private:
    void OtworzListe();
    QStringList Numery() const;

    TStanowisko s;
};

// Waits for both the list pass and all outstanding jobs, each up to 5000 ms, so request counts
// taken afterwards cover only the step under test.
void TestUsuwanieCzujnika::OtworzListe() {
    s.w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->PokazListe();
    QTRY_VERIFY_WITH_TIMEOUT(!s.w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->CzekaNaListe(), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(s.w->Kontekst().ZleceniaWToku(), 0, 5000);
}

// Reads the serial column of the "memczujniki" model row by row, giving the list in display order,
// e.g. {"4711", "4712"}.
QStringList TestUsuwanieCzujnika::Numery() const {
    QStringList numery;
    for (int r = 0; r < Kontrolka<TMemCzujniki>(s.w, "memczujniki")->rowCount(); ++r) {
        numery << Kontrolka<TMemCzujniki>(s.w, "memczujniki")
                      ->index(r, TMemCzujniki::KolNrSeryjny)
                      .data()
                      .toString();
    }
    return numery;
}

void TestUsuwanieCzujnika::czujnikWPamieci_data() {
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("zawartosc");
    QTest::addColumn<int>("numer");
    QTest::addColumn<bool>("cichy");
    QTest::addColumn<bool>("jest");
    // The first two rows check that a match is found at both ends of the 64-slot memory, 63 and 0.
    QTest::newRow("w ostatnim slocie") << 63 << 4711 << 4711 << false << true;
    QTest::newRow("w pierwszym slocie") << 0 << 4711 << 4711 << false << true;
    QTest::newRow("inny numer") << 63 << 4711 << 4712 << false << false;
    // 0xFFFF equals 65535, yet the row expects no match, so a slot holding 0xFFFF never counts as
    // a sensor; the same holds for 0x0000 against 0.
    QTest::newRow("FFFF nie pasuje do 65535") << 10 << 0xFFFF << 65535 << false << false;
    QTest::newRow("0000 nie pasuje do 0") << 10 << 0x0000 << 0 << false << false;
    // 4711 + 65536 = 70247, whose low 16 bits are 4711; expecting false shows the number is not
    // cut to 16 bits before comparing.
    QTest::newRow("numer ponad 16 bitow") << 10 << 4711 << 4711 + 65536 << false << false;
    // Sensor 4712 is not in memory, but a hub that never answers still yields true, so a failed
    // read counts as the sensor being present.
    QTest::newRow("nieudany odczyt") << 63 << 4711 << 4712 << true << true;
}

void TestUsuwanieCzujnika::czujnikWPamieci() {
    QFETCH(int, slot);
    QFETCH(int, zawartosc);
    QFETCH(int, numer);
    QFETCH(bool, cichy);
    QFETCH(bool, jest);
    // Fills every slot with 0xFFFF first, so only the one slot set by the row can match.
    for (int k = 0; k < 64; ++k) {
        s.hub->setSlot(k, 0xFFFF);
    }
    s.hub->setSlot(slot, static_cast<uint16_t>(zawartosc));
    s.hub->setSilent(cichy);
    QCOMPARE(CzujnikWPamieciRejestratora(s.w->Komunikacja(), 1, s.w->Kontekst().Hub().t, numer), jest);
    // Through the retry wrapper: a failed read was asked three times.
    QCOMPARE(s.hub->requestCount(), size_t(cichy ? 3 : 1));
}

void TestUsuwanieCzujnika::pustaLista() {
    OtworzListe();
    QCOMPARE(Kontrolka<TMemCzujniki>(s.w, "memczujniki")->rowCount(), 0);
    // With an empty list, the request count must not change: the "Brak czujnika" message comes
    // without any request to the hub.
    const size_t przed = s.hub->requestCount();
    TOdpowiadacz odpowiadacz;
    Kliknij(Kontrolka<QPushButton>(s.w, "SpeedButton1"));
    QTRY_COMPARE(odpowiadacz.teksty, QStringList{"Brak czujnika"});
    QTRY_COMPARE(s.w->Kontekst().ZleceniaWToku(), 0);
    QCOMPARE(s.hub->requestCount(), przed);
}

void TestUsuwanieCzujnika::bezZgody_data() {
    QTest::addColumn<QString>("odpowiedz");
    QTest::newRow("Nie") << "Nie";
    // An empty answer stands for closing the question; it must act like "Nie", with no request
    // sent and the list unchanged.
    QTest::newRow("zamkniecie pytania") << "";
}

void TestUsuwanieCzujnika::bezZgody() {
    QFETCH(QString, odpowiedz);
    s.hub->addSensor(Czujnik(4711));
    OtworzListe();
    const size_t przed = s.hub->requestCount();
    TOdpowiadacz odpowiadacz({odpowiedz});
    Kliknij(Kontrolka<QPushButton>(s.w, "SpeedButton1"));
    QTRY_COMPARE(odpowiadacz.teksty, QStringList{"Czy usunąć czujnik? 4711"});
    QTRY_COMPARE(s.w->Kontekst().ZleceniaWToku(), 0);
    QCOMPARE(s.hub->requestCount(), przed);
    QCOMPARE(Numery(), QStringList{"4711"});
    // A refused deletion leaves the buttons working.
    Kliknij(Kontrolka<QPushButton>(s.w, "SpeedButton3"));
    // SpeedButton3 starting a new list wait proves the page left its busy state after the refusal.
    QVERIFY(s.w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->CzekaNaListe());
}

void TestUsuwanieCzujnika::usuniecie_data() {
    QTest::addColumn<QString>("rejestrator");
    QTest::addColumn<int>("klikniety");
    QTest::addColumn<QString>("komunikat");
    QTest::addColumn<QStringList>("poUsunieciu");
    const QString usuniety = QStringLiteral("Czujnik został usunięty");
    const QString brak = QStringLiteral("UWAGA! Brak komunkacji z centralką");
    // Without a click the current row is the first one listed: the list opens at its top.
    QTest::newRow("usuwa pierwszy") << "usuwa" << -1 << usuniety << QStringList{"4712", "5120"};
    // Row index 2 of {4711, 4712, 5120} is 5120.
    QTest::newRow("usuwa wskazany") << "usuwa" << 2 << usuniety << QStringList{"4711", "4712"};
    QTest::newRow("czujnik zostaje w pamieci")
        << "zostawia" << -1 << brak << QStringList{"4711", "4712", "5120"};
    QTest::newRow("rejestrator milknie po identyfikacji")
        << "milknie" << -1 << brak << QStringList{"4711", "4712", "5120"};
    // No answer to the identity check is the lost link, not another hub: the wizard stays on the list.
    QTest::newRow("rejestrator milczy") << "milczy" << -1 << brak << QStringList{"4711", "4712", "5120"};
    QTest::newRow("inny rejestrator na tym samym porcie")
        << "inny" << -1 << INNY_REJESTRATOR << QStringList{"4711", "4712", "5120"};
}

void TestUsuwanieCzujnika::usuniecie() {
    QFETCH(QString, rejestrator);
    QFETCH(int, klikniety);
    QFETCH(QString, komunikat);
    QFETCH(QStringList, poUsunieciu);
    for (uint16_t nr : {4711, 4712, 5120}) {
        s.hub->addSensor(Czujnik(nr));
    }
    OtworzListe();
    if (klikniety >= 0) {
        QTableView* g = Kontrolka<QTableView>(s.w, "JvDBGrid2");
        QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier,
                          g->visualRect(g->model()->index(klikniety, 0)).center());
    }
    // This mapping from a click to "5120" holds only because the single clicking row clicks row 2.
    const QString nr = klikniety >= 0 ? QStringLiteral("5120") : QStringLiteral("4711");
    if (rejestrator == QLatin1String("zostawia")) {
        // The hub confirms the removal, but its radio memory still lists the sensor.
        hubsim::Hub* hub = s.hub.get();
        // Matches one request by its second and third bytes and, when it arrives, writes the
        // sensor's number into slot 2, so the memory check after the removal still finds it.
        hub->setRequestObserver([hub, nr](const hubsim::LoggedRequest& r) {
            if (r.bytes.size() > 2 && r.bytes[1] == 0x46 && r.bytes[2] == 0x31) {
                hub->setSlot(2, nr.toUShort());
            }
        });
    } else if (rejestrator == QLatin1String("milczy")) {
        s.hub->setSilent(true);
    } else if (rejestrator == QLatin1String("milknie")) {
        // The identity answers; the removal's two attempts and the memory read's three do not.
        s.hub->injectOnce(hubsim::Fault::None);
        s.hub->injectOnce(hubsim::Fault::NoReply, 5);
    } else if (rejestrator == QLatin1String("inny")) {
        s.hub->setSerial(54321);
    }
    const size_t przed = s.hub->requestCount();
    TOdpowiadacz odpowiadacz({QStringLiteral("Tak"), QStringLiteral("OK")});
    Kliknij(Kontrolka<QPushButton>(s.w, "SpeedButton1"));
    QTRY_COMPARE_WITH_TIMEOUT(odpowiadacz.teksty,
                              (QStringList{QStringLiteral("Czy usunąć czujnik? ") + nr, komunikat}), 10000);
    // Only the "milczy" row set silence; turning it off lets the list wait and later requests be
    // answered.
    s.hub->setSilent(false);
    QTRY_VERIFY_WITH_TIMEOUT(!s.w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->CzekaNaListe(), 5000);
    // Cleared here so the observer cannot rewrite slot 2 during later requests or rows.
    s.hub->setRequestObserver(nullptr);

    const QStringList polecenia = Polecenia(*s.hub, przed);
    if (komunikat == INNY_REJESTRATOR) {
        // Nothing but identity requests: the check, then the new USB search the wizard went back to.
        QTRY_COMPARE_WITH_TIMEOUT(s.w->AktualnaStrona(), QStringLiteral("USB"), 5000);
        QCOMPARE(QSet<QString>(polecenia.begin(), polecenia.end()), QSet<QString>{TOZSAMOSC});
        QCOMPARE(Numery(), poUsunieciu);
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(s.w->Kontekst().ZleceniaWToku(), 0, 5000);
    // With no identity answer, the only requests are identity attempts, the page stays put and the
    // list is untouched.
    if (rejestrator == QLatin1String("milczy")) {
        QCOMPARE(s.w->AktualnaStrona(), QStringLiteral("EKRANCZUJNIKI"));
        QCOMPARE(QSet<QString>(polecenia.begin(), polecenia.end()), QSet<QString>{TOZSAMOSC});
        QCOMPARE(Numery(), poUsunieciu);
        return;
    }
    QVERIFY(polecenia.size() >= 3);
    QCOMPARE(polecenia.first(), TOZSAMOSC);
    QCOMPARE(polecenia[1], USUN_CZUJNIK);
    // The removal is the request right after the identity one. Bytes 5 and 6 carry the sensor
    // number high byte first, e.g. 4711 = 0x1267 gives 0x12, 0x67 and 5120 = 0x1400 gives 0x14,
    // 0x00.
    const hubsim::Bytes usun = s.hub->requests()[przed + 1].bytes;
    QCOMPARE(hubsim::Bytes(usun.begin() + 5, usun.begin() + 7),
             (hubsim::Bytes{static_cast<uint8_t>(nr.toInt() >> 8), static_cast<uint8_t>(nr.toInt() & 0xFF)}));
    const bool udane = komunikat.startsWith(QLatin1String("Czujnik"));
    // A performed removal is followed by a new list pass; a doubtful one leaves the list as it was.
    QCOMPARE(polecenia.count(ODCZYT_CZUJNIKA), udane ? 2 : 0);
    QCOMPARE(Numery(), poUsunieciu);
    // After any outcome, the reading label must be hidden and the busy cursor restored.
    QVERIFY(!Kontrolka<QLabel>(s.w, "Labeltrwaodczyt")->isVisible());
    QVERIFY(!QApplication::overrideCursor());
}

void TestUsuwanieCzujnika::przyciskiCzekajaNaUsuniecie() {
    for (uint16_t nr : {4711, 4712}) {
        s.hub->addSensor(Czujnik(nr));
    }
    OtworzListe();
    // A 100 ms reply delay keeps the deletion running long enough for the clicks below to land
    // during it.
    s.hub->setReplyDelay(std::chrono::milliseconds(100));
    const size_t przed = s.hub->requestCount();
    // The third "Tak" would answer a second delete question; the expected texts below hold only
    // two, proving the repeated click asked nothing.
    TOdpowiadacz odpowiadacz({QStringLiteral("Tak"), QStringLiteral("OK"), QStringLiteral("Tak")});
    Kliknij(Kontrolka<QPushButton>(s.w, "SpeedButton1"));
    QTRY_COMPARE(odpowiadacz.teksty.size(), 1);
    QVERIFY(Kontrolka<QLabel>(s.w, "Labeltrwaodczyt")->isVisible());
    QVERIFY(QApplication::overrideCursor());
    // Meanwhile the page's buttons do nothing.
    Kliknij(Kontrolka<QPushButton>(s.w, "SpeedButton1"));
    Kliknij(Kontrolka<QPushButton>(s.w, "SpeedButton3"));
    Kliknij(Kontrolka<QPushButton>(s.w, "SpeedButton2"));
    QCOMPARE(s.w->AktualnaStrona(), QStringLiteral("EKRANCZUJNIKI"));
    QTRY_COMPARE_WITH_TIMEOUT(odpowiadacz.teksty.size(), 2, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!s.w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->CzekaNaListe(), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(s.w->Kontekst().ZleceniaWToku(), 0, 5000);
    QCOMPARE(odpowiadacz.teksty, (QStringList{"Czy usunąć czujnik? 4711", "Czujnik został usunięty"}));
    // After the removal, the memory check is followed by a full list pass: identity, memory read
    // and one sensor read for the one remaining sensor.
    QCOMPARE(Polecenia(*s.hub, przed), (QStringList{TOZSAMOSC, USUN_CZUJNIK, ODCZYT_PAMIECI, TOZSAMOSC,
                                                    ODCZYT_PAMIECI, ODCZYT_CZUJNIKA}));
    QCOMPARE(Numery(), QStringList{"4712"});
    QVERIFY(!QApplication::overrideCursor());
}

void TestUsuwanieCzujnika::wyjscieWTrakcieUsuwania_data() {
    QTest::addColumn<bool>("zamknij");
    QTest::newRow("< Wstecz") << false;
    QTest::newRow("zamkniecie okna") << true;
}

void TestUsuwanieCzujnika::wyjscieWTrakcieUsuwania() {
    QFETCH(bool, zamknij);
    s.hub->addSensor(Czujnik(4711));
    OtworzListe();
    s.hub->setReplyDelay(std::chrono::milliseconds(100));
    const size_t przed = s.hub->requestCount();
    TOdpowiadacz odpowiadacz({QStringLiteral("Tak"), QStringLiteral("OK")});
    Kliknij(Kontrolka<QPushButton>(s.w, "SpeedButton1"));
    QTRY_COMPARE(odpowiadacz.teksty.size(), 1);
    QVERIFY(QApplication::overrideCursor());
    if (zamknij) {
        s.w->close();
        // Destroying the window while the deletion is pending must still restore the override
        // cursor.
        s.w.reset();
        QVERIFY(!QApplication::overrideCursor());
        return;
    }
    Kliknij(Kontrolka<TEtykietaLink>(s.w, "LabelwsteczCzujniki"));
    QCOMPARE(s.w->AktualnaStrona(), QStringLiteral("WYBORFUNKCJI"));
    QTRY_COMPARE_WITH_TIMEOUT(odpowiadacz.teksty.size(), 2, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(s.w->Kontekst().ZleceniaWToku(), 0, 5000);
    // The result is told, but the operator is not pulled back to the list.
    QCOMPARE(odpowiadacz.teksty.last(), QStringLiteral("Czujnik został usunięty"));
    QCOMPARE(s.w->AktualnaStrona(), QStringLiteral("WYBORFUNKCJI"));
    // Leaving the page stops the work after the second identity request: no memory read or sensor
    // read follows, unlike the case that stays on the list.
    QCOMPARE(Polecenia(*s.hub, przed), (QStringList{TOZSAMOSC, USUN_CZUJNIK, ODCZYT_PAMIECI, TOZSAMOSC}));
    QVERIFY(!QApplication::overrideCursor());
}

// Both variables are set before QApplication is built, since Qt picks its platform plugin then;
// offscreen needs no display. The moc include at the end is required because Q_OBJECT is declared
// in this .cpp file.
int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VELTRA_NO_SYSTEM_PORTS", "1");
    QApplication aplikacja(argc, argv);
    TestUsuwanieCzujnika test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_usuwanie_czujnika.moc"
