/*
 * Drives the real wizard's USB scan against simulated hubs, each reached through a pseudo-terminal
 * in a temporary folder that the port list reads from VELTRA_PORTS. Each test adds ports with
 * DodajPort, publishes them with UstawPorty, walks to the scan page with Szukaj, and then checks
 * the page, the found-hubs model and each hub's log of timed requests. init builds a fresh
 * communication object with short timeouts and a wizard on it, and cleanup tears them down in a
 * fixed order. Two further tests check port classification without the wizard: one watches device
 * opens with inotify, the other builds a miniature sysfs tree.
 */
#include "etykieta_link.h"
#include "hubsim.h"
#include "klik.h"
#include "komunikacja.h"
#include "kontekst_kreatora.h"
#include "kontrolka.h"
#include "okno_kreatora.h"
#include "porty.h"
#include "stale.h"
#include "strona_wyboru_polaczenia.h"
#include "wyglad.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The identity request every probe sends: address 246, service function, extended register.
const hubsim::Bytes ZAPYTANIE_SONDY = hubsim::buildFrame(246, 0x4A, 0xAB);

// Upper bound for every QTRY wait whose result depends on probes, retries or timers.
constexpr int CZAS_MS = 15000;

} // namespace

// The USB scan of the real wizard against simulated hubs and silent ports on pseudo-terminals.
class TestPolaczenie : public QObject {
    Q_OBJECT

  private slots:
    // Sets VELTRA_NO_SYSTEM_PORTS for the whole run. skanOmijaPortyPozaUSB is the one test that
    // unsets it, and it puts the variable back itself.
    void initTestCase();
    void init();
    void cleanup();

    void jedenRejestrator_data();
    void jedenRejestrator();
    void typIWersja_data();
    void typIWersja();
    void dwaRejestratory_data();
    void dwaRejestratory();
    void brakRejestratoraPowtarzaAzDoPodlaczenia();
    void wsteczPodczasSkanu_data();
    void wsteczPodczasSkanu();
    void wsteczIDalejPodczasSondy();
    void dalejPrzyCzekajacymPowtorzeniu();
    void zamkniecieWTrakcieSkanu();
    void skanOmijaPortyPozaUSB();
    void urzadzenieUSB_data();
    void urzadzenieUSB();

  private:
    // A port with a hub that answers (serial != 0) or a silent one (serial 0) whose requests are still
    // logged.
    hubsim::Hub* DodajPort(uint32_t serial, uint32_t soft = SOFT_HUBA);
    // Publishes every path added so far and checks that the port list returns them in the same
    // order. Call it after the last DodajPort of a step; a scan or retry that is already running
    // reads the new list on its next pass.
    void UstawPorty();
    void Szukaj();
    // Column use as the tests read it: 0 serial, 1 display name, 2 soft, 3 type, 4 LAN address
    // (empty on USB), 5 port index, 6 port name.
    QString Pole(int wiersz, int kolumna) const {
        return Kontrolka<QStandardItemModel>(w, "memNoweCentrale")->item(wiersz, kolumna)->text();
    }

    // Lives as long as the test object, so port paths from different tests share it; DodajPort's
    // counter keeps those paths from repeating.
    QTemporaryDir katalog;
    // huby, porty and sciezki grow together, so index i in each refers to the i-th DodajPort of
    // the current test.
    std::vector<std::unique_ptr<hubsim::Hub>> huby;
    std::vector<std::unique_ptr<hubsim::PtyEndpoint>> porty;
    QStringList sciezki;
    std::unique_ptr<TFkomunikacja> kom;
    std::unique_ptr<TFWizardNew> w;
};

void TestPolaczenie::initTestCase() {
    QVERIFY(katalog.isValid());
    qputenv("VELTRA_NO_SYSTEM_PORTS", "1");
}

// Clearing VELTRA_PORTS keeps one test's ports out of the next test. The short stand timeout and
// read interval make each attempt on a silent port take only about a tenth of a second.
void TestPolaczenie::init() {
    qputenv("VELTRA_PORTS", "");
    kom = std::make_unique<TFkomunikacja>();
    kom->timeoutStand = 100;
    kom->ReadInterval = 30;
    kom->PauzaBleduMs = 5;
    kom->UstawParametry();
    w = std::make_unique<TFWizardNew>(*kom);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
}

