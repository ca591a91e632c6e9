#include "badania.h"
#include "komunikacja.h"
#include "port_com.h"
#include "porty.h"
#include "powod_portu.h"
#include "protokol.h"
#include "stale.h"

#include <QElapsedTimer>
#include <QTest>

#include <windows.h>

// The COM port of the Windows build, run under Wine by scripts/windows.sh. VELTRA_TEST_COM names a port that
// Wine maps to the simulator's pseudo-terminal and the registry lists, VELTRA_TEST_COM_CICHY one that reads
// and never answers; without them only what needs no simulator runs.
class TestPortCOM : public QObject {
    Q_OBJECT
  private slots:
    void bladOtwarcia_data() {
        QTest::addColumn<quint32>("kod");
        QTest::addColumn<int>("blad");
        QTest::newRow("no such port") << quint32(ERROR_FILE_NOT_FOUND) << int(TPortCOM::TBlad::NieMa);
        QTest::newRow("no such path") << quint32(ERROR_PATH_NOT_FOUND) << int(TPortCOM::TBlad::NieMa);
        QTest::newRow("held: the serial driver's answer")
            << quint32(ERROR_ACCESS_DENIED) << int(TPortCOM::TBlad::Zajety);
        QTest::newRow("held: Wine's answer")
            << quint32(ERROR_SHARING_VIOLATION) << int(TPortCOM::TBlad::Zajety);
        QTest::newRow("a device error is neither")
            << quint32(ERROR_GEN_FAILURE) << int(TPortCOM::TBlad::Inny);
    }

    // What Windows answers to CreateFile becomes the reason the operator reads.
    void bladOtwarcia() {
        QFETCH(quint32, kod);
        QFETCH(int, blad);
        QCOMPARE(int(TPortCOM::BladOtwarcia(kod)), blad);
    }

    void nazwyPortow_data() {
        QTest::addColumn<QString>("nazwa");
        QTest::addColumn<int>("indeks");
        QTest::newRow("COM1") << "COM1" << 0;
        QTest::newRow("above 9") << "COM12" << 11;
        QTest::newRow("device namespace") << "\\\\.\\COM12" << 11;
        QTest::newRow("lower case") << "com3" << 2;
        QTest::newRow("no number") << "COM" << -1;
        QTest::newRow("COM0") << "COM0" << -1;
        QTest::newRow("a printer port") << "LPT1" << -1;
        QTest::newRow("a Linux path") << "/dev/ttyUSB0" << -1;
    }

    // Port index 0 is COM1; every COM name is opened through the device namespace, which names above COM9
    // need.
    void nazwyPortow() {
        QFETCH(QString, nazwa);
        QFETCH(int, indeks);
        QCOMPARE(IndeksPortu(nazwa), indeks);
        if (indeks >= 0) {
            QCOMPARE(SciezkaPortu(indeks), QStringLiteral("\\\\.\\COM%1").arg(indeks + 1));
            QCOMPARE(NazwaPortu(indeks), QStringLiteral("COM%1").arg(indeks + 1));
        }
    }

    // A port that is not there is said to be gone, by the check, the link and the doctor alike, and the link
    // gives up within its pause.
    void portKtoregoNieMa() {
        const int indeks = IndeksPortu(QStringLiteral("COM199"));
        QCOMPARE(SprawdzPort(indeks), TPowodPortu::Zniknal);
        TFkomunikacja k;
        k.PauzaBleduMs = 0;
        TParamTrans t;
        t.port = indeks;
        t.predkosc = PREDKOSC_115200;
        TPowodPortu powod = TPowodPortu::Brak;
        QByteArray odpowiedz;
        QCOMPARE(k.WymienRamke(QByteArray::fromHex("F646040007F95E"), 13, t, odpowiedz, &powod),
                 int32_t(KOD_BLAD_OTWARCIA));
        QCOMPARE(powod, TPowodPortu::Zniknal);
        const QList<TWynikBadania> wyniki = ZbadajKazdyPort(TKorzenie{}, {QStringLiteral("COM199")});
        QCOMPARE(wyniki.size(), 1);
        QCOMPARE(wyniki[0].stan, TStanBadania::Problem);
        QCOMPARE(wyniki[0].przedmiot, QStringLiteral("COM199"));
    }

