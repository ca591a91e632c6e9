// The hubsim program as other tools start it: options, the READY line, the request log, SIGTERM.

#include "czas.h"
#include "komunikacja.h"
#include "porty.h"
#include "protokol.h"
#include "ramka.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>

class TestProgram : public QObject {
    Q_OBJECT

    QTemporaryDir katalog;

    // Starts the program and waits for its READY line, which it returns (empty on failure).
    static QString Uruchom(QProcess& p, const QStringList& argumenty) {
        // QStringLiteral accepts only a literal, so HUBSIM_PROGRAM must expand to a string literal
        // naming the program to run.
        p.start(QStringLiteral(HUBSIM_PROGRAM), argumenty);
        // A failed start within 5 s returns an empty string, which callers tell apart from any
        // READY line.
        if (!p.waitForStarted(5000)) {
            return {};
        }
        // The READY line can come in several chunks, so keep waiting until a whole line is
        // buffered, with each wait allowed 5 s without new data. If the program exits without
        // printing a line, waitForReadyRead fails and the empty string comes back;
        // foreignPathsRefused relies on this.
        while (!p.canReadLine()) {
            if (!p.waitForReadyRead(5000)) {
                return {};
            }
        }
        // trimmed() drops the newline, so callers can compare with the bare "READY pty=..." text.
        return QString::fromUtf8(p.readLine()).trimmed();
    }

    // Appends the path to VELTRA_PORTS, separated by a colon, and reloads the port names so
    // IndeksPortu can find it. The variable only grows, so a path passed twice is listed twice.
    // The speed is always 115200.
    TParamTrans Port(const QString& sciezka) {
        qputenv("VELTRA_PORTS", qgetenv("VELTRA_PORTS") + ":" + sciezka.toLocal8Bit());
        PodajNazwyPortow();
        TParamTrans t;
        t.port = IndeksPortu(sciezka);
        t.predkosc = PREDKOSC_115200;
        return t;
    }

    // Cuts the library's waits so that a failed exchange costs tenths of a second. The fields are
    // followed by UstawParametry, as every other place here that changes them does.
    static void UstawKrotkieCzasy(TFkomunikacja& k) {
        k.timeoutStand = 150;
        k.ReadInterval = 60;
        k.PauzaBleduMs = 20;
        k.UstawParametry();
    }

  private slots:
    void initTestCase() {
        QVERIFY(katalog.isValid());
        // Set once for the whole run, before any Port call reloads the port names.
        qputenv("VELTRA_NO_SYSTEM_PORTS", "1");
    }

