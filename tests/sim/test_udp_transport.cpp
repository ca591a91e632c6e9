// The LAN exchange against simulated hubs in network namespaces (see tests/netns/run-in-netns.sh):
// this process lives in "pc", one hub in "hub", and a hub that never answers in "dead".

#include "bladgniazda.h"
#include "hubsim.h"
#include "komunikacja.h"
#include "ramka.h"

#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QNetworkProxy>
#include <QProcess>
#include <QTest>
#include <QUdpSocket>
#include <memory>

Q_DECLARE_METATYPE(hubsim::Fault)

namespace {

QByteArray Qb(const hubsim::Bytes& b) {
    return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
}

QByteArray Koperta(uint32_t nr, const QByteArray& ramka) {
    QByteArray d;
    for (int i = 0; i < 4; ++i) {
        d.append(static_cast<char>(nr >> (8 * i)));
    }
    return d + ramka;
}

constexpr int kCzasUdp = 250;
constexpr uint32_t kNumer = 12345;

} // namespace

class TestUdpTransport : public QObject {
    Q_OBJECT

    QString adresMartwy, adresHuba;
    std::string nsHuba, nsMartwy;
    std::unique_ptr<hubsim::Hub> hub, martwy;
    std::unique_ptr<hubsim::UdpEndpoint> udpHuba, udpMartwy;
    std::unique_ptr<TFkomunikacja> k;

    void UruchomHub(bool rozgloszenie) {
        udpHuba.reset();
        hubsim::UdpOptions o;
        o.netns = nsHuba;
        o.replyBroadcast = rozgloszenie;
        udpHuba = std::make_unique<hubsim::UdpEndpoint>(*hub, o);
    }

    TParamTrans Lan(uint32_t nr) const {
        TParamTrans t;
        t.port = PORT_UDP;
        t.predkosc = static_cast<int32_t>(nr);
        return t;
    }

  private slots:
    void initTestCase() {
        adresMartwy = qEnvironmentVariable("HUBSIM_ADDR_DEAD");
        adresHuba = qEnvironmentVariable("HUBSIM_ADDR_HUB");
        nsHuba = qEnvironmentVariable("HUBSIM_NS_HUB").toStdString();
        nsMartwy = qEnvironmentVariable("HUBSIM_NS_DEAD").toStdString();
        if (adresHuba.isEmpty() || nsHuba.empty()) {
            QSKIP("needs the private network of tests/netns/run-in-netns.sh");
        }
    }

    void init() {
        hub = std::make_unique<hubsim::Hub>(kNumer, 0x03340102, 1);
        martwy = std::make_unique<hubsim::Hub>(kNumer, 0x03340102, 1);
        martwy->setSilent(true);
        UruchomHub(false);
        hubsim::UdpOptions o;
        o.netns = nsMartwy;
        udpMartwy = std::make_unique<hubsim::UdpEndpoint>(*martwy, o);
        k = std::make_unique<TFkomunikacja>();
        k->UDPTimeoutMs = kCzasUdp;
        k->UstawUDPInterface(adresHuba);
    }

    void cleanup() {
        udpHuba.reset();
        udpMartwy.reset();
    }

    void envelopeCarriesIdentity_data() {
        QTest::addColumn<uint>("numer");
        QTest::addColumn<QByteArray>("koperta");
        QTest::newRow("12345") << 12345u << QByteArray::fromHex("39300000");
        QTest::newRow("bytes in order") << 0x01020304u << QByteArray::fromHex("04030201");
        QTest::newRow("top bit set") << 0xFEDCBA98u << QByteArray::fromHex("98badcfe");
    }

    void envelopeCarriesIdentity() {
        QFETCH(uint, numer);
        QFETCH(QByteArray, koperta);
        hub->setSerial(numer);
        const QByteArray zadanie = ZbudujRamke(static_cast<uint8_t>(numer), 0x4A, 0x42);
        QByteArray odpowiedz;
        QCOMPARE(k->WymienRamke(zadanie, 13, Lan(numer), odpowiedz), KOD_OK);
        QCOMPARE(odpowiedz.left(3), zadanie.left(3));
        const auto log = hub->requests();
        QCOMPARE(log.size(), size_t(1));
        QCOMPARE(log[0].via, hubsim::Transport::Udp);
        QCOMPARE(Qb(log[0].bytes).toHex(' '), (koperta + zadanie).toHex(' '));
    }