    // The doctor never reads Windows Firewall, so it never says all clear about it; no USB port is a problem.
    void doktorBezZgadywania() {
        const TWynikBadania zapora = ZbadajZapore(TKorzenie{}, 9966, QStringLiteral("192.168.1.0/24"));
        QCOMPARE(zapora.stan, TStanBadania::Nieznany);
        QVERIFY(zapora.naprawa.en.contains(QLatin1String("localport=9966 remoteip=192.168.1.0/24")));
        const QList<TWynikBadania> usb = ZbadajAdapteryUSB(TKorzenie{}, {});
        QCOMPARE(usb.size(), 1);
        QCOMPARE(usb[0].stan, TStanBadania::Problem);
        QVERIFY(!WszystkoDobrze(usb + QList<TWynikBadania>{zapora}));
    }

    // The registry's list: the hub's USB port probed, the machine's own UART listed and left alone, and
    // VELTRA_PORTS adding a port in either separator.
    void listaZRejestru() {
        const QString com = qEnvironmentVariable("VELTRA_TEST_COM");
        if (com.isEmpty()) {
            QSKIP("VELTRA_TEST_COM not set (scripts/windows.sh sets it)");
        }
        qunsetenv("VELTRA_NO_SYSTEM_PORTS");
        qputenv("VELTRA_PORTS", "COM41;\\\\.\\COM42");
        const QList<TOpisPortu> opisy = PodajOpisyPortow();
        const auto sondowany = [&](const QString& nazwa) {
            for (const TOpisPortu& o : opisy) {
                if (o.nazwa == nazwa) {
                    return o.sondowany ? 1 : 0;
                }
            }
            return -1;
        };
        QCOMPARE(sondowany(com), 1);
        QCOMPARE(sondowany(QStringLiteral("COM41")), 1);
        QCOMPARE(sondowany(QStringLiteral("COM42")), 1);
        // Wine lists the machine's /dev/ttyS0, where there is one, as \Device\Serial0 = COM1: an on-board
        // port, listed and never probed.
        QVERIFY(sondowany(QStringLiteral("COM1")) != 1);
        qputenv("VELTRA_NO_SYSTEM_PORTS", "1");
        QCOMPARE(PodajNazwyPortow(), (QStringList{QStringLiteral("COM41"), QStringLiteral("COM42")}));
        qunsetenv("VELTRA_PORTS");
        qunsetenv("VELTRA_NO_SYSTEM_PORTS");
    }

    // One exchange through the system's API with the simulator at the other end: the identity, then a
    // silent port that costs the read time-out and no more.
    void wymianaZSymulatorem() {
        const QString com = qEnvironmentVariable("VELTRA_TEST_COM");
        const QString cichy = qEnvironmentVariable("VELTRA_TEST_COM_CICHY");
        if (com.isEmpty() || cichy.isEmpty()) {
            QSKIP("VELTRA_TEST_COM and VELTRA_TEST_COM_CICHY not set (scripts/windows.sh sets them)");
        }
        TFkomunikacja k;
        k.timeoutStand = 1000;
        k.UstawParametry();
        TParamTrans t;
        t.port = IndeksPortu(com);
        t.predkosc = PREDKOSC_115200;
        uint32_t data = 0;
        uint32_t numer = 0;
        QCOMPARE(k.OdczytajSoftSentaro(data, numer, ADRES_IDENTYFIKACJI, t, TYP_SOFT_ROZSZERZONY),
                 int32_t(KOD_OK));
        QCOMPARE(numer, NR_HUBA);
        QCOMPARE(SprawdzPort(t.port), TPowodPortu::Brak);

        t.port = IndeksPortu(cichy);
        QElapsedTimer zegar;
        zegar.start();
        QCOMPARE(k.OdczytajSoftSentaro(data, numer, ADRES_IDENTYFIKACJI, t, TYP_SOFT_ROZSZERZONY),
                 int32_t(KOD_BRAK_ODPOWIEDZI));
        // 1000 ms and 2 ms a byte of the reply; a read that waited for ever would never get here.
        QVERIFY2(zegar.elapsed() >= 1000, qPrintable(QString::number(zegar.elapsed())));
        QVERIFY2(zegar.elapsed() < 5000, qPrintable(QString::number(zegar.elapsed())));
    }
};

QTEST_GUILESS_MAIN(TestPortCOM)
#include "test_port_com.moc"
