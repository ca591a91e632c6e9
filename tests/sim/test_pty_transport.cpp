// The serial exchange against the simulated hub over a real pseudo-terminal.

#include "bajty.h"
#include "hubsim.h"
#include "komunikacja.h"
#include "porty.h"
#include "protokol.h"
#include "ramka.h"
#include "stale.h"

#include <QElapsedTimer>
#include <QSerialPort>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include <utility>
#include <vector>

// Lets hubsim::Fault serve as a QTest data column.
Q_DECLARE_METATYPE(hubsim::Fault)

namespace {

// Registers a device path with the platform layer and returns its port index.
int Zarejestruj(const QString& sciezka) {
    const QByteArray dotychczas = qgetenv("VELTRA_PORTS");
    // Each call extends the colon-separated list and reloads the names. init checks that the index
    // is not negative.
    qputenv("VELTRA_PORTS", dotychczas + ":" + sciezka.toLocal8Bit());
    PodajNazwyPortow();
    return IndeksPortu(sciezka);
}

// kStala is the total deadline (timeoutStand and LimitOdczytuMs), kPrzerwa is the longest gap
// between bytes, and kPauzaBledu is the pause after an error, all in ms.
constexpr int kStala = 150;
constexpr int kPrzerwa = 60;
constexpr int kPauzaBledu = 40;

using Zegar = std::chrono::steady_clock;
using Mikro = std::chrono::duration<double, std::micro>;

// What `bajty` bytes take on a line at `baud`, 11 bits a byte (start, 8 data, 2 stop).
Mikro NaLinii(double bajty, int baud) {
    // For example, 13 bytes at 9600 baud take 13 × 11 × 1e6 / 9600 ≈ 14896 µs.
    return Mikro(bajty * 11 * 1e6 / baud);
}

// The far end of the cable as a bare descriptor: the link's own port would hide when each byte came.
class SurowyPort {
  public:
    // O_NOCTTY keeps the terminal from becoming the test's controlling terminal. cfmakeraw turns
    // off echo and line editing, so bytes pass unchanged.
    explicit SurowyPort(const QString& sciezka)
        : fd_(::open(sciezka.toLocal8Bit().constData(), O_RDWR | O_NOCTTY)) {
        if (fd_ >= 0) {
            termios t{};
            ::tcgetattr(fd_, &t);
            ::cfmakeraw(&t);
            ::tcsetattr(fd_, TCSANOW, &t);
        }
    }
    ~SurowyPort() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    bool otwarty() const { return fd_ >= 0; }
    bool Wyslij(const QByteArray& b) {
        // A short write counts as failure; there is no retry.
        return ::write(fd_, b.constData(), static_cast<size_t>(b.size())) == b.size();
    }

    // Reads until `ile` bytes came or nothing came for `cisza`; `przybycia` gets, for every read, when it
    // returned and how many bytes had come by then.
    QByteArray Czytaj(int ile, std::chrono::milliseconds cisza,
                      std::vector<std::pair<Zegar::time_point, int>>* przybycia = nullptr) {
        QByteArray b;
        // The loop stops when ile bytes have come, when poll sees cisza pass with nothing (returns
        // 0), or on an error or end of file.
        while (b.size() < ile) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(cisza.count())) <= 0) {
                break;
            }
            char kawalek[256];
            const ssize_t n =
                ::read(fd_, kawalek, std::min(sizeof kawalek, static_cast<size_t>(ile - b.size())));
            if (n <= 0) {
                break;
            }
            b.append(kawalek, n);
            if (przybycia) {
                // Records the running total rather than the chunk size, so
                // pacedReplyKeepsTheWiresPace can check each arrival against the line time of that
                // many bytes.
                przybycia->emplace_back(Zegar::now(), static_cast<int>(b.size()));
            }
        }
        return b;
    }

  private:
    int fd_;
};

} // namespace

class TestPtyTransport : public QObject {
    Q_OBJECT

