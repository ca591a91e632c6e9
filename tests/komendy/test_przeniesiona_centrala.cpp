// A LAN hub that takes another address while the link is using it, inside the private network of
// tests/netns/run-in-netns.sh with NETNS_PEER=1: this process in "pc", the hub in "hub" (its address is moved
// there with `ip addr`), a second device claiming the hub's serial number in "peer". Real UDP sockets.

#include "bajty.h"
#include "hubsim.h"
#include "stale.h"

#include "dziennik_ramek.h"
#include "komunikacja.h"
#include "porty.h"
#include "rekordy.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <unistd.h>

namespace {

constexpr int STALA_MS = 150;
constexpr int ODKRYWANIE_MS = 300;
// Longer than one failing command with its discovery, so the next command falls inside it.
constexpr int WSTRZYMANIE_MS = 3000;
constexpr uint16_t CZUJNIK = 4711;

int Ip(const QStringList& argumenty) {
    return QProcess::execute(QStringLiteral("ip"), argumenty);
}

// Requests of a hub's log whose frame (after the 4-byte envelope) has this function and register.
int Zadan(const hubsim::Hub& hub, const QString& polecenie) {
    const auto log = hub.requests();
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const hubsim::LoggedRequest& r) {
        return Bajty(r.bytes).mid(5, 2).toHex(' ').toUpper() == polecenie.toLatin1();
    }));
}

int Odkryc(const hubsim::Hub& hub) {
    const auto log = hub.requests();
    return static_cast<int>(std::count_if(log.begin(), log.end(), [](const hubsim::LoggedRequest& r) {
        return Bajty(r.bytes).left(4) == QByteArray(4, '\xFF');
    }));
}

} // namespace

class TestPrzeniesionaCentrala : public QObject {
    Q_OBJECT

    std::string nsHuba, nsObcego;
    QString ipHuba, ipNowy, urzadzenieHuba;
    QString sciezkaPty;
    std::unique_ptr<hubsim::Hub> hub, drugi;
    std::unique_ptr<hubsim::UdpEndpoint> udpHuba, udpDrugiego;
    std::unique_ptr<TFkomunikacja> k;
    QTemporaryDir katalog;
    std::unique_ptr<TDziennikRamek> dziennik;
    TParamTrans lan;
    bool przeniesiona = false;

    std::unique_ptr<hubsim::UdpEndpoint> Uruchom(hubsim::Hub& h, const std::string& ns) {
        hubsim::UdpOptions o;
        o.netns = ns;
        return std::make_unique<hubsim::UdpEndpoint>(h, o);
    }

    // The hub's namespace gives its interface another address, as a new lease or a fixed address would.
    void Przenies() {
        QCOMPARE(
            Ip({"-n", QString::fromStdString(nsHuba), "addr", "del", ipHuba + "/24", "dev", urzadzenieHuba}),
            0);
        przeniesiona = true;
        QCOMPARE(
            Ip({"-n", QString::fromStdString(nsHuba), "addr", "add", ipNowy + "/24", "dev", urzadzenieHuba}),
            0);
    }

    QByteArray Dziennik() const {
        QFile plik(katalog.filePath(QStringLiteral("ramki.log")));
        return plik.open(QIODevice::ReadOnly) ? plik.readAll() : QByteArray();
    }

  private slots:
    void initTestCase() {
        nsHuba = qEnvironmentVariable("HUBSIM_NS_HUB").toStdString();
        nsObcego = qEnvironmentVariable("HUBSIM_NS_PEER").toStdString();
        ipHuba = qEnvironmentVariable("HUBSIM_HUB_IP");
        if (nsHuba.empty() || nsObcego.empty() || ipHuba.isEmpty()) {
            QSKIP("needs the private network of tests/netns/run-in-netns.sh with NETNS_PEER=1");
        }
        ipNowy = ipHuba.section('.', 0, 2) + QStringLiteral(".7");
        QProcess p;
        p.start(QStringLiteral("ip"), {"-n", QString::fromStdString(nsHuba), "-o", "-4", "addr", "show"});
        QVERIFY(p.waitForFinished(5000));
        for (const QByteArray& linia : p.readAllStandardOutput().split('\n')) {
            if (linia.contains(" " + ipHuba.toLatin1() + "/")) {
                urzadzenieHuba = QString::fromLatin1(linia.simplified().split(' ').value(1));
            }
        }
        QVERIFY2(!urzadzenieHuba.isEmpty(), "the hub's interface was not found");
        sciezkaPty = QStringLiteral("/tmp/veltra-przeniesiona-%1").arg(::getpid());
        qputenv("VELTRA_NO_SYSTEM_PORTS", "1");
        qputenv("VELTRA_PORTS", sciezkaPty.toLocal8Bit());
        PodajNazwyPortow();
    }

