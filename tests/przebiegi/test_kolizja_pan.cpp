// The PAN ID look before a write, inside the private network of tests/netns/run-in-netns.sh (NETNS_PEER=1):
// the own hub in "hub", hidden from discovery, reached at the address the link was given; other hubs in
// "peer" (and one more in "hub"). Real UDP sockets.

#include "hubsim.h"
#include "inny_rejestrator.h"
#include "kolizja_pan.h"
#include "komunikacja.h"
#include "stale.h"

#include <QTest>
#include <QUdpSocket>

#include <chrono>
#include <memory>

namespace {

constexpr uint32_t NR_TRZECIEGO = 12400;

std::array<uint8_t, 220> Rekord(uint8_t pan) {
    std::array<uint8_t, 220> r{};
    r[REK_PAN] = pan;
    return r;
}

// The hubs that could not be read, "serial address,address" with the addresses sorted: a duplicate's answers
// come in either order.
QStringList Nieodczytane(const TKolizjaPan& w) {
    QStringList lista;
    for (const TNieodczytanyRejestrator& r : w.nieodczytane) {
        QStringList adresy = r.adresy;
        adresy.sort();
        lista << QStringLiteral("%1 %2").arg(r.numer).arg(adresy.join(QLatin1Char(',')));
    }
    return lista;
}

} // namespace

class TestKolizjaPan : public QObject {
    Q_OBJECT

    std::string nsHuba, nsTrzeciego;
    QString ipHuba;

  private slots:
    void initTestCase() {
        nsHuba = qEnvironmentVariable("HUBSIM_NS_HUB").toStdString();
        nsTrzeciego = qEnvironmentVariable("HUBSIM_NS_PEER").toStdString();
        ipHuba = qEnvironmentVariable("HUBSIM_HUB_IP");
        if (nsHuba.empty() || nsTrzeciego.empty()) {
            QSKIP("needs the private network of tests/netns/run-in-netns.sh with NETNS_PEER=1");
        }
    }

    void kolizje_data() {
        QTest::addColumn<QString>("rodzaj");
        QTest::addColumn<int>("limitMs");
        QTest::addColumn<QList<uint32_t>>("kolizje");
        QTest::addColumn<QStringList>("nieodczytane");
        QTest::addColumn<bool>("czytany");
        const QString innego =
            QStringLiteral("%1 %2").arg(NR_INNEGO).arg(qEnvironmentVariable("HUBSIM_PEER_IP"));
        QStringList obaAdresy{qEnvironmentVariable("HUBSIM_HUB_IP"), qEnvironmentVariable("HUBSIM_PEER_IP")};
        obaAdresy.sort();
        QTest::newRow("ten sam PAN") << "zwykly" << LIMIT_ODCZYTU_KOLIZJI_MS << QList<uint32_t>{NR_INNEGO}
                                     << QStringList{} << true;
        QTest::newRow("inny PAN") << "inny pan" << LIMIT_ODCZYTU_KOLIZJI_MS << QList<uint32_t>{}
                                  << QStringList{} << true;
        QTest::newRow("odpowiada za pozno")
            << "wolny" << LIMIT_ODCZYTU_KOLIZJI_MS << QList<uint32_t>{} << QStringList{innego} << true;
        QTest::newRow("bez czasu na odczyt")
            << "zwykly" << 0 << QList<uint32_t>{} << QStringList{innego} << false;
        QTest::newRow("dwa urzadzenia z jednym numerem")
            << "zdublowany" << LIMIT_ODCZYTU_KOLIZJI_MS << QList<uint32_t>{}
            << QStringList{QStringLiteral("%1 %2").arg(NR_INNEGO).arg(obaAdresy.join(QLatin1Char(',')))}
            << false;
        QTest::newRow("oszust z numerem wlasnego")
            << "oszust wlasnego" << LIMIT_ODCZYTU_KOLIZJI_MS << QList<uint32_t>{}
            << QStringList{QStringLiteral("%1 %2").arg(NR_HUBA).arg(obaAdresy.join(QLatin1Char(',')))}
            << false;
    }