    std::unique_ptr<hubsim::Hub> hub;
    // Built from hub.get() in init and in several tests, so it holds the hub without owning it.
    std::unique_ptr<hubsim::PtyEndpoint> pty;
    std::unique_ptr<TFkomunikacja> k;
    TParamTrans trans;
    QString sciezka;

    // Every exchange goes through the terminal registered in trans.
    int32_t Wymien(const QByteArray& ramka, int dlugosc, QByteArray& odpowiedz) {
        return k->WymienRamke(ramka, dlugosc, trans, odpowiedz);
    }

  private slots:
    void initTestCase() {
        qputenv("VELTRA_NO_SYSTEM_PORTS", "1");
        // The process id in the path keeps parallel runs from sharing one link.
        sciezka = QStringLiteral("/tmp/hubsim-pty-%1").arg(::getpid());
    }

    // init runs before each test function, so every test gets a fresh hub, terminal, library
    // object and port index.
    void init() {
        hub = std::make_unique<hubsim::Hub>(NR_HUBA, SOFT_HUBA, 1);
        pty = std::make_unique<hubsim::PtyEndpoint>(hub.get(), sciezka.toStdString());
        k = std::make_unique<TFkomunikacja>();
        k->timeoutStand = kStala;
        k->ReadInterval = kPrzerwa;
        k->PauzaBleduMs = kPauzaBledu;
        k->LimitOdczytuMs = kStala;
        k->UstawParametry();
        trans = {};
        trans.port = Zarejestruj(sciezka);
        trans.predkosc = PREDKOSC_115200;
        QVERIFY(trans.port >= 0);
    }

    void cleanup() {
        // The terminal goes first because it was given the hub's raw pointer and must not outlive
        // it.
        pty.reset();
        hub.reset();
    }

    void replyArrivesWhole_data() {
        QTest::addColumn<QByteArray>("zadanie");
        QTest::addColumn<QByteArray>("oczekiwana");
        // Soft word 0x03340102 and serial 12345, little-endian after "Ok".
        QTest::newRow("identity at 246")
            << ZbudujRamke(ADRES_IDENTYFIKACJI, FUNKCJA_SERWIS, REJESTR_TOZSAMOSC)
            << Bajty(
                   hubsim::buildFrame(246, 0x4A, 0xAB, {'O', 'k', 0x39, 0x30, 0, 0, 0x02, 0x01, 0x34, 0x03}));
        QTest::newRow("status at bus address")
            << ZbudujRamke(1, FUNKCJA_SERWIS, REJESTR_STATUS_SIECI)
            << Bajty(hubsim::buildFrame(1, 0x4A, 0x42, {1, 0, 0, 0, 0, 0}));
        // This request's correct reply is the request itself.
        QTest::newRow("end of search, reply equals request")
            << ZbudujRamke(1, FUNKCJA_ZAPIS, REJESTR_KONIEC_SZUKANIA)
            << ZbudujRamke(1, FUNKCJA_ZAPIS, REJESTR_KONIEC_SZUKANIA);
    }

    void replyArrivesWhole() {
        QFETCH(QByteArray, zadanie);
        QFETCH(QByteArray, oczekiwana);
        QByteArray odpowiedz;
        // The expected length passed to the exchange is the size of the expected reply.
        QCOMPARE(Wymien(zadanie, static_cast<int>(oczekiwana.size()), odpowiedz), KOD_OK);
        QCOMPARE(odpowiedz.toHex(' '), oczekiwana.toHex(' '));
        const auto log = hub->requests();
        // Exactly one request must reach the hub, byte for byte, marked as coming through the pty.
        QCOMPARE(log.size(), size_t(1));
        QCOMPARE(Bajty(log[0].bytes).toHex(' '), zadanie.toHex(' '));
        QCOMPARE(log[0].via, hubsim::Transport::Pty);
    }

