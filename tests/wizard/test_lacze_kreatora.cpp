#include "bajty.h"
#include "etykieta_link.h"
#include "hubsim.h"
#include "kafel.h"
#include "komunikacja.h"
#include "komunikat.h"
#include "kontekst_kreatora.h"
#include "kontrolka.h"
#include "kreator_na_pty.h"
#include "okna_modalne.h"
#include "okno_kreatora.h"
#include "pole_liczby.h"
#include "pomocnicze.h"
#include "porty.h"
#include "profil_czasu.h"
#include "stale.h"
#include "straz_klikniec.h"
#include "strona_czas.h"
#include "strona_czujniki.h"
#include "strona_siec.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <memory>

// The wizard's own hub conversations against the simulated hub on a real pseudo-terminal.
class TestLaczeKreatora : public QObject, private TKreatorNaPty {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void odczytSieciPrzedStronaSieci_data();
    void odczytSieciPrzedStronaSieci();
    void listaPowtarzanaDoSkutku();
    void wyjscieKonczyPowtorzenia_data();
    void wyjscieKonczyPowtorzenia();
    void wyjscieNieCzekaNaCalyPrzebieg_data();
    void wyjscieNieCzekaNaCalyPrzebieg();
    void rejestratorZamienionyNaPorcie_data();
    void rejestratorZamienionyNaPorcie();

  private:
    void PokazWyborFunkcji();
};

void TestLaczeKreatora::init() {
    Zbuduj();
    if (QTest::currentTestFailed()) {
        return;
    }
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
}

void TestLaczeKreatora::cleanup() {
    Rozbierz();
}

void TestLaczeKreatora::PokazWyborFunkcji() {
    w->Kontekst().PokazFunkcjeHuba();
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("WYBORFUNKCJI"));
}

void TestLaczeKreatora::odczytSieciPrzedStronaSieci_data() {
    QTest::addColumn<bool>("cichy");
    QTest::newRow("rejestrator odpowiada") << false;
    QTest::newRow("rejestrator milczy") << true;
}

void TestLaczeKreatora::odczytSieciPrzedStronaSieci() {
    QFETCH(bool, cichy);
    std::array<uint8_t, 220> rekord{};
    const uint8_t ip[4] = {192, 168, 1, 50};
    std::memcpy(rekord.data(), ip, 4);
    rekord[83] = 1;
    rekord[154] = 7;
    hub->setNetRecord(rekord);
    hub->setSilent(cichy);
    eth_config_t dotychczasowe;
    std::memset(&dotychczasowe, 0xAB, sizeof dotychczasowe);
    w->Strona<TStronaSieci>(TStrona::USTAWSIECLOUD)->FUstawieniaLAN = dotychczasowe;

    TOdpowiadacz okna;

    PokazWyborFunkcji();
    Kliknij(Kontrolka<TKafel>(w, "Imagesiec"));
    Kliknij(Kontrolka<TEtykietaLink>(w, "lbDalejFunkcje"));
    // The read runs on the link thread: the page waits with the hourglass, and a second click adds nothing.
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("WYBORFUNKCJI"));
    QVERIFY(QApplication::overrideCursor());
    Kliknij(Kontrolka<TEtykietaLink>(w, "lbDalejFunkcje"));
    QTRY_COMPARE_WITH_TIMEOUT(w->Kontekst().ZleceniaWToku(), 0, 15000);
    QTRY_VERIFY(!QApplication::overrideCursor());

    const eth_config_t& wynik = w->Strona<TStronaSieci>(TStrona::USTAWSIECLOUD)->FUstawieniaLAN;
    if (cichy) {
        // A record that was not read never reaches the page, whose "Dalej >" would write it back whole.
        QTRY_COMPARE(okna.teksty, QStringList{QStringLiteral("UWAGA! Brak komunkacji z centralką")});
        QCOMPARE(w->AktualnaStrona(), QStringLiteral("WYBORFUNKCJI"));
        QCOMPARE(std::memcmp(&wynik, &dotychczasowe, sizeof wynik), 0);
        QCOMPARE(hub->requestCount(), size_t(3));
    } else {
        QCOMPARE(w->AktualnaStrona(), QStringLiteral("USTAWSIECLOUD"));
        QVERIFY(okna.teksty.isEmpty());
        QCOMPARE(std::memcmp(&wynik, rekord.data(), sizeof wynik), 0);
        QCOMPARE(hub->requestCount(), size_t(1));
    }
}

