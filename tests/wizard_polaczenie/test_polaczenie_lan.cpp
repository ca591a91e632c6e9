#include "etykieta_link.h"
#include "hubsim.h"
#include "kafel.h"
#include "klik.h"
#include "komunikacja.h"
#include "komunikat.h"
#include "kontekst_kreatora.h"
#include "kontrolka.h"
#include "okna_modalne.h"
#include "okno_kreatora.h"
#include "stale.h"
#include "strona_wyboru_polaczenia.h"
#include "wyglad.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>

#include <array>
#include <memory>

namespace {

constexpr int CZAS_MS = 15000;

} // namespace

// The LAN scan of the real wizard against simulated hubs inside private network namespaces.
class TestPolaczenieLan : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();

    void jedenRejestrator_data();
    void jedenRejestrator();
    void dwaRejestratory();
    void brakRejestratoraPowtarza();
    void rejestratorNieDoWybrania_data();
    void rejestratorNieDoWybrania();
    void zajetyPortKomunikat();
    void odbijajacyBezCentrali();

  private:
    std::unique_ptr<hubsim::UdpEndpoint> Uruchom(hubsim::Hub& hub);
    void Szukaj();
    QString Pole(int wiersz, int kolumna) const {
        return Kontrolka<QStandardItemModel>(w, "memNoweCentrale")->item(wiersz, kolumna)->text();
    }

    std::unique_ptr<hubsim::UdpEndpoint> UruchomObcy(hubsim::Hub& hub);
    // Collects and closes the message boxes the wizard shows while the test runs.
    void ZbierajKomunikaty();

    std::string nsCentrali, nsObcego;
    QString adresCentrali;
    // Answers the boxes from ZbierajKomunikaty on and keeps their texts.
    std::unique_ptr<TOdpowiadacz> okna;
    std::unique_ptr<TFkomunikacja> kom;
    std::unique_ptr<TFWizardNew> w;
};

void TestPolaczenieLan::initTestCase() {
    nsCentrali = qEnvironmentVariable("HUBSIM_NS_HUB").toStdString();
    const QString adresPC = qEnvironmentVariable("HUBSIM_ADDR_HUB");
    if (nsCentrali.empty() || adresPC.isEmpty()) {
        QSKIP("needs the private network of tests/netns/run-in-netns.sh");
    }
    adresCentrali = adresPC.section(QLatin1Char('.'), 0, 2) + QStringLiteral(".2");
    nsObcego = qEnvironmentVariable("HUBSIM_NS_PEER").toStdString();
}

void TestPolaczenieLan::init() {
    kom = std::make_unique<TFkomunikacja>();
    kom->CzasOdkrywaniaMs = 300;
    kom->UDPTimeoutMs = 300;
    w = std::make_unique<TFWizardNew>(*kom);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
}

void TestPolaczenieLan::cleanup() {
    okna.reset();
    w.reset();
    kom.reset();
}

std::unique_ptr<hubsim::UdpEndpoint> TestPolaczenieLan::Uruchom(hubsim::Hub& hub) {
    hubsim::UdpOptions o;
    o.netns = nsCentrali;
    return std::make_unique<hubsim::UdpEndpoint>(hub, o);
}

std::unique_ptr<hubsim::UdpEndpoint> TestPolaczenieLan::UruchomObcy(hubsim::Hub& hub) {
    hubsim::UdpOptions o;
    o.netns = nsObcego;
    return std::make_unique<hubsim::UdpEndpoint>(hub, o);
}

void TestPolaczenieLan::ZbierajKomunikaty() {
    okna = std::make_unique<TOdpowiadacz>();
}

void TestPolaczenieLan::Szukaj() {
    Kliknij(Kontrolka<TEtykietaLink>(w, "Label5"));
    Kliknij(Kontrolka<TKafel>(w, "Image4"));
    Kliknij(Kontrolka<TEtykietaLink>(w, "Label11"));
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("LAN"));
    QVERIFY(w->Strona<TStronaWyboruPolaczenia>(TStrona::PLUS_PODLACZENIA)->SzukaRejestratorow());
}