    void largestFramesBothWays() {
        // A 220-byte record filled with i × 7 + 3, wrapping as char, is written and then read
        // back. Both replies are 227 bytes long.
        QByteArray rekord(220, '\0');
        for (int i = 0; i < rekord.size(); ++i) {
            rekord[i] = static_cast<char>(i * 7 + 3);
        }
        QByteArray odpowiedz;
        QCOMPARE(Wymien(ZbudujRamke(1, FUNKCJA_SERWIS, REJESTR_ZAPIS_SIECI, rekord), 227, odpowiedz), KOD_OK);
        QCOMPARE(Wymien(ZbudujRamke(1, FUNKCJA_SERWIS, REJESTR_ODCZYT_SIECI), 227, odpowiedz), KOD_OK);
        // The record sits at offset 5 of the read reply.
        QCOMPARE(odpowiedz.mid(5, 220).toHex(), rekord.toHex());
    }

    void faultGivesCode_data() {
        QTest::addColumn<hubsim::Fault>("blad");
        QTest::addColumn<int>("kod");
        QTest::newRow("flipped data bit") << hubsim::Fault::BadCrc << int(KOD_ZLE_CRC);
        QTest::newRow("swapped CRC bytes") << hubsim::Fault::SwappedCrc << int(KOD_ZLE_CRC);
        QTest::newRow("foreign address, good CRC") << hubsim::Fault::WrongAddress << int(KOD_ZLY_ADRES);
        QTest::newRow("silence") << hubsim::Fault::NoReply << int(KOD_BRAK_ODPOWIEDZI);
        QTest::newRow("short reply") << hubsim::Fault::ShortReply << int(KOD_ODPOWIEDZ_KROTKA);
        QTest::newRow("reply after the deadline") << hubsim::Fault::Delay << int(KOD_BRAK_ODPOWIEDZI);
        // An oversized length field is reported as a CRC error.
        QTest::newRow("length field 1500") << hubsim::Fault::OversizedLength << int(KOD_ZLE_CRC);
    }

    // Each fault spoils one reply; the exchange after it must be clean again (stale bytes discarded).
    void faultGivesCode() {
        QFETCH(hubsim::Fault, blad);
        QFETCH(int, kod);
        // The delay fault is 450 ms, three times the 150 ms deadline, so the delayed reply surely
        // comes late.
        hub->setDelayFaultMs(std::chrono::milliseconds(kStala * 3));
        hub->injectOnce(blad);
        const QByteArray zadanie = ZbudujRamke(1, FUNKCJA_ODCZYT, REJESTR_ZEGAR);
        QByteArray odpowiedz;
        QCOMPARE(Wymien(zadanie, 13, odpowiedz), kod);
        if (blad == hubsim::Fault::Delay) {
            // The late reply must be lying in the port when the next exchange starts.
            QTRY_COMPARE_WITH_TIMEOUT(pty->sent(), 1, 3000);
        }
        QCOMPARE(Wymien(zadanie, 13, odpowiedz), KOD_OK);
        // Two requests: the spoilt one and the clean one after it.
        QCOMPARE(hub->requestCount(), size_t(2));
    }

    // A cable pulled mid-reply: the bytes read before the error are no reply either.
    void readErrorMidReplyIsNoReply() {
        // The fault delay here is kPrzerwa / 2, which is 30 ms.
        hub->setDelayFaultMs(std::chrono::milliseconds(kPrzerwa / 2));
        hub->injectOnce(hubsim::Fault::Hangup);
        QByteArray odpowiedz;
        QCOMPARE(Wymien(ZbudujRamke(1, FUNKCJA_ODCZYT, REJESTR_ZEGAR), 13, odpowiedz), KOD_BRAK_ODPOWIEDZI);
        QCOMPARE(hub->faultsApplied()[hubsim::Fault::Hangup], 1);
    }

    void gapBetweenBytesEndsRead_data() {
        QTest::addColumn<int>("przerwa");
        QTest::addColumn<int>("kod");
        // The two gaps are 20 ms and 240 ms, against the 60 ms interval.
        QTest::newRow("gap within the interval") << kPrzerwa / 3 << int(KOD_OK);
        QTest::newRow("gap beyond the interval") << kPrzerwa * 4 << int(KOD_ODPOWIEDZ_KROTKA);
    }