// The wizard goes before kom because it was built on a reference to *kom. The endpoints go before
// the hubs because each PtyEndpoint was given a raw pointer to its Hub.
void TestPolaczenie::cleanup() {
    w.reset();
    kom.reset();
    porty.clear();
    huby.clear();
    sciezki.clear();
}

// The static counter keeps counting across tests, so a new path never reuses the name of an
// endpoint from an earlier test. A serial of 0 builds a hub numbered 1 and marks it silent. The
// returned pointer stays owned by huby and is valid until cleanup.
hubsim::Hub* TestPolaczenie::DodajPort(uint32_t serial, uint32_t soft) {
    static int licznik = 0;
    const QString sciezka = katalog.filePath(QStringLiteral("port%1").arg(licznik++));
    huby.push_back(std::make_unique<hubsim::Hub>(serial == 0 ? 1 : serial, soft, 1));
    huby.back()->setSilent(serial == 0);
    porty.push_back(std::make_unique<hubsim::PtyEndpoint>(huby.back().get(), sciezka.toStdString()));
    sciezki << sciezka;
    return huby.back().get();
}

void TestPolaczenie::UstawPorty() {
    qputenv("VELTRA_PORTS", sciezki.join(QLatin1Char(':')).toLocal8Bit());
    QCOMPARE(PodajNazwyPortow(), sciezki);
}

// From the start page through "Kabel USB" to the scan page, as the operator goes.
void TestPolaczenie::Szukaj() {
    Kliknij(Kontrolka<TEtykietaLink>(w, "Label5"));
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("PLUS_PODLACZENIA"));
    Kliknij(Kontrolka<TEtykietaLink>(w, "Label11"));
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("USB"));
    // The scan must already be running when the USB page opens, and it must show the wait cursor
    // while it runs.
    QVERIFY(w->Strona<TStronaWyboruPolaczenia>(TStrona::PLUS_PODLACZENIA)->SzukaRejestratorow());
    QCOMPARE(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor,
             Qt::WaitCursor);
}

// cichePrzed counts the silent ports placed before the hub and ciche counts all silent ports. For
// "przed cichym" (0, 1), no port comes before the hub and one comes after it.
void TestPolaczenie::jedenRejestrator_data() {
    QTest::addColumn<int>("cichePrzed");
    QTest::addColumn<int>("ciche");
    QTest::newRow("sam") << 0 << 0;
    QTest::newRow("za dwoma cichymi") << 2 << 2;
    QTest::newRow("przed cichym") << 0 << 1;
}