void TestLaczeKreatora::listaPowtarzanaDoSkutku() {
    // More silent replies than one pass's attempts, so the first pass fails and the list is read again.
    hub->injectOnce(hubsim::Fault::NoReply, 4);
    PokazWyborFunkcji();
    Kliknij(Kontrolka<TEtykietaLink>(w, "lbDalejFunkcje"));
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("EKRANCZUJNIKI"));
    QVERIFY(Kontrolka<QLabel>(w, "Labeltrwaodczyt")->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->CzekaNaListe(), 10000);
    QCOMPARE(hub->requestCount(), size_t(5));
    QVERIFY(!Kontrolka<QLabel>(w, "Labeltrwaodczyt")->isVisible());
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("EKRANCZUJNIKI"));
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(w->Kontekst().ZleceniaWToku(), 0);
}

void TestLaczeKreatora::wyjscieKonczyPowtorzenia_data() {
    QTest::addColumn<QString>("wyjscie");
    QTest::newRow("< Wstecz") << "LabelwsteczCzujniki";
    QTest::newRow("Dalej >") << "Label35";
    QTest::newRow("zamkniecie okna") << QString();
}

void TestLaczeKreatora::wyjscieKonczyPowtorzenia() {
    QFETCH(QString, wyjscie);
    hub->setSilent(true);
    w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->PokazListe();
    // Several passes have failed: the wizard keeps asking.
    QTRY_VERIFY_WITH_TIMEOUT(hub->requestCount() >= 5, 10000);
    QVERIFY(w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->CzekaNaListe());
    if (wyjscie.isEmpty()) {
        w->close();
        w.reset();
    } else {
        Kliknij(w->findChild<QStackedWidget*>("Strony")->currentWidget()->findChild<TEtykietaLink*>(wyjscie));
        QVERIFY(!w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->CzekaNaListe());
        QVERIFY(!Kontrolka<QLabel>(w, "Labeltrwaodczyt")->isVisible());
        QCOMPARE(w->AktualnaStrona(), wyjscie == QLatin1String("Label35") ? QStringLiteral("EKRANKONCOWY")
                                                                          : QStringLiteral("WYBORFUNKCJI"));
        QTRY_COMPARE_WITH_TIMEOUT(w->Kontekst().ZleceniaWToku(), 0, 15000);
    }
    QVERIFY(!QApplication::overrideCursor());
    const size_t po = hub->requestCount();
    QTest::qWait(1200);
    QCOMPARE(hub->requestCount(), po);
}

void TestLaczeKreatora::wyjscieNieCzekaNaCalyPrzebieg_data() {
    QTest::addColumn<bool>("zamknij");
    QTest::newRow("< Wstecz") << false;
    QTest::newRow("zamkniecie okna") << true;
}

void TestLaczeKreatora::wyjscieNieCzekaNaCalyPrzebieg() {
    QFETCH(bool, zamknij);
    // Twenty sensors that never answer: one pass would take about twenty seconds of retries.
    constexpr int LICZBA = 20;
    for (int i = 0; i < LICZBA; ++i) {
        hubsim::Sensor s;
        s.serial = static_cast<uint16_t>(3000 + i);
        s.answers = false;
        hub->addSensor(s);
    }
    w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->PokazListe();
    QVERIFY(hub->waitForRequests(3, std::chrono::seconds(10)));
    if (zamknij) {
        w->close();
        w.reset();
    } else {
        Kliknij(Kontrolka<TEtykietaLink>(w, "LabelwsteczCzujniki"));
        QTRY_COMPARE_WITH_TIMEOUT(w->Kontekst().ZleceniaWToku(), 0, 30000);
    }
    // The pass stops after the sensor it is asking, not after all of them.
    QVERIFY(hub->requestCount() < size_t(1 + 2 * 3));
}