    // With a long total deadline only the gap between two bytes can end the read early.
    void gapBetweenBytesEndsRead() {
        QFETCH(int, przerwa);
        QFETCH(int, kod);
        // 1500 ms is far above both gaps, so finishing under it shows that the gap, not the
        // deadline, ended the read.
        constexpr int kDlugaStala = 1500;
        k->timeoutStand = kDlugaStala;
        k->UstawParametry();
        hub->setDelayFaultMs(std::chrono::milliseconds(przerwa));
        hub->injectOnce(hubsim::Fault::Stall);
        QByteArray odpowiedz;
        QElapsedTimer zegar;
        zegar.start();
        QCOMPARE(Wymien(ZbudujRamke(1, FUNKCJA_ODCZYT, REJESTR_ZEGAR), 13, odpowiedz), kod);
        QVERIFY2(zegar.elapsed() < kDlugaStala, qPrintable(QString::number(zegar.elapsed())));
        if (kod != KOD_OK) {
            // A read ended by a gap cannot end before the 60 ms interval has passed.
            QVERIFY(zegar.elapsed() >= kPrzerwa);
        }
    }

    void silentPortGivesNoReply() {
        pty.reset();
        // A terminal with no hub exists but never answers, so the exchange waits out the whole 150
        // ms deadline.
        pty = std::make_unique<hubsim::PtyEndpoint>(nullptr, sciezka.toStdString());
        QByteArray odpowiedz;
        QElapsedTimer zegar;
        zegar.start();
        QCOMPARE(Wymien(ZbudujRamke(ADRES_IDENTYFIKACJI, FUNKCJA_SERWIS, REJESTR_TOZSAMOSC), 17, odpowiedz),
                 KOD_BRAK_ODPOWIEDZI);
        QVERIFY(zegar.elapsed() >= kStala);
    }

    void slowButTimelyReplyAccepted() {
        // 75 ms is half the deadline, so the reply still comes in time.
        hub->setReplyDelay(std::chrono::milliseconds(kStala / 2));
        QByteArray odpowiedz;
        QCOMPARE(Wymien(ZbudujRamke(1, FUNKCJA_ODCZYT, REJESTR_ZEGAR), 13, odpowiedz), KOD_OK);
    }

    void expectedLengthBelowFourNeverSends() {
        QByteArray odpowiedz;
        // An expected length below four is refused before anything is sent. The log below proves
        // it: only the restart request is there.
        QCOMPARE(Wymien(ZbudujRamke(1, FUNKCJA_SERWIS, REJESTR_STATUS_SIECI), 3, odpowiedz),
                 KOD_ZLA_DLUGOSC_OCZEKIWANA);
        // A frame that had left would be logged ahead of this one.
        QCOMPARE(Wymien(ZbudujRamke(1, FUNKCJA_SERWIS, REJESTR_RESTART), 9, odpowiedz), KOD_OK);
        const auto log = hub->requests();
        QCOMPARE(log.size(), size_t(1));
        QCOMPARE(Bajty(log[0].bytes), ZbudujRamke(1, FUNKCJA_SERWIS, REJESTR_RESTART));
    }

    void portHeldByAnotherFailsToOpen_data() {
        QTest::addColumn<bool>("wDev");
        QTest::newRow("through a link elsewhere") << false;
        QTest::newRow("device under /dev") << true; // the serial library shortens these names
    }

