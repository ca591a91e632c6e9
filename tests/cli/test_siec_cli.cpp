// veltra-cli's network writes in process against the simulated hub on a real pseudo-terminal: the copy kept
// before each write, --restore and --backups, the fixed-address check; and --log of the program itself.

#include "argumenty.h"
#include "kopie_sieci.h"
#include "lacze_na_pty.h"
#include "polecenia.h"
#include "stale.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <cstring>
#include <memory>

namespace {

// TWynik is the result of one in-process run. json() parses stdout, and output that is not a JSON
// object yields an empty object.
struct TWynik {
    int kod = -1;
    QString wyjscie;
    QString bledy;
    QJsonObject json() const { return QJsonDocument::fromJson(wyjscie.toUtf8()).object(); }
};

// Opis builds a failure message with the status and both streams.
QString Opis(const TWynik& w) {
    return QStringLiteral("exit %1\nstdout: %2\nstderr: %3").arg(w.kod).arg(w.wyjscie, w.bledy);
}

using Rekord = std::array<uint8_t, 220>;

Rekord RekordStaly() {
    Rekord r{};
    const uint8_t ip[] = {192, 168, 1, 20}, brama[] = {192, 168, 1, 1}, maska[] = {255, 255, 255, 0};
    std::memcpy(r.data() + offsetof(eth_config_t, ip), ip, 4);
    std::memcpy(r.data() + offsetof(eth_config_t, gateway), brama, 4);
    std::memcpy(r.data() + offsetof(eth_config_t, subnet), maska, 4);
    // Eleven bytes with no terminator; the bytes after them stay zero from r{}.
    std::memcpy(r.data() + offsetof(eth_config_t, wifi_pass), "tajne-haslo", 11);
    r[offsetof(eth_config_t, pan_id_radio)] = 3;
    return r;
}

} // namespace

class TestSiecCli : public QObject, TLaczeNaPty {
    Q_OBJECT

    QString Kopie() const { return katalog.filePath(QStringLiteral("xdg/veltra-config-tool/kopie")); }

    // Cli runs the command in this process, with the same parser and the same Wykonaj as the
    // program, against this test's connection.
    TWynik Cli(const QStringList& argumenty) {
        TZlecenie z;
        QString blad;
        TWynik w;
        // If parsing fails, Cli returns the usage status and the parser's message without running
        // anything, so no request reaches the hub.
        if (!CzytajArgumenty(QStringList{"--port", SciezkaPortu(t.port)} + argumenty, z, blad)) {
            w.kod = WYJSCIE_UZYCIE;
            w.bledy = blad;
            return w;
        }
        // Both streams write straight into the result's strings.
        QTextStream wyjscie(&w.wyjscie), bledy(&w.bledy);
        w.kod = Wykonaj(z, *kom, wyjscie, bledy);
        wyjscie.flush();
        return w;
    }

    // Zapisy counts the network writes the simulated hub has received.
    size_t Zapisy() const { return hub->netWrites().size(); }

  private slots:
    void init() {
        Zbuduj();
        // The variable is set in this process, where Wykonaj runs, so every copy lands under
        // Kopie().
        qputenv("XDG_DATA_HOME", katalog.filePath(QStringLiteral("xdg")).toLocal8Bit());
        // Old copies are cleared, so every count of copies starts from zero.
        QDir(Kopie()).removeRecursively();
        // Each test starts from RekordStaly.
        hub->setNetRecord(RekordStaly());
    }
    void cleanup() { Rozbierz(); }

