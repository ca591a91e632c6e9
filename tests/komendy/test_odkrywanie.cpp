// LAN discovery inside a private network of two dead links and the hubs' (run-in-netns.sh with NETNS_DEAD=2):
// three candidate addresses, asked at once; hubs behind the third unless a test puts them elsewhere. Real UDP
// sockets; the hubs are the simulator or a scripted sender.

#include "hubsim.h"
#include "protokol.h"
#include "stale.h"

#include "blad_gniazda.h"
#include "dekodery.h"
#include "dziennik_ramek.h"
#include "komunikacja.h"
#include "ramki_testowe.h"

#include <QElapsedTimer>
#include <QFile>
#include <QNetworkProxy>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>
#include <arpa/inet.h>
#include <atomic>
#include <fcntl.h>
#include <future>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Discovery window for every test, set on each fresh link in init(); tests check that a search
// with no answer lasts at least this long, and a reply delayed by a third of it (100 ms) still
// falls inside it.
constexpr int ODBIOR_MS = 300;

// A hub reply to discovery: identity, then the soft-word frame.
QByteArray Odpowiedz(uint32_t nr, uint32_t soft, uint32_t tozsamosc) {
    // The payload is "Ok" followed by nr and soft, each as four little-endian bytes, so ten bytes
    // in all; for nr = 21 the number part is 15 00 00 00.
    QByteArray dane("Ok");
    for (uint32_t v : {nr, soft}) {
        for (int i = 0; i < 4; ++i) {
            dane.append(static_cast<char>((v >> (8 * i)) & 0xFF));
        }
    }
    // The identity is four little-endian bytes placed before the built frame, not inside its
    // payload.
    QByteArray d;
    for (int i = 0; i < 4; ++i) {
        d.append(static_cast<char>((tozsamosc >> (8 * i)) & 0xFF));
    }
    return d + ZbudujRamke(1, FUNKCJA_SERWIS, REJESTR_TOZSAMOSC, dane);
}

// Uses nr as the identity, so any nonzero nr gives a nonzero identity; rows that need a zero
// identity call the three-argument form.
QByteArray Odpowiedz(uint32_t nr, uint32_t soft = 0x03340102) {
    return Odpowiedz(nr, soft, nr);
}

// Answers the first datagram it gets with a fixed series of datagrams, from inside the hub's namespace.
class TCentralaSkryptowa {
  public:
    // The promise moves into the thread and f.get() blocks until Sluz reports the bind result, so
    // the port is already bound when the constructor returns and the discovery that follows cannot
    // outrun it.
    TCentralaSkryptowa(const std::string& netns, QList<QByteArray> skrypt) : skrypt_(std::move(skrypt)) {
        std::promise<bool> gotowa;
        auto f = gotowa.get_future();
        watek_ = std::thread([this, netns, g = std::move(gotowa)]() mutable { Sluz(netns, g); });
        gotowa_ = f.get();
    }
    // Joining here keeps the thread from outliving skrypt_ and zadanie_, which it uses.
    ~TCentralaSkryptowa() { Zatrzymaj(); }
    bool gotowa() const { return gotowa_; }
    // The datagram it answered; read only once its thread has ended.
    QByteArray zadanie() {
        // Joining first means zadanie_ is no longer being written when it is copied out.
        Zatrzymaj();
        return zadanie_;
    }

  private:
    // The serving loop checks koniec_ after each 50 ms poll timeout, so joining an idle thread
    // takes at most about that long.
    void Zatrzymaj() {
        koniec_ = true;
        if (watek_.joinable()) {
            watek_.join();
        }
    }