    void portHeldByAnotherFailsToOpen() {
        QFETCH(bool, wDev);
        // The /dev row registers the terminal's device path itself instead of the link.
        const QString urzadzenie = wDev ? QString::fromStdString(pty->slavePath()) : sciezka;
        trans.port = Zarejestruj(urzadzenie);
        QSerialPort inny(urzadzenie);
        // Another QSerialPort holds the port open for the whole failed attempt.
        QVERIFY2(inny.open(QIODevice::ReadWrite), qPrintable(inny.errorString()));
        QByteArray odpowiedz;
        TPowodPortu powod = TPowodPortu::Brak;
        QElapsedTimer zegar;
        zegar.start();
        QCOMPARE(k->WymienRamke(ZbudujRamke(1, FUNKCJA_ODCZYT, REJESTR_ZEGAR), 13, trans, odpowiedz, &powod),
                 KOD_BLAD_OTWARCIA);
        // A failed open still costs the error pause.
        QVERIFY(zegar.elapsed() >= kPauzaBledu);
        QCOMPARE(powod, TPowodPortu::Zajety);
        inny.close();
        QCOMPARE(Wymien(ZbudujRamke(1, FUNKCJA_ODCZYT, REJESTR_ZEGAR), 13, odpowiedz), KOD_OK);
        // Only the exchange after close reached the hub; the failed one sent nothing.
        QCOMPARE(hub->requestCount(), size_t(1));
    }

    void missingDeviceFailsToOpen_data() {
        QTest::addColumn<bool>("zarejestrowany");
        QTest::newRow("listed path that does not exist") << true;
        QTest::newRow("index never listed") << false;
    }

    void missingDeviceFailsToOpen() {
        QFETCH(bool, zarejestrowany);
        TParamTrans brak = trans;
        // Index 4000 was never registered.
        brak.port = zarejestrowany ? Zarejestruj(sciezka + QStringLiteral("-nonexistent")) : 4000;
        QByteArray odpowiedz;
        TPowodPortu powod = TPowodPortu::Brak;
        QCOMPARE(k->WymienRamke(ZbudujRamke(1, FUNKCJA_ODCZYT, REJESTR_ZEGAR), 13, brak, odpowiedz, &powod),
                 KOD_BLAD_OTWARCIA);
        // Both a missing path and an unknown index report the reason Zniknal.
        QCOMPARE(powod, TPowodPortu::Zniknal);
    }

    void pacedReplyKeepsTheWiresPace_data() {
        QTest::addColumn<int>("baud");
        QTest::addColumn<QByteArray>("zadanie");
        QByteArray rekord(220, '\0');
        for (int i = 0; i < rekord.size(); ++i) {
            rekord[i] = static_cast<char>(i * 5 + 1);
        }
        QTest::newRow("identity, 115200")
            << 115200 << ZbudujRamke(ADRES_IDENTYFIKACJI, FUNKCJA_SERWIS, REJESTR_TOZSAMOSC);
        QTest::newRow("identity, 9600")
            << 9600 << ZbudujRamke(ADRES_IDENTYFIKACJI, FUNKCJA_SERWIS, REJESTR_TOZSAMOSC);
        QTest::newRow("radio memory, 115200")
            << 115200 << ZbudujRamke(1, FUNKCJA_ODCZYT, REJESTR_PAMIEC_RADIOWA);
        QTest::newRow("network record both ways, 115200")
            << 115200 << ZbudujRamke(1, FUNKCJA_SERWIS, REJESTR_ZAPIS_SIECI, rekord);
    }

