// Waiting for the hub after its restart: on a real pseudo-terminal, or, when HUBSIM_NS_HUB names the hub's
// network namespace (tests/netns/run-in-netns.sh with NETNS_PEER=1), over real UDP, where the hub comes
// back in the peer's namespace, at another address.

#include "hubsim.h"
#include "komunikacja.h"
#include "lacze_na_pty.h"
#include "porty.h"
#include "powrot_rejestratora.h"
#include "stale.h"

#include <QElapsedTimer>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

constexpr int ODSTEP_MS = 200;
// One look on the pseudo-terminal when the hub is silent: three identity attempts of 150 ms and 2 ms a byte,
// and their pauses; the margin is for a sanitizer build on a loaded machine.
constexpr int SPOJRZENIE_MS = 3 * (150 + 2 * 17 + 20);
constexpr int ZAPAS_MS = 1500;
// Identity attempts in one look on the pseudo-terminal.
constexpr int PROBY_SPOJRZENIA = 3;

// Runs `f` on its own thread after `ms`, joined when it goes out of scope.
class TPozniej {
  public:
    TPozniej(int ms, std::function<void()> f)
        : watek_([ms, f = std::move(f)] {
              std::this_thread::sleep_for(std::chrono::milliseconds(ms));
              f();
          }) {}
    ~TPozniej() { watek_.join(); }

  private:
    std::thread watek_;
};

} // namespace

class TestPowrotRejestratora : public QObject, TLaczeNaPty {
    Q_OBJECT

    std::string nsHuba, nsObcego;
    QString ipHuba, ipObcego;
    std::unique_ptr<hubsim::UdpEndpoint> udpHuba, udpObcego;
    TParamTrans lan;

    bool PrzezUDP() const { return !nsHuba.empty(); }

    std::unique_ptr<hubsim::UdpEndpoint> Uruchom(hubsim::Hub& h, const std::string& ns) {
        hubsim::UdpOptions o;
        o.netns = ns;
        return std::make_unique<hubsim::UdpEndpoint>(h, o);
    }

  private slots:
    void initTestCase() {
        nsHuba = qEnvironmentVariable("HUBSIM_NS_HUB").toStdString();
        nsObcego = qEnvironmentVariable("HUBSIM_NS_PEER").toStdString();
        ipHuba = qEnvironmentVariable("HUBSIM_HUB_IP");
        ipObcego = qEnvironmentVariable("HUBSIM_PEER_IP");
        if (PrzezUDP() && nsObcego.empty()) {
            QSKIP("needs the peer of tests/netns/run-in-netns.sh (NETNS_PEER=1)");
        }
    }

    void init() {
        Zbuduj();
        if (PrzezUDP()) {
            kom->UDPTimeoutMs = 150;
            kom->CzasOdkrywaniaMs = 300;
            udpHuba = Uruchom(*hub, nsHuba);
            kom->DodajAdresCentrali(NR_HUBA, ipHuba);
            lan = TParamTrans::DoSieci(NR_HUBA);
        }
    }

    void cleanup() {
        udpObcego.reset();
        udpHuba.reset();
        Rozbierz();
    }

    void wracaPoChwili_data() {
        QTest::addColumn<int>("milczyMs");
        QTest::newRow("at once") << 0;
        QTest::newRow("after 700 ms") << 700;
    }

    // The restarted hub is silent for a while, then answers the identity request at 246 with its serial.
    void wracaPoChwili() {
        if (PrzezUDP()) {
            QSKIP("the serial port's case");
        }
        QFETCH(int, milczyMs);
        hub->setSilent(milczyMs > 0);
        QElapsedTimer zegar;
        zegar.start();
        TPowrotRejestratora w;
        std::atomic<size_t> przedOdezwaniem{0};
        {
            TPozniej odezwie(milczyMs, [&] {
                przedOdezwaniem = hub->requestCount();
                hub->setSilent(false);
            });
            w = CzekajNaPowrotRejestratora(*kom, t, NR_HUBA, {}, ODSTEP_MS, 10000);
        }
        const qint64 ms = zegar.elapsed();
        QVERIFY(w.wrocil);
        QVERIFY(!w.dwaUrzadzenia);
        QCOMPARE(w.adres, NazwaPortu(t.port));
        QVERIFY2(ms >= milczyMs, qPrintable(QString::number(ms)));
        // The first look the hub answers ends the wait: no more than that one look's attempts after it spoke.
        QVERIFY2(hub->requestCount() - przedOdezwaniem <= size_t(PROBY_SPOJRZENIA),
                 qPrintable(QString::number(hub->requestCount() - przedOdezwaniem)));
        const auto log = hub->requests();
        QVERIFY(!log.empty());
        QCOMPARE(static_cast<int>(log.back().bytes[0]), int(hubsim::kIdentityAddress));
    }

    void nieWraca_data() {
        QTest::addColumn<bool>("innyNumer");
        QTest::newRow("silent") << false;
        QTest::newRow("another hub on the port") << true;
    }

