// The LAN exchange against simulated hubs in network namespaces (see tests/netns/run-in-netns.sh with
// NETNS_PEER=1): this process lives in "pc", one hub in "hub", a hub that never answers in "dead", and
// hosts that are not the hub (a reflector, an impostor) in "peer", on the hub's network.

#include "bajty.h"
#include "blad_gniazda.h"
#include "hubsim.h"
#include "komunikacja.h"
#include "protokol.h"
#include "ramka.h"
#include "stale.h"

#include "rekordy.h"

#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QNetworkProxy>
#include <QProcess>
#include <QTest>
#include <QUdpSocket>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>

Q_DECLARE_METATYPE(hubsim::Fault)

namespace {

// Prepends the serial number as four bytes, least significant first, to a frame. For example,
// 0x01020304 gives 04 03 02 01 followed by the frame bytes. reflectorIsNoHub compares the
// reflector's log with this.
QByteArray Koperta(uint32_t nr, const QByteArray& ramka) {
    QByteArray d;
    for (int i = 0; i < 4; ++i) {
        d.append(static_cast<char>(nr >> (8 * i)));
    }
    return d + ramka;
}

// The client's UDP time-out in milliseconds, set in init. secondInterfaceWinsAndIsKept expects an
// exchange that has to wait out the silent hub to take at least this long.
constexpr int kCzasUdp = 250;
// The serial every hub in these tests is built with, unless a data row sets another.
constexpr uint32_t kNumer = NR_HUBA;

} // namespace

// Each test gets fresh simulated hubs and a fresh client from init(). The endpoints are released
// in cleanup() before the next init() replaces the hubs they were built on.
class TestUdpTransport : public QObject {
    Q_OBJECT

    QString adresMartwy, adresHuba, ipHuba, ipObcego;
    // Namespaces read in initTestCase. Endpoints built with these netns options run inside that
    // namespace.
    std::string nsHuba, nsMartwy, nsObcego;
    // `hub` answers. `martwy` has the same serial but is made silent, so requests sent through its
    // interface get nothing back.
    std::unique_ptr<hubsim::Hub> hub, martwy;
    std::unique_ptr<hubsim::UdpEndpoint> udpHuba, udpMartwy;
    // The client under test, rebuilt for every test so that remembered addresses and the kept
    // interface never carry over.
    std::unique_ptr<TFkomunikacja> k;

    // Drops the running endpoint before building the new one, so one endpoint at a time serves
    // `hub`. `rozgloszenie` makes the hub send its replies by broadcast.
    void UruchomHub(bool rozgloszenie) {
        udpHuba.reset();
        hubsim::UdpOptions o;
        o.netns = nsHuba;
        o.replyBroadcast = rozgloszenie;
        udpHuba = std::make_unique<hubsim::UdpEndpoint>(*hub, o);
    }

    // Transport parameters for a LAN exchange with the hub of serial `nr`.
    TParamTrans Lan(uint32_t nr) const { return TParamTrans::DoSieci(nr); }

  private slots:
    // Only the hub address and the hub and peer namespaces are checked. Without them the whole
    // case is skipped rather than failed.
    void initTestCase() {
        adresMartwy = qEnvironmentVariable("HUBSIM_ADDR_DEAD");
        adresHuba = qEnvironmentVariable("HUBSIM_ADDR_HUB");
        nsHuba = qEnvironmentVariable("HUBSIM_NS_HUB").toStdString();
        nsMartwy = qEnvironmentVariable("HUBSIM_NS_DEAD").toStdString();
        ipHuba = qEnvironmentVariable("HUBSIM_HUB_IP");
        ipObcego = qEnvironmentVariable("HUBSIM_PEER_IP");
        nsObcego = qEnvironmentVariable("HUBSIM_NS_PEER").toStdString();
        if (adresHuba.isEmpty() || nsHuba.empty() || nsObcego.empty()) {
            QSKIP("needs the private network of tests/netns/run-in-netns.sh with NETNS_PEER=1");
        }
    }