    // The request is heard only once its last byte is off the line, the hub keeps quiet 3.5 byte times,
    // and no reply byte comes before the line could have carried it; the bytes are the unpaced ones.
    void pacedReplyKeepsTheWiresPace() {
        QFETCH(int, baud);
        QFETCH(QByteArray, zadanie);
        hubsim::Hub wzor(NR_HUBA, SOFT_HUBA, 1);
        // A separate hub of the same identity computes the unpaced reply, which is exactly what
        // the paced terminal must deliver.
        const QByteArray oczekiwana = Bajty(wzor.handle(hubsim::Bytes(zadanie.begin(), zadanie.end())));
        QVERIFY(!oczekiwana.isEmpty());
        pty.reset();
        // The terminal is rebuilt with the row's baud rate so that it paces its output.
        pty = std::make_unique<hubsim::PtyEndpoint>(hub.get(), sciezka.toStdString(), baud);
        SurowyPort port(sciezka);
        QVERIFY(port.otwarty());

        const auto t0 = Zegar::now();
        QVERIFY(port.Wyslij(zadanie));
        std::vector<std::pair<Zegar::time_point, int>> przybycia;
        const QByteArray odpowiedz =
            port.Czytaj(static_cast<int>(oczekiwana.size()), std::chrono::milliseconds(1000), &przybycia);
        QCOMPARE(odpowiedz.toHex(' '), oczekiwana.toHex(' '));

        // The earliest a reply may begin is the request's line time plus 3.5 byte times of
        // silence. At 115200 baud one byte is about 95.5 µs, so the silence is about 334 µs.
        const Mikro przedOdpowiedzia = NaLinii(static_cast<double>(zadanie.size()) + 3.5, baud);
        for (const auto& [kiedy, ile] : przybycia) {
            const Mikro po = kiedy - t0;
            // Each arrival must come no earlier than that start plus the line time of every byte
            // received so far.
            QVERIFY2(po >= przedOdpowiedzia + NaLinii(ile, baud),
                     qPrintable(QStringLiteral("%1 bytes after %2 us").arg(ile).arg(po.count())));
        }
        // Paced, not throttled: a pace kept in whole milliseconds a byte would be ten times too slow.
        const Mikro calosc = przybycia.back().first - t0;
        // The upper bound is three times the ideal time plus 100 ms. At 115200 baud a byte takes
        // about 95 µs, so one whole millisecond per byte would exceed it.
        QVERIFY2(calosc < 3 * (przedOdpowiedzia + NaLinii(static_cast<double>(oczekiwana.size()), baud)) +
                              std::chrono::milliseconds(100),
                 qPrintable(QStringLiteral("%1 us").arg(calosc.count())));
        // Nothing collided, so the endpoint lost no bytes.
        QCOMPARE(pty->lost(), 0);
    }

    void halfDuplexLineLosesWhatComesWhileTheHubTalks_data() {
        QTest::addColumn<int>("baud");
        QTest::addColumn<bool>("gubi");
        // A baud rate of 0 makes the terminal unpaced.
        QTest::newRow("unpaced terminal keeps both") << 0 << false;
        // Slow enough that the reply is still on the line when a busy test machine gets round to the second.
        QTest::newRow("paced line loses the second") << 9600 << true;
    }

    // A request sent over the hub's reply collides with it on the two-wire bus; the next one is answered.
    void halfDuplexLineLosesWhatComesWhileTheHubTalks() {
        QFETCH(int, baud);
        QFETCH(bool, gubi);
        pty.reset();
        pty = std::make_unique<hubsim::PtyEndpoint>(hub.get(), sciezka.toStdString(), baud);
        SurowyPort port(sciezka);
        QVERIFY(port.otwarty());
        const QByteArray dlugie = ZbudujRamke(1, FUNKCJA_SERWIS, REJESTR_ODCZYT_SIECI);
        const QByteArray krotkie = ZbudujRamke(1, FUNKCJA_SERWIS, REJESTR_STATUS_SIECI);
        constexpr int kDlugaOdpowiedz = 227, kKrotkaOdpowiedz = 13;
        const auto cisza = std::chrono::milliseconds(200);

        QVERIFY(port.Wyslij(dlugie));
        // Wait for the first byte of the long reply, so that the short request goes out while the
        // hub is still talking.
        QByteArray odebrane = port.Czytaj(1, cisza);
        QCOMPARE(odebrane.size(), 1);
        QVERIFY(port.Wyslij(krotkie));
        // Asks for both replies minus the byte already read, and stops after 50 ms of silence.
        odebrane += port.Czytaj(kDlugaOdpowiedz + kKrotkaOdpowiedz - 1, std::chrono::milliseconds(50));
        // With the collision, only the 227-byte reply arrives; unpaced, both arrive, 240 bytes in
        // all.
        QCOMPARE(odebrane.size(), gubi ? kDlugaOdpowiedz : kDlugaOdpowiedz + kKrotkaOdpowiedz);
        // On the paced line, every byte of the colliding short request is counted as lost.
        QCOMPARE(pty->lost(), gubi ? int(krotkie.size()) : 0);
        const auto log = hub->requests();
        // The hub logs the second request in both rows, even when no reply to it arrives.
        QCOMPARE(log.size(), size_t(2));
        QCOMPARE(Bajty(log[1].bytes).toHex(' '), krotkie.toHex(' '));

        // The next request, sent on a quiet line, is answered in full.
        QVERIFY(port.Wyslij(krotkie));
        QCOMPARE(port.Czytaj(kKrotkaOdpowiedz, cisza).size(), kKrotkaOdpowiedz);
    }

