// `net --pan` of the real veltra-cli when another hub on the network already uses that PAN ID, inside the
// private network of tests/netns/run-in-netns.sh (with NETNS_PEER=1): the hub to write over the LAN (in
// "hub") or on a pseudo-terminal, another simulated hub in "peer" whose PAN ID is 7. Real UDP sockets.

#include "hubsim.h"
#include "inny_rejestrator.h"
#include "proces_cli.h"
#include "stale.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

#include <memory>

namespace {

constexpr int LIMIT_MS = 40000;

std::array<uint8_t, 220> Rekord(uint8_t pan) {
    std::array<uint8_t, 220> r{};
    r[REK_DHCP] = 1;
    r[REK_PAN] = pan;
    return r;
}

QString Opis(const TWynik& w) {
    return QStringLiteral("exit %1\nstdout: %2\nstderr: %3")
        .arg(w.kod)
        .arg(QString::fromUtf8(w.wyjscie), QString::fromUtf8(w.bledy));
}

} // namespace

class TestKolizjaPanCli : public QObject {
    Q_OBJECT

    QTemporaryDir katalog;
    QString nsHuba, nsInnego;

  private slots:
    void initTestCase() {
        nsHuba = qEnvironmentVariable("HUBSIM_NS_HUB");
        nsInnego = qEnvironmentVariable("HUBSIM_NS_PEER");
        if (nsHuba.isEmpty() || nsInnego.isEmpty()) {
            QSKIP("needs the private network of tests/netns/run-in-netns.sh with NETNS_PEER=1");
        }
    }

    void net_data() {
        QTest::addColumn<bool>("lan");
        QTest::addColumn<QStringList>("argumenty");
        // What keeps the other hub from being read: nothing, UDP 9966 held by another program, no answer to
        // the read, or a second device claiming its serial number.
        QTest::addColumn<QString>("przeszkoda");
        QTest::addColumn<int>("kod");
        QTest::addColumn<int>("pan");
        QTest::addColumn<QString>("kodJson");
        const QStringList zPan7{"net", "--pan", "7"};
        const QStringList json{"--json", "net", "--pan", "7"};
        const QStringList wymus{"net", "--pan", "7", "--force"};
        QTest::newRow("LAN, PAN innego") << true << zPan7 << "" << 2 << 5 << "";
        QTest::newRow("LAN, PAN innego, --force") << true << wymus << "" << 0 << 7 << "";
        QTest::newRow("LAN, inny PAN") << true << QStringList{"net", "--pan", "6"} << "" << 0 << 6 << "";
        QTest::newRow("LAN, JSON") << true << json << "" << 2 << 5 << "pan-clash";
        QTest::newRow("USB przy sieci") << false << zPan7 << "" << 2 << 5 << "";
        QTest::newRow("USB przy sieci, --force") << false << wymus << "" << 0 << 7 << "";
        QTest::newRow("USB, port 9966 zajety") << false << json << "port" << 2 << 5 << "pan-unchecked";
        QTest::newRow("USB, port 9966 zajety, --force") << false << wymus << "port" << 0 << 7 << "";
        QTest::newRow("LAN, inny nie daje rekordu") << true << json << "odczyt" << 2 << 5 << "pan-unchecked";
        QTest::newRow("LAN, inny nie daje rekordu, --force") << true << wymus << "odczyt" << 0 << 7 << "";
        QTest::newRow("USB, oszust z numerem innego")
            << false << json << "oszust" << 2 << 5 << "pan-unchecked";
    }