    // Every write keeps the record it replaces; --restore puts it back after naming each change, read back.
    void kopiaIPrzywrocenie() {
        const TWynik zapis = Cli({"--json", "net", "--pan", "9", "--ip", "192.168.1.30"});
        QVERIFY2(zapis.kod == 0, qPrintable(Opis(zapis)));
        // The JSON result names the copy kept before the write.
        const QString kopia = zapis.json()["backup"].toString();
        QCOMPARE(QFileInfo(kopia).path(), Kopie());
        QFile plik(kopia);
        QVERIFY(plik.open(QIODevice::ReadOnly));
        const Rekord przed = RekordStaly();
        // The copy is the record as it was before the write, byte for byte.
        QCOMPARE(plik.readAll(), QByteArray(reinterpret_cast<const char*>(przed.data()), 220));
        QCOMPARE(hub->netRecord()[offsetof(eth_config_t, pan_id_radio)], uint8_t(9));

        const TWynik lista = Cli({"--json", "net", "--backups"});
        QVERIFY2(lista.kod == 0, qPrintable(Opis(lista)));
        const QJsonArray kopie = lista.json()["backups"].toArray();
        // Exactly one copy: the one made by the write above.
        QCOMPARE(kopie.size(), 1);
        QCOMPARE(kopie[0]["serial"].toInt(), int(NR_HUBA));
        QCOMPARE(kopie[0]["file"].toString(), kopia);

        const TWynik przywrocenie = Cli({"net", "--restore", kopia});
        QVERIFY2(przywrocenie.kod == 0, qPrintable(Opis(przywrocenie)));
        QVERIFY(hub->netRecord() == przed);
        // Two writes: the change and the restore.
        QCOMPARE(Zapisy(), size_t(2));
        const QStringList linie = przywrocenie.wyjscie.split('\n');
        // Each changed field is named as value on the hub -> value restored.
        QVERIFY(linie.contains(QStringLiteral("change ip: 192.168.1.30 -> 192.168.1.20")));
        QVERIFY(linie.contains(QStringLiteral("change pan_id: 9 -> 3")));
        // The password did not change, so no wifi line appears.
        QVERIFY(!przywrocenie.wyjscie.contains(QStringLiteral("wifi")));
        // The restore kept its own copy: the record it replaced.
        QCOMPARE(ListaKopiiSieci(Kopie()).size(), 2);
        // section("backup: ", 1) takes the text after the first "backup: ", and section('\n', 0,
        // 0) cuts it at the end of that line. That path must be the last copy listed.
        QCOMPARE(ListaKopiiSieci(Kopie()).last().sciezka,
                 przywrocenie.wyjscie.section("backup: ", 1).section('\n', 0, 0));
    }