    // The client starts bound to the hub's interface and already knows the hub's IP for kNumer.
    // Tests that need discovery or fallback must undo this themselves.
    void init() {
        hub = std::make_unique<hubsim::Hub>(kNumer, SOFT_HUBA, 1);
        martwy = std::make_unique<hubsim::Hub>(kNumer, SOFT_HUBA, 1);
        martwy->setSilent(true);
        UruchomHub(false);
        hubsim::UdpOptions o;
        o.netns = nsMartwy;
        udpMartwy = std::make_unique<hubsim::UdpEndpoint>(*martwy, o);
        k = std::make_unique<TFkomunikacja>();
        k->UDPTimeoutMs = kCzasUdp;
        k->UstawUDPInterface(adresHuba);
        k->DodajAdresCentrali(kNumer, ipHuba);
    }

    void cleanup() {
        udpHuba.reset();
        udpMartwy.reset();
    }

    // Each row pairs a serial with its expected four-byte envelope. For example, 12345 is 0x3039,
    // so the envelope reads 39 30 00 00.
    void envelopeCarriesIdentity_data() {
        QTest::addColumn<uint>("numer");
        QTest::addColumn<QByteArray>("koperta");
        QTest::newRow("12345") << 12345u << QByteArray::fromHex("39300000");
        QTest::newRow("bytes in order") << 0x01020304u << QByteArray::fromHex("04030201");
        QTest::newRow("top bit set") << 0xFEDCBA98u << QByteArray::fromHex("98badcfe");
    }

    // The frame address is the serial's low byte. The reply must echo the request's first three
    // bytes. The hub must have logged exactly one UDP datagram that is envelope plus frame.
    void envelopeCarriesIdentity() {
        QFETCH(uint, numer);
        QFETCH(QByteArray, koperta);
        hub->setSerial(numer);
        k->DodajAdresCentrali(numer, ipHuba);
        const QByteArray zadanie =
            ZbudujRamke(static_cast<uint8_t>(numer), FUNKCJA_SERWIS, REJESTR_STATUS_SIECI);
        QByteArray odpowiedz;
        QCOMPARE(k->WymienRamke(zadanie, 13, Lan(numer), odpowiedz), KOD_OK);
        QCOMPARE(odpowiedz.left(3), zadanie.left(3));
        const auto log = hub->requests();
        QCOMPARE(log.size(), size_t(1));
        QCOMPARE(log[0].via, hubsim::Transport::Udp);
        QCOMPARE(Bajty(log[0].bytes).toHex(' '), (koperta + zadanie).toHex(' '));
    }

    // Only a reply that carries the asked serial is taken. ForeignIdentity makes the hub answer
    // once under another serial.
    void replyIdentityChecked_data() {
        QTest::addColumn<uint>("zadany");
        QTest::addColumn<hubsim::Fault>("blad");
        QTest::addColumn<bool>("przyjeta");
        QTest::newRow("own serial") << kNumer << hubsim::Fault::None << true;
        QTest::newRow("another hub's serial") << kNumer << hubsim::Fault::ForeignIdentity << false;
        // The hub answers these with its own identity; neither names it, so neither reply is its answer.
        QTest::newRow("every hub asked") << 0xFFFFFFFFu << hubsim::Fault::None << false;
        QTest::newRow("blank identity asked") << 0u << hubsim::Fault::None << false;
    }

    // Calls WyslijUDP directly with an explicit serial, interface and hub IP, so no address lookup
    // is involved. A refused reply comes back empty. A zero-millisecond wait only checks that the
    // request had already been logged.
    void replyIdentityChecked() {
        QFETCH(uint, zadany);
        QFETCH(hubsim::Fault, blad);
        QFETCH(bool, przyjeta);
        hub->injectOnce(blad);
        const QByteArray zadanie = ZbudujRamke(1, FUNKCJA_ODCZYT, REJESTR_ZEGAR);
        const QByteArray r = k->WyslijUDP(zadany, zadanie, 13, adresHuba, ipHuba);
        // Identity 0 is never a target: nothing may reach the hub.
        if (zadany == 0) {
            QCOMPARE(hub->requestCount(), size_t(0));
        } else {
            // For 0xFFFFFFFF the request still reaches the hub; only its reply is refused.
            QVERIFY(hub->waitForRequests(1, std::chrono::milliseconds(0)));
        }
        // An accepted reply is the full 13 bytes with a valid CRC.
        QCOMPARE(r.isEmpty(), !przyjeta);
        if (przyjeta) {
            QCOMPARE(r.size(), 13);
            QVERIFY(CrcPoprawne(r));
        }
    }