    // The other hubs' PAN IDs as their records hold them; a hub that cannot be read in time or one that two
    // devices claim (the own hub's serial number too) is named as unread, by serial number and address, and
    // never sent a read. Nothing but discoveries and reads reaches them. The own hub, which the discovery did
    // not hear, is still reached where the link knew it.
    void kolizje() {
        QFETCH(QString, rodzaj);
        QFETCH(int, limitMs);
        QFETCH(QList<uint32_t>, kolizje);
        QFETCH(QStringList, nieodczytane);
        QFETCH(bool, czytany);

        const bool oszust = rodzaj == QLatin1String("oszust wlasnego");
        hubsim::Hub wlasny(NR_HUBA, SOFT_HUBA, 1);
        wlasny.setNetRecord(Rekord(5));
        hubsim::UdpOptions o;
        o.netns = nsHuba;
        // Where another device claims the own hub's serial number, the own hub answers the discovery too.
        o.answerDiscovery = oszust;
        hubsim::UdpEndpoint udpWlasnego(wlasny, o);

        TInnyRejestrator inny(Rekord(rodzaj == QLatin1String("inny pan") ? 6 : 7),
                              oszust ? NR_HUBA : NR_INNEGO);
        // Its discovery answer comes within the window, its record's after the read has given up.
        if (rodzaj == QLatin1String("wolny")) {
            inny.hub.setReplyDelay(std::chrono::milliseconds(1500));
        }
        inny.Wlacz(nsTrzeciego);
        TFkomunikacja kom;
        kom.timeoutStand = 150;
        kom.LimitOdczytuMs = 150;
        kom.UDPTimeoutMs = 150;
        kom.CzasOdkrywaniaMs = rodzaj == QLatin1String("wolny") ? 2000 : 400;
        kom.UstawParametry();
        kom.DodajAdresCentrali(NR_HUBA, ipHuba);
        const TParamTrans t = TParamTrans::DoSieci(NR_HUBA);
        TDateTime czas = 0.0;
        QCOMPARE(kom.OdczytajCzasCentralkiRadiowejPonow(czas, uint8_t(NR_HUBA & 0xFF), t), int32_t(KOD_OK));
        const QString interfejs = kom.UDPInterface();
        // An impostor of the own hub heard that read too: only what the look sends counts.
        inny.hub.clearRequests();
        std::unique_ptr<TInnyRejestrator> blizniak;
        // Beside the own hub, which it would stand in for on unicast: made after the own hub was read.
        if (rodzaj == QLatin1String("zdublowany")) {
            blizniak = std::make_unique<TInnyRejestrator>(Rekord(7));
            blizniak->Wlacz(nsHuba);
        }

        const TKolizjaPan w = SzukajKolizjiPan(kom, NR_HUBA, 7, {}, limitMs);
        QVERIFY2(!w.blad, w.blad ? w.blad->what() : "");
        QList<uint32_t> numery;
        for (const TInnyRejestratorPan& r : w.kolizje) {
            numery << r.numer;
            QCOMPARE(r.pan, uint8_t(7));
            QCOMPARE(r.adres, qEnvironmentVariable("HUBSIM_PEER_IP"));
        }
        QCOMPARE(numery, kolizje);
        QCOMPARE(Nieodczytane(w), nieodczytane);
        QCOMPARE(w.Niepelna(), !nieodczytane.isEmpty());

        for (const TInnyRejestrator* h : {&inny, blizniak.get()}) {
            if (h) {
                h->SprawdzTylkoCzytany();
            }
        }
        // One discovery and two reads at most: no retry wrapper's rounds, no discovery of its own for a hub
        // that does not answer.
        QCOMPARE(inny.Zadania().count("4a ab"), 1);
        const qsizetype odczyty = inny.Zadania().count("4a 02");
        QVERIFY2(czytany ? odczyty >= 1 && odczyty <= 2 : odczyty == 0, qPrintable(QString::number(odczyty)));
        QCOMPARE(kom.UDPInterface(), interfejs);
        // Two devices claiming the own hub's serial number: the link sends it nothing from now on.
        if (oszust) {
            return;
        }
        QCOMPARE(kom.AdresyCentrali(NR_HUBA), QStringList{ipHuba});
        if (!blizniak) {
            eth_config_t e{};
            QCOMPARE(kom.OdczytajETHVEltraPonow(e, uint8_t(NR_HUBA & 0xFF), t), int32_t(KOD_OK));
            QCOMPARE(e.pan_id_radio, uint8_t(5));
        }
    }

    // UDP 9966 held by another program: the look says the network could not be searched, and why, rather
    // than finding nothing; no hub is asked anything.
    void sieciNieMoznaPrzeszukac() {
        TInnyRejestrator inny(Rekord(7));
        inny.Wlacz(nsTrzeciego);
        QUdpSocket zajmujacy;
        QVERIFY(zajmujacy.bind(QHostAddress::AnyIPv4, 9966, QAbstractSocket::DontShareAddress));
        TFkomunikacja kom;
        kom.UDPTimeoutMs = 150;
        kom.CzasOdkrywaniaMs = 400;
        kom.UstawParametry();

        const TKolizjaPan w = SzukajKolizjiPan(kom, NR_HUBA, 7);
        QVERIFY(w.blad.has_value());
        QCOMPARE(w.blad->rodzaj(), TRodzajBleduGniazda::PortZajety);
        QCOMPARE(w.blad->port(), uint16_t(9966));
        QVERIFY(w.Niepelna());
        QVERIFY(w.kolizje.isEmpty());
        QCOMPARE(inny.hub.requestCount(), size_t(0));
    }
};

int main(int argc, char* argv[]) {
    QCoreApplication aplikacja(argc, argv);
    TestKolizjaPan test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_kolizja_pan.moc"