    // A copy changes what it names as hidden without showing either value.
    void hasloUkryte() {
        Rekord inny = RekordStaly();
        // Only the first password byte differs from the record on the hub.
        inny[offsetof(eth_config_t, wifi_pass)] = 'X';
        // The name begins with this hub's serial, so --restore accepts the file without --force.
        const QString sciezka = katalog.filePath(QStringLiteral("%1-20261213-120000.bin").arg(NR_HUBA));
        QFile f(sciezka);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(inny.data()), 220);
        f.close();
        const TWynik w = Cli({"net", "--restore", sciezka});
        QVERIFY2(w.kod == 0, qPrintable(Opis(w)));
        // The change is listed, but both sides are masked.
        QVERIFY(w.wyjscie.contains(QStringLiteral("change wifi_password: (hidden) -> (hidden)")));
        // No part of the old password shows in the output.
        QVERIFY(!w.wyjscie.contains(QStringLiteral("tajne")));
        // The record with the changed password was written.
        QVERIFY(hub->netRecord() == inny);
    }

    void przywrocenieInnegoRejestratora_data() {
        QTest::addColumn<QStringList>("dodatkowe");
        QTest::addColumn<int>("kod");
        // Without --force, the restore is refused with exit 1.
        QTest::newRow("odmowa") << QStringList{} << 1;
        // --force writes the record anyway.
        QTest::newRow("--force") << QStringList{"--force"} << 0;
    }

    // A copy goes back only to the hub its name carries, unless forced.
    void przywrocenieInnegoRejestratora() {
        QFETCH(QStringList, dodatkowe);
        QFETCH(int, kod);
        Rekord kopia = RekordStaly();
        kopia[offsetof(eth_config_t, pan_id_radio)] = 7;
        // The name begins with hub 54321, not with the hub on the port.
        const QString sciezka = katalog.filePath(QStringLiteral("54321-20261213-120000.bin"));
        QFile f(sciezka);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(kopia.data()), 220);
        f.close();
        const TWynik w = Cli(QStringList{"net", "--restore", sciezka} + dodatkowe);
        QVERIFY2(w.kod == kod, qPrintable(Opis(w)));
        if (kod != 0) {
            QVERIFY2(
                w.bledy.contains(QStringLiteral("a copy from hub 54321, and this hub is %1").arg(NR_HUBA)),
                qPrintable(w.bledy));
            // A refused restore writes nothing and leaves the record as it was.
            QCOMPARE(Zapisy(), size_t(0));
            QVERIFY(hub->netRecord() == RekordStaly());
        } else {
            QVERIFY(hub->netRecord() == kopia);
        }
    }

    void przywrocenieZSerial_data() {
        QTest::addColumn<QString>("plik");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<int>("kod");
        QTest::addColumn<QString>("blad");
        // Refused before anything is sent: the file and --serial name different hubs.
        const QString nr = QString::number(NR_HUBA);
        // The mismatch shows from the file name and the arguments alone, so the command stops with
        // exit 2 before sending anything.
        QTest::newRow("kopia tego rejestratora, inny --serial")
            << nr + "-20261213-120000.bin"
            << "555" << 2 << "is a copy from hub " + nr + ", not from hub 555";
        // A name with no serial cannot be compared with --serial; this is also refused with exit
        // 2.
        QTest::newRow("plik bez numeru") << "kopia.bin" << nr << 2 << "cannot be checked against --serial";
        // The file and --serial agree; the hub on the port is another.
        QTest::newRow("kopia i --serial innego rejestratora")
            << "555-20261213-120000.bin"
            << "555" << 1 << "the hub on the port is " + nr + ", not 555";
        // File, --serial and the hub all agree, so the restore goes through.
        QTest::newRow("zgodne") << nr + "-20261213-120000.bin" << nr << 0 << "";
    }

    // --serial given with --restore must name the file's hub and the hub on the port, even with --force.
    void przywrocenieZSerial() {
        QFETCH(QString, plik);
        QFETCH(QString, serial);
        QFETCH(int, kod);
        QFETCH(QString, blad);
        Rekord kopia = RekordStaly();
        kopia[offsetof(eth_config_t, pan_id_radio)] = 7;
        const QString sciezka = katalog.filePath(plik);
        QFile f(sciezka);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(kopia.data()), 220);
        f.close();
        // --force is given in every row, to show that it does not override the --serial checks.
        const TWynik w = Cli({"--serial", serial, "net", "--restore", sciezka, "--force"});
        QVERIFY2(w.kod == kod, qPrintable(Opis(w)));
        if (kod == 0) {
            QVERIFY(hub->netRecord() == kopia);
            return;
        }
        // Every failing row writes nothing, leaves the record and keeps no copy.
        QVERIFY2(w.bledy.contains(blad), qPrintable(w.bledy));
        QCOMPARE(Zapisy(), size_t(0));
        QVERIFY(hub->netRecord() == RekordStaly());
        QVERIFY(ListaKopiiSieci(Kopie()).isEmpty());
        // Only the exit-2 rows are held to zero requests. The exit-1 row's message names the
        // serial of the hub on the port.
        if (kod == 2) {
            QCOMPARE(hub->requestCount(), size_t(0));
        }
    }

    // Another program changes the record between the read the command starts from and the write: the write
    // would undo that change unseen, so nothing is written.
    void zmienionyPoOdczycie() {
        // The observer holds a raw pointer to the hub. It is cleared right after the run, before
        // any check can return early.
        hubsim::Hub* h = hub.get();
        // The counter is shared, so every copy of the observer counts the same requests.
        auto odczyty = std::make_shared<int>(0);
        hub->setRequestObserver([h, odczyty](const hubsim::LoggedRequest& r) {
            // The observer counts requests longer than two bytes whose second and third bytes are
            // 0x4A and 0x02. On the second such request, it gives the hub a record with pan 9.
            if (r.bytes.size() > 2 && r.bytes[1] == 0x4A && r.bytes[2] == 0x02 && ++*odczyty == 2) {
                Rekord inny = RekordStaly();
                inny[offsetof(eth_config_t, pan_id_radio)] = 9;
                h->setNetRecord(inny);
            }
        });
        // Writing pan 4 would silently replace the 9 the other program set.
        const TWynik w = Cli({"net", "--pan", "4"});
        // The observer is cleared before the checks, since a failing QVERIFY returns from the
        // function.
        hub->setRequestObserver(nullptr);
        QVERIFY2(w.kod == 1, qPrintable(Opis(w)));
        QVERIFY2(
            w.bledy.contains(QStringLiteral("the hub's settings have changed since they were read; nothing "
                                            "was written; read them again")),
            qPrintable(w.bledy));
        // Nothing was written, the other program's 9 stays, and no copy was kept.
        QCOMPARE(Zapisy(), size_t(0));
        QCOMPARE(hub->netRecord()[offsetof(eth_config_t, pan_id_radio)], uint8_t(9));
        QVERIFY(ListaKopiiSieci(Kopie()).isEmpty());
    }

    // A copy that cannot be kept stops the write.
    void bezKopiiBezZapisu() {
        // Opening the file write-only creates an empty regular file.
        QFile zawalidroga(katalog.filePath(QStringLiteral("plik")));
        QVERIFY(zawalidroga.open(QIODevice::WriteOnly));
        // The data folder now names a regular file, so no copy folder can be made under it.
        qputenv("XDG_DATA_HOME", zawalidroga.fileName().toLocal8Bit());
        const TWynik w = Cli({"net", "--pan", "9"});
        QVERIFY2(w.kod == 1, qPrintable(Opis(w)));
        // The write stops because no copy can be kept.
        QVERIFY2(w.bledy.contains(QStringLiteral("nothing was written")), qPrintable(w.bledy));
        QCOMPARE(Zapisy(), size_t(0));
        QVERIFY(hub->netRecord() == RekordStaly());
    }

    void adresStaly_data() {
        QTest::addColumn<QStringList>("argumenty");
        QTest::addColumn<QString>("problem");
        QTest::newRow("IP adresem sieci") << QStringList{"--ip", "192.168.1.0"} << "network address";
        QTest::newRow("IP rozgloszeniowy") << QStringList{"--ip", "192.168.1.255"} << "broadcast address";
        QTest::newRow("brama rozgloszeniowa")
            << QStringList{"--gateway", "192.168.1.255"} << "broadcast address";
        QTest::newRow("brama poza podsiecia") << QStringList{"--gateway", "10.0.0.1"} << "outside";
        QTest::newRow("IP rowny bramie") << QStringList{"--ip", "192.168.1.1"} << "same as the gateway";
        QTest::newRow("waska maska odcina brame")
            << QStringList{"--mask", "255.255.255.252", "--ip", "192.168.1.21"} << "outside";
        // A zero mask given with --static is refused.
        QTest::newRow("maska zerowa")
            << QStringList{"--static", "--mask", "0.0.0.0"} << "the mask is too wide";
        QTest::newRow("maska /7") << QStringList{"--mask", "254.0.0.0"} << "the mask is too wide";
        QTest::newRow("poprawny") << QStringList{"--ip", "192.168.1.40"} << "";
        // With --dhcp, the fixed address is not checked, so even a network address is accepted.
        QTest::newRow("DHCP nie sprawdzany") << QStringList{"--dhcp", "--ip", "192.168.1.0"} << "";
        // Only the pan changes, so the valid address already held is written as it stands.
        QTest::newRow("adres bez zmian") << QStringList{"--pan", "4"} << "";
    }

    // A fixed address that cannot work is refused with status 2 before anything is written; --force writes
    // it.
    void adresStaly() {
        QFETCH(QStringList, argumenty);
        QFETCH(QString, problem);
        const TWynik w = Cli(QStringList{"net"} + argumenty);
        if (problem.isEmpty()) {
            // An accepted change makes exactly one write.
            QVERIFY2(w.kod == 0, qPrintable(Opis(w)));
            QCOMPARE(Zapisy(), size_t(1));
            return;
        }
        // A refusal gives exit 2, writes nothing and keeps no copy.
        QVERIFY2(w.kod == 2, qPrintable(Opis(w)));
        QVERIFY2(w.bledy.contains(problem), qPrintable(w.bledy));
        QCOMPARE(Zapisy(), size_t(0));
        QVERIFY(ListaKopiiSieci(Kopie()).isEmpty());
        // --force follows net directly, ahead of the row's arguments, and the same change is then
        // written once.
        const TWynik wymuszony = Cli(QStringList{"net", "--force"} + argumenty);
        QVERIFY2(wymuszony.kod == 0, qPrintable(Opis(wymuszony)));
        QCOMPARE(Zapisy(), size_t(1));
    }

    void bledneArgumenty_data() {
        QTest::addColumn<QStringList>("argumenty");
        QTest::addColumn<QString>("blad");
        // A report needs a file here, unless --json is given as in the report tests.
        QTest::newRow("report bez pliku") << QStringList{"report"} << "report needs a FILE";
        QTest::newRow("--backups z --pan")
            << QStringList{"net", "--backups", "--pan", "3"} << "--backups only";
        QTest::newRow("--restore z --ip") << QStringList{"net", "--restore", "x.bin", "--ip", "10.0.0.2"}
                                          << "--restore writes the saved record as it is";
        QTest::newRow("--force poza net")
            << QStringList{"clock", "--force"} << "--force belongs to the net, report or bundle command";
        // --log at the end of the arguments has no value after it.
        QTest::newRow("--log bez pliku") << QStringList{"info", "--log"} << "--log needs a value";
    }

    // The new options are checked before anything is sent.
    void bledneArgumenty() {
        QFETCH(QStringList, argumenty);
        QFETCH(QString, blad);
        const TWynik w = Cli(argumenty);
        // Every row fails as a usage error.
        QCOMPARE(w.kod, WYJSCIE_UZYCIE);
        QVERIFY2(w.bledy.contains(blad), qPrintable(w.bledy));
        // No row sends anything to the hub.
        QCOMPARE(hub->requestCount(), size_t(0));
    }

    // The program's --log holds the frames of one info exchange: the request and the hub's reply, nothing
    // else.
    void dziennikRamek() {
        const QString log = katalog.filePath(QStringLiteral("ramki.log"));
        // This runs the real executable as a process, because --log belongs to the program and not
        // to Wykonaj.
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The variable goes only to the child's environment.
        env.insert("VELTRA_NO_SYSTEM_PORTS", "1");
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(CLI_EXE),
                {"--log", log, "--port", SciezkaPortu(t.port), "--timeout", "300", "info"});
        // The process gets at most 20 seconds.
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitCode(), 0);
        QFile f(log);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The log is readable and writable by its owner only.
        QCOMPARE(f.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const QList<QByteArray> linie = f.readAll().trimmed().split('\n');
        // Exactly two lines: one sent and one received.
        QCOMPARE(linie.size(), 2);
        const auto zadania = hub->requests();
        // The hub saw one request, so the TX line must hold exactly that request.
        QCOMPARE(zadania.size(), size_t(1));
        const QByteArray zadanie(reinterpret_cast<const char*>(zadania[0].bytes.data()),
                                 int(zadania[0].bytes.size()));
        const QByteArray sciezka = SciezkaPortu(t.port).toUtf8();
        // The TX line ends with the port path and the request's bytes in lowercase hex separated
        // by spaces, as QByteArray::toHex(' ') writes them.
        QVERIFY2(linie[0].endsWith(" TX " + sciezka + ' ' + zadanie.toHex(' ')), linie[0].constData());
        // The RX line names the same port and holds these bytes of the reply.
        QVERIFY2(linie[1].contains(" RX " + sciezka + " f6 4a ab"), linie[1].constData());
        // Each line starts with its local time, milliseconds and offset.
        for (const QByteArray& l : linie) {
            // The text up to the first space is read as an ISO time with milliseconds, and it must
            // lie within 60 seconds of now.
            const QDateTime czas =
                QDateTime::fromString(QString::fromLatin1(l.left(l.indexOf(' '))), Qt::ISODateWithMs);
            QVERIFY2(czas.isValid() && qAbs(czas.secsTo(QDateTime::currentDateTime())) < 60, l.constData());
        }
        // The reply carries the hub's serial number, low byte first.
        QByteArray numer;
        // The serial is built as four bytes, lowest first: a serial of 0x01020304 gives 04 03 02
        // 01.
        for (int bajt = 0; bajt < 4; ++bajt) {
            numer.append(char((NR_HUBA >> (8 * bajt)) & 0xFF));
        }
        // The reply holds those four bytes in the same hex form.
        QVERIFY2(linie[1].contains(numer.toHex(' ')), linie[1].constData());
    }
};

// The test runs under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestSiecCli)
#include "test_siec_cli.moc"