void TestPolaczenieLan::jedenRejestrator_data() {
    QTest::addColumn<uint>("numer");
    QTest::addColumn<int>("adres");
    QTest::newRow("1234") << 1234u << 210;
    QTest::newRow("powyzej 2^31") << 4000000000u << 0x00;
}

void TestPolaczenieLan::jedenRejestrator() {
    QFETCH(uint, numer);
    QFETCH(int, adres);
    const int32_t jakoInteger = static_cast<int32_t>(numer);
    hubsim::Hub hub(numer, 0x02340105);
    const auto punkt = Uruchom(hub);
    Szukaj();
    // The found state names the address the hub answered from.
    QTRY_COMPARE_WITH_TIMEOUT(Kontrolka<QLabel>(w, "LabelStatusLAN")->text(),
                              QStringLiteral("połączono z urządzeniem: ") + adresCentrali, CZAS_MS);
    QTRY_VERIFY(!w->Strona<TStronaWyboruPolaczenia>(TStrona::PLUS_PODLACZENIA)->SzukaRejestratorow());
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(Kontrolka<QLabel>(w, "LabelStatusLAN")->palette().color(QPalette::WindowText),
             Wyglad::KolorPolaczenia);
    QCOMPARE(Kontrolka<TEtykietaLink>(w, "btnDalejLAN")->tag(), 1);
    // Found is not chosen: the hub becomes the chosen one by the operator's "Dalej >".
    QCOMPARE(w->Kontekst().Hub().nr_seryjny, 0);
    QCOMPARE(Kontrolka<QStandardItemModel>(w, "memNoweCentrale")->rowCount(), 1);
    QCOMPARE(Pole(0, 4), adresCentrali);
    QCOMPARE(Pole(0, 5), QString());

    Kliknij(Kontrolka<TEtykietaLink>(w, "btnDalejLAN"));
    QCOMPARE(w->Kontekst().Hub().t.port, -100);
    QCOMPARE(w->Kontekst().Hub().t.predkosc, jakoInteger);
    QCOMPARE(w->Kontekst().Hub().adresRS, jakoInteger);
    QCOMPARE(Kontrolka<QLabel>(w, "LabelRejFunkcje")->text(),
             QStringLiteral("Rejestrator: %1 Typ: KLD-02-HD-GSM Soft: 261").arg(numer));

    // The next hub command goes to the hub by its serial number, its frame carrying the number's low byte.
    hub.clearRequests();
    Kliknij(Kontrolka<TKafel>(w, "Imagesiec"));
    Kliknij(Kontrolka<TEtykietaLink>(w, "lbDalejFunkcje"));
    QTRY_COMPARE_WITH_TIMEOUT(w->AktualnaStrona(), QStringLiteral("USTAWSIECLOUD"), CZAS_MS);
    const auto log = hub.requests();
    QVERIFY(!log.empty());
    const hubsim::Bytes& d = log.front().bytes;
    QVERIFY(d.size() > 5);
    QCOMPARE(uint(d[0] | d[1] << 8 | d[2] << 16 | uint(d[3]) << 24), numer);
    QCOMPARE(int(d[4]), adres);
}

