// `net --pan` of the real veltra-cli when another hub on the network already uses that PAN ID, inside the
// private network of tests/netns/run-in-netns.sh (with NETNS_PEER=1): the hub to write over the LAN (in
// "hub") or on a pseudo-terminal, another simulated hub in "peer" whose PAN ID is 7. Real UDP sockets.

#include "hubsim.h"
#include "proces_cli.h"
#include "stale.h"

#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

#include <memory>

namespace {

constexpr uint32_t NR_INNEGO = 12399;
constexpr int REK_PAN = 154;
constexpr int LIMIT_MS = 40000;

std::array<uint8_t, 220> Rekord(uint8_t pan) {
    std::array<uint8_t, 220> r{};
    r[83] = 1;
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
        QTest::addColumn<bool>("zajetyPort");
        QTest::addColumn<int>("kod");
        QTest::addColumn<int>("pan");
        QTest::newRow("LAN, PAN innego") << true << QStringList{"net", "--pan", "7"} << false << 2 << 5;
        QTest::newRow("LAN, PAN innego, --force")
            << true << QStringList{"net", "--pan", "7", "--force"} << false << 0 << 7;
        QTest::newRow("LAN, inny PAN") << true << QStringList{"net", "--pan", "6"} << false << 0 << 6;
        QTest::newRow("LAN, JSON") << true << QStringList{"--json", "net", "--pan", "7"} << false << 2 << 5;
        QTest::newRow("USB przy sieci") << false << QStringList{"net", "--pan", "7"} << false << 2 << 5;
        QTest::newRow("USB przy sieci, --force")
            << false << QStringList{"net", "--pan", "7", "--force"} << false << 0 << 7;
        // A look that cannot be made does not hold the write up.
        QTest::newRow("USB, port 9966 zajety") << false << QStringList{"net", "--pan", "7"} << true << 0 << 7;
    }

    // The other hub is named and nothing is written, unless --force; whatever happens, the other hub gets
    // nothing but discoveries and reads of its record.
    void net() {
        QFETCH(bool, lan);
        QFETCH(QStringList, argumenty);
        QFETCH(bool, zajetyPort);
        QFETCH(int, kod);
        QFETCH(int, pan);

        hubsim::Hub hub(NR_HUBA, SOFT_HUBA, 1);
        hub.setNetRecord(Rekord(5));
        hubsim::Hub inny(NR_INNEGO, SOFT_HUBA, 1);
        inny.setNetRecord(Rekord(7));
        hubsim::UdpOptions o;
        o.netns = nsInnego.toStdString();
        hubsim::UdpEndpoint udpInnego(inny, o);
        std::unique_ptr<hubsim::UdpEndpoint> udp;
        std::unique_ptr<hubsim::PtyEndpoint> pty;
        QStringList polaczenie;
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
        if (zajetyPort) {
            QVERIFY(zajmujacy.bind(QHostAddress::AnyIPv4, 9966, QAbstractSocket::DontShareAddress));
        }

        const TWynik w =
            UruchomCli(QStringList{"--timeout", "300"} + polaczenie + argumenty, LIMIT_MS,
                       {QStringLiteral("XDG_DATA_HOME=") + katalog.filePath(QStringLiteral("dane"))});
        QVERIFY2(w.kod == kod, qPrintable(Opis(w)));
        QCOMPARE(int(hub.netRecord()[REK_PAN]), pan);
        QCOMPARE(hub.netWrites().size(), size_t(pan == 5 ? 0 : 1));
        if (kod == 2) {
            QVERIFY2(w.bledy.contains("hub 12399 on this network already uses PAN ID 7"),
                     qPrintable(Opis(w)));
            QVERIFY2(w.bledy.contains("nothing was written"), qPrintable(Opis(w)));
            if (argumenty.contains("--json")) {
                QCOMPARE(w.kodBledu(), QStringLiteral("pan-clash"));
            }
        }

        QVERIFY(inny.netWrites().empty());
        QCOMPARE(inny.restarts(), 0);
        QVERIFY(inny.netRecord() == Rekord(7));
        bool czytany = false;
        for (const hubsim::LoggedRequest& r : inny.requests()) {
            const QByteArray b =
                QByteArray(reinterpret_cast<const char*>(r.bytes.data()), int(r.bytes.size()));
            const QByteArray polecenie = b.mid(5, 2).toHex(' ');
            QVERIFY2(polecenie == "4a ab" || polecenie == "4a 02", b.toHex(' ').constData());
            czytany = czytany || polecenie == "4a 02";
        }
        // --force writes without looking; a look that could not be made read nothing.
        QCOMPARE(czytany, !argumenty.contains("--force") && !zajetyPort);
    }
};

QTEST_GUILESS_MAIN(TestKolizjaPanCli)

#include "test_kolizja_pan_cli.moc"