    // The frame checks both as a whole and cut at the 1000-byte buffer; only a bound on the length refuses
    // it.
    void lengthFieldBeyondBufferRefused() {
        // The fault is one-shot. The second identical call gets a normal 13-byte reply, so the
        // refusal came from the oversized length field and not from the link.
        hub->injectOnce(hubsim::Fault::OversizedLength);
        const QByteArray zadanie = ZbudujRamke(1, FUNKCJA_ODCZYT, REJESTR_ZEGAR);
        QVERIFY(k->WyslijUDP(kNumer, zadanie, 13, adresHuba, ipHuba).isEmpty());
        // The refused reply was the hub's single answer, not a retry's.
        QCOMPARE(hub->requestCount(), size_t(1));
        QCOMPARE(k->WyslijUDP(kNumer, zadanie, 13, adresHuba, ipHuba).size(), 13);
    }

    // Each row spoils every reply in one way, including sending nothing at all.
    void corruptReplyRefused_data() {
        QTest::addColumn<hubsim::Fault>("blad");
        QTest::newRow("flipped data bit") << hubsim::Fault::BadCrc;
        QTest::newRow("swapped CRC bytes") << hubsim::Fault::SwappedCrc;
        QTest::newRow("short reply") << hubsim::Fault::ShortReply;
        QTest::newRow("no reply") << hubsim::Fault::NoReply;
    }

    // The fault is persistent, so any retries fail too. The exchange must end with the LAN code
    // and leave the LAN flag cleared.
    void corruptReplyRefused() {
        QFETCH(hubsim::Fault, blad);
        hub->setPersistentFault(blad);
        QByteArray odpowiedz;
        QCOMPARE(k->WymienRamke(ZbudujRamke(1, FUNKCJA_ODCZYT, REJESTR_ZEGAR), 13, Lan(kNumer), odpowiedz),
                 KOD_BRAK_UDP);
        QVERIFY(!k->JESTKOMLAN.load());
    }

    // The identity request expects 17 bytes. The search-end write expects 7 bytes; per the row
    // names, that reply equals the request.
    void ownEchoSkipped_data() {
        QTest::addColumn<bool>("rozgloszenie");
        QTest::addColumn<QByteArray>("zadanie");
        QTest::addColumn<int>("dlugosc");
        const QByteArray tozsamosc = ZbudujRamke(1, FUNKCJA_SERWIS, REJESTR_TOZSAMOSC);
        const QByteArray koniec = ZbudujRamke(1, FUNKCJA_ZAPIS, REJESTR_KONIEC_SZUKANIA);
        QTest::newRow("unicast reply") << false << tozsamosc << 17;
        QTest::newRow("broadcast reply") << true << tozsamosc << 17;
        QTest::newRow("unicast reply equal to request") << false << koniec << 7;
        QTest::newRow("broadcast reply equal to request") << true << koniec << 7;
    }

    // The own broadcast comes back from the PC's address, never the hub's, so it is skipped even where
    // the hub's reply is byte-identical to it. (The port is not shared, so no witness socket can show the
    // echo here; the reflector below sends such copies from another host.)
    void ownEchoSkipped() {
        QFETCH(bool, rozgloszenie);
        QFETCH(QByteArray, zadanie);
        QFETCH(int, dlugosc);
        // Restarts the hub endpoint with the row's broadcast setting before the exchange.
        UruchomHub(rozgloszenie);
        QByteArray odpowiedz;
        QCOMPARE(k->WymienRamke(zadanie, dlugosc, Lan(kNumer), odpowiedz), KOD_OK);
        QCOMPARE(odpowiedz.size(), dlugosc);
        QVERIFY(CrcPoprawne(odpowiedz));
        // The hub skipped the echo of its own broadcast reply as well.
        QCOMPARE(hub->requestCount(), size_t(1));
    }