void TestPolaczenie::jedenRejestrator() {
    QFETCH(int, cichePrzed);
    QFETCH(int, ciche);
    for (int i = 0; i < cichePrzed; ++i) {
        DodajPort(0);
    }
    hubsim::Hub* hub = DodajPort(NR_HUBA, SOFT_HUBA);
    const QString sciezkaHuba = sciezki.last();
    // Adds the remaining ciche - cichePrzed silent ports after the hub. For "za dwoma cichymi" the
    // loop runs from 2 to 2, so it adds none.
    for (int i = cichePrzed; i < ciche; ++i) {
        DodajPort(0);
    }
    UstawPorty();

    Szukaj();
    // The found state names the port the hub answered on.
    QTRY_COMPARE_WITH_TIMEOUT(Kontrolka<QLabel>(w, "LabelStatusUSB")->text(),
                              QStringLiteral("połączono z urządzeniem: ") + sciezkaHuba, CZAS_MS);
    QTRY_VERIFY(!w->Strona<TStronaWyboruPolaczenia>(TStrona::PLUS_PODLACZENIA)->SzukaRejestratorow());
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(Kontrolka<QLabel>(w, "LabelStatusUSB")->palette().color(QPalette::WindowText),
             Wyglad::KolorPolaczenia);
    QCOMPARE(Kontrolka<TEtykietaLink>(w, "btnDalejUSB")->Kolor(), Wyglad::KolorLinku);
    QVERIFY(Kontrolka<TEtykietaLink>(w, "btnDalejUSB")->isEnabled());
    QCOMPARE(Kontrolka<TEtykietaLink>(w, "btnDalejUSB")->tag(), 1);
    QVERIFY(Kontrolka<QProgressBar>(w, "ProgressBar2")->isHidden());
    // Found is not chosen: "Dalej >" makes it the chosen hub, on the port it answered on.
    QCOMPARE(w->Kontekst().Hub().nr_seryjny, 0);
    Kliknij(Kontrolka<TEtykietaLink>(w, "btnDalejUSB"));
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("WYBORFUNKCJI"));
    // On USB, choosing a hub stores the index of its port together with the fixed speed 12 and RS
    // address 1.
    QCOMPARE(w->Kontekst().Hub().t.port, IndeksPortu(sciezkaHuba));
    QCOMPARE(w->Kontekst().Hub().t.predkosc, 12);
    QCOMPARE(w->Kontekst().Hub().adresRS, 1);
    QCOMPARE(w->Kontekst().Hub().NumerSeryjny(), NR_HUBA);
    QCOMPARE(Kontrolka<QStandardItemModel>(w, "memNoweCentrale")->rowCount(), 1);
    QCOMPARE(Pole(0, 5), QString::number(IndeksPortu(sciezkaHuba)));
    QVERIFY(!Kontrolka<QTimer>(w, "TimerSzukajcentrali")->isActive());

    // All ports are probed at once: every first request comes before any silent port's last attempt.
    auto pierwsze = hubsim::Clock::time_point::min();
    auto ostatnie = hubsim::Clock::time_point::max();
    for (const auto& h : huby) {
        const auto log = h->requests();
        QVERIFY(!log.empty());
        pierwsze = std::max(pierwsze, log.front().at);
        if (h.get() != hub) {
            ostatnie = std::min(ostatnie, log.back().at);
        }
    }
    QVERIFY(pierwsze < ostatnie || ciche == 0);

    // Each port got the same probe, three attempts where nothing answered, also after the hub was found.
    QCOMPARE(hub->requestCount(), size_t(1));
    QVERIFY(hub->requests()[0].bytes == ZAPYTANIE_SONDY);
    for (const auto& h : huby) {
        if (h.get() != hub) {
            QCOMPARE(h->requestCount(), size_t(3));
            QVERIFY(h->requests()[0].bytes == ZAPYTANIE_SONDY);
        }
    }

    Kliknij(Kontrolka<TEtykietaLink>(w, "btnDalejUSB"));
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("WYBORFUNKCJI"));
    QCOMPARE(Kontrolka<QLabel>(w, "LabelRejFunkcje")->text(),
             QStringLiteral("Rejestrator: 12345 Typ: KLD-02-HD Soft: 258"));
    QVERIFY(!QApplication::activeModalWidget());
}

// The rows expect the soft version from the word's low 16 bits, for example 0x0102 = 258 and
// 0xABCD = 43981. The type comes from the second byte 0x34 combined with the top byte. Any other
// second byte, or a zero word, gives VELTRA.
void TestPolaczenie::typIWersja_data() {
    QTest::addColumn<uint>("slowo");
    QTest::addColumn<QString>("typ");
    QTest::addColumn<QString>("soft");
    QTest::newRow("0x34 z 2") << 0x02340102u << "KLD-02-HD-GSM"
                              << "258";
    QTest::newRow("0x34 z 3") << 0x03340009u << "KLD-02-HD"
                              << "9";
    QTest::newRow("0x34 z 7") << 0x0734ABCDu << "KLD-02-ECO"
                              << "43981";
    QTest::newRow("inny rodzaj") << 0x033CFFFFu << "VELTRA"
                                 << "65535";
    QTest::newRow("rodzaj 0") << 0x00000000u << "VELTRA"
                              << "0";
}