    void init() {
        hub = std::make_unique<hubsim::Hub>(NR_HUBA, SOFT_HUBA, 1);
        hub->addSensor({.serial = CZUJNIK, .value = 215, .humidity = 40});
        udpHuba = Uruchom(*hub, nsHuba);
        k = std::make_unique<TFkomunikacja>();
        k->timeoutStand = STALA_MS;
        k->LimitOdczytuMs = STALA_MS;
        k->UDPTimeoutMs = STALA_MS;
        k->CzasOdkrywaniaMs = ODKRYWANIE_MS;
        k->WstrzymanieOdkrywaniaMs = WSTRZYMANIE_MS;
        k->UstawParametry();
        QVERIFY(katalog.isValid());
        QFile::remove(katalog.filePath(QStringLiteral("ramki.log")));
        dziennik = std::make_unique<TDziennikRamek>();
        QVERIFY(dziennik->Otworz(katalog.filePath(QStringLiteral("ramki.log"))));
        k->UstawDziennik(dziennik.get());
        k->DodajAdresCentrali(NR_HUBA, ipHuba);
        lan = TParamTrans::DoSieci(NR_HUBA);
        // The hub answered here once: the link's interface and the hub's address are known.
        TDateTime czas = 0.0;
        QCOMPARE(k->OdczytajCzasCentralkiRadiowejPonow(czas, 1, lan), int32_t(KOD_OK));
        hub->clearRequests();
    }

    void cleanup() {
        udpDrugiego.reset();
        udpHuba.reset();
        k.reset();
        dziennik.reset();
        if (przeniesiona) {
            Ip({"-n", QString::fromStdString(nsHuba), "addr", "del", ipNowy + "/24", "dev", urzadzenieHuba});
            Ip({"-n", QString::fromStdString(nsHuba), "addr", "add", ipHuba + "/24", "dev", urzadzenieHuba});
            przeniesiona = false;
        }
        drugi.reset();
        hub.reset();
    }

    void przeniesionaMiedzyWymianami_data() {
        QTest::addColumn<bool>("zapis");
        QTest::newRow("a read") << false;
        QTest::newRow("a write") << true;
    }

    // The next command after the move finds the hub at its new address, is repeated there once and
    // succeeds; the one after that goes straight to the new address.
    void przeniesionaMiedzyWymianami() {
        QFETCH(bool, zapis);
        Przenies();
        eth_config_t rekord{};
        rekord.pan_id_radio = 9;
        int32_t status = 0, typ = 0;
        const auto polecenie = [&] {
            return zapis ? k->ZapiszETHVEltraPonow(rekord, 1, lan)
                         : k->OdczytajStatusLANVeltraPonow(status, typ, 1, lan);
        };
        QCOMPARE(polecenie(), int32_t(KOD_OK));
        QCOMPARE(k->AdresyCentrali(NR_HUBA), QStringList{ipNowy});
        QCOMPARE(Odkryc(*hub), 1);
        const QByteArray linia = "WARN hub " + QByteArray::number(NR_HUBA) + " moved from " +
                                 ipHuba.toLatin1() + " to " + ipNowy.toLatin1() + '\n';
        QVERIFY2(Dziennik().contains(linia), Dziennik().constData());
        if (zapis) {
            QCOMPARE(hub->netRecord()[154], uint8_t(9));
        }
        hub->clearRequests();
        TDateTime czas = 0.0;
        QCOMPARE(k->OdczytajCzasCentralkiRadiowejPonow(czas, 1, lan), int32_t(KOD_OK));
        QCOMPARE(hub->requestCount(), size_t(1));
        QCOMPARE(Dziennik().count("moved from"), 1);
    }

