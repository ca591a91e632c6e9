#include "hubsim.h"
#include "komunikacja.h"
#include "uWizardNew.h"

#include <QApplication>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

void Kliknij(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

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

  private:
    std::unique_ptr<hubsim::UdpEndpoint> Uruchom(hubsim::Hub& hub);
    void Szukaj();
    QString Pole(int wiersz, int kolumna) const { return w->memNoweCentrale->item(wiersz, kolumna)->text(); }

    std::string nsCentrali;
    QString adresCentrali;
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
    w.reset();
    kom.reset();
}

std::unique_ptr<hubsim::UdpEndpoint> TestPolaczenieLan::Uruchom(hubsim::Hub& hub) {
    hubsim::UdpOptions o;
    o.netns = nsCentrali;
    return std::make_unique<hubsim::UdpEndpoint>(hub, o);
}

void TestPolaczenieLan::Szukaj() {
    Kliknij(w->Label5);
    Kliknij(w->Image4);
    Kliknij(w->Label11);
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("LAN"));
    QVERIFY(w->SzukaRejestratorow());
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
    QTRY_COMPARE_WITH_TIMEOUT(w->LabelStatusLAN->text(), QStringLiteral("połączono z urządzeniem"), CZAS_MS);
    QTRY_VERIFY(!w->SzukaRejestratorow());
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(w->LabelStatusLAN->palette().color(QPalette::WindowText), QColor(65, 166, 42));
    QCOMPARE(w->btnDalejLAN->tag(), 1);
    QCOMPARE(w->t.port, -100);
    QCOMPARE(w->t.predkosc, jakoInteger);
    QCOMPARE(w->adresRS, jakoInteger);
    QCOMPARE(w->memNoweCentrale->rowCount(), 1);
    QCOMPARE(Pole(0, 4), adresCentrali);
    QCOMPARE(Pole(0, 5), QString());

    Kliknij(w->btnDalejLAN);
    QCOMPARE(w->LabelRejFunkcje->text(),
             QStringLiteral("Rejestrator: %1 Typ: KLD-02-HD-GSM Soft: 261").arg(numer));

    // The next hub command goes to the hub by its serial number, its frame carrying the number's low byte.
    hub.clearRequests();
    Kliknij(w->Imagesiec);
    Kliknij(w->lbDalejFunkcje);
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
    QTRY_COMPARE_WITH_TIMEOUT(w->btnDalejLAN->tag(), 2, CZAS_MS);
    QTRY_VERIFY(!w->SzukaRejestratorow());
    QCOMPARE(w->memNoweCentrale->rowCount(), 2);
    QCOMPARE(Pole(0, 1), QStringLiteral("Rejestrator 777"));
    QCOMPARE(Pole(1, 1), QStringLiteral("Rejestrator 4242"));
    QCOMPARE(Pole(0, 4), adresCentrali);
    QCOMPARE(Pole(1, 4), adresCentrali);

    Kliknij(w->btnDalejLAN);
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("WYBORCENTRALILAN"));
    QTableView* siatka = w->JvDBGrid1;
    QVERIFY(!siatka->isColumnHidden(4));
    QTest::mouseClick(siatka->viewport(), Qt::LeftButton, Qt::NoModifier,
                      siatka->visualRect(w->memNoweCentrale->index(1, 1)).center());
    Kliknij(w->Label140);
    QCOMPARE(w->AktualnaStrona(), QStringLiteral("WYBORFUNKCJI"));
    QCOMPARE(w->t.port, -100);
    QCOMPARE(w->t.predkosc, 4242);
    QCOMPARE(w->adresRS, 4242);
    QCOMPARE(w->LabelRejFunkcje->text(), QStringLiteral("Rejestrator: 4242 Typ: VELTRA Soft: 258"));
}

void TestPolaczenieLan::brakRejestratoraPowtarza() {
    Szukaj();
    QTRY_VERIFY_WITH_TIMEOUT(w->TimerSzukajcentrali->isActive(), CZAS_MS);
    QCOMPARE(w->LabelStatusLAN->text(), QStringLiteral("brak połączenia!"));
    QCOMPARE(w->btnDalejLAN->tag(), 0);
    // A hub that comes up later is found by a retry of the LAN discovery, not of the USB scan.
    hubsim::Hub hub(99, 0x03340102);
    const auto punkt = Uruchom(hub);
    QTRY_COMPARE_WITH_TIMEOUT(w->btnDalejLAN->tag(), 1, CZAS_MS);
    QCOMPARE(w->t.predkosc, 99);
    QCOMPARE(w->LabelStatusUSB->text(), QStringLiteral("brak połączenia!"));
    QVERIFY(!QApplication::activeModalWidget());
}

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VELTRA_NO_SYSTEM_PORTS", "1");
    QApplication app(argc, argv);
    TestPolaczenieLan test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_polaczenie_lan.moc"
