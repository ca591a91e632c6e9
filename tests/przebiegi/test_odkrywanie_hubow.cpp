// The shared LAN discovery flow inside the private network of tests/netns/run-in-netns.sh (NETNS_PEER=1):
// real UDP sockets, simulated hubs on the hub's network and on a third host of that network.

#include "hubsim.h"
#include "komunikacja.h"
#include "odkrywanie_hubow.h"
#include "stale.h"

#include <QTest>

#include <chrono>
#include <memory>
#include <vector>

namespace {

// One simulated hub: serial number, soft word, whether it sits on the third host, reply delay in ms.
struct THubTestowy {
    // Serial number the simulated hub reports and the discovery rows must print back as
    // `nrSeryjny`; 4294967295 (all bits set) is expected to count as no number at all.
    uint32_t nr;
    // Packed identity word: the expected rows read its low 16 bits as the version (0x0102 gives
    // 258), the next byte as the kind printed in hex and the top byte as the variant (0x07340009
    // gives 9, 34, 7).
    uint32_t soft;
    bool naTrzecim;
    int opoznienieMs;
};

// Every typed field on one line, so that a table row names what the flow must give.
QString Opis(const TRejestratorLAN& h) {
    // The kind goes out in base 16, so 0x34 prints as 34; the three-argument `arg` fills %5, %6
    // and %7 in one pass.
    return QStringLiteral("%1 %2 %3/%4 %5 %6 [%7] %8 %9")
        .arg(h.nrSeryjny)
        .arg(h.wersja)
        .arg(h.rodzaj, 0, 16)
        .arg(h.wariant)
        .arg(h.model, h.adres, h.adresyNumeru.join(QLatin1Char(',')))
        .arg(h.maNumer() ? QStringLiteral("numer") : QStringLiteral("bez-numeru"))
        .arg(h.zdublowany() ? QStringLiteral("zdublowany") : QStringLiteral("jeden"));
}

} // namespace

// Needed so that `QTest::addColumn` and `QFETCH` can carry a list of the local struct through
// QVariant.
Q_DECLARE_METATYPE(QList<THubTestowy>)

class TestOdkrywanieHubow : public QObject {
    Q_OBJECT

    QString adresCentrali;
    QString adresTrzeciego;

  private slots:
    void initTestCase() {
        // Without both namespaces the hubs would have nowhere to live, so the whole case is
        // skipped rather than failed.
        if (qEnvironmentVariable("HUBSIM_NS_HUB").isEmpty() ||
            qEnvironmentVariable("HUBSIM_NS_PEER").isEmpty()) {
            QSKIP("needs the private network of tests/netns/run-in-netns.sh with NETNS_PEER=1");
        }
        adresCentrali = qEnvironmentVariable("HUBSIM_HUB_IP");
        adresTrzeciego = qEnvironmentVariable("HUBSIM_PEER_IP");
    }

    void typowaneHuby_data() {
        QTest::addColumn<QList<THubTestowy>>("huby");
        QTest::addColumn<QStringList>("oczekiwane");
        // The 100 ms delay makes the second hub answer after the first, so the expected order is
        // the order of arrival.
        QTest::newRow("two hubs, in order of arrival")
            << QList<THubTestowy>{{777, 0x07340009, false, 0}, {NR_HUBA, 0x00120102, false, 100}}
            << QStringList{"777 9 34/7 KLD-02-ECO %c [%c] numer jeden",
                           QString::number(NR_HUBA) + " 258 12/0 VELTRA %c [%c] numer jeden"};
        // Each row keeps the address its own reply came from, while both list every address that
        // gave the serial and are marked doubled.
        QTest::newRow("one serial from two addresses")
            << QList<THubTestowy>{{1234, 0x03340102, false, 0}, {1234, 0x02340001, true, 100}}
            << QStringList{"1234 258 34/3 KLD-02-HD %c [%c,%t] numer zdublowany",
                           "1234 1 34/2 KLD-02-HD-GSM %t [%c,%t] numer zdublowany"};
        QTest::newRow("a blank serial beside a hub")
            << QList<THubTestowy>{{4294967295u, 0x03340102, false, 0}, {555, 0x03340102, true, 100}}
            << QStringList{"4294967295 258 34/3 KLD-02-HD %c [%c] bez-numeru jeden",
                           "555 258 34/3 KLD-02-HD %t [%t] numer jeden"};
        // No hubs: the discovery window passes without a reply and the result must be an empty
        // list.
        QTest::newRow("none") << QList<THubTestowy>{} << QStringList{};
    }

    void typowaneHuby() {
        QFETCH(QList<THubTestowy>, huby);
        QFETCH(QStringList, oczekiwane);
        // The expected rows hold %c and %t as literal markers, swapped here for the real addresses
        // of the hub's host and the third host.
        oczekiwane.replaceInStrings(QStringLiteral("%c"), adresCentrali);
        oczekiwane.replaceInStrings(QStringLiteral("%t"), adresTrzeciego);
        // Endpoints keep a reference to their hub; being declared later, `punkty` is destroyed
        // first, so no socket outlives the hub it serves.
        std::vector<std::unique_ptr<hubsim::Hub>> symulowane;
        std::vector<std::unique_ptr<hubsim::UdpEndpoint>> punkty;
        for (const THubTestowy& h : huby) {
            symulowane.push_back(std::make_unique<hubsim::Hub>(h.nr, h.soft));
            symulowane.back()->setReplyDelay(std::chrono::milliseconds(h.opoznienieMs));
            hubsim::UdpOptions o;
            o.netns = qEnvironmentVariable(h.naTrzecim ? "HUBSIM_NS_PEER" : "HUBSIM_NS_HUB").toStdString();
            punkty.push_back(std::make_unique<hubsim::UdpEndpoint>(*symulowane.back(), o));
        }
        TFkomunikacja k;
        // 300 ms leaves room for the latest reply in the table, which comes at 100 ms.
        k.CzasOdkrywaniaMs = 300;
        QStringList wynik;
        for (const TRejestratorLAN& h : SzukajRejestratorowLAN(k)) {
            wynik << Opis(h);
        }
        QCOMPARE(wynik, oczekiwane);
    }
};

QTEST_GUILESS_MAIN(TestOdkrywanieHubow)
#include "test_odkrywanie_hubow.moc"