    // A host that re-broadcasts every datagram, and no hub: a write's copy is byte-identical to the hub's
    // echo reply, yet it comes from another address and nothing is taken.
    void reflectorIsNoHub_data() {
        // The frame address 0x39 and the three expected reply lengths (13, 9, 227) cover short and
        // long writes.
        QTest::addColumn<QByteArray>("zadanie");
        QTest::addColumn<int>("dlugosc");
        QTest::newRow("clock write") << ZbudujRamke(0x39, FUNKCJA_ZAPIS, REJESTR_ZEGAR,
                                                    QByteArray::fromHex("1f0708090a0b"))
                                     << 13;
        QTest::newRow("sensor removal")
            << ZbudujRamke(0x39, FUNKCJA_ZAPIS, REJESTR_CZUJNIK, QByteArray::fromHex("1267")) << 9;
        QTest::newRow("record write")
            << ZbudujRamke(0x39, FUNKCJA_SERWIS, REJESTR_ZAPIS_SIECI, QByteArray(220, '\x05')) << 227;
    }

    // The hub endpoint is dropped, so the only host answering on the network is the reflector in
    // the peer namespace.
    void reflectorIsNoHub() {
        QFETCH(QByteArray, zadanie);
        QFETCH(int, dlugosc);
        udpHuba.reset();
        hubsim::Hub lustro(1);
        hubsim::UdpOptions o;
        o.netns = nsObcego;
        o.reflect = true;
        // The reflector lives until the end of this function, long enough to log the datagram
        // checked below.
        hubsim::UdpEndpoint odbijajacy(lustro, o);
        QByteArray odpowiedz;
        QCOMPARE(k->WymienRamke(zadanie, dlugosc, Lan(kNumer), odpowiedz), KOD_BRAK_UDP);
        // The reflector did send the copy back, so there was a copy to refuse.
        QVERIFY(lustro.waitForRequests(1, std::chrono::milliseconds(1000)));
        // The logged copy equals envelope plus request byte for byte, so the refused datagram
        // carried the real serial.
        QCOMPARE(Bajty(lustro.requests()[0].bytes).toHex(' '), Koperta(kNumer, zadanie).toHex(' '));
    }

    // A host that answers before the hub, with another record, and hides from discovery: the record read
    // and the record written are the hub's own, with only the PAN changed.
    void impostorAnsweringFirstIsSkipped() {
        // Two different patterns, i*7+3 for the hub and 0xA0+i for the impostor. Any byte taken
        // from the impostor shows in the comparison.
        std::array<uint8_t, 220> wlasny{}, obcy{};
        for (size_t i = 0; i < wlasny.size(); ++i) {
            wlasny[i] = static_cast<uint8_t>(i * 7 + 3);
            obcy[i] = static_cast<uint8_t>(0xA0 + i);
        }
        hub->setNetRecord(wlasny);
        // The 30 ms delay lets the impostor, which gets the same requests, reply first.
        hub->setReplyDelay(std::chrono::milliseconds(30));
        hubsim::Hub oszust(kNumer, SOFT_HUBA, 1);
        oszust.setNetRecord(obcy);
        hubsim::UdpOptions o;
        o.netns = nsObcego;
        o.answerDiscovery = false;
        // The impostor claims the same serial but stays out of discovery, so only the hub's
        // address can be learned.
        hubsim::UdpEndpoint udpOszusta(oszust, o);

        k->ZapomnijAdresyCentral();
        QStringList lista;
        k->SzukajUDPVeltra2(lista);
        // The list holds four entries for each device that answers: four here, and eight in
        // serialClaimedTwiceSendsNothing with two answering.
        QCOMPARE(lista.size(), 4);
        QCOMPARE(k->AdresyCentrali(kNumer), QStringList{ipHuba});

        eth_config_t e{};
        QCOMPARE(k->OdczytajETHVEltraPonow(e, static_cast<uint8_t>(kNumer), Lan(kNumer)), int32_t(KOD_OK));
        e.pan_id_radio = 5;
        QCOMPARE(k->ZapiszETHVEltraPonow(e, static_cast<uint8_t>(kNumer), Lan(kNumer)), int32_t(KOD_OK));
        auto oczekiwany = wlasny;
        // Only the PAN ID byte may differ from the hub's own record. A single network write must
        // have reached the hub.
        oczekiwany[154] = 5; // the PAN ID's place in the record
        QCOMPARE(hub->netRecord(), oczekiwany);
        QCOMPARE(hub->netWrites().size(), size_t(1));
        // The impostor did answer both, first.
        QVERIFY(oszust.requestCount() >= 2);
    }