    // Never back within the limit: the wait ends after the limit and at most one more look.
    void nieWraca() {
        if (PrzezUDP()) {
            QSKIP("the serial port's case");
        }
        QFETCH(bool, innyNumer);
        if (innyNumer) {
            hub->setSerial(NR_HUBA + 1);
        } else {
            hub->setSilent(true);
        }
        // Room for two silent looks even on a loaded machine, where a look of three attempts takes longer.
        constexpr int LIMIT_MS = 2000;
        QElapsedTimer zegar;
        zegar.start();
        const TPowrotRejestratora w = CzekajNaPowrotRejestratora(*kom, t, NR_HUBA, {}, ODSTEP_MS, LIMIT_MS);
        const qint64 ms = zegar.elapsed();
        QVERIFY(!w.wrocil);
        QVERIFY(w.adres.isEmpty());
        QVERIFY2(ms >= LIMIT_MS && ms < LIMIT_MS + SPOJRZENIE_MS + ZAPAS_MS, qPrintable(QString::number(ms)));
        // Looked again and again, not once.
        QVERIFY(hub->requestCount() >= (innyNumer ? size_t(3) : size_t(4)));
    }

    // The caller stops the wait (the window closes): it ends after the look in progress.
    void przerwany() {
        if (PrzezUDP()) {
            QSKIP("the serial port's case");
        }
        hub->setSilent(true);
        std::atomic<bool> stop{false};
        std::atomic<size_t> przedStopem{0};
        TPowrotRejestratora w;
        {
            TPozniej zamknij(300, [&] {
                przedStopem = hub->requestCount();
                stop = true;
            });
            w = CzekajNaPowrotRejestratora(
                *kom, t, NR_HUBA, [&] { return stop.load(); }, ODSTEP_MS, 60000);
        }
        QVERIFY(!w.wrocil);
        // The look in progress ends; no other starts.
        const size_t zadan = hub->requestCount();
        QVERIFY2(zadan - przedStopem <= size_t(PROBY_SPOJRZENIA),
                 qPrintable(QString::number(zadan - przedStopem)));
        QTest::qWait(2 * ODSTEP_MS);
        QCOMPARE(hub->requestCount(), zadan);
    }

    // The hub restarts on another address (here: in the peer's namespace); a discovery finds it there, the
    // link takes that address, and the next command reaches it.
    void naNowymAdresie() {
        if (!PrzezUDP()) {
            QSKIP("the LAN's case");
        }
        TDateTime czas = 0.0;
        QCOMPARE(kom->OdczytajCzasCentralkiRadiowejPonow(czas, 1, lan), int32_t(KOD_OK));
        udpHuba.reset();
        QElapsedTimer zegar;
        zegar.start();
        TPowrotRejestratora w;
        {
            TPozniej wstaje(700, [this] { udpObcego = Uruchom(*hub, nsObcego); });
            w = CzekajNaPowrotRejestratora(*kom, lan, NR_HUBA, {}, ODSTEP_MS, 10000);
        }
        QVERIFY(w.wrocil);
        QVERIFY(!w.dwaUrzadzenia);
        QCOMPARE(w.adres, ipObcego);
        QVERIFY2(zegar.elapsed() >= 700, qPrintable(QString::number(zegar.elapsed())));
        QCOMPARE(kom->AdresyCentrali(NR_HUBA), QStringList{ipObcego});
        hub->clearRequests();
        QCOMPARE(kom->OdczytajCzasCentralkiRadiowejPonow(czas, 1, lan), int32_t(KOD_OK));
        QCOMPARE(hub->requestCount(), size_t(1));
    }

    // Two devices answer for the serial number: the clash ends the wait, and the link sends it nothing.
    void dwaUrzadzenia() {
        if (!PrzezUDP()) {
            QSKIP("the LAN's case");
        }
        hubsim::Hub drugi(NR_HUBA, 0x03340102, 1);
        udpObcego = Uruchom(drugi, nsObcego);
        const TPowrotRejestratora w = CzekajNaPowrotRejestratora(*kom, lan, NR_HUBA, {}, ODSTEP_MS, 10000);
        QVERIFY(!w.wrocil);
        QVERIFY(w.dwaUrzadzenia);
        QStringList adresy = w.adresy;
        adresy.sort();
        QStringList oczekiwane{ipHuba, ipObcego};
        oczekiwane.sort();
        QCOMPARE(adresy, oczekiwane);
        QCOMPARE(kom->AdresyCentrali(NR_HUBA).size(), 2);
        hub->clearRequests();
        drugi.clearRequests();
        eth_config_t rekord{};
        QCOMPARE(kom->ZapiszETHVEltraPonow(rekord, 1, lan), int32_t(KOD_BRAK_UDP));
        QCOMPARE(hub->requestCount() + drugi.requestCount(), size_t(0));
        udpObcego.reset();
    }
};

QTEST_GUILESS_MAIN(TestPowrotRejestratora)
#include "test_powrot_rejestratora.moc"
