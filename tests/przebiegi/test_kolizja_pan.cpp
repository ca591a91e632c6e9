// The PAN ID look before a write, inside the private network of tests/netns/run-in-netns.sh (NETNS_PEER=1):
// the own hub in "hub", hidden from discovery, reached at the address the link was given; other hubs in
// "peer" (and one more in "hub"). Real UDP sockets.

#include "hubsim.h"
#include "kolizja_pan.h"
#include "komunikacja.h"
#include "stale.h"

#include <QTest>

#include <chrono>
#include <memory>

namespace {

constexpr uint32_t NR_INNEGO = 12399;
constexpr uint32_t NR_TRZECIEGO = 12400;
constexpr int REK_PAN = 154;

std::array<uint8_t, 220> Rekord(uint8_t pan) {
    std::array<uint8_t, 220> r{};
    r[REK_PAN] = pan;
    return r;
}

// The hub's requests as function and register ("4a 02").
QList<QByteArray> Zadania(const hubsim::Hub& h) {
    QList<QByteArray> lista;
    for (const hubsim::LoggedRequest& r : h.requests()) {
        lista << QByteArray(reinterpret_cast<const char*>(r.bytes.data()), int(r.bytes.size()))
                     .mid(5, 2)
                     .toHex(' ');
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
        QTest::addColumn<QList<uint32_t>>("nieodczytane");
        QTest::addColumn<bool>("czytany");
        QTest::newRow("ten sam PAN") << "zwykly" << LIMIT_ODCZYTU_KOLIZJI_MS << QList<uint32_t>{NR_INNEGO}
                                     << QList<uint32_t>{} << true;
        QTest::newRow("inny PAN") << "inny pan" << LIMIT_ODCZYTU_KOLIZJI_MS << QList<uint32_t>{}
                                  << QList<uint32_t>{} << true;
        QTest::newRow("odpowiada za pozno")
            << "wolny" << LIMIT_ODCZYTU_KOLIZJI_MS << QList<uint32_t>{} << QList<uint32_t>{NR_INNEGO} << true;
        QTest::newRow("bez czasu na odczyt")
            << "zwykly" << 0 << QList<uint32_t>{} << QList<uint32_t>{NR_INNEGO} << false;
        QTest::newRow("dwa urzadzenia z jednym numerem")
            << "zdublowany" << LIMIT_ODCZYTU_KOLIZJI_MS << QList<uint32_t>{} << QList<uint32_t>{NR_INNEGO}
            << false;
    }

    // The other hubs' PAN IDs as their records hold them; a hub that cannot be read in time, or that two
    // devices claim, is named as unread and never sent a read. Nothing but discoveries and reads reaches
    // them. The own hub, which the discovery did not hear, is still reached where the link knew it.
    void kolizje() {
        QFETCH(QString, rodzaj);
        QFETCH(int, limitMs);
        QFETCH(QList<uint32_t>, kolizje);
        QFETCH(QList<uint32_t>, nieodczytane);
        QFETCH(bool, czytany);

        hubsim::Hub wlasny(NR_HUBA, SOFT_HUBA, 1);
        wlasny.setNetRecord(Rekord(5));
        hubsim::UdpOptions o;
        o.netns = nsHuba;
        o.answerDiscovery = false;
        hubsim::UdpEndpoint udpWlasnego(wlasny, o);

        hubsim::Hub inny(NR_INNEGO, SOFT_HUBA, 1);
        inny.setNetRecord(Rekord(rodzaj == QLatin1String("inny pan") ? 6 : 7));
        // Its discovery answer comes within the window, its record's after the read has given up.
        if (rodzaj == QLatin1String("wolny")) {
            inny.setReplyDelay(std::chrono::milliseconds(1500));
        }
        o.netns = nsTrzeciego;
        o.answerDiscovery = true;
        hubsim::UdpEndpoint udpInnego(inny, o);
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
        std::unique_ptr<hubsim::Hub> blizniak;
        std::unique_ptr<hubsim::UdpEndpoint> udpBlizniaka;
        // Beside the own hub, which it would stand in for on unicast: made after the own hub was read.
        if (rodzaj == QLatin1String("zdublowany")) {
            blizniak = std::make_unique<hubsim::Hub>(NR_INNEGO, SOFT_HUBA, 1);
            blizniak->setNetRecord(Rekord(7));
            o.netns = nsHuba;
            udpBlizniaka = std::make_unique<hubsim::UdpEndpoint>(*blizniak, o);
        }

        const TKolizjaPan w = SzukajKolizjiPan(kom, NR_HUBA, 7, {}, limitMs);
        QVERIFY2(w.blad.isEmpty(), qPrintable(w.blad));
        QList<uint32_t> numery;
        for (const TInnyRejestratorPan& r : w.kolizje) {
            numery << r.numer;
            QCOMPARE(r.pan, uint8_t(7));
            QCOMPARE(r.adres, qEnvironmentVariable("HUBSIM_PEER_IP"));
        }
        QCOMPARE(numery, kolizje);
        QCOMPARE(w.nieodczytane, nieodczytane);

        for (hubsim::Hub* h : {&inny, blizniak.get()}) {
            if (!h) {
                continue;
            }
            for (const QByteArray& polecenie : Zadania(*h)) {
                QVERIFY2(polecenie == "4a ab" || polecenie == "4a 02", polecenie.constData());
            }
            QVERIFY(h->netWrites().empty());
        }
        // One discovery and two reads at most: no retry wrapper's rounds, no discovery of its own for a hub
        // that does not answer.
        QCOMPARE(Zadania(inny).count("4a ab"), 1);
        const qsizetype odczyty = Zadania(inny).count("4a 02");
        QVERIFY2(czytany ? odczyty >= 1 && odczyty <= 2 : odczyty == 0, qPrintable(QString::number(odczyty)));
        QCOMPARE(kom.AdresyCentrali(NR_HUBA), QStringList{ipHuba});
        QCOMPARE(kom.UDPInterface(), interfejs);
        if (!blizniak) {
            eth_config_t e{};
            QCOMPARE(kom.OdczytajETHVEltraPonow(e, uint8_t(NR_HUBA & 0xFF), t), int32_t(KOD_OK));
            QCOMPARE(e.pan_id_radio, uint8_t(5));
        }
    }
};

int main(int argc, char* argv[]) {
    QCoreApplication aplikacja(argc, argv);
    TestKolizjaPan test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_kolizja_pan.moc"