void TestPolaczenieLan::dwaRejestratory() {
    hubsim::Hub pierwszy(777, 0x07340009);
    hubsim::Hub drugi(4242, 0x00120102);
    drugi.setReplyDelay(std::chrono::milliseconds(100));
    const auto p1 = Uruchom(pierwszy);
    const auto p2 = Uruchom(drugi);
    Szukaj();
    QTRY_COMPARE_WITH_TIMEOUT(Kontrolka<TEtykietaLink>(w, "btnDalejLAN")->tag(), 2, CZAS_MS);
    QTRY_VERIFY(!w->Strona<TStronaWyboruPolaczenia>(TStrona::PLUS_PODLACZENIA)->SzukaRejestratorow());
    QCOMPARE(Kontrolka<QStandardItemModel>(w, "memNoweCentrale")->rowCount(), 2);
    QCOMPARE(Pole(0, 1), QStringLiteral("Rejestrator 777"));
    QCOMPARE(Pole(1, 1), QStringLiteral("Rejestrator 4242"));
    QCOMPARE(Pole(0, 4), adresCentrali);
    QCOMPARE(Pole(1, 4), adresCentrali);

    Kliknij(Kontrolka<TEtykietaLink>(w, "btnDalejLAN"));
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("WYBORCENTRALILAN"));
    QTableView* siatka = Kontrolka<QTableView>(w, "JvDBGrid1");
    QVERIFY(!siatka->isColumnHidden(4));
    QVERIFY(siatka->isColumnHidden(6));
    // The row "Dalej >" takes shows chosen from the start: the last appended.
    QCOMPARE(siatka->currentIndex().row(), 1);
    QVERIFY(siatka->selectionModel()->isRowSelected(1, {}));
    QTest::mouseClick(
        siatka->viewport(), Qt::LeftButton, Qt::NoModifier,
        siatka->visualRect(Kontrolka<QStandardItemModel>(w, "memNoweCentrale")->index(1, 1)).center());
    Kliknij(Kontrolka<TEtykietaLink>(w, "Label140"));
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("WYBORFUNKCJI"));
    QCOMPARE(w->Kontekst().Hub().t.port, -100);
    QCOMPARE(w->Kontekst().Hub().t.predkosc, 4242);
    QCOMPARE(w->Kontekst().Hub().adresRS, 4242);
    QCOMPARE(Kontrolka<QLabel>(w, "LabelRejFunkcje")->text(),
             QStringLiteral("Rejestrator: 4242 Typ: VELTRA Soft: 258"));
}

void TestPolaczenieLan::brakRejestratoraPowtarza() {
    Szukaj();
    QTRY_VERIFY_WITH_TIMEOUT(Kontrolka<QTimer>(w, "TimerSzukajcentrali")->isActive(), CZAS_MS);
    QCOMPARE(Kontrolka<QLabel>(w, "LabelStatusLAN")->text(), QStringLiteral("brak połączenia!"));
    QCOMPARE(Kontrolka<TEtykietaLink>(w, "btnDalejLAN")->tag(), 0);
    // A hub that comes up later is found by a retry of the LAN discovery, not of the USB scan.
    hubsim::Hub hub(99, SOFT_HUBA);
    const auto punkt = Uruchom(hub);
    QTRY_COMPARE_WITH_TIMEOUT(Kontrolka<TEtykietaLink>(w, "btnDalejLAN")->tag(), 1, CZAS_MS);
    QCOMPARE(Pole(0, 0), QStringLiteral("99"));
    QCOMPARE(Kontrolka<QLabel>(w, "LabelStatusUSB")->text(), QStringLiteral("brak połączenia!"));
    QVERIFY(!QApplication::activeModalWidget());
}

// Requests go out by broadcast, so a hub that is not the only one to take them is refused when chosen,
// and nothing reaches any of the hubs after the discovery.
void TestPolaczenieLan::rejestratorNieDoWybrania_data() {
    QTest::addColumn<uint>("numer");
    QTest::addColumn<uint>("drugi");
    QTest::addColumn<bool>("drugiObcy");
    QTest::addColumn<QString>("komunikat");
    const QString bezNumeru = QStringLiteral(
        "UWAGA! Ten rejestrator nie ma numeru seryjnego. Nie można go skonfigurować przez sieć LAN.");
    QTest::newRow("serial 4294967295 beside another hub") << 4294967295u << 555u << false << bezNumeru;
    // A hub whose envelope identity is 0 ends the discovery as "nothing arrived", so it is never listed.
    QTest::newRow("serial 4294967295 alone") << 4294967295u << 0u << false << bezNumeru;
    QTest::newRow("the serial claimed from another address")
        << 1234u << 1234u << true
        << QStringLiteral(
               "UWAGA! Dwa urządzenia odpowiadają jako rejestrator 1234. Nic nie zostanie zapisane.");
}

