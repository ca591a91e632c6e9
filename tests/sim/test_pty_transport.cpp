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
#include <memory>
#include <unistd.h>

Q_DECLARE_METATYPE(hubsim::Fault)

namespace {

// Registers a device path with the platform layer and returns its port index.
int Zarejestruj(const QString& sciezka) {
    const QByteArray dotychczas = qgetenv("VELTRA_PORTS");
    qputenv("VELTRA_PORTS", dotychczas + ":" + sciezka.toLocal8Bit());
    PodajNazwyPortow();
    return IndeksPortu(sciezka);
}

constexpr int kStala = 150;
constexpr int kPrzerwa = 60;
constexpr int kPauzaBledu = 40;

} // namespace

class TestPtyTransport : public QObject {
    Q_OBJECT

    std::unique_ptr<hubsim::Hub> hub;
    std::unique_ptr<hubsim::PtyEndpoint> pty;
    std::unique_ptr<TFkomunikacja> k;
    TParamTrans trans;
    QString sciezka;

    int32_t Wymien(const QByteArray& ramka, int dlugosc, QByteArray& odpowiedz) {
        return k->WymienRamke(ramka, dlugosc, trans, odpowiedz);
    }

  private slots:
    void initTestCase() {
        qputenv("VELTRA_NO_SYSTEM_PORTS", "1");
        sciezka = QStringLiteral("/tmp/hubsim-pty-%1").arg(::getpid());
    }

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
        QTest::newRow("end of search, reply equals request")
            << ZbudujRamke(1, FUNKCJA_ZAPIS, REJESTR_KONIEC_SZUKANIA)
            << ZbudujRamke(1, FUNKCJA_ZAPIS, REJESTR_KONIEC_SZUKANIA);
    }

    void replyArrivesWhole() {
        QFETCH(QByteArray, zadanie);
        QFETCH(QByteArray, oczekiwana);
        QByteArray odpowiedz;
        QCOMPARE(Wymien(zadanie, static_cast<int>(oczekiwana.size()), odpowiedz), KOD_OK);
        QCOMPARE(odpowiedz.toHex(' '), oczekiwana.toHex(' '));
        const auto log = hub->requests();
        QCOMPARE(log.size(), size_t(1));
        QCOMPARE(Bajty(log[0].bytes).toHex(' '), zadanie.toHex(' '));
        QCOMPARE(log[0].via, hubsim::Transport::Pty);
    }

    void largestFramesBothWays() {
        QByteArray rekord(220, '\0');
        for (int i = 0; i < rekord.size(); ++i) {
            rekord[i] = static_cast<char>(i * 7 + 3);
        }
        QByteArray odpowiedz;
        QCOMPARE(Wymien(ZbudujRamke(1, FUNKCJA_SERWIS, REJESTR_ZAPIS_SIECI, rekord), 227, odpowiedz), KOD_OK);
        QCOMPARE(Wymien(ZbudujRamke(1, FUNKCJA_SERWIS, REJESTR_ODCZYT_SIECI), 227, odpowiedz), KOD_OK);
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
        QTest::newRow("length field 1500") << hubsim::Fault::OversizedLength << int(KOD_ZLE_CRC);
    }

    // Each fault spoils one reply; the exchange after it must be clean again (stale bytes discarded).
    void faultGivesCode() {
        QFETCH(hubsim::Fault, blad);
        QFETCH(int, kod);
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
        QCOMPARE(hub->requestCount(), size_t(2));
    }

    // A cable pulled mid-reply: the bytes read before the error are no reply either.
    void readErrorMidReplyIsNoReply() {
        hub->setDelayFaultMs(std::chrono::milliseconds(kPrzerwa / 2));
        hub->injectOnce(hubsim::Fault::Hangup);
        QByteArray odpowiedz;
        QCOMPARE(Wymien(ZbudujRamke(1, FUNKCJA_ODCZYT, REJESTR_ZEGAR), 13, odpowiedz), KOD_BRAK_ODPOWIEDZI);
        QCOMPARE(hub->faultsApplied()[hubsim::Fault::Hangup], 1);
    }

    void gapBetweenBytesEndsRead_data() {
        QTest::addColumn<int>("przerwa");
        QTest::addColumn<int>("kod");
        QTest::newRow("gap within the interval") << kPrzerwa / 3 << int(KOD_OK);
        QTest::newRow("gap beyond the interval") << kPrzerwa * 4 << int(KOD_ODPOWIEDZ_KROTKA);
    }

    // With a long total deadline only the gap between two bytes can end the read early.
    void gapBetweenBytesEndsRead() {
        QFETCH(int, przerwa);
        QFETCH(int, kod);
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
            QVERIFY(zegar.elapsed() >= kPrzerwa);
        }
    }

    void silentPortGivesNoReply() {
        pty.reset();
        pty = std::make_unique<hubsim::PtyEndpoint>(nullptr, sciezka.toStdString());
        QByteArray odpowiedz;
        QElapsedTimer zegar;
        zegar.start();
        QCOMPARE(Wymien(ZbudujRamke(ADRES_IDENTYFIKACJI, FUNKCJA_SERWIS, REJESTR_TOZSAMOSC), 17, odpowiedz),
                 KOD_BRAK_ODPOWIEDZI);
        QVERIFY(zegar.elapsed() >= kStala);
    }

    void slowButTimelyReplyAccepted() {
        hub->setReplyDelay(std::chrono::milliseconds(kStala / 2));
        QByteArray odpowiedz;
        QCOMPARE(Wymien(ZbudujRamke(1, FUNKCJA_ODCZYT, REJESTR_ZEGAR), 13, odpowiedz), KOD_OK);
    }

    void expectedLengthBelowFourNeverSends() {
        QByteArray odpowiedz;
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
        const QString urzadzenie = wDev ? QString::fromStdString(pty->slavePath()) : sciezka;
        trans.port = Zarejestruj(urzadzenie);
        QSerialPort inny(urzadzenie);
        QVERIFY2(inny.open(QIODevice::ReadWrite), qPrintable(inny.errorString()));
        QByteArray odpowiedz;
        TPowodPortu powod = TPowodPortu::Brak;
        QElapsedTimer zegar;
        zegar.start();
        QCOMPARE(k->WymienRamke(ZbudujRamke(1, FUNKCJA_ODCZYT, REJESTR_ZEGAR), 13, trans, odpowiedz, &powod),
                 KOD_BLAD_OTWARCIA);
        QVERIFY(zegar.elapsed() >= kPauzaBledu);
        QCOMPARE(powod, TPowodPortu::Zajety);
        inny.close();
        QCOMPARE(Wymien(ZbudujRamke(1, FUNKCJA_ODCZYT, REJESTR_ZEGAR), 13, odpowiedz), KOD_OK);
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
        brak.port = zarejestrowany ? Zarejestruj(sciezka + QStringLiteral("-nonexistent")) : 4000;
        QByteArray odpowiedz;
        TPowodPortu powod = TPowodPortu::Brak;
        QCOMPARE(k->WymienRamke(ZbudujRamke(1, FUNKCJA_ODCZYT, REJESTR_ZEGAR), 13, brak, odpowiedz, &powod),
                 KOD_BLAD_OTWARCIA);
        QCOMPARE(powod, TPowodPortu::Zniknal);
    }

    void retryMakesItsAttempts_data() {
        QTest::addColumn<int>("nieudane");
        QTest::addColumn<bool>("portZajety");
        QTest::addColumn<int>("kod");
        QTest::addColumn<int>("zadan");
        QTest::addColumn<int>("pauz");
        QTest::newRow("answers at once") << 0 << false << int(KOD_OK) << 1 << 0;
        QTest::newRow("answers on the third") << 2 << false << int(KOD_OK) << 3 << 2;
        QTest::newRow("never answers") << 3 << false << int(KOD_BRAK_ODPOWIEDZI) << 3 << 3;
        QTest::newRow("port held elsewhere") << 0 << true << int(KOD_BLAD_OTWARCIA) << 0 << 3;
    }

    void retryMakesItsAttempts() {
        QFETCH(int, nieudane);
        QFETCH(bool, portZajety);
        QFETCH(int, kod);
        QFETCH(int, zadan);
        QFETCH(int, pauz);
        constexpr int kPauza = 70;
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
        const int32_t wynik = k->Ponow(trans, TPolitykaCzasu::Lacze, 3, kPauza, [&] {
            ++proby;
            return Wymien(zadanie, 13, odpowiedz);
        });
        const qint64 czas = zegar.elapsed();
        QCOMPARE(wynik, kod);
        QCOMPARE(proby, kod == KOD_OK ? nieudane + 1 : 3);
        QCOMPARE(hub->requestCount(), size_t(zadan));
        const int kosztProby = portZajety ? kPauzaBledu : (nieudane ? kStala : 0);
        const int nieudanych = kod == KOD_OK ? nieudane : 3;
        QVERIFY2(czas >= pauz * kPauza + nieudanych * kosztProby, qPrintable(QString::number(czas)));
    }
};

QTEST_GUILESS_MAIN(TestPtyTransport)
#include "test_pty_transport.moc"