    void retryMakesItsAttempts_data() {
        QTest::addColumn<int>("nieudane");
        QTest::addColumn<bool>("portZajety");
        QTest::addColumn<int>("kod");
        QTest::addColumn<int>("zadan");
        QTest::addColumn<int>("pauz");
        // nieudane is how many replies are withheld, zadan how many requests reach the hub, and
        // pauz how many pauses Ponow makes.
        QTest::newRow("answers at once") << 0 << false << int(KOD_OK) << 1 << 0;
        QTest::newRow("answers on the third") << 2 << false << int(KOD_OK) << 3 << 2;
        QTest::newRow("never answers") << 3 << false << int(KOD_BRAK_ODPOWIEDZI) << 3 << 3;
        // With the port held elsewhere, nothing reaches the hub and all three attempts fail to
        // open.
        QTest::newRow("port held elsewhere") << 0 << true << int(KOD_BLAD_OTWARCIA) << 0 << 3;
    }

    void retryMakesItsAttempts() {
        QFETCH(int, nieudane);
        QFETCH(bool, portZajety);
        QFETCH(int, kod);
        QFETCH(int, zadan);
        QFETCH(int, pauz);
        constexpr int kPauza = 70;
        // NoReply is armed for nieudane requests; 0 leaves every request answered.
        hub->injectOnce(hubsim::Fault::NoReply, nieudane);
        QSerialPort inny(sciezka);
        if (portZajety) {
            QVERIFY(inny.open(QIODevice::ReadWrite));
        }
        const QByteArray zadanie = ZbudujRamke(1, FUNKCJA_ODCZYT, REJESTR_ZEGAR);
        QByteArray odpowiedz;
        int proby = 0;
        QElapsedTimer zegar;
        zegar.start();
        // Ponow calls the lambda up to 3 times. The table shows a pause of kPauza after each
        // failed attempt, the last included: "never answers" has 3 pauses.
        const int32_t wynik = k->Ponow(trans, TPolitykaCzasu::Lacze, 3, kPauza, [&] {
            ++proby;
            return Wymien(zadanie, 13, odpowiedz);
        });
        const qint64 czas = zegar.elapsed();
        QCOMPARE(wynik, kod);
        // The lambda runs nieudane + 1 times on success, and all 3 times otherwise.
        QCOMPARE(proby, kod == KOD_OK ? nieudane + 1 : 3);
        QCOMPARE(hub->requestCount(), size_t(zadan));
        // The least cost of a failed attempt is the error pause when the port is held, or the full
        // deadline when no reply comes. For "never answers" that gives at least 3 × 70 + 3 × 150 =
        // 660 ms.
        const int kosztProby = portZajety ? kPauzaBledu : (nieudane ? kStala : 0);
        const int nieudanych = kod == KOD_OK ? nieudane : 3;
        QVERIFY2(czas >= pauz * kPauza + nieudanych * kosztProby, qPrintable(QString::number(czas)));
    }
};

QTEST_GUILESS_MAIN(TestPtyTransport)
#include "test_pty_transport.moc"