void TestPolaczenieLan::rejestratorNieDoWybrania() {
    QFETCH(uint, numer);
    QFETCH(uint, drugi);
    QFETCH(bool, drugiObcy);
    QFETCH(QString, komunikat);
    if (drugiObcy && nsObcego.empty()) {
        QSKIP("needs the private network of tests/netns/run-in-netns.sh with NETNS_PEER=1");
    }
    std::array<uint8_t, 220> rekord{};
    rekord[154] = 7;
    hubsim::Hub hub(numer, SOFT_HUBA);
    hub.setNetRecord(rekord);
    const auto punkt = Uruchom(hub);
    std::unique_ptr<hubsim::Hub> inny;
    std::unique_ptr<hubsim::UdpEndpoint> punktInnego;
    if (drugi != 0) {
        inny = std::make_unique<hubsim::Hub>(drugi, SOFT_HUBA);
        inny->setNetRecord(rekord);
        punktInnego = drugiObcy ? UruchomObcy(*inny) : Uruchom(*inny);
    }
    Szukaj();
    QTRY_VERIFY_WITH_TIMEOUT(Kontrolka<TEtykietaLink>(w, "btnDalejLAN")->tag() != 0, CZAS_MS);
    QTRY_VERIFY(!w->Strona<TStronaWyboruPolaczenia>(TStrona::PLUS_PODLACZENIA)->SzukaRejestratorow());
    // It is listed, with its address.
    QCOMPARE(Kontrolka<QStandardItemModel>(w, "memNoweCentrale")->rowCount(), drugi != 0 ? 2 : 1);
    int wiersz = -1;
    for (int i = 0; i < Kontrolka<QStandardItemModel>(w, "memNoweCentrale")->rowCount(); ++i) {
        if (Pole(i, 0) == QString::number(numer) && Pole(i, 4) == adresCentrali) {
            wiersz = i;
        }
    }
    QVERIFY(wiersz >= 0);
    hub.clearRequests();
    if (inny) {
        inny->clearRequests();
    }

    ZbierajKomunikaty();
    Kliknij(Kontrolka<TEtykietaLink>(w, "btnDalejLAN"));
    if (Kontrolka<TEtykietaLink>(w, "btnDalejLAN")->tag() == 2) {
        QCOMPARE(w->AktualnaStrona(), QStringLiteral("WYBORCENTRALILAN"));
        QTest::mouseClick(
            Kontrolka<QTableView>(w, "JvDBGrid1")->viewport(), Qt::LeftButton, Qt::NoModifier,
            Kontrolka<QTableView>(w, "JvDBGrid1")
                ->visualRect(Kontrolka<QStandardItemModel>(w, "memNoweCentrale")->index(wiersz, 1))
                .center());
        Kliknij(Kontrolka<TEtykietaLink>(w, "Label140"));
    }
    QTRY_COMPARE(okna->teksty, QStringList{komunikat});
    QVERIFY(w->AktualnaStrona() != QStringLiteral("WYBORFUNKCJI"));
    // Refused alone or from the list, it is not the chosen hub, not even unseen behind the page.
    QCOMPARE(w->Kontekst().Hub().nr_seryjny, 0);
    QCOMPARE(w->Kontekst().Hub().adresRS, 0);
    // Nothing went to either device after the discovery.
    QTRY_COMPARE(w->Kontekst().ZleceniaWToku(), 0);
    QCOMPARE(hub.requestCount(), size_t(0));
    if (inny) {
        QCOMPARE(inny->requestCount(), size_t(0));
        QCOMPARE(inny->netWrites().size(), size_t(0));
    }
    QCOMPARE(hub.netWrites().size(), size_t(0));
}