    // After the move a second device answers for the serial number: both are recorded, the command fails,
    // and what comes next is refused before anything is sent; neither device gets a write.
    void dwaUrzadzeniaPoPrzeniesieniu() {
        drugi = std::make_unique<hubsim::Hub>(NR_HUBA, SOFT_HUBA, 1);
        udpDrugiego = Uruchom(*drugi, nsObcego);
        Przenies();
        TDateTime czas = 0.0;
        QCOMPARE(k->OdczytajCzasCentralkiRadiowejPonow(czas, 1, lan), int32_t(KOD_BRAK_UDP));
        QStringList adresy = k->AdresyCentrali(NR_HUBA);
        adresy.sort();
        QCOMPARE(adresy, QStringList({qEnvironmentVariable("HUBSIM_PEER_IP"), ipNowy}));
        const size_t przedZapisem = hub->requestCount() + drugi->requestCount();
        eth_config_t rekord{};
        rekord.pan_id_radio = 9;
        QCOMPARE(k->ZapiszETHVEltraPonow(rekord, 1, lan), int32_t(KOD_BRAK_UDP));
        QCOMPARE(hub->requestCount() + drugi->requestCount(), przedZapisem);
        QCOMPARE(Zadan(*hub, ZAPIS_SIECI) + Zadan(*drugi, ZAPIS_SIECI), 0);
        QCOMPARE(hub->netWrites().size() + drugi->netWrites().size(), size_t(0));
        QVERIFY(!Dziennik().contains("moved from"));
    }

    // The hub is gone: its attempts, one discovery that hears nothing, and the command fails; the known
    // address stays, so a hub that comes back there is reached again.
    void centralaZniknela() {
        udpHuba.reset();
        TDateTime czas = 0.0;
        const qsizetype wyslanePrzed = Dziennik().count(" TX 255.255.255.255(" + ipHuba.toLatin1() + ") ");
        QCOMPARE(k->OdczytajCzasCentralkiRadiowejPonow(czas, 1, lan), int32_t(KOD_BRAK_UDP));
        // Each of the three attempts asks through the last interface, then through both of the PC's; after
        // the discovery that heard nothing, no attempt more.
        QCOMPARE(Dziennik().count(" TX 255.255.255.255(" + ipHuba.toLatin1() + ") ") - wyslanePrzed, 3 * 3);
        QCOMPARE(Dziennik().count(" TX 255.255.255.255 "), 1);
        QCOMPARE(k->AdresyCentrali(NR_HUBA), QStringList{ipHuba});
        QVERIFY(!Dziennik().contains("WARN"));
        udpHuba = Uruchom(*hub, nsHuba);
        QCOMPARE(k->OdczytajCzasCentralkiRadiowejPonow(czas, 1, lan), int32_t(KOD_OK));
    }

    // A hub that stays gone costs one discovery per hold-off, not one per failing command.
    void zniknietaSzukanaRazNaWstrzymanie() {
        udpHuba.reset();
        TDateTime czas = 0.0;
        int32_t status = 0, typ = 0;
        QCOMPARE(k->OdczytajCzasCentralkiRadiowejPonow(czas, 1, lan), int32_t(KOD_BRAK_UDP));
        QElapsedTimer odOdkrycia;
        odOdkrycia.start();
        QCOMPARE(k->OdczytajStatusLANVeltraPonow(status, typ, 1, lan), int32_t(KOD_BRAK_UDP));
        QVERIFY2(odOdkrycia.elapsed() < WSTRZYMANIE_MS, "the second command outlasted the hold-off");
        QCOMPARE(Dziennik().count(" TX 255.255.255.255 "), 1);
        QTest::qWait(static_cast<int>(std::max<qint64>(0, WSTRZYMANIE_MS + 100 - odOdkrycia.elapsed())));
        QCOMPARE(k->OdczytajCzasCentralkiRadiowejPonow(czas, 1, lan), int32_t(KOD_BRAK_UDP));
        QCOMPARE(Dziennik().count(" TX 255.255.255.255 "), 2);
        QCOMPARE(k->AdresyCentrali(NR_HUBA), QStringList{ipHuba});
    }

    void przeniesionaPoWstrzymaniu_data() {
        QTest::addColumn<bool>("naZyczenie");
        QTest::newRow("once the hold-off has passed") << false;
        QTest::newRow("asked on purpose inside it") << true;
    }