void TestPolaczenie::typIWersja() {
    QFETCH(uint, slowo);
    QFETCH(QString, typ);
    QFETCH(QString, soft);
    // The word goes into the hub's soft argument, so the scan reports it back exactly as the hub
    // sends it.
    DodajPort(4321, slowo);
    UstawPorty();
    Szukaj();
    QTRY_COMPARE_WITH_TIMEOUT(Kontrolka<TEtykietaLink>(w, "btnDalejUSB")->tag(), 1, CZAS_MS);
    QCOMPARE(Pole(0, 1), QStringLiteral("Rejestrator 4321"));
    QCOMPARE(Pole(0, 2), soft);
    QCOMPARE(Pole(0, 3), typ);
    QCOMPARE(Pole(0, 4), QString());
    Kliknij(Kontrolka<TEtykietaLink>(w, "btnDalejUSB"));
    QCOMPARE(Kontrolka<QLabel>(w, "LabelRejFunkcje")->text(),
             QStringLiteral("Rejestrator: 4321 Typ: %1 Soft: %2").arg(typ, soft));
}

// A row of -1 means no row is clicked, and "Dalej >" takes the row chosen from the start, row 1.
void TestPolaczenie::dwaRejestratory_data() {
    QTest::addColumn<int>("wiersz");
    QTest::newRow("pierwszy wiersz") << 0;
    QTest::newRow("drugi wiersz") << 1;
    QTest::newRow("bez wyboru: wiersz podswietlony") << -1;
}

void TestPolaczenie::dwaRejestratory() {
    QFETCH(int, wiersz);
    DodajPort(0);
    // The two hubs sit at indices 1 and 3, each after a silent port. The model lists them in that
    // order, 111 first.
    DodajPort(111, 0x02340005);
    DodajPort(0);
    DodajPort(222, 0x00120007);
    UstawPorty();
    const int portPierwszego = IndeksPortu(sciezki[1]);
    const int portDrugiego = IndeksPortu(sciezki[3]);

    Szukaj();
    // The test waits for tag 3, the value this page sets once both hubs are found.
    QTRY_COMPARE_WITH_TIMEOUT(Kontrolka<TEtykietaLink>(w, "btnDalejUSB")->tag(), 3, CZAS_MS);
    QTRY_VERIFY(!w->Strona<TStronaWyboruPolaczenia>(TStrona::PLUS_PODLACZENIA)->SzukaRejestratorow());
    // Each port that answered is named; a line too long for the page keeps the whole list in its tip.
    auto* status = Kontrolka<QLabel>(w, "LabelStatusUSB");
    // When the full list does not fit, the label shortens its text and the whole list moves to the
    // tooltip, so the tooltip is compared if it is present. The next line checks that the shown
    // text fits the label's width.
    QCOMPARE(status->toolTip().isEmpty() ? status->text() : status->toolTip(),
             QStringLiteral("znaleziono rejestratory: %1, %2").arg(sciezki[1], sciezki[3]));
    QVERIFY(status->fontMetrics().horizontalAdvance(status->text()) <= status->width());
    QCOMPARE(Kontrolka<QStandardItemModel>(w, "memNoweCentrale")->rowCount(), 2);
    QCOMPARE(Pole(0, 0), QStringLiteral("111"));
    QCOMPARE(Pole(0, 5), QString::number(portPierwszego));
    QCOMPARE(Pole(1, 0), QStringLiteral("222"));
    QCOMPARE(Pole(1, 5), QString::number(portDrugiego));
    QCOMPARE(Pole(0, 6), NazwaPortu(portPierwszego));
    QCOMPARE(Pole(1, 6), NazwaPortu(portDrugiego));
    QCOMPARE(NazwaPortu(portDrugiego), sciezki[3]);
    // Several hubs fix nothing yet: none is chosen before the operator picks one.
    QCOMPARE(w->Kontekst().Hub().nr_seryjny, 0);

    Kliknij(Kontrolka<TEtykietaLink>(w, "btnDalejUSB"));
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("WYBORCENTRALIUSB"));
    QCOMPARE(w->focusWidget(), Kontrolka<QTableView>(w, "JvDBGrid3"));
    QTableView* siatka = Kontrolka<QTableView>(w, "JvDBGrid3");
    // Each row names its port, and the row "Dalej >" takes, the last appended, shows chosen from the start.
    QVERIFY(!siatka->isColumnHidden(6));
    QVERIFY(siatka->isColumnHidden(4));
    QCOMPARE(siatka->currentIndex().row(), 1);
    QVERIFY(siatka->selectionModel()->isRowSelected(1, {}));
    QVERIFY(!siatka->selectionModel()->isRowSelected(0, {}));
    if (wiersz >= 0) {
        QTest::mouseClick(
            siatka->viewport(), Qt::LeftButton, Qt::NoModifier,
            siatka->visualRect(Kontrolka<QStandardItemModel>(w, "memNoweCentrale")->index(wiersz, 1))
                .center());
        QCOMPARE(siatka->currentIndex().row(), wiersz);
    } else {
        wiersz = 1;
    }
    // Both values are zeroed before confirming, so the check below proves the choice itself writes
    // 12 and 1 and does not simply find leftovers from the scan.
    w->Hub().t.predkosc = 0;
    w->Hub().adresRS = 0;
    Kliknij(Kontrolka<TEtykietaLink>(w, "Label54"));
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("WYBORFUNKCJI"));
    QCOMPARE(w->Kontekst().Hub().t.port, wiersz == 0 ? portPierwszego : portDrugiego);
    QCOMPARE(w->Kontekst().Hub().t.predkosc, 12);
    QCOMPARE(w->Kontekst().Hub().adresRS, 1);
    QCOMPARE(Kontrolka<QLabel>(w, "LabelRejFunkcje")->text(),
             wiersz == 0 ? QStringLiteral("Rejestrator: 111 Typ: KLD-02-HD-GSM Soft: 5")
                         : QStringLiteral("Rejestrator: 222 Typ: VELTRA Soft: 7"));
}