// A second copy of the program holds UDP 9966: the operator is told, once, while the page keeps trying.
void TestPolaczenieLan::zajetyPortKomunikat() {
    QUdpSocket inny;
    QVERIFY(inny.bind(QHostAddress::AnyIPv4, 9966, QAbstractSocket::DontShareAddress));
    ZbierajKomunikaty();
    Szukaj();
    QTRY_COMPARE_WITH_TIMEOUT(okna->teksty.size(), 1, CZAS_MS);
    QVERIFY2(okna->teksty.front().startsWith(QStringLiteral("Port UDP 9966 jest zajęty przez inny program.")),
             qPrintable(okna->teksty.front()));
    // The next retries fail the same way and say nothing more. They are counted by the retry timer's ticks:
    // a failed bind ends a retry within milliseconds, too short a gap for polling the timer to see.
    QSignalSpy ponowienia(Kontrolka<QTimer>(w, "TimerSzukajcentrali"), &QTimer::timeout);
    QTRY_VERIFY_WITH_TIMEOUT(ponowienia.count() >= 3, CZAS_MS);
    QCOMPARE(okna->teksty.size(), 1);
    QCOMPARE(Kontrolka<QLabel>(w, "LabelStatusLAN")->text(), QStringLiteral("brak połączenia!"));
}

// The hub was found, then it is gone and a host that sends every datagram back is on its network: a copy
// of a write is byte-identical to the hub's echo, yet the writes fail and the operator is told.
void TestPolaczenieLan::odbijajacyBezCentrali() {
    if (nsObcego.empty()) {
        QSKIP("needs the private network of tests/netns/run-in-netns.sh with NETNS_PEER=1");
    }
    std::unique_ptr<hubsim::Hub> hub = std::make_unique<hubsim::Hub>(1234, SOFT_HUBA);
    auto punkt = Uruchom(*hub);
    Szukaj();
    QTRY_COMPARE_WITH_TIMEOUT(Kontrolka<TEtykietaLink>(w, "btnDalejLAN")->tag(), 1, CZAS_MS);
    QTRY_VERIFY(!w->Strona<TStronaWyboruPolaczenia>(TStrona::PLUS_PODLACZENIA)->SzukaRejestratorow());
    Kliknij(Kontrolka<TEtykietaLink>(w, "btnDalejLAN"));
    Kliknij(Kontrolka<TKafel>(w, "Imagesiec"));
    Kliknij(Kontrolka<TEtykietaLink>(w, "lbDalejFunkcje"));
    QTRY_COMPARE_WITH_TIMEOUT(w->AktualnaStrona(), QStringLiteral("USTAWSIECLOUD"), CZAS_MS);

    punkt.reset();
    hubsim::Hub lustro(1);
    hubsim::UdpOptions o;
    o.netns = nsObcego;
    o.reflect = true;
    hubsim::UdpEndpoint odbijajacy(lustro, o);
    ZbierajKomunikaty();
    Kliknij(Kontrolka<TEtykietaLink>(w, "Label165"));
    QTRY_COMPARE_WITH_TIMEOUT(okna->teksty, QStringList{QStringLiteral("UWAGA! Brak komunkacji z centralką")},
                              CZAS_MS);
    QVERIFY(w->AktualnaStrona() != QStringLiteral("EKRANKONCOWY"));
    QVERIFY(lustro.requestCount() > 0);

    Kliknij(Kontrolka<TEtykietaLink>(w, "Label18"));
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("WYBORFUNKCJI"));
    Kliknij(Kontrolka<TKafel>(w, "Imageczas"));
    Kliknij(Kontrolka<TEtykietaLink>(w, "lbDalejFunkcje"));
    QTRY_COMPARE(w->AktualnaStrona(), QStringLiteral("USTAWCZAS"));
    okna->teksty.clear();
    const size_t przed = lustro.requestCount();
    Kliknij(Kontrolka<QPushButton>(w, "SpeedButton4"));
    QTRY_VERIFY_WITH_TIMEOUT(okna->teksty.contains(QStringLiteral("Brak komunikacji z rejestratorem")),
                             CZAS_MS);
    QVERIFY(lustro.requestCount() > przed);
}

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VELTRA_NO_SYSTEM_PORTS", "1");
    QApplication app(argc, argv);
    TestPolaczenieLan test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_polaczenie_lan.moc"