    // Two devices answer discovery with one serial number: the broadcast writes would reach both.
    void serialClaimedTwiceSendsNothing() {
        // This impostor also answers discovery, so two addresses end up stored for kNumer.
        hubsim::Hub oszust(kNumer, SOFT_HUBA, 1);
        hubsim::UdpOptions o;
        o.netns = nsObcego;
        hubsim::UdpEndpoint udpOszusta(oszust, o);
        QStringList lista;
        k->SzukajUDPVeltra2(lista);
        QCOMPARE(lista.size(), 8);
        QVERIFY(lista.contains(ipObcego));
        QVERIFY(lista.contains(ipHuba));
        QCOMPARE(k->AdresyCentrali(kNumer).size(), 2);
        // Discovery traffic is cleared so the counts below cover only the write.
        hub->clearRequests();
        oszust.clearRequests();
        eth_config_t e{};
        // With two addresses for one serial the write is refused before anything is sent, to
        // either device.
        QCOMPARE(k->ZapiszETHVEltraPonow(e, static_cast<uint8_t>(kNumer), Lan(kNumer)),
                 int32_t(KOD_BRAK_UDP));
        QCOMPARE(hub->requestCount(), size_t(0));
        QCOMPARE(oszust.requestCount(), size_t(0));
    }

    void identityOfNoSingleHubSendsNothing_data() {
        QTest::addColumn<uint>("numer");
        QTest::newRow("0: a blank hub") << 0u;
        QTest::newRow("0xFFFFFFFF: every hub") << 0xFFFFFFFFu;
    }

    // The address is registered, yet neither identity may be used as a target.
    void identityOfNoSingleHubSendsNothing() {
        QFETCH(uint, numer);
        k->DodajAdresCentrali(numer, ipHuba);
        QByteArray odpowiedz;
        QCOMPARE(k->WymienRamke(ZbudujRamke(1, FUNKCJA_SERWIS, REJESTR_ZAPIS_SIECI, QByteArray(220, '\0')),
                                227, Lan(numer), odpowiedz),
                 KOD_BRAK_UDP);
        QCOMPARE(hub->requestCount(), size_t(0));
    }

    void unknownHubAddressSendsNothing() {
        // With no remembered address for kNumer the exchange fails without sending anything.
        k->ZapomnijAdresyCentral();
        QByteArray odpowiedz;
        QCOMPARE(k->WymienRamke(ZbudujRamke(1, FUNKCJA_ODCZYT, REJESTR_ZEGAR), 13, Lan(kNumer), odpowiedz),
                 KOD_BRAK_UDP);
        QCOMPARE(hub->requestCount(), size_t(0));
    }