// A pass is three attempts on the silent port, so six requests means two passes. The gap between
// the third and fourth requests is the retry timer's wait, which must be at least a second.
void TestPolaczenie::brakRejestratoraPowtarzaAzDoPodlaczenia() {
    hubsim::Hub* cichy = DodajPort(0);
    UstawPorty();
    Szukaj();
    // Until a pass has ended nothing is known: the page searches, in the text's colour, not in the error's.
    auto* status = Kontrolka<QLabel>(w, "LabelStatusUSB");
    QCOMPARE(status->text(), QStringLiteral("Szukam…"));
    QCOMPARE(status->palette().color(QPalette::WindowText), Wyglad::KolorTekstu);
    QVERIFY(cichy->waitForRequests(3, 5s));
    QTRY_VERIFY(Kontrolka<QTimer>(w, "TimerSzukajcentrali")->isActive());
    QVERIFY(!w->Strona<TStronaWyboruPolaczenia>(TStrona::PLUS_PODLACZENIA)->SzukaRejestratorow());
    QVERIFY(!QApplication::overrideCursor());
    QTRY_COMPARE_WITH_TIMEOUT(cichy->requestCount(), size_t(6), CZAS_MS);
    const auto log = cichy->requests();
    const auto przerwa = std::chrono::duration_cast<std::chrono::milliseconds>(log[3].at - log[2].at);
    QVERIFY2(przerwa >= 1000ms, qPrintable(QString::number(przerwa.count())));
    QCOMPARE(status->text(), QStringLiteral("brak połączenia!"));
    QCOMPARE(status->palette().color(QPalette::WindowText), Wyglad::KolorBledu);
    QCOMPARE(Kontrolka<TEtykietaLink>(w, "btnDalejUSB")->tag(), 0);
    QVERIFY(Kontrolka<QProgressBar>(w, "ProgressBar2")->isVisible());
    QVERIFY(!QApplication::activeModalWidget());

    // The port list is read again by every retry, so a hub plugged in meanwhile is found.
    DodajPort(777);
    UstawPorty();
    QTRY_COMPARE_WITH_TIMEOUT(Kontrolka<TEtykietaLink>(w, "btnDalejUSB")->tag(), 1, CZAS_MS);
    QCOMPARE(Pole(0, 5), QString::number(IndeksPortu(sciezki.last())));
    QCOMPARE(Pole(0, 0), QStringLiteral("777"));
    QCOMPARE(status->text(), QStringLiteral("połączono z urządzeniem: ") + sciezki.last());
    QVERIFY(!Kontrolka<QTimer>(w, "TimerSzukajcentrali")->isActive());
}