    // Found in place (a sensor that never answers), then the hub moves: inside the hold-off a failing
    // command does not look for it; a later one, or a discovery asked for on purpose, finds it.
    void przeniesionaPoWstrzymaniu() {
        QFETCH(bool, naZyczenie);
        hub->setSensor({.serial = CZUJNIK, .answers = false});
        TDanePAVO dane;
        QByteArray r;
        QCOMPARE(k->odczytRadioSentaroPonow(r, dane, 1, CZUJNIK, lan), int32_t(KOD_BRAK_UDP));
        QElapsedTimer odOdkrycia;
        odOdkrycia.start();
        QCOMPARE(Odkryc(*hub), 1);
        Przenies();
        hub->clearRequests();
        TDateTime czas = 0.0;
        QCOMPARE(k->OdczytajCzasCentralkiRadiowejPonow(czas, 1, lan), int32_t(KOD_BRAK_UDP));
        QVERIFY2(odOdkrycia.elapsed() < WSTRZYMANIE_MS, "the failing command outlasted the hold-off");
        QCOMPARE(Odkryc(*hub), 0);
        QCOMPARE(k->AdresyCentrali(NR_HUBA), QStringList{ipHuba});
        if (naZyczenie) {
            const TOdnalezienie o = k->OdnajdzCentrale(NR_HUBA);
            QCOMPARE(o.stan, TOdnalezienie::TStan::Przeniesiona);
            QCOMPARE(Odkryc(*hub), 1);
        } else {
            QTest::qWait(static_cast<int>(std::max<qint64>(0, WSTRZYMANIE_MS + 100 - odOdkrycia.elapsed())));
        }
        QCOMPARE(k->OdczytajCzasCentralkiRadiowejPonow(czas, 1, lan), int32_t(KOD_OK));
        QCOMPARE(k->AdresyCentrali(NR_HUBA), QStringList{ipNowy});
        QCOMPARE(Odkryc(*hub), 1);
    }

    // Found where it was known (it answers discovery, not this request): the command is not repeated.
    void naMiejscuNicNiePowtarza() {
        hub->setSensor({.serial = CZUJNIK, .answers = false});
        TDanePAVO dane;
        QByteArray r;
        QCOMPARE(k->odczytRadioSentaroPonow(r, dane, 1, CZUJNIK, lan), int32_t(KOD_BRAK_UDP));
        const auto log = hub->requests();
        const auto odkrycie = std::find_if(log.begin(), log.end(), [](const hubsim::LoggedRequest& z) {
            return Bajty(z.bytes).left(4) == QByteArray(4, '\xFF');
        });
        QVERIFY(odkrycie != log.begin() && odkrycie != log.end());
        QVERIFY(std::none_of(odkrycie + 1, log.end(), [](const hubsim::LoggedRequest& z) {
            return Bajty(z.bytes).left(4) == QByteArray(4, '\xFF') ||
                   Bajty(z.bytes).mid(5, 2).toHex(' ').toUpper() == ODCZYT_CZUJNIKA.toLatin1();
        }));
        QCOMPARE(k->AdresyCentrali(NR_HUBA), QStringList{ipHuba});
        QVERIFY(!Dziennik().contains("WARN"));
    }

    // A serial port never looks for the hub on the LAN, whatever the link knows there.
    void portSzeregowyNieSzuka() {
        hubsim::PtyEndpoint pty(nullptr, sciezkaPty.toStdString());
        TParamTrans szeregowo;
        szeregowo.port = IndeksPortu(sciezkaPty);
        szeregowo.predkosc = PREDKOSC_115200;
        QVERIFY(szeregowo.port >= 0);
        // The baud rate index read as a serial number names a hub the link knows at one address.
        k->DodajAdresCentrali(static_cast<uint32_t>(PREDKOSC_115200), ipHuba);
        TDateTime czas = 0.0;
        QCOMPARE(k->OdczytajCzasCentralkiRadiowejPonow(czas, 1, szeregowo), int32_t(KOD_BRAK_ODPOWIEDZI));
        QCOMPARE(Odkryc(*hub), 0);
    }
};

QTEST_GUILESS_MAIN(TestPrzeniesionaCentrala)
#include "test_przeniesiona_centrala.moc"