    // The other hub is named and nothing is written, unless --force; so is a hub whose PAN ID could not be
    // read, and a network that could not be searched. Whatever happens, the other hub gets nothing but
    // discoveries and reads of its record.
    void net() {
        QFETCH(bool, lan);
        QFETCH(QStringList, argumenty);
        QFETCH(QString, przeszkoda);
        QFETCH(int, kod);
        QFETCH(int, pan);
        QFETCH(QString, kodJson);

        hubsim::Hub hub(NR_HUBA, SOFT_HUBA, 1);
        hub.setNetRecord(Rekord(5));
        TInnyRejestrator inny(Rekord(7));
        if (przeszkoda == QLatin1String("odczyt")) {
            inny.MilknijPrzyOdczycie();
        }
        inny.Wlacz(nsInnego.toStdString());
        // A second device with the other hub's serial number, on the chosen hub's side.
        TInnyRejestrator oszust(Rekord(3));
        if (przeszkoda == QLatin1String("oszust")) {
            oszust.Wlacz(nsHuba.toStdString());
        }
        std::unique_ptr<hubsim::UdpEndpoint> udp;
        std::unique_ptr<hubsim::PtyEndpoint> pty;
        QStringList polaczenie;
        hubsim::UdpOptions o;
        if (lan) {
            o.netns = nsHuba.toStdString();
            udp = std::make_unique<hubsim::UdpEndpoint>(hub, o);
            polaczenie = {"--lan", QString::number(NR_HUBA)};
        } else {
            const QString port = katalog.filePath(QStringLiteral("hub"));
            pty = std::make_unique<hubsim::PtyEndpoint>(&hub, port.toStdString());
            polaczenie = {"--port", port};
        }
        QUdpSocket zajmujacy;
        if (przeszkoda == QLatin1String("port")) {
            QVERIFY(zajmujacy.bind(QHostAddress::AnyIPv4, 9966, QAbstractSocket::DontShareAddress));
        }

        const TWynik w =
            UruchomCli(QStringList{"--timeout", "300"} + polaczenie + argumenty, LIMIT_MS,
                       {QStringLiteral("XDG_DATA_HOME=") + katalog.filePath(QStringLiteral("dane"))});
        QVERIFY2(w.kod == kod, qPrintable(Opis(w)));
        QCOMPARE(int(hub.netRecord()[REK_PAN]), pan);
        QCOMPARE(hub.netWrites().size(), size_t(pan == 5 ? 0 : 1));
        if (kod == 2) {
            const QString peer = qEnvironmentVariable("HUBSIM_PEER_IP");
            const QString hubIp = qEnvironmentVariable("HUBSIM_HUB_IP");
            const QStringList oczekiwane =
                przeszkoda == QLatin1String("port")
                    ? QStringList{"the network could not be searched: UDP port 9966 is in use by another "
                                  "program",
                                  "check the PAN ID of the hubs on this network, then --force writes it"}
                : przeszkoda == QLatin1String("odczyt")
                    ? QStringList{QStringLiteral(
                                      "the PAN ID of hub 12399 (%1) could not be read; it may already "
                                      "use PAN ID 7")
                                      .arg(peer),
                                  "check the PAN ID of the hubs on this network, then --force writes it"}
                : przeszkoda == QLatin1String("oszust")
                    ? QStringList{QStringLiteral("the PAN ID of hub 12399 (%1, %2) could not be read")
                                      .arg(peer, hubIp),
                                  QStringLiteral("the PAN ID of hub 12399 (%1, %2) could not be read")
                                      .arg(hubIp, peer)}
                    : QStringList{"hub 12399 on this network already uses PAN ID 7",
                                  "--force writes it anyway"};
            const QString bledy = QString::fromUtf8(w.bledy);
            if (przeszkoda == QLatin1String("oszust")) {
                // Its two addresses answered in either order.
                QVERIFY2(bledy.contains(oczekiwane[0]) || bledy.contains(oczekiwane[1]), qPrintable(Opis(w)));
            } else {
                for (const QString& tekst : oczekiwane) {
                    QVERIFY2(bledy.contains(tekst), qPrintable(Opis(w)));
                }
            }
            QVERIFY2(bledy.contains("nothing was written"), qPrintable(Opis(w)));
            if (!kodJson.isEmpty()) {
                const QJsonObject json = w.json();
                QCOMPARE(json["error"].toObject()["code"].toString(), kodJson);
                // What could not be checked, for a script: the hubs by serial number and address, or why the
                // network could not be searched.
                const QJsonArray nieodczytane = json["unchecked"].toArray();
                if (przeszkoda == QLatin1String("port")) {
                    QVERIFY(json["search_error"].toString().contains("UDP port 9966 is in use"));
                    QVERIFY(nieodczytane.isEmpty());
                } else if (!przeszkoda.isEmpty()) {
                    QCOMPARE(nieodczytane.size(), 1);
                    QCOMPARE(nieodczytane[0].toObject()["serial"].toInteger(), NR_INNEGO);
                    QCOMPARE(nieodczytane[0].toObject()["addresses"].toArray().size(),
                             przeszkoda == QLatin1String("oszust") ? 2 : 1);
                }
            }
        }

        inny.SprawdzTylkoCzytany();
        oszust.SprawdzTylkoCzytany();
        const bool czytany = inny.Zadania().contains("4a 02");
        // --force writes without looking; a look that could not be made, or found two devices for one serial
        // number, read nothing.
        QCOMPARE(czytany, !argumenty.contains("--force") &&
                              (przeszkoda.isEmpty() || przeszkoda == QLatin1String("odczyt")));
    }
};

QTEST_GUILESS_MAIN(TestKolizjaPanCli)

#include "test_kolizja_pan_cli.moc"