// With rejestratorCzeka the hub delays its reply by 250 ms, so "< Wstecz" lands while the reply is
// still pending. timeoutStand is raised to 400 so that delay stays inside the read timeout.
void TestPolaczenie::wsteczPodczasSkanu_data() {
    QTest::addColumn<bool>("rejestratorCzeka");
    QTest::newRow("rejestrator odpowiedzial, cichy port trwa") << false;
    QTest::newRow("gdy rejestrator odpowiada") << true;
}

void TestPolaczenie::wsteczPodczasSkanu() {
    QFETCH(bool, rejestratorCzeka);
    kom->timeoutStand = 400;
    hubsim::Hub* cichy = DodajPort(0);
    hubsim::Hub* hub = DodajPort(555);
    hub->setReplyDelay(rejestratorCzeka ? 250ms : 0ms);
    UstawPorty();
    Szukaj();
    QTRY_COMPARE_WITH_TIMEOUT(hub->requestCount(), size_t(1), CZAS_MS);
    // The silent port is still mid-pass when the test leaves the page.
    QVERIFY(cichy->requestCount() < 3);
    if (!rejestratorCzeka) {
        // With no delay, the test waits until the hub's reply has been sent, so leaving the page
        // happens after the answer arrived.
        QTRY_COMPARE(porty[1]->sent(), 1);
    }
    Kliknij(Kontrolka<TEtykietaLink>(w, "LabelWsteczUSB"));
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("PLUS_PODLACZENIA"));
    QTRY_VERIFY_WITH_TIMEOUT(
        !w->Strona<TStronaWyboruPolaczenia>(TStrona::PLUS_PODLACZENIA)->SzukaRejestratorow(), CZAS_MS);
    QVERIFY(!QApplication::overrideCursor());
    // After leaving, the probes still in flight run out: the silent port reaches its three
    // attempts and the hub gets no second request. Nothing is listed, no retry is scheduled, and
    // Dalej stays at 0.
    QTRY_COMPARE(w->Kontekst().ZleceniaWToku(), 0);
    QCOMPARE(cichy->requestCount(), size_t(3));
    QCOMPARE(Kontrolka<QStandardItemModel>(w, "memNoweCentrale")->rowCount(), 0);
    QCOMPARE(hub->requestCount(), size_t(1));
    QVERIFY(!Kontrolka<QTimer>(w, "TimerSzukajcentrali")->isActive());
    QCOMPARE(Kontrolka<TEtykietaLink>(w, "btnDalejUSB")->tag(), 0);
    // The search was left before any pass ended: the page never said whether a hub is there.
    QCOMPARE(Kontrolka<QLabel>(w, "LabelStatusUSB")->text(), QStringLiteral("Szukam…"));
}

// Leaving and returning right after the first request starts a second scan while the first scan's
// probes are still running.
void TestPolaczenie::wsteczIDalejPodczasSondy() {
    hubsim::Hub* cichy = DodajPort(0);
    hubsim::Hub* hub = DodajPort(555);
    UstawPorty();
    Szukaj();
    QTRY_COMPARE_WITH_TIMEOUT(cichy->requestCount(), size_t(1), CZAS_MS);
    Kliknij(Kontrolka<TEtykietaLink>(w, "LabelWsteczUSB"));
    Kliknij(Kontrolka<TEtykietaLink>(w, "Label11"));
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("USB"));
    QTRY_COMPARE_WITH_TIMEOUT(Kontrolka<TEtykietaLink>(w, "btnDalejUSB")->tag(), 1, CZAS_MS);
    QTRY_VERIFY(!w->Strona<TStronaWyboruPolaczenia>(TStrona::PLUS_PODLACZENIA)->SzukaRejestratorow());
    // The interrupted scan ran out its probes without effect; the new one started only after them.
    QCOMPARE(hub->requestCount(), size_t(2));
    QCOMPARE(cichy->requestCount(), size_t(6));
    // The hub's second probe comes after the silent port's third attempt from the first scan, so
    // the new scan waited until the old probes were done.
    QVERIFY(hub->requests()[1].at > cichy->requests()[2].at);
    QCOMPARE(Kontrolka<QStandardItemModel>(w, "memNoweCentrale")->rowCount(), 1);
    QCOMPARE(Pole(0, 5), QString::number(IndeksPortu(sciezki[1])));
}