    void replyIdentityChecked_data() {
        QTest::addColumn<uint>("zadany");
        QTest::addColumn<hubsim::Fault>("blad");
        QTest::addColumn<bool>("przyjeta");
        QTest::newRow("own serial") << kNumer << hubsim::Fault::None << true;
        QTest::newRow("another hub's serial") << kNumer << hubsim::Fault::ForeignIdentity << false;
        QTest::newRow("every hub asked") << 0xFFFFFFFFu << hubsim::Fault::ForeignIdentity << true;
    }

    void replyIdentityChecked() {
        QFETCH(uint, zadany);
        QFETCH(hubsim::Fault, blad);
        QFETCH(bool, przyjeta);
        hub->injectOnce(blad);
        const QByteArray zadanie = ZbudujRamke(1, 0x46, 0x04);
        const QByteArray r = k->WyslijUDP(zadany, zadanie, adresHuba);
        QVERIFY(hub->waitForRequests(1, std::chrono::milliseconds(0)));
        QCOMPARE(r.isEmpty(), !przyjeta);
        if (przyjeta) {
            QCOMPARE(r.size(), 13);
            QVERIFY(CrcPoprawne(r));
        }
    }

    // The frame checks both as a whole and cut at the 1000-byte buffer; only a bound on the length refuses
    // it.
    void lengthFieldBeyondBufferRefused() {
        hub->injectOnce(hubsim::Fault::OversizedLength);
        const QByteArray zadanie = ZbudujRamke(1, 0x46, 0x04);
        QVERIFY(k->WyslijUDP(kNumer, zadanie, adresHuba).isEmpty());
        QCOMPARE(hub->requestCount(), size_t(1));
        QCOMPARE(k->WyslijUDP(kNumer, zadanie, adresHuba).size(), 13);
    }

    void corruptReplyRefused_data() {
        QTest::addColumn<hubsim::Fault>("blad");
        QTest::newRow("flipped data bit") << hubsim::Fault::BadCrc;
        QTest::newRow("swapped CRC bytes") << hubsim::Fault::SwappedCrc;
        QTest::newRow("short reply") << hubsim::Fault::ShortReply;
        QTest::newRow("no reply") << hubsim::Fault::NoReply;
    }

    void corruptReplyRefused() {
        QFETCH(hubsim::Fault, blad);
        hub->setPersistentFault(blad);
        QByteArray odpowiedz;
        QCOMPARE(k->WymienRamke(ZbudujRamke(1, 0x46, 0x04), 13, Lan(kNumer), odpowiedz), KOD_BRAK_UDP);
        QVERIFY(!k->JESTKOMLAN.load());
    }

    void ownEchoSkipped_data() {
        QTest::addColumn<bool>("rozgloszenie");
        QTest::addColumn<QByteArray>("zadanie");
        QTest::addColumn<int>("dlugosc");
        const QByteArray tozsamosc = ZbudujRamke(1, 0x4A, 0xAB);
        const QByteArray koniec = ZbudujRamke(1, 0x47, 0xF9);
        QTest::newRow("unicast reply") << false << tozsamosc << 17;
        QTest::newRow("broadcast reply") << true << tozsamosc << 17;
        QTest::newRow("unicast reply equal to request") << false << koniec << 7;
        QTest::newRow("broadcast reply equal to request") << true << koniec << 7;
    }

    void ownEchoSkipped() {
        QFETCH(bool, rozgloszenie);
        QFETCH(QByteArray, zadanie);
        QFETCH(int, dlugosc);
        UruchomHub(rozgloszenie);
        QUdpSocket swiadek;
        QVERIFY(swiadek.bind(QHostAddress::AnyIPv4, k->PortUDP,
                             QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint));
        QByteArray odpowiedz;
        QCOMPARE(k->WymienRamke(zadanie, dlugosc, Lan(kNumer), odpowiedz), KOD_OK);
        QCOMPARE(odpowiedz.size(), dlugosc);
        QVERIFY(CrcPoprawne(odpowiedz));
        // The broadcast did come back to this machine, so the link had an echo to skip.
        QTRY_VERIFY_WITH_TIMEOUT(swiadek.hasPendingDatagrams(), 1000);
        QCOMPARE(swiadek.receiveDatagram().data().toHex(' '), Koperta(kNumer, zadanie).toHex(' '));
        // The hub skipped the echo of its own broadcast reply as well.
        QCOMPARE(hub->requestCount(), size_t(1));
    }