    // DHCP gave the PC another address after the hub was found: the remembered one is gone.
    void changedPcAddressFallsBack() {
        // Finds the interface that holds the client's configured address, so the address can be
        // swapped on it.
        QString nazwa;
        for (const auto& i : QNetworkInterface::allInterfaces()) {
            for (const auto& w : i.addressEntries()) {
                if (w.ip().toString() == adresHuba) {
                    nazwa = i.name();
                }
            }
        }
        QVERIFY(!nazwa.isEmpty());
        // Keeps the first three octets and puts 7 in the last place; for example, a.b.c.d becomes
        // a.b.c.7.
        const QString nowy = adresHuba.section('.', 0, 2) + QStringLiteral(".7");
        const auto ip = [](const QStringList& a) { return QProcess::execute(QStringLiteral("ip"), a); };
        // Deleting a primary address takes its secondaries along: the old one goes first.
        QCOMPARE(ip({"addr", "del", adresHuba + "/24", "dev", nazwa}), 0);
        QCOMPARE(ip({"addr", "add", nowy + "/24", "dev", nazwa}), 0);
        // The destructor puts the original address back even when a check below fails and returns
        // early.
        struct Przywroc {
            std::function<void()> f;
            ~Przywroc() { f(); }
        } przywroc{[&] {
            ip({"addr", "del", nowy + "/24", "dev", nazwa});
            ip({"addr", "add", adresHuba + "/24", "dev", nazwa});
        }};
        QByteArray odpowiedz;
        // The exchange succeeds although the configured address no longer exists. The client
        // switches to the new address and keeps it.
        QCOMPARE(k->WymienRamke(ZbudujRamke(1, FUNKCJA_ODCZYT, REJESTR_ZEGAR), 13, Lan(kNumer), odpowiedz),
                 KOD_OK);
        QCOMPARE(k->UDPInterface(), nowy);
        // Pointing back at the vanished address, discovery must again fall back to the new one.
        k->UstawUDPInterface(adresHuba);
        QStringList lista;
        k->SzukajUDPVeltra2(lista);
        QCOMPARE(lista.size(), 4);
        QCOMPARE(k->UDPInterface(), nowy);
    }

    // PodajAdresyLokalne lists the dead hub's address first. With no interface set, the client
    // tries the dead interface first and times out there.
    void secondInterfaceWinsAndIsKept() {
        QStringList adresy;
        k->PodajAdresyLokalne(adresy);
        QCOMPARE(adresy, QStringList({adresMartwy, adresHuba}));
        k->UstawUDPInterface(QString());
        const QByteArray zadanie = ZbudujRamke(1, FUNKCJA_ODCZYT, REJESTR_ZEGAR);
        QByteArray odpowiedz;
        QElapsedTimer zegar;
        zegar.start();
        QCOMPARE(k->WymienRamke(zadanie, 13, Lan(kNumer), odpowiedz), KOD_OK);
        // The elapsed time proves the dead interface was waited out before the hub's answered.
        QVERIFY2(zegar.elapsed() >= kCzasUdp, qPrintable(QString::number(zegar.elapsed())));
        // The interface that answered is kept.
        QCOMPARE(k->UDPInterface(), adresHuba);
        QCOMPARE(martwy->requestCount(), size_t(1));
        QCOMPARE(hub->requestCount(), size_t(1));

        // The kept interface is asked alone: the dead one hears nothing more.
        QCOMPARE(k->WymienRamke(zadanie, 13, Lan(kNumer), odpowiedz), KOD_OK);
        QCOMPARE(martwy->requestCount(), size_t(1));
        QCOMPARE(hub->requestCount(), size_t(2));
    }

    // Both hubs are silent. Each gets one request and no interface is kept.
    void noHubAnywhereGivesLanCode() {
        hub->setSilent(true);
        k->UstawUDPInterface(QString());
        QByteArray odpowiedz;
        QCOMPARE(k->WymienRamke(ZbudujRamke(1, FUNKCJA_ODCZYT, REJESTR_ZEGAR), 13, Lan(kNumer), odpowiedz),
                 KOD_BRAK_UDP);
        QCOMPARE(martwy->requestCount(), size_t(1));
        QCOMPARE(hub->requestCount(), size_t(1));
        QVERIFY(k->UDPInterface().isEmpty());
    }