// Back and forward while a retry is waiting must stop that retry; otherwise a second pass would
// run alongside the new scan.
void TestPolaczenie::dalejPrzyCzekajacymPowtorzeniu() {
    hubsim::Hub* cichy = DodajPort(0);
    UstawPorty();
    Szukaj();
    QTRY_VERIFY_WITH_TIMEOUT(Kontrolka<QTimer>(w, "TimerSzukajcentrali")->isActive(), CZAS_MS);
    Kliknij(Kontrolka<TEtykietaLink>(w, "LabelWsteczUSB"));
    Kliknij(Kontrolka<TEtykietaLink>(w, "Label11"));
    // The new scan owns the page: the earlier scan's retry is gone.
    QVERIFY(w->Strona<TStronaWyboruPolaczenia>(TStrona::PLUS_PODLACZENIA)->SzukaRejestratorow());
    QVERIFY(!Kontrolka<QTimer>(w, "TimerSzukajcentrali")->isActive());
    // The new scan's own pass adds three attempts, for six in all. Afterwards the retry timer runs
    // again and the count is still six, so the old retry did not add an extra pass.
    QTRY_COMPARE_WITH_TIMEOUT(cichy->requestCount(), size_t(6), CZAS_MS);
    QTRY_VERIFY(Kontrolka<QTimer>(w, "TimerSzukajcentrali")->isActive());
    QCOMPARE(cichy->requestCount(), size_t(6));
}

// The window goes while a probe waits on a silent port: the hourglass goes with it.
void TestPolaczenie::zamkniecieWTrakcieSkanu() {
    hubsim::Hub* cichy = DodajPort(0);
    UstawPorty();
    Szukaj();
    QTRY_COMPARE_WITH_TIMEOUT(cichy->requestCount(), size_t(1), CZAS_MS);
    QVERIFY(w->Strona<TStronaWyboruPolaczenia>(TStrona::PLUS_PODLACZENIA)->SzukaRejestratorow());
    // The window is closed and destroyed while a probe is still waiting on the silent port.
    // Destroying it must also restore the cursor.
    w->close();
    w.reset();
    QVERIFY(!QApplication::overrideCursor());
}