    void servesAndLogsThenStopsCleanly() {
        const QString hub = katalog.filePath(QStringLiteral("hub"));
        const QString cichy = katalog.filePath(QStringLiteral("cichy"));
        const QString log = katalog.filePath(QStringLiteral("zadania.log"));
        QProcess p;
        // Two terminals: requests to hub get answers, while cichy is given with --silent-pty. The
        // READY line lists both paths, comma-separated, in option order.
        const QString gotowy = Uruchom(p, {"--pty", hub, "--silent-pty", cichy, "--serial", "777",
                                           "--address", "3", "--soft-word", "0x02340105", "--log", log});
        QCOMPARE(gotowy, QStringLiteral("READY pty=%1,%2").arg(hub, cichy));

        TFkomunikacja k;
        UstawKrotkieCzasy(k);
        uint32_t soft = 0, nr = 0;
        // The identity read at address 246 must return the values given by --serial and
        // --soft-word.
        QCOMPARE(k.OdczytajSoftSentaro(soft, nr, 246, Port(hub), 14), int32_t(KOD_OK));
        QCOMPARE(nr, 777u);
        QCOMPARE(soft, 0x02340105u);
        QByteArray odp;
        // The silent terminal takes the request but never answers.
        QCOMPARE(k.WymienRamke(ZbudujRamke(3, FUNKCJA_ODCZYT, REJESTR_ZEGAR), 13, Port(cichy), odp),
                 int32_t(KOD_BRAK_ODPOWIEDZI));

        QFile plik(log);
        // The log is written by the other process, so poll it for up to 2 s before reading. Its
        // expected content is a single line, so the request to cichy leaves no entry.
        QTRY_VERIFY_WITH_TIMEOUT(plik.size() > 0, 2000);
        QVERIFY(plik.open(QIODevice::ReadOnly));
        QCOMPARE(plik.readAll(), QByteArray("pty F6 4A AB 00 07 CA 2F\n"));

        // terminate() sends SIGTERM. A clean stop is a normal exit with code 0.
        p.terminate();
        QVERIFY(p.waitForFinished(5000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        // The hub path must be gone both as a target and as a link, and cichy must no longer be a
        // link either.
        QVERIFY(!QFileInfo::exists(hub) && !QFileInfo(hub).isSymLink());
        QVERIFY(!QFileInfo(cichy).isSymLink());
    }

    void sensorsFromOptionsAreListed() {
        const QString hub = katalog.filePath(QStringLiteral("czujniki"));
        QProcess p;
        // The sensors come from --sensor, which takes colon-separated fields, and from a count
        // given with --sensors. This test only needs some READY line.
        QVERIFY(!Uruchom(p, {"--pty", hub, "--sensor", "4711:0:234:55", "--sensors", "3"}).isEmpty());
        TFkomunikacja k;
        UstawKrotkieCzasy(k);
        QByteArray pamiec;
        QCOMPARE(k.OdczytajPamiecRadioSentaro(pamiec, 1, Port(hub)), int32_t(KOD_OK));
        // Compares ten bytes of the radio memory reply, starting at offset 5, with the list these
        // options must produce.
        QCOMPARE(pamiec.mid(5, 10).toHex(' '), QByteArray("12 67 03 e9 03 ea 03 eb ff ff"));
        QByteArray r;
        TDanePAVO d;
        QCOMPARE(k.odczytRadioSentaro(r, d, 1, 4711, Port(hub)), int32_t(KOD_OK));
        // The third field of --sensor 4711:0:234:55 reads back as temperatura 23.4, and the fourth
        // as wilg 55.0.
        QCOMPARE(d.temperatura, 23.4);
        QCOMPARE(d.wilg, 55.0);
        p.terminate();
        QVERIFY(p.waitForFinished(5000));
        QCOMPARE(p.exitCode(), 0);
    }

    // A sensor whose signal steps, one whose reading ages and one that stays silent, as demos start them.
    void changingSensorsFromOptions() {
        const QString hub = katalog.filePath(QStringLiteral("zmienne"));
        QProcess p;
        // Sensor 4711 gets signal steps, 4712 gets aging, and 4713 is made quiet. All three are
        // declared with --sensor first, because steps for an undeclared sensor are refused, as
        // badOptionsRefused shows.
        QVERIFY(!Uruchom(p, {"--pty", hub, "--sensor", "4711:0:234:55", "--sensor", "4712:0:200:40:0",
                             "--sensor", "4713:0:200:40", "--signal-steps", "4711:200:20,80", "--aging",
                             "4712:100", "--quiet-sensor", "4713"})
                     .isEmpty());
        TFkomunikacja k;
        UstawKrotkieCzasy(k);
        const TParamTrans t = Port(hub);
        QByteArray r;
        TDanePAVO d;
        QSet<int> sygnaly;
        QDeadlineTimer koniec(1000);
        // Sampled every 50 ms for one second, the signal of 4711 must take both listed values, 20
        // and 80, and no other.
        while (!koniec.hasExpired()) {
            QCOMPARE(k.odczytRadioSentaro(r, d, 1, 4711, t), int32_t(KOD_OK));
            sygnaly << d.sygnal;
            QTest::qWait(50);
        }
        QCOMPARE(sygnaly, (QSet<int>{20, 80}));
        // Turns the age of czas_odczytu into whole minutes by multiplying the difference by 1440,
        // the minutes in a day. A failed read gives -1, which then fails the comparison below.
        const auto wiek = [&] {
            TDanePAVO w;
            return k.odczytRadioSentaro(r, w, 1, 4712, t) == KOD_OK
                       ? qRound((Teraz() - w.czas_odczytu) * 1440)
                       : -1;
        };
        const int przed = wiek();
        QTest::qWait(500);
        // After 500 ms of real time the age must have grown by at least 4 minutes. The message
        // prints the first age.
        QVERIFY2(wiek() >= przed + 4, qPrintable(QString::number(przed)));
        // The quiet sensor is never answered, so the library reports that no reply came.
        QCOMPARE(k.odczytRadioSentaro(r, d, 1, 4713, t), int32_t(KOD_BRAK_ODPOWIEDZI));
        QByteArray pamiec;
        QCOMPARE(k.OdczytajPamiecRadioSentaro(pamiec, 1, t), int32_t(KOD_OK));
        // The memory still lists all three sensors, the quiet one included.
        QCOMPARE(pamiec.mid(5, 6).toHex(' '), QByteArray("12 67 12 68 12 69"));
        p.terminate();
        QVERIFY(p.waitForFinished(5000));
        QCOMPARE(p.exitCode(), 0);
    }

    void baudKeepsTheLinesPace_data() {
        QTest::addColumn<QStringList>("tempo");
        QTest::addColumn<bool>("wolno");
        // Only the paced row must be at least as slow as the line itself.
        QTest::newRow("--baud 9600") << QStringList{"--baud", "9600"} << true;
        QTest::newRow("no --baud: as fast as the terminal") << QStringList{} << false;
    }

    // The network record's 227-byte reply at 9600 baud needs (7 + 227) x 11 / 9600 s on the line; an
    // unpaced terminal carries it in far less.
    void baudKeepsTheLinesPace() {
        QFETCH(QStringList, tempo);
        QFETCH(bool, wolno);
        const QString hub = katalog.filePath(QStringLiteral("tempo"));
        QProcess p;
        QCOMPARE(Uruchom(p, QStringList{"--pty", hub} + tempo), QStringLiteral("READY pty=%1").arg(hub));
        TFkomunikacja k;
        UstawKrotkieCzasy(k);
        // The deadline is raised to 1 s because at 9600 baud the reply alone takes about 268 ms,
        // beyond the 150 ms that UstawKrotkieCzasy set.
        k.timeoutStand = 1000;
        k.UstawParametry();
        const TParamTrans t = Port(hub);
        QByteArray odp;
        // Integer arithmetic: 234 bytes × 11 bits × 1000 / 9600 = 268 ms, with the fraction
        // truncated.
        const qint64 naLiniiMs = (7 + 227) * 11 * 1000 / 9600;
        QElapsedTimer zegar;
        zegar.start();
        QCOMPARE(k.WymienRamke(ZbudujRamke(1, FUNKCJA_SERWIS, REJESTR_ODCZYT_SIECI), 227, t, odp),
                 int32_t(KOD_OK));
        const qint64 ms = zegar.elapsed();
        // One bound serves both rows: the paced run may not be faster than the line, and the
        // unpaced one must stay below it.
        QVERIFY2(wolno ? ms >= naLiniiMs : ms < naLiniiMs, qPrintable(QString::number(ms)));
        p.terminate();
        QVERIFY(p.waitForFinished(5000));
        QCOMPARE(p.exitCode(), 0);
    }

    void badOptionsRefused_data() {
        QTest::addColumn<QStringList>("argumenty");
        // Every row must make the program quit on its own, with the usage text and no READY line.
        QTest::newRow("nothing to serve") << QStringList{"--serial", "5"};
        QTest::newRow("unknown option") << QStringList{"--pty", "x", "--colour"};
        QTest::newRow("serial not a number") << QStringList{"--udp", "--serial", "12a"};
        QTest::newRow("sensor too short") << QStringList{"--udp", "--sensor", "1:2:3"};
        QTest::newRow("sensor value out of range") << QStringList{"--udp", "--sensor", "1:0:40000:5"};
        QTest::newRow("unknown fault") << QStringList{"--udp", "--fault", "gremlins"};
        QTest::newRow("probability above 1") << QStringList{"--udp", "--random-faults", "1.5:3"};
        QTest::newRow("missing value") << QStringList{"--udp", "--delay"};
        QTest::newRow("steps of a sensor not given") << QStringList{"--udp", "--signal-steps", "9:100:1,2"};
        QTest::newRow("aging without its step") << QStringList{"--udp", "--sensors", "1", "--aging", "1001"};
        QTest::newRow("step of signal out of range")
            << QStringList{"--udp", "--sensors", "1", "--signal-steps", "1001:100:20,300"};
        QTest::newRow("UDP on the machine's own network unasked") << QStringList{"--udp", "--serial", "5"};
        QTest::newRow("UDP port on the machine's own network unasked") << QStringList{"--udp-port", "9000"};
        // The baud rate must be a number and not zero.
        QTest::newRow("baud rate of nought") << QStringList{"--pty", "x", "--baud", "0"};
        QTest::newRow("baud rate not a number") << QStringList{"--pty", "x", "--baud", "fast"};
    }

    void badOptionsRefused() {
        QFETCH(QStringList, argumenty);
        QProcess p;
        p.start(QStringLiteral(HUBSIM_PROGRAM), argumenty);
        // Refused options end the program by themselves, so waiting for it to finish is enough.
        QVERIFY(p.waitForFinished(5000));
        // Exit code 2 marks bad options, while foreignPathsRefused expects 1 for a refused path.
        QCOMPARE(p.exitCode(), 2);
        QVERIFY(p.readAllStandardOutput().isEmpty()); // never a READY line
        // Only the word "usage" is checked, not the rest of the message.
        QVERIFY(p.readAllStandardError().contains("usage"));
    }

    void foreignPathsRefused_data() {
        QTest::addColumn<QString>("rodzaj");
        QTest::newRow("regular file") << "file";
        QTest::newRow("device node") << "device";
        QTest::newRow("another program's link") << "link";
    }

    // --pty /dev/ttyACM0 as root once replaced the device node: what is not our link stays as it was.
    void foreignPathsRefused() {
        QFETCH(QString, rodzaj);
        // For "link", sciezka is a symlink to cel and the text is written to cel. For the other
        // kinds, sciezka itself holds the content.
        const QString sciezka = katalog.filePath(QStringLiteral("obce-") + rodzaj);
        const QString cel = katalog.filePath(QStringLiteral("cel"));
        QFile plik(rodzaj == QLatin1String("link") ? cel : sciezka);
        if (rodzaj == QLatin1String("device")) {
            // The numbers of /dev/null: a character device that nothing here can harm.
            if (::mknod(QFile::encodeName(sciezka).constData(), S_IFCHR | 0600, makedev(1, 3)) != 0) {
                QSKIP("making a device node needs root");
            }
        } else {
            QVERIFY(plik.open(QIODevice::WriteOnly));
            plik.write("keep me\n");
            plik.close();
            if (rodzaj == QLatin1String("link")) {
                QVERIFY(QFile::link(cel, sciezka));
            }
        }
        // lstat describes the path itself and not what a link points to, so comparing before and
        // after shows whether the entry was replaced.
        struct stat przed {};
        QCOMPARE(::lstat(QFile::encodeName(sciezka).constData(), &przed), 0);

        QProcess p;
        // A refused path gives no READY line.
        QVERIFY(Uruchom(p, {"--pty", sciezka}).isEmpty());
        // The program may already have exited by the time Uruchom returns; otherwise wait for it.
        QVERIFY(p.state() == QProcess::NotRunning || p.waitForFinished(5000));
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(p.readAllStandardError().contains("refusing to replace " + QFile::encodeName(sciezka)));

        struct stat po {};
        QCOMPARE(::lstat(QFile::encodeName(sciezka).constData(), &po), 0);
        // The same inode, mode and device numbers show that the entry was left alone.
        QCOMPARE(po.st_ino, przed.st_ino);
        QCOMPARE(po.st_mode, przed.st_mode);
        QCOMPARE(po.st_rdev, przed.st_rdev);
        // A device node has no content to compare. For "link", plik is the target cel.
        if (rodzaj != QLatin1String("device")) {
            QVERIFY(plik.open(QIODevice::ReadOnly));
            QCOMPARE(plik.readAll(), QByteArray("keep me\n"));
        }
    }

    // A link to a pseudo-terminal that a killed run left behind is taken over.
    void staleLinkReplaced() {
        const QString sciezka = katalog.filePath(QStringLiteral("stary"));
        // A dangling link into /dev/pts stands for what a killed run leaves behind.
        QVERIFY(QFile::link(QStringLiteral("/dev/pts/999999"), sciezka));
        QProcess p;
        QCOMPARE(Uruchom(p, {"--pty", sciezka}), QStringLiteral("READY pty=%1").arg(sciezka));
        // Taking over the link means it is pointed at the program's new terminal.
        QVERIFY(QFileInfo(sciezka).symLinkTarget() != QStringLiteral("/dev/pts/999999"));
        QVERIFY(QFileInfo::exists(sciezka));
        p.terminate();
        QVERIFY(p.waitForFinished(5000));
        QCOMPARE(p.exitCode(), 0);
        // After SIGTERM the program removes the link it made.
        QVERIFY(!QFileInfo(sciezka).isSymLink());
    }
};

QTEST_GUILESS_MAIN(TestProgram)
#include "test_program.moc"