    void twoHubsInOneNetworkAnswerTheirOwn() {
        // A second hub in the same namespace with its own serial and broadcast replies. Both
        // serials map to one IP, so only the envelope tells the hubs apart.
        hubsim::Hub drugi(54321, 0x03340102, 1);
        hubsim::UdpOptions o;
        o.netns = nsHuba;
        o.replyBroadcast = true;
        hubsim::UdpEndpoint udpDrugi(drugi, o);
        k->DodajAdresCentrali(54321, ipHuba);
        // The order kNumer, 54321, kNumer checks that switching back still reaches the first hub.
        // The counts of 1 and 2 below show no request went to the wrong hub.
        for (uint32_t nr : {kNumer, 54321u, kNumer}) {
            uint32_t soft = 0, odczytany = 0;
            QCOMPARE(k->OdczytajSoftSentaro(soft, odczytany, static_cast<uint8_t>(nr), Lan(nr), 14),
                     int32_t(KOD_OK));
            QCOMPARE(odczytany, nr);
        }
        QCOMPARE(drugi.requestCount(), size_t(1));
        QCOMPARE(hub->requestCount(), size_t(2));
    }

    // Runs the simulator as a separate program in the hub namespace instead of in-process.
    void programServesLan() {
        udpHuba.reset();
        QProcess p;
        p.start(QStringLiteral(HUBSIM_PROGRAM),
                {"--udp", "--netns", QString::fromStdString(nsHuba), "--serial", "4242", "--udp-broadcast"});
        QVERIFY(p.waitForStarted(5000));
        // Waits for the first full output line. A time-out fails with the program's standard
        // error.
        while (!p.canReadLine()) {
            QVERIFY2(p.waitForReadyRead(5000), p.readAllStandardError().constData());
        }
        QCOMPARE(p.readLine().trimmed(), QByteArray("READY udp=0.0.0.0:9966"));
        k->DodajAdresCentrali(4242, ipHuba);
        uint32_t soft = 0, nr = 0;
        // 0x42 is the low byte of 4242, the frame address the other tests derive with a cast.
        QCOMPARE(k->OdczytajSoftSentaro(soft, nr, 0x42, Lan(4242), 14), int32_t(KOD_OK));
        QCOMPARE(nr, 4242u);
        // The program must exit with code 0 when terminated.
        p.terminate();
        QVERIFY(p.waitForFinished(5000));
        QCOMPARE(p.exitCode(), 0);
    }

    // A broadcast cannot travel through a proxy: whatever proxy the program is given, the hub is asked
    // directly.
    void proxyNeverUsed() {
        // The proxy points at the dead hub's address. The application proxy is process-wide, so
        // the guard below restores the default on every exit.
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::Socks5Proxy, adresMartwy, 1080));
        struct Przywroc {
            ~Przywroc() { QNetworkProxy::setApplicationProxy(QNetworkProxy::DefaultProxy); }
        } przywroc;
        QByteArray odpowiedz;
        int32_t wynik = KOD_BRAK_UDP;
        // The exchange must neither throw nor fail with the proxy in place.
        QVERIFY_THROWS_NO_EXCEPTION(wynik = k->WymienRamke(ZbudujRamke(1, FUNKCJA_ODCZYT, REJESTR_ZEGAR), 13,
                                                           Lan(kNumer), odpowiedz));
        QCOMPARE(wynik, int32_t(KOD_OK));
    }

    void portTakenReachesCaller() {
        // Holds the client's UDP port exclusively, so the client's own bind must fail.
        QUdpSocket wylaczny;
        QVERIFY(wylaczny.bind(QHostAddress::AnyIPv4, k->PortUDP, QAbstractSocket::DontShareAddress));
        QByteArray odpowiedz;
        try {
            k->WymienRamke(ZbudujRamke(1, FUNKCJA_ODCZYT, REJESTR_ZEGAR), 13, Lan(kNumer), odpowiedz);
            // Reached only if no exception was thrown.
            QFAIL("no socket error");
        } catch (const TBladGniazda& e) {
            // The error kind and message must reach the caller as a TBladGniazda.
            QCOMPARE(e.rodzaj(), TRodzajBleduGniazda::PortZajety);
            QVERIFY2(
                QString::fromStdString(e.what()).startsWith("Port UDP 9966 jest zajęty przez inny program."),
                e.what());
        }
        // A failed bind leaves the LAN flag cleared, and nothing reaches the hub.
        QVERIFY(!k->JESTKOMLAN.load());
        QCOMPARE(hub->requestCount(), size_t(0));
    }
};

// The tests open no windows, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(TestUdpTransport)
#include "test_udp_transport.moc"