    void secondInterfaceWinsAndIsKept() {
        QStringList adresy;
        k->PodajAdresyLokalne(adresy);
        QCOMPARE(adresy, QStringList({adresMartwy, adresHuba}));
        k->UstawUDPInterface(QString());
        const QByteArray zadanie = ZbudujRamke(1, 0x46, 0x04);
        QByteArray odpowiedz;
        QElapsedTimer zegar;
        zegar.start();
        QCOMPARE(k->WymienRamke(zadanie, 13, Lan(kNumer), odpowiedz), KOD_OK);
        QVERIFY2(zegar.elapsed() >= kCzasUdp, qPrintable(QString::number(zegar.elapsed())));
        QCOMPARE(k->UDPInterface(), adresHuba);
        QCOMPARE(martwy->requestCount(), size_t(1));
        QCOMPARE(hub->requestCount(), size_t(1));

        zegar.restart();
        QCOMPARE(k->WymienRamke(zadanie, 13, Lan(kNumer), odpowiedz), KOD_OK);
        QVERIFY2(zegar.elapsed() < kCzasUdp, qPrintable(QString::number(zegar.elapsed())));
        QCOMPARE(martwy->requestCount(), size_t(1));
        QCOMPARE(hub->requestCount(), size_t(2));
    }

    void noHubAnywhereGivesLanCode() {
        hub->setSilent(true);
        k->UstawUDPInterface(QString());
        QByteArray odpowiedz;
        QCOMPARE(k->WymienRamke(ZbudujRamke(1, 0x46, 0x04), 13, Lan(kNumer), odpowiedz), KOD_BRAK_UDP);
        QCOMPARE(martwy->requestCount(), size_t(1));
        QCOMPARE(hub->requestCount(), size_t(1));
        QVERIFY(k->UDPInterface().isEmpty());
    }

    void twoHubsInOneNetworkAnswerTheirOwn() {
        hubsim::Hub drugi(54321, 0x03340102, 1);
        hubsim::UdpOptions o;
        o.netns = nsHuba;
        o.replyBroadcast = true;
        hubsim::UdpEndpoint udpDrugi(drugi, o);
        for (uint32_t nr : {kNumer, 54321u, kNumer}) {
            uint32_t soft = 0, odczytany = 0;
            QCOMPARE(k->OdczytajSoftSentaro(soft, odczytany, static_cast<uint8_t>(nr), Lan(nr), 14),
                     int32_t(KOD_OK));
            QCOMPARE(odczytany, nr);
        }
        QCOMPARE(drugi.requestCount(), size_t(1));
        QCOMPARE(hub->requestCount(), size_t(2));
    }

    void programServesLan() {
        udpHuba.reset();
        QProcess p;
        p.start(QStringLiteral(HUBSIM_PROGRAM),
                {"--udp", "--netns", QString::fromStdString(nsHuba), "--serial", "4242", "--udp-broadcast"});
        QVERIFY(p.waitForStarted(5000));
        while (!p.canReadLine()) {
            QVERIFY2(p.waitForReadyRead(5000), p.readAllStandardError().constData());
        }
        QCOMPARE(p.readLine().trimmed(), QByteArray("READY udp=0.0.0.0:9966"));
        uint32_t soft = 0, nr = 0;
        QCOMPARE(k->OdczytajSoftSentaro(soft, nr, 0x42, Lan(4242), 14), int32_t(KOD_OK));
        QCOMPARE(nr, 4242u);
        p.terminate();
        QVERIFY(p.waitForFinished(5000));
        QCOMPARE(p.exitCode(), 0);
    }

    // A broadcast cannot travel through a proxy: whatever proxy the program is given, the hub is asked directly.
    void proxyNeverUsed() {
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::Socks5Proxy, adresMartwy, 1080));
        struct Przywroc {
            ~Przywroc() { QNetworkProxy::setApplicationProxy(QNetworkProxy::DefaultProxy); }
        } przywroc;
        QByteArray odpowiedz;
        int32_t wynik = KOD_BRAK_UDP;
        QVERIFY_THROWS_NO_EXCEPTION(wynik = k->WymienRamke(ZbudujRamke(1, 0x46, 0x04), 13, Lan(kNumer), odpowiedz));
        QCOMPARE(wynik, int32_t(KOD_OK));
    }

    void portTakenReachesCaller() {
        QUdpSocket wylaczny;
        QVERIFY(wylaczny.bind(QHostAddress::AnyIPv4, k->PortUDP, QAbstractSocket::DontShareAddress));
        QByteArray odpowiedz;
        QVERIFY_THROWS_EXCEPTION(TBladGniazda,
                                 k->WymienRamke(ZbudujRamke(1, 0x46, 0x04), 13, Lan(kNumer), odpowiedz));
        QVERIFY(!k->JESTKOMLAN.load());
        QCOMPARE(hub->requestCount(), size_t(0));
    }
};

QTEST_GUILESS_MAIN(TestUdpTransport)
#include "test_udp_transport.moc"