    void Sluz(const std::string& netns, std::promise<bool>& gotowa) {
        // setns changes the network namespace of this thread only, so the socket created next
        // belongs to the hub's namespace while the test thread stays in its own.
        const int ns = ::open(("/var/run/netns/" + netns).c_str(), O_RDONLY | O_CLOEXEC);
        // s stays -1 when the namespace cannot be opened or entered, which makes ok false below.
        const int s = (ns >= 0 && ::setns(ns, CLONE_NEWNET) == 0) ? ::socket(AF_INET, SOCK_DGRAM, 0) : -1;
        if (ns >= 0) {
            ::close(ns);
        }
        // The zero-initialised address binds to every local IPv4 address on port 9966, the port
        // the discovery expects hubs on.
        int jeden = 1;
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(9966);
        // ok needs the socket, SO_REUSEADDR and bind all to succeed; the promise is set on both
        // paths before any return, so the constructor never waits forever.
        const bool ok = s >= 0 && ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &jeden, sizeof jeden) == 0 &&
                        ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        gotowa.set_value(ok);
        if (!ok) {
            if (s >= 0) {
                ::close(s);
            }
            return;
        }
        // Datagrams longer than 1500 bytes are truncated by recvfrom.
        char bufor[1500];
        sockaddr_in nadawca{};
        socklen_t dl = sizeof nadawca;
        pollfd p{s, POLLIN, 0};
        while (!koniec_) {
            if (::poll(&p, 1, 50) == 1) {
                const auto n =
                    ::recvfrom(s, bufor, sizeof bufor, 0, reinterpret_cast<sockaddr*>(&nadawca), &dl);
                // A failed recvfrom returns -1, which std::max turns into an empty request rather
                // than a negative length.
                zadanie_ = QByteArray(bufor, static_cast<int>(std::max<ssize_t>(0, n)));
                // The whole script goes back to the sender in one burst, then the loop ends: only
                // the first datagram is answered.
                for (const QByteArray& d : skrypt_) {
                    ::sendto(s, d.constData(), d.size(), 0, reinterpret_cast<sockaddr*>(&nadawca), dl);
                }
                break;
            }
        }
        ::close(s);
    }

    // Datagrams to send, in order; a row's expected list assumes exactly this order.
    QList<QByteArray> skrypt_;
    QByteArray zadanie_;
    // Atomic because the test thread writes it in Zatrzymaj while the serving thread reads it in
    // its loop.
    std::atomic<bool> koniec_{false};
    // Copied from the future in the constructor, so reading it needs no synchronisation.
    bool gotowa_ = false;
    std::thread watek_;
};

} // namespace

class TestOdkrywanie : public QObject {
    Q_OBJECT

    std::string nsCentrali;
    QString adresCentrali;
    QString adresPC;
    std::unique_ptr<TFkomunikacja> k;

    // The endpoint runs the simulator inside the hub namespace for as long as the returned pointer
    // lives; callers keep it in a local so it stops at the end of the test.
    std::unique_ptr<hubsim::UdpEndpoint> Uruchom(hubsim::Hub& hub) {
        hubsim::UdpOptions o;
        o.netns = nsCentrali;
        return std::make_unique<hubsim::UdpEndpoint>(hub, o);
    }

  private slots:
    void initTestCase() {
        nsCentrali = qEnvironmentVariable("HUBSIM_NS_HUB").toStdString();
        adresPC = qEnvironmentVariable("HUBSIM_ADDR_HUB");
        // Both the hub namespace and the second dead link must exist, as kandydaciNaRaz uses three
        // candidates.
        if (nsCentrali.empty() || qEnvironmentVariable("HUBSIM_ADDR_DEAD2").isEmpty()) {
            QSKIP("needs the private network of tests/netns/run-in-netns.sh with NETNS_DEAD=2");
        }
        adresCentrali = adresPC.section(QLatin1Char('.'), 0, 2) + QStringLiteral(".2");
    }

    void init() {
        // A fresh link per test, so no remembered interface or hub address leaks from one test
        // into the next.
        k = std::make_unique<TFkomunikacja>();
        k->CzasOdkrywaniaMs = ODBIOR_MS;
    }