void TestLaczeKreatora::rejestratorZamienionyNaPorcie_data() {
    QTest::addColumn<QString>("funkcja");
    QTest::newRow("zapis sieci") << "Imagesiec";
    QTest::newRow("ustawienie zegara") << "Imageczas";
    QTest::newRow("usuniecie czujnika") << "Imageczujniki";
}

// The cable moves to another hub between two pages: the same port now leads to hub B, which answers at
// the same bus address. B gets the identity request and nothing else; the wizard goes back to the search.
void TestLaczeKreatora::rejestratorZamienionyNaPorcie() {
    QFETCH(QString, funkcja);
    const QString sciezka = katalog.filePath(QStringLiteral("hub0"));
    hub->addSensor({.serial = 4711, .value = 234, .humidity = 55});
    hub->setNetRecord({});
    // The removal's question gets "Tak"; every other box its only button.
    TOdpowiadacz okna;
    okna.odpowiedz = QStringLiteral("Tak");
    PokazWyborFunkcji();
    Kliknij(w->findChild<TKafel*>(funkcja));
    Kliknij(Kontrolka<TEtykietaLink>(w, "lbDalejFunkcje"));
    QTRY_VERIFY_WITH_TIMEOUT(w->AktualnaStrona() != QLatin1String("WYBORFUNKCJI") &&
                                 !w->Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->CzekaNaListe(),
                             5000);
    QTRY_COMPARE_WITH_TIMEOUT(w->Kontekst().ZleceniaWToku(), 0, 5000);
    // The clock page's own read of the hub's clock is done before the other hub comes, as is the pause
    // before a write control acts.
    QTRY_VERIFY_WITH_TIMEOUT(funkcja != QLatin1String("Imageczas") ||
                                 w->Strona<TStronaCzasu>(TStrona::USTAWCZAS)->FczasCentr > 0,
                             5000);
    QTest::qWait(ProfilCzasu().czasNaZastanowienieMs);

    hubsim::Hub b(54321, SOFT_HUBA, 1);
    b.addSensor({.serial = 4711, .value = 234, .humidity = 55});
    b.setClock({2021, 6, 1, 12, 0, 0});
    const auto rekordB = b.netRecord();
    pty.reset();
    pty = std::make_unique<hubsim::PtyEndpoint>(&b, sciezka.toStdString());

    if (funkcja == QLatin1String("Imagesiec")) {
        Kliknij(Kontrolka<TIntEdit>(w, "IntEditPanId"));
        // In place of the value, not after it: a PAN ID out of range would stop the write before the link.
        QTest::keyClick(Kontrolka<TIntEdit>(w, "IntEditPanId"), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(Kontrolka<TIntEdit>(w, "IntEditPanId"), QStringLiteral("3"));
        Kliknij(Kontrolka<TEtykietaLink>(w, "Label165"));
    } else if (funkcja == QLatin1String("Imageczas")) {
        Kliknij(Kontrolka<QPushButton>(w, "SpeedButton4"));
    } else {
        Kliknij(Kontrolka<QPushButton>(w, "SpeedButton1"));
    }
    QTRY_VERIFY_WITH_TIMEOUT(okna.teksty.contains(INNY_REJESTRATOR), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(w->AktualnaStrona(), QStringLiteral("USB"), 5000);
    for (const hubsim::LoggedRequest& r : b.requests()) {
        QCOMPARE(Bajty(r.bytes).left(3).toHex(' '), QByteArray("f6 4a ab"));
    }
    QVERIFY(b.requestCount() > 0);
    QVERIFY(b.netRecord() == rekordB);
    QVERIFY(b.netWrites().empty());
    QVERIFY(b.sensor(4711).has_value());
    QVERIFY(std::abs(b.clockOffset().count()) > 86400);
    QCOMPARE(b.restarts(), 0);
    // The new search finds hub B on the same port.
    QTRY_VERIFY_WITH_TIMEOUT(
        Kontrolka<QLabel>(w, "LabelStatusUSB")->text().startsWith(QStringLiteral("połączono z urządzeniem")),
        10000);
    w.reset();
    pty.reset();
}

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VELTRA_NO_SYSTEM_PORTS", "1");
    QApplication aplikacja(argc, argv);
    TestLaczeKreatora test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_lacze_kreatora.moc"