int main(int argc, char* argv[]) {
    // The platform variable is set before QApplication is built, because the platform plugin is
    // picked when QApplication is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestPolaczenie test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_polaczenie.moc"

// The machine's own ports stay in the list but are never opened: inotify sees every open of a device node.
void TestPolaczenie::skanOmijaPortyPozaUSB() {
    DodajPort(4242);
    // VELTRA_NO_SYSTEM_PORTS is lifted only while the descriptions are read, so the list includes
    // the machine's own ports. The variable is restored at once because the inotify watches are
    // set up from this list.
    qunsetenv("VELTRA_NO_SYSTEM_PORTS");
    qputenv("VELTRA_PORTS", sciezki.first().toLocal8Bit());
    const QList<TOpisPortu> opisy = PodajOpisyPortow();
    qputenv("VELTRA_NO_SYSTEM_PORTS", "1");
    // IN_NONBLOCK makes the read loop below stop when the event queue is empty instead of
    // blocking.
    const int obserwator = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(obserwator >= 0);
    const auto zamknij = qScopeGuard([obserwator] { ::close(obserwator); });
    const int hubowy = inotify_add_watch(obserwator, QFile::encodeName(sciezki.first()).constData(), IN_OPEN);
    QVERIFY(hubowy >= 0);
    QStringList obce;
    std::vector<int> obserwowane;
    for (const TOpisPortu& o : opisy) {
        if (o.nazwa == sciezki.first()) {
            QVERIFY(o.sondowany);
        }
        // Only ports not marked for probing get a watch. A port that cannot be watched returns a
        // negative descriptor and is left out of both lists.
        const int wd =
            o.sondowany ? -1 : inotify_add_watch(obserwator, QFile::encodeName(o.nazwa).constData(), IN_OPEN);
        if (wd >= 0) {
            obce << o.nazwa;
            obserwowane.push_back(wd);
        }
    }
    if (obce.isEmpty()) {
        QSKIP("this machine lists no serial port outside USB that can be watched");
    }

    qunsetenv("VELTRA_NO_SYSTEM_PORTS");
    // The guard puts the variable back even if a check below fails.
    const auto przywroc = qScopeGuard([] { qputenv("VELTRA_NO_SYSTEM_PORTS", "1"); });
    Szukaj();
    QTRY_COMPARE_WITH_TIMEOUT(Kontrolka<TEtykietaLink>(w, "btnDalejUSB")->tag(), 1, CZAS_MS);
    QTRY_VERIFY(!w->Strona<TStronaWyboruPolaczenia>(TStrona::PLUS_PODLACZENIA)->SzukaRejestratorow());
    QCOMPARE(Pole(0, 0), QStringLiteral("4242"));

    // The buffer is aligned so the cast to inotify_event is aligned. Each event is the header
    // followed by len bytes of name, which is how p moves to the next event.
    alignas(inotify_event) char bufor[4096];
    std::vector<int> otwarte;
    for (ssize_t n; (n = ::read(obserwator, bufor, sizeof bufor)) > 0;) {
        for (char* p = bufor; p < bufor + n;) {
            const auto* zdarzenie = reinterpret_cast<const inotify_event*>(p);
            otwarte.push_back(zdarzenie->wd);
            p += sizeof(inotify_event) + zdarzenie->len;
        }
    }
    QVERIFY2(std::count(otwarte.begin(), otwarte.end(), hubowy) > 0,
             "the watch saw no open of the hub's port");
    for (size_t i = 0; i < obserwowane.size(); ++i) {
        QVERIFY2(std::count(otwarte.begin(), otwarte.end(), obserwowane[i]) == 0, qPrintable(obce[int(i)]));
    }
    // The combo box must hold every listed port except the system ports that were watched.
    QCOMPARE(Kontrolka<QComboBox>(w, "ComboBoxCom")->count(), opisy.size() - obce.size());
}

// Each row is the target of the tty's device link, relative to devices/. An empty row leaves the
// link missing altogether.
void TestPolaczenie::urzadzenieUSB_data() {
    QTest::addColumn<QString>("urzadzenie");
    QTest::addColumn<bool>("usb");
    QTest::newRow("ACM behind a USB interface") << "usb1/1-2/1-2:1.0" << true;
    QTest::newRow("USB serial adapter, tty below the interface") << "usb1/1-2/1-2:1.0/ttyUSB0" << true;
    QTest::newRow("on-board 8250 UART") << "platform/serial8250" << false;
    QTest::newRow("PCI modem") << "pci0000:00/0000:00:1c.0" << false;
    QTest::newRow("no device at all") << "" << false;
}

// A sysfs tree in miniature: a USB device holds idVendor, its interfaces and ttys sit below it.
void TestPolaczenie::urzadzenieUSB() {
    QFETCH(QString, urzadzenie);
    QFETCH(bool, usb);
    QTemporaryDir sysfs;
    QDir d(sysfs.path());
    QVERIFY(d.mkpath(QStringLiteral("devices/usb1/1-2/1-2:1.0/ttyUSB0")));
    QVERIFY(d.mkpath(QStringLiteral("devices/platform/serial8250")));
    QVERIFY(d.mkpath(QStringLiteral("devices/pci0000:00/0000:00:1c.0")));
    QFile vid(d.filePath(QStringLiteral("devices/usb1/1-2/idVendor")));
    QVERIFY(vid.open(QIODevice::WriteOnly));
    vid.write("1a86\n");
    vid.close();
    QVERIFY(d.mkpath(QStringLiteral("class/tty/ttyX")));
    const QString link = d.filePath(QStringLiteral("class/tty/ttyX/device"));
    if (!urzadzenie.isEmpty()) {
        // class/tty/ttyX/device is three levels below the sysfs root, so ../../../ climbs back to
        // the root before entering devices.
        QVERIFY(QFile::link(QStringLiteral("../../../devices/") + urzadzenie, link));
    }
    QCOMPARE(UrzadzenieUSB(link), usb);
}