    // With no hub the stale entry is cleared, nothing is remembered and the whole window is
    // waited; with the simulator each hub adds four strings: number, "258", model, address.
    void tylkoTrzeciKandydatDociera() {
        QStringList lista{QStringLiteral("stale")};
        QElapsedTimer zegar;
        zegar.start();
        k->SzukajUDPVeltra2(lista);
        QVERIFY(lista.isEmpty());
        QVERIFY(k->UDPInterface().isEmpty());
        QVERIFY(zegar.elapsed() >= ODBIOR_MS);

        hubsim::Hub hub(NR_HUBA, SOFT_HUBA);
        const auto punkt = Uruchom(hub);
        zegar.restart();
        k->SzukajUDPVeltra2(lista);
        // Even with a hub answering at once, the search lasts the full window, as the next check
        // requires.
        const qint64 pierwsze = zegar.elapsed();
        QCOMPARE(lista, (QStringList{QString::number(NR_HUBA), "258", "KLD-02-HD", adresCentrali}));
        QCOMPARE(k->UDPInterface(), adresPC);
        QCOMPARE(k->AdresyCentrali(NR_HUBA), QStringList{adresCentrali});
        QVERIFY2(pierwsze >= ODBIOR_MS, qPrintable(QString::number(pierwsze)));
        const auto log = hub.requests();
        // Exactly one request reached the hub, and its bytes must equal the fixed discovery
        // datagram.
        QCOMPARE(log.size(), size_t(1));
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(log[0].bytes.data()), int(log[0].bytes.size())),
                 Hex("FF FF FF FF 01 4A AB 00 07 3F FA"));

        // The address that answered is tried alone next time: one broadcast, not one per candidate.
        QTemporaryDir katalog;
        TDziennikRamek dziennik;
        // The frame log records every sent datagram, so counting its broadcast TX lines counts the
        // candidates asked.
        QVERIFY(dziennik.Otworz(katalog.filePath(QStringLiteral("ramki.log"))));
        k->UstawDziennik(&dziennik);
        k->SzukajUDPVeltra2(lista);
        // Detached before the local log is destroyed, since k outlives it and would otherwise keep
        // a dangling pointer.
        k->UstawDziennik(nullptr);
        QCOMPARE(lista.size(), 4);
        QFile plik(katalog.filePath(QStringLiteral("ramki.log")));
        QVERIFY(plik.open(QIODevice::ReadOnly));
        // Exactly one broadcast means only the remembered interface was asked.
        QCOMPARE(plik.readAll().count(" TX 255.255.255.255 "), 1);
    }

    // Every candidate is asked at once, yet the outcome is that of asking them in turn: the first in order
    // that got a hub gives the list; each candidate's reading ends on its own.
    void kandydaciNaRaz_data() {
        QTest::addColumn<QList<QByteArray>>("pierwszy");
        QTest::addColumn<QList<QByteArray>>("drugi");
        QTest::addColumn<bool>("centralaZaTrzecim");
        // One-based index into the three candidate addresses of kandydaciNaRaz, naming the
        // candidate whose hubs must make up the list and become the interface.
        QTest::addColumn<int>("wygrywa");
        QTest::addColumn<QStringList>("lista");
        const QList<QByteArray> nic;
        QList<QByteArray> dwadziesciaDwie;
        QStringList dwadziescia;
        // Twenty-two replies (101 to 122) but only twenty expected entries, so the last two must
        // be ignored.
        for (uint32_t nr = 101; nr <= 122; ++nr) {
            dwadziesciaDwie << Odpowiedz(nr);
            if (nr <= 120) {
                dwadziescia << QString::number(nr) << "258"
                            << "KLD-02-HD"
                            << "%";
            }
        }
        // The first candidate has no sender and no simulator runs, so only the second yields hubs.
        QTest::newRow("hubs on the second of three")
            << nic << QList<QByteArray>{Odpowiedz(21), Odpowiedz(22)} << false << 2
            << QStringList{"21", "258", "KLD-02-HD", "%", "22", "258", "KLD-02-HD", "%"};
        // Hubs answer on the second and the third; the second comes first in order and wins.
        QTest::newRow("hubs on two: the first in order wins")
            << nic << QList<QByteArray>{Odpowiedz(21)} << true << 2
            << QStringList{"21", "258", "KLD-02-HD", "%"};
        // The zero identity from the first candidate ends its reading, so hub 12 after it is
        // dropped; the second has nothing, so the simulator behind the third wins.
        QTest::newRow("a zero identity ends its own candidate only")
            << QList<QByteArray>{Odpowiedz(11, 0x03340102, 0), Odpowiedz(12)} << nic << true << 3
            << QStringList{QString::number(NR_HUBA), "258", "KLD-02-HD", "%"};
        // The first candidate yields twenty hubs, and being first in order it beats the simulator
        // behind the third.
        QTest::newRow("20 datagrams on the first while the third holds the hub")
            << dwadziesciaDwie << nic << true << 1 << dwadziescia;
    }

    void kandydaciNaRaz() {
        QFETCH(QList<QByteArray>, pierwszy);
        QFETCH(QList<QByteArray>, drugi);
        QFETCH(bool, centralaZaTrzecim);
        QFETCH(int, wygrywa);
        QFETCH(QStringList, lista);
        const QStringList adresyPC{qEnvironmentVariable("HUBSIM_ADDR_DEAD"),
                                   qEnvironmentVariable("HUBSIM_ADDR_DEAD2"), adresPC};
        // The winning hub address is built like adresCentrali, from the winning candidate's first
        // three octets.
        const QString adresCentraliWygrywajacej = adresyPC[wygrywa - 1].section('.', 0, 2) + ".2";
        lista.replaceInStrings(QStringLiteral("%"), adresCentraliWygrywajacej);
        // Scripted senders stand in for hubs on the dead links; each constructor returns only once
        // its socket is bound.
        std::unique_ptr<TCentralaSkryptowa> s1, s2;
        if (!pierwszy.isEmpty()) {
            s1 = std::make_unique<TCentralaSkryptowa>(qEnvironmentVariable("HUBSIM_NS_DEAD").toStdString(),
                                                      pierwszy);
            QVERIFY(s1->gotowa());
        }
        if (!drugi.isEmpty()) {
            s2 = std::make_unique<TCentralaSkryptowa>(qEnvironmentVariable("HUBSIM_NS_DEAD2").toStdString(),
                                                      drugi);
            QVERIFY(s2->gotowa());
        }
        hubsim::Hub hub(NR_HUBA, SOFT_HUBA);
        std::unique_ptr<hubsim::UdpEndpoint> punkt;
        if (centralaZaTrzecim) {
            punkt = Uruchom(hub);
        }
        QStringList wynik;
        k->SzukajUDPVeltra2(wynik);
        QCOMPARE(wynik, lista);
        QCOMPARE(k->UDPInterface(), adresyPC[wygrywa - 1]);
        // Each candidate was asked, whichever won.
        if (s1) {
            // zadanie() joins the sender's thread; equality shows this candidate received the
            // discovery datagram even when another won.
            QCOMPARE(s1->zadanie(), DatagramOdkrywania());
        }
        if (s2) {
            QCOMPARE(s2->zadanie(), DatagramOdkrywania());
        }
        if (centralaZaTrzecim) {
            // Waits up to a second for the simulator to have logged the third candidate's request.
            QVERIFY(hub.waitForRequests(1, std::chrono::milliseconds(1000)));
        }
    }

    // Sending out of one candidate fails (its address is gone): the error reaches the caller unless a
    // candidate before it got a hub, as when they were asked in turn.
    void bladJednegoKandydata_data() {
        QTest::addColumn<bool>("centralaPrzed");
        QTest::newRow("no hub before it: the error") << false;
        QTest::newRow("a hub before it: the list") << true;
    }

    void bladJednegoKandydata() {
        QFETCH(bool, centralaPrzed);
        hubsim::Hub hub(NR_HUBA, SOFT_HUBA);
        const auto punkt = Uruchom(hub);
        const QStringList kandydaci = centralaPrzed ? QStringList{adresPC, QStringLiteral("10.213.77.1")}
                                                    : QStringList{qEnvironmentVariable("HUBSIM_ADDR_DEAD"),
                                                                  QStringLiteral("10.213.77.1"), adresPC};
        QStringList lista;
        if (centralaPrzed) {
            k->SzukajUDPVeltra2(lista, kandydaci);
            QCOMPARE(lista, (QStringList{QString::number(NR_HUBA), "258", "KLD-02-HD", adresCentrali}));
        } else {
            try {
                k->SzukajUDPVeltra2(lista, kandydaci);
                QFAIL("no socket error");
            } catch (const TBladGniazda& e) {
                // The failure must be reported as a sending error, not a busy port.
                QCOMPARE(e.rodzaj(), TRodzajBleduGniazda::Wysylanie);
            }
            QVERIFY(lista.isEmpty());
            // Asked in turn, the candidate after the failing one would never have been asked.
            QCOMPARE(hub.requestCount(), size_t(0));
        }
    }

    // Both hubs run in the hub namespace; the second replies a third of the window late, and the
    // expected list puts the first one's entry first.
    void dwieCentraleWKolejnosciPrzybycia() {
        hubsim::Hub pierwsza(777, 0x07340009);
        hubsim::Hub druga(NR_HUBA, 0x00120102);
        druga.setReplyDelay(std::chrono::milliseconds(ODBIOR_MS / 3));
        const auto p1 = Uruchom(pierwsza);
        const auto p2 = Uruchom(druga);
        k->UstawUDPInterface(adresPC);
        QStringList lista;
        k->SzukajUDPVeltra2(lista);
        QCOMPARE(lista, (QStringList{"777", "9", "KLD-02-ECO", adresCentrali, QString::number(NR_HUBA), "258",
                                     "VELTRA", adresCentrali}));
    }

    void zasadyOdbioru_data() {
        QTest::addColumn<QList<QByteArray>>("skrypt");
        QTest::addColumn<QStringList>("lista");
        QList<QByteArray> dwadziesciaDwie;
        QStringList dwadziescia;
        // Twenty-two replies, twenty expected, as in kandydaciNaRaz but with one candidate asked.
        for (uint32_t nr = 1; nr <= 22; ++nr) {
            dwadziesciaDwie << Odpowiedz(nr);
            if (nr <= 20) {
                dwadziescia << QString::number(nr) << "258"
                            << "KLD-02-HD"
                            << "%";
            }
        }
        QTest::newRow("at most 20 datagrams") << dwadziesciaDwie << dwadziescia;
        // Hubs 1 to 3 are dropped (a changed byte, text right after the frame, a truncated reply),
        // while hub 4's text after 79 spaces does not spoil it; hub 5 decodes to a different soft
        // version and model.
        QTest::newRow("skipped ones count, cut at 100 bytes")
            << QList<QByteArray>{Zmien(Odpowiedz(1), {{9, "ok"}}), Odpowiedz(2) + "INVALID",
                                 Odpowiedz(3).left(18),
                                 Odpowiedz(4) + QByteArray(79, ' ') + "INVALID" + QByteArray(50, 'x'),
                                 Odpowiedz(5, 0x02340001)}
            << QStringList{"4", "258", "KLD-02-HD", "%", "5", "1", "KLD-02-HD-GSM", "%"};
        // The zero identity on the second datagram ends the reading, so hub 8 after it is never
        // listed.
        QTest::newRow("zero identity ends the reading")
            << QList<QByteArray>{Odpowiedz(6), Odpowiedz(7, 0x03340102, 0), Odpowiedz(8)}
            << QStringList{"6", "258", "KLD-02-HD", "%"};
        // The first reply is cut to 19 bytes and given two zero bytes, with an identity unlike its
        // number; both datagrams still yield hub 9, and the repeat is not merged.
        QTest::newRow("CRC and identity not tested, repeats kept")
            << QList<QByteArray>{Odpowiedz(9, 0x03340102, 0xAABBCCDD).left(19) + Hex("00 00"), Odpowiedz(9)}
            << QStringList{"9", "258", "KLD-02-HD", "%", "9", "258", "KLD-02-HD", "%"};
    }

    void zasadyOdbioru() {
        QFETCH(QList<QByteArray>, skrypt);
        QFETCH(QStringList, lista);
        // "%" in the expected strings stands for the hub's address, known only after initTestCase.
        lista.replaceInStrings(QStringLiteral("%"), adresCentrali);
        TCentralaSkryptowa centrala(nsCentrali, skrypt);
        QVERIFY(centrala.gotowa());
        // Setting the interface limits discovery to this one candidate, the one the scripted
        // sender's namespace answers.
        k->UstawUDPInterface(adresPC);
        QStringList wynik;
        k->SzukajUDPVeltra2(wynik);
        QCOMPARE(wynik, lista);
        QCOMPARE(centrala.zadanie(), DatagramOdkrywania());
    }

    // A search with no answer clears the list yet keeps the remembered interface.
    void brakOdpowiedziZostawiaInterfejs() {
        k->UstawUDPInterface(adresPC);
        QStringList lista{QStringLiteral("stale")};
        k->SzukajUDPVeltra2(lista);
        QVERIFY(lista.isEmpty());
        QCOMPARE(k->UDPInterface(), adresPC);
    }

    // Whether the other program shares the port or not, the discovery does not bind beside it.
    void zajetyPortToBladGniazda_data() {
        QTest::addColumn<bool>("wspoldzielony");
        QTest::newRow("held exclusively") << false;
        QTest::newRow("held with address sharing") << true;
    }

    void zajetyPortToBladGniazda() {
        QFETCH(bool, wspoldzielony);
        QUdpSocket inny;
        // Without a proxy the socket binds directly, so it really holds port 9966 against the
        // discovery.
        inny.setProxy(QNetworkProxy::NoProxy);
        QVERIFY(inny.bind(QHostAddress::AnyIPv4, 9966,
                          wspoldzielony ? QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint
                                        : QAbstractSocket::DontShareAddress));
        k->UstawUDPInterface(adresPC);
        QStringList lista;
        try {
            k->SzukajUDPVeltra2(lista);
            QFAIL("no socket error");
        } catch (const TBladGniazda& e) {
            // Both sharing modes must give the busy-port kind and a message starting with this
            // Polish text.
            QCOMPARE(e.rodzaj(), TRodzajBleduGniazda::PortZajety);
            QVERIFY2(
                QString::fromStdString(e.what()).startsWith("Port UDP 9966 jest zajęty przez inny program."),
                e.what());
        }
        // After the failed bind the LAN-connection flag must stay false.
        QVERIFY(!k->JESTKOMLAN.load());
    }

    // The remembered address is no longer the PC's (DHCP, another network): the current ones are asked.
    void zapamietanyAdresZniknal() {
        hubsim::Hub hub(NR_HUBA, SOFT_HUBA);
        const auto punkt = Uruchom(hub);
        // An address the PC does not have; discovery must fall back to the current candidates and
        // remember adresPC instead.
        k->UstawUDPInterface(QStringLiteral("10.213.77.1"));
        QStringList lista;
        k->SzukajUDPVeltra2(lista);
        QCOMPARE(lista, (QStringList{QString::number(NR_HUBA), "258", "KLD-02-HD", adresCentrali}));
        QCOMPARE(k->UDPInterface(), adresPC);
    }

    // Every discovery replaces what the link knows: a hub that no longer answers is no longer trusted.
    void odkrycieZastepujeAdresy() {
        // A hub address known before discovery; with no hub answering, the discovery must drop it.
        k->DodajAdresCentrali(4711, QStringLiteral("10.213.3.99"));
        k->UstawUDPInterface(adresPC);
        QStringList lista;
        k->SzukajUDPVeltra2(lista);
        QVERIFY(lista.isEmpty());
        QVERIFY(k->AdresyCentrali(4711).isEmpty());
    }
};

// Runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(TestOdkrywanie)
#include "test_odkrywanie.moc"
