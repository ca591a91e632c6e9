// The doctor's checks against fake system trees and real processes: each case built, its cause and fix named.

#include "badania.h"
#include "drzewo.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Returns the first result whose check name matches `badanie`. When no result matches, it returns
// a placeholder instead, so the caller's assertion fails with a readable message rather than
// indexing into nothing.
TWynikBadania Jedno(const QList<TWynikBadania>& wyniki, const QString& badanie) {
    for (const TWynikBadania& w : wyniki) {
        if (w.badanie == badanie) {
            return w;
        }
    }
    // The placeholder is named "(none)" and has state Nieznany, so any expectation of "ok" or
    // "problem" fails and Opis shows that the check was never reported.
    return {QStringLiteral("(none)"), TStanBadania::Nieznany, {}, {}, {}};
}

// Joins the check name, the state, the subject, and the English and Polish cause and fix on one
// line. Every QVERIFY2 here prints this line, so a failure shows both languages at once.
QString Opis(const TWynikBadania& w) {
    return QStringLiteral("%1 %2 [%3]: %4 | fix: %5 | pl: %6 | %7")
        .arg(w.badanie, NazwaStanu(w.stan), w.przedmiot, w.przyczyna.en, w.naprawa.en, w.przyczyna.pl,
             w.naprawa.pl);
}

// A rule of an `nft -j` listing in chain inet filtr wejscie.
QJsonObject Regula(const QJsonArray& wyrazenia) {
    // Wraps match and verdict expressions in the object `nft -j` gives one rule. Family, table and
    // chain are fixed to inet filtr wejscie, the same chain that Lista declares, so each built
    // rule belongs to that chain.
    return QJsonObject{
        {"rule",
         QJsonObject{{"family", "inet"}, {"table", "filtr"}, {"chain", "wejscie"}, {"expr", wyrazenia}}}};
}

// Builds a `<protocol> dport == prawa` match, with udp by default. `prawa` may be a bare port
// number, a {"set": [...]} or a {"range": [low, high]}, and the zapora rows use all three forms.
QJsonObject Port(const QJsonValue& prawa, const QString& protokol = QStringLiteral("udp")) {
    return QJsonObject{
        {"match", QJsonObject{{"op", "=="},
                              {"left", QJsonObject{{"payload", QJsonObject{{"protocol", protokol},
                                                                           {"field", "dport"}}}}},
                              {"right", prawa}}}};
}

// Builds a meta match, such as key l4proto with value udp, or key iifname with value lo.
QJsonObject Meta(const QString& klucz, const QJsonValue& prawa) {
    return QJsonObject{{"match", QJsonObject{{"op", "=="},
                                             {"left", QJsonObject{{"meta", QJsonObject{{"key", klucz}}}}},
                                             {"right", prawa}}}};
}

QJsonObject Zrodlo(const QString& siec) {
    const QStringList czesci = siec.split('/');
    return QJsonObject{
        {"match",
         QJsonObject{{"op", "=="},
                     {"left", QJsonObject{{"payload", QJsonObject{{"protocol", "ip"}, {"field", "saddr"}}}}},
                     {"right", QJsonObject{{"prefix", QJsonObject{{"addr", czesci[0]},
                                                                  {"len", czesci[1].toInt()}}}}}}}};
}

// Builds a conntrack state match with op "in", as nft lists `ct state established`.
QJsonObject Stan(const QString& stan) {
    return QJsonObject{{"match", QJsonObject{{"op", "in"},
                                             {"left", QJsonObject{{"ct", QJsonObject{{"key", "state"}}}}},
                                             {"right", stan}}}};
}

// A verdict in the JSON form nft uses: the verdict name as the key and null as the value, e.g.
// {"drop": null}.
QJsonObject Werdykt(const char* w) {
    return QJsonObject{{w, QJsonValue()}};
}

// Builds a complete `nft -j` listing. It holds a metainfo entry, table inet filtr, and the base
// chain wejscie hooked on input at priority 0 with the given policy. The rules follow in the order
// given, which the "accept before drop" and "drop everything before accept" rows depend on.
QByteArray Lista(const QString& polityka, const QJsonArray& reguly) {
    QJsonArray wpisy{QJsonObject{{"metainfo", QJsonObject{{"json_schema_version", 1}}}},
                     QJsonObject{{"table", QJsonObject{{"family", "inet"}, {"name", "filtr"}}}},
                     QJsonObject{{"chain", QJsonObject{{"family", "inet"},
                                                       {"table", "filtr"},
                                                       {"name", "wejscie"},
                                                       {"type", "filter"},
                                                       {"hook", "input"},
                                                       {"prio", 0},
                                                       {"policy", polityka}}}}};
    // Rules are appended after the chain entry, keeping their order. The checker reads that order
    // as evaluation order.
    for (const QJsonValue& r : reguly) {
        wpisy.append(r);
    }
    // nft wraps the whole listing in an "nftables" array under the top-level object.
    return QJsonDocument(QJsonObject{{"nftables", wpisy}}).toJson();
}

// The JSON nft lists for the rule set `reguly`, loaded into a network namespace of its own (as root, or in a
// user namespace); empty with `blad` set when that cannot be done.
QByteArray JsonNft(const QByteArray& reguly, QString& blad) {
    // The rules go to nft on stdin, and the listing comes back on stdout.
    QProcess p;
    // As root, a new network namespace is enough. Otherwise --map-root-user first creates a user
    // namespace where the caller maps to root, so nft may load rules there. In both cases the
    // host's own firewall is untouched.
    const QStringList przestrzen =
        ::geteuid() == 0 ? QStringList{"--net"} : QStringList{"--map-root-user", "--net"};
    // The && lists the rule set only when `nft -f -` loaded it. A syntax error therefore gives a
    // nonzero exit and no output.
    p.start("unshare", przestrzen + QStringList{"sh", "-c", "nft -f - && nft -j list ruleset"});
    p.write(reguly);
    // Closing the write side gives `nft -f -` its end of input. Without it, nft keeps waiting and
    // the 30-second wait below times out.
    p.closeWriteChannel();
    // A timeout, a crash or a nonzero exit all count as failure. `blad` then gets nft's stderr
    // followed by QProcess's own error text.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        blad = QString::fromLocal8Bit(p.readAllStandardError()) + p.errorString();
        return {};
    }
    return p.readAllStandardOutput();
}

} // namespace

// Each case builds its own fake system tree under `katalog`, in a folder named after the case or
// row. A real pseudo-terminal stands in the place of a serial port wherever the checks need a
// device node, a descriptor or a lock.
class TestBadania : public QObject {
    Q_OBJECT

    QTemporaryDir katalog;
    // The master and slave descriptors from openpty. They stay -1 until initTestCase opens them.
    int mistrz = -1, pty = -1;
    // The slave device's path, e.g. /dev/pts/3. Cases pass it as the serial port to check.
    QString port;

    // Points every system location of TKorzenie into folder `nazwa` of the temp dir, without
    // creating anything. Cases write files under katalog.filePath with the same name, so the fake
    // files land where the checks look. A case that writes nothing, like bezSzynyUSB, leaves every
    // path missing.
    TKorzenie Korzen(const QString& nazwa) const {
        const QString k = katalog.filePath(nazwa);
        TKorzenie r;
        r.sys = k + "/sys";
        r.udev = k + "/run/udev/data";
        r.etc = k + "/etc";
        r.proc = k + "/proc";
        r.zamki = {k + "/var/lock", k + "/run/lock"};
        r.regulyUdev = {k + "/usr/lib/udev/rules.d"};
        r.nft = k + "/nft";
        return r;
    }

  private slots:
    // The temp dir must exist before any case uses Korzen.
    void initTestCase() {
        QVERIFY(katalog.isValid());
        char nazwa[256];
        // openpty fills `nazwa` with the slave's path. Both ends stay open for the whole run, so
        // the device node exists for stat and for child processes.
        QVERIFY(::openpty(&mistrz, &pty, nazwa, nullptr, nullptr) == 0);
        port = QString::fromLatin1(nazwa);
    }

    // Both pseudo-terminal ends are closed only after every case has run.
    void cleanupTestCase() {
        ::close(pty);
        ::close(mistrz);
    }

    // `id` is "vendor product" in hex, separated by one space. `tty` says whether a ttyUSB node
    // sits below the interface, and `brltty` whether brltty's device rules are installed. An empty
    // fix means no fix is expected.
    void adapteryUSB_data() {
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<bool>("tty");
        QTest::addColumn<bool>("brltty");
        QTest::addColumn<QString>("stanUsb");
        QTest::addColumn<QString>("stanBrltty");
        QTest::addColumn<QString>("naprawa");
        QTest::newRow("CH340 with its tty") << QByteArray("1a86 7523") << true << false << "ok"
                                            << "ok"
                                            << "";
        QTest::newRow("CH340 without a tty") << QByteArray("1a86 7523") << false << false << "problem"
                                             << "ok"
                                             << "plug the adapter in again";
        // Known chips are named even though the installed brltty rule shown matches only
        // 1a86/7523. The data expects brltty to be blamed whenever its rules exist and a known
        // bridge has no tty.
        QTest::newRow("FT232R taken by brltty")
            << QByteArray("0403 6001") << false << true << "problem"
            << "problem"
            << "sudo ln -s /dev/null /etc/udev/rules.d/90-brltty-device.rules";
        QTest::newRow("brltty present, CP210x has its tty") << QByteArray("10c4 EA60") << true << true << "ok"
                                                            << "ok"
                                                            << "";
        // Not a known serial bridge, so a missing tty is no problem, and brltty's rules alone are
        // not flagged either.
        QTest::newRow("a mouse, no tty") << QByteArray("046d c52b") << false << true << "ok"
                                         << "ok"
                                         << "";
    }

    // A known bridge chip on the bus without a tty below it is named, with brltty when its rules are there.
    void adapteryUSB() {
        QFETCH(QByteArray, id);
        QFETCH(bool, tty);
        QFETCH(bool, brltty);
        QFETCH(QString, stanUsb);
        QFETCH(QString, stanBrltty);
        QFETCH(QString, naprawa);
        // The folder name matches the one given to Korzen on the next line, so files written under
        // `korzen` are the ones `k` points to.
        const QString korzen = katalog.filePath(QStringLiteral("usb-%1").arg(QTest::currentDataTag()));
        const TKorzenie k = Korzen(QStringLiteral("usb-%1").arg(QTest::currentDataTag()));
        // As in sysfs: the bus lists links to the devices' real folders.
        const QString urzadzenie = "sys/devices/pci0000:00/usb1/1-2";
        // sysfs attribute files end in a newline. Splitting "1a86 7523" at the space gives vendor
        // "1a86" and product "7523".
        Plik(korzen, urzadzenie + "/idVendor", id.split(' ')[0] + '\n');
        Plik(korzen, urzadzenie + "/idProduct", id.split(' ')[1] + '\n');
        // Interface folder 1-2:1.0. When `tty` is set, the ttyUSB0 class entry is nested below it,
        // where the check looks for a tty.
        Katalog(korzen, urzadzenie + "/1-2:1.0");
        if (tty) {
            Katalog(korzen, urzadzenie + "/1-2:1.0/ttyUSB0/tty/ttyUSB0");
        }
        Katalog(korzen, "sys/bus/usb/devices");
        // Resolved from sys/bus/usb/devices, three levels up reach sys, and the rest leads to
        // sys/devices/pci0000:00/usb1/1-2.
        QVERIFY(QFile::link("../../../devices/pci0000:00/usb1/1-2", korzen + "/sys/bus/usb/devices/1-2"));
        // The rule's content matters less than its presence at the file name brltty ships.
        if (brltty) {
            Plik(korzen, "usr/lib/udev/rules.d/90-brltty-device.rules", "ENV{PRODUCT}==\"1a86/7523/*\"\n");
        }
        const QList<TWynikBadania> wyniki = ZbadajAdapteryUSB(k, {});
        const TWynikBadania usb = Jedno(wyniki, "usb-serial");
        QVERIFY2(NazwaStanu(usb.stan) == stanUsb, qPrintable(Opis(usb)));
        QVERIFY2(NazwaStanu(Jedno(wyniki, "brltty").stan) == stanBrltty,
                 qPrintable(Opis(Jedno(wyniki, "brltty"))));
        // contains("") is true for any string. For rows with no expected fix, this only demands
        // that the Polish fix is empty too. For other rows, the English fix must hold the text and
        // the Polish one must exist.
        QVERIFY2(usb.naprawa.en.contains(naprawa) && !usb.naprawa.pl.isEmpty() == !naprawa.isEmpty(),
                 qPrintable(Opis(usb)));
        // A reported adapter must be named by its bus position and its vendor id, so the user can
        // tell which plug is meant.
        if (usb.stan == TStanBadania::Problem) {
            QVERIFY2(usb.przedmiot.contains("1-2") && usb.przedmiot.contains(id.split(' ')[0]),
                     qPrintable(Opis(usb)));
        }
    }

    // Without the bus in sysfs the check says it could not look, never that all is well.
    void bezSzynyUSB() {
        // Nothing is created under "bez-usb", so sys/bus/usb/devices is missing.
        const TKorzenie k = Korzen(QStringLiteral("bez-usb"));
        const TWynikBadania usb = Jedno(ZbadajAdapteryUSB(k, {}), "usb-serial");
        QCOMPARE(usb.stan, TStanBadania::Nieznany);
        // A single unknown result must keep the overall verdict from being "all well".
        QVERIFY(!WszystkoDobrze({usb}));
    }

    // `proces` becomes the comm of a fake process 4242. `udev` is the udev database entry for the
    // pty, or "-" for none.
    void modemManager_data() {
        QTest::addColumn<QByteArray>("proces");
        QTest::addColumn<QByteArray>("udev"); // "-": no udev data for the port
        QTest::addColumn<QString>("stan");
        QTest::addColumn<QString>("naprawa");
        QTest::newRow("not running") << QByteArray("NetworkManager") << QByteArray("-") << "ok"
                                     << "";
        QTest::newRow("running, port ignored")
            << QByteArray("ModemManager") << QByteArray("E:ID_VENDOR_ID=1a86\nE:ID_MM_DEVICE_IGNORE=1\n")
            << "ok"
            << "";
        QTest::newRow("running, port not ignored")
            << QByteArray("ModemManager") << QByteArray("E:ID_VENDOR_ID=1a86\nE:ID_MODEL_ID=7523\n")
            << "problem"
            << "ATTRS{idVendor}==\"1a86\", ATTRS{idProduct}==\"7523\", ENV{ID_MM_DEVICE_IGNORE}=\"1\"";
        QTest::newRow("running, no udev data") << QByteArray("ModemManager") << QByteArray("-") << "problem"
                                               << "sudo systemctl stop ModemManager";
    }

    void modemManager() {
        QFETCH(QByteArray, proces);
        QFETCH(QByteArray, udev);
        QFETCH(QString, stan);
        QFETCH(QString, naprawa);
        const QString nazwa = QStringLiteral("mm-%1").arg(QTest::currentDataTag());
        const QString korzen = katalog.filePath(nazwa);
        const TKorzenie k = Korzen(nazwa);
        // Two fake processes are listed, so the check must pick ModemManager out by name rather
        // than take the first one.
        Plik(korzen, "proc/4242/comm", proces + '\n');
        Plik(korzen, "proc/1/comm", "init\n");
        struct stat st {};
        // udev keys its data by the character device's major and minor numbers, so the real pty is
        // stat'ed to name the file.
        QVERIFY(::stat(qPrintable(port), &st) == 0);
        if (udev != "-") {
            // The file is named c<major>:<minor>, the form udev gives character devices in
            // /run/udev/data.
            Plik(korzen, QStringLiteral("run/udev/data/c%1:%2").arg(major(st.st_rdev)).arg(minor(st.st_rdev)),
                 udev);
        } else {
            // With "-", the data folder exists but holds no entry for the port.
            Katalog(korzen, "run/udev/data");
        }
        const TWynikBadania mm = Jedno(ZbadajKazdyPort(k, {port}), "modemmanager");
        // The result's subject must be the exact port path that was passed in.
        QVERIFY2(NazwaStanu(mm.stan) == stan && mm.przedmiot == port, qPrintable(Opis(mm)));
        // An empty expected fix always passes. Otherwise both the English and the Polish fix must
        // quote the same command or rule.
        QVERIFY2(mm.naprawa.en.contains(naprawa) && mm.naprawa.pl.contains(naprawa), qPrintable(Opis(mm)));
    }

    // `jak` chooses how the port is held: "lock" means through a lock file, "fd" means through an
    // open descriptor. `przyczyna` and `naprawa` carry %1 for the holder's pid.
    void zajety_data() {
        QTest::addColumn<QString>("jak");
        QTest::addColumn<QString>("program"); // the name the holder runs under
        QTest::addColumn<QString>("przyczyna");
        QTest::addColumn<QString>("naprawa");
        QTest::newRow("lock file") << "lock"
                                   << "sleep"
                                   << "sleep (pid %1) holds the port's lock file"
                                   << "kill %1";
        QTest::newRow("open descriptor") << "fd"
                                         << "sleep"
                                         << "sleep (pid %1) has the port open"
                                         << "kill %1";
        // Services that take a new serial port for their own are named for what they do.
        QTest::newRow("ModemManager") << "fd"
                                      << "ModemManager"
                                      << "ModemManager (pid %1) has the port open: it probes new serial ports"
                                      << "ID_MM_DEVICE_IGNORE";
        // brltty is kept for those who read the screen with it: its rules are masked, it is never removed.
        QTest::newRow("brltty")
            << "fd"
            << "brltty"
            << "brltty (pid %1), the braille display service, has the port open"
            << "keep brltty installed (screen-reader users depend on it) and mask its USB "
               "rules: sudo ln -s /dev/null /etc/udev/rules.d/90-brltty-device.rules";
    }

    // A program that holds the port is named with its pid, by its lock file or by its open descriptor.
    void zajety() {
        QFETCH(QString, jak);
        QFETCH(QString, program);
        QFETCH(QString, przyczyna);
        QFETCH(QString, naprawa);
        const QString nazwa = QStringLiteral("zajety-%1").arg(QTest::currentDataTag());
        const QString korzen = katalog.filePath(nazwa);
        TKorzenie k = Korzen(nazwa);
        // A live process really holds the port, so the check must read the real /proc to find it
        // and its descriptors.
        k.proc = QStringLiteral("/proc");
        Plik(korzen, "usr/lib/udev/rules.d/90-brltty-uinput.rules", "KERNEL==\"uinput\"\n");
        // Both brltty rule files are placed, so the brltty row can expect advice to mask the
        // device rule.
        Plik(korzen, "usr/lib/udev/rules.d/90-brltty-device.rules", "ENV{PRODUCT}==\"1a86/7523/*\"\n");
        // The process's name is its program file's.
        const QString plik = korzen + "/" + program;
        // The kernel names a process after its program file. A copy of sleep saved as
        // "ModemManager" or "brltty" therefore shows up under that name.
        QVERIFY(QFile::copy(QStandardPaths::findExecutable("sleep"), plik));
        QVERIFY(QFile::setPermissions(plik, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        QProcess trzyma;
        if (jak == "fd") {
            // In "fd" mode, the child's stdin is the pty, so it holds a descriptor to the port for
            // as long as it runs.
            trzyma.setStandardInputFile(port);
        }
        // Sleeping 30 seconds keeps the holder alive well past the check.
        trzyma.start(plik, {QStringLiteral("30")});
        QVERIFY(trzyma.waitForStarted());
        if (jak == "lock") {
            // The lock holds the pid right-justified in ten characters plus a newline. For
            // /dev/pts/3 the file is run/lock/LCK..3, and pid 1234 is written as six spaces then
            // "1234".
            Plik(korzen, "run/lock/LCK.." + QFileInfo(port).fileName().toUtf8(),
                 QByteArray::number(trzyma.processId()).rightJustified(10, ' ') + '\n');
        }
        const TWynikBadania zajety = Jedno(ZbadajKazdyPort(k, {port}), "port-busy");
        // The pid is read while the child still runs, since QProcess reports 0 for a process that
        // is not running.
        const qint64 pid = trzyma.processId();
        // The holder is stopped before any assertion, so every row ends with it gone, whether it
        // passes or not.
        trzyma.kill();
        trzyma.waitForFinished();
        QVERIFY2(zajety.stan == TStanBadania::Problem, qPrintable(Opis(zajety)));
        // replace rather than arg, because some fix texts, such as ID_MM_DEVICE_IGNORE, carry no
        // %1, and QString::arg warns on those.
        naprawa.replace("%1", QString::number(pid));
        QVERIFY2(zajety.przyczyna.en.contains(przyczyna.arg(pid)), qPrintable(Opis(zajety)));
        // No fix may suggest removing a package. brltty in particular must stay installed.
        QVERIFY2(zajety.naprawa.en.contains(naprawa) && !zajety.naprawa.en.contains("apt remove"),
                 qPrintable(Opis(zajety)));
        // The Polish fix must exist and must be a real translation, not the English text copied
        // over.
        QVERIFY2(!zajety.naprawa.pl.isEmpty() && zajety.naprawa.pl != zajety.naprawa.en,
                 qPrintable(Opis(zajety)));
    }

    // A lock left by a program that is gone holds nothing: the serial library takes the port over.
    void staraBlokada() {
        const QString korzen = katalog.filePath(QStringLiteral("stara"));
        TKorzenie k = Korzen(QStringLiteral("stara"));
        k.proc = QStringLiteral("/proc");
        // Pid 99999999 is written into the lock. No process in the real /proc has that pid, so the
        // lock points at nobody.
        Plik(korzen, "var/lock/LCK.." + QFileInfo(port).fileName().toUtf8(), "  99999999\n");
        const TWynikBadania zajety = Jedno(ZbadajKazdyPort(k, {port}), "port-busy");
        // A dead owner's lock must never be reported as the port being busy.
        QVERIFY2(zajety.stan != TStanBadania::Problem, qPrintable(Opis(zajety)));
        // Only a root run must reach Dobrze. Otherwise any state except Problem passes.
        if (::geteuid() == 0) {
            QVERIFY2(zajety.stan == TStanBadania::Dobrze, qPrintable(Opis(zajety)));
        }
    }

    // `wpisy` are entries inside the interface's sysfs folder: a trailing '/' makes a folder,
    // anything else a file. Most kinds are judged from these entries. Docker, libvirt, VirtualBox,
    // WireGuard and veth are recognised by name.
    void interfejsy_data() {
        QTest::addColumn<QString>("nazwa");
        QTest::addColumn<QStringList>("wpisy");
        QTest::addColumn<QString>("rodzaj");
        QTest::newRow("Ethernet") << "enp3s0" << QStringList{"device/"} << "Ethernet";
        QTest::newRow("Wi-Fi") << "wlp2s0" << QStringList{"device/", "wireless/"} << "Wi-Fi";
        QTest::newRow("bridge") << "br0" << QStringList{"bridge/"} << "bridge";
        QTest::newRow("Docker") << "docker0" << QStringList{"bridge/"} << "Docker/VM";
        QTest::newRow("libvirt") << "virbr0" << QStringList{"bridge/"} << "Docker/VM";
        QTest::newRow("VirtualBox") << "vboxnet0" << QStringList{} << "Docker/VM";
        QTest::newRow("WireGuard") << "wg0" << QStringList{} << "VPN";
        QTest::newRow("tun by its flags") << "firmowy" << QStringList{"tun_flags"} << "VPN";
        QTest::newRow("veth") << "veth12ab" << QStringList{} << "Docker/VM";
    }

    // The kind comes from sysfs and the name; "up" from the flags.
    void interfejsy() {
        QFETCH(QString, nazwa);
        QFETCH(QStringList, wpisy);
        QFETCH(QString, rodzaj);
        const QString n = QStringLiteral("if-%1").arg(QTest::currentDataTag());
        const QString korzen = katalog.filePath(n);
        Plik(korzen, "sys/class/net/" + nazwa + "/flags", "0x1003\n");
        // Loopback gets a flags file as well, and the list must still hold only the tested
        // interface.
        Plik(korzen, "sys/class/net/lo/flags", "0x9\n");
        for (const QString& w : wpisy) {
            w.endsWith('/') ? Katalog(korzen, "sys/class/net/" + nazwa + "/" + w)
                            : Plik(korzen, "sys/class/net/" + nazwa + "/" + w, "0x1002\n");
        }
        const QList<TInterfejs> lista = Interfejsy(Korzen(n));
        // Exactly one entry, so lo is left out of the list.
        QCOMPARE(lista.size(), 1);
        QCOMPARE(lista[0].nazwa, nazwa);
        QCOMPARE(lista[0].rodzaj, rodzaj);
        QVERIFY(lista[0].wlaczony);
    }

    // `stany` holds one state per interface. Rows where no interface reaches a hub have one more
    // state, for the added network-wide result.
    void ocenaSieci_data() {
        QTest::addColumn<QStringList>("rodzaje"); // the kinds of the interfaces up with an address
        QTest::addColumn<QStringList>("stany");   // per interface, then "network" when that is added
        QTest::addColumn<QString>("slowo");       // said about the last interface
        QTest::newRow("Ethernet") << QStringList{"Ethernet"} << QStringList{"ok"} << "Ethernet";
        QTest::newRow("Docker beside Ethernet")
            << QStringList{"Ethernet", "Docker/VM"} << QStringList{"ok", "ok"} << "never reaches a hub";
        QTest::newRow("Docker alone")
            << QStringList{"Docker/VM"} << QStringList{"problem", "problem"} << "never reaches a hub";
        QTest::newRow("VPN alone") << QStringList{"VPN"} << QStringList{"problem", "problem"}
                                   << "a VPN network";
        QTest::newRow("bridge") << QStringList{"bridge"} << QStringList{"ok"} << "through a bridge";
    }

    // Discovery through a bridge or a VPN is said plainly; without a local network it is a problem.
    void ocenaSieci() {
        QFETCH(QStringList, rodzaje);
        QFETCH(QStringList, stany);
        QFETCH(QString, slowo);
        QList<TInterfejs> lista;
        for (int i = 0; i < rodzaje.size(); ++i) {
            lista.append({QStringLiteral("if%1").arg(i), rodzaje[i], true,
                          QStringLiteral("10.1.%1.5/24").arg(i), QStringLiteral("10.1.%1.0/24").arg(i)});
        }
        const QList<TWynikBadania> wyniki = ZbadajInterfejsy(lista);
        // The count tells whether the extra network result was added.
        QCOMPARE(wyniki.size(), stany.size());
        for (int i = 0; i < stany.size(); ++i) {
            QVERIFY2(NazwaStanu(wyniki[i].stan) == stany[i], qPrintable(Opis(wyniki[i])));
        }
        // Index rodzaje.size() - 1 is the last interface's result, not the extra one. Its cause
        // must name the kind and show the 10.1. address.
        const TWynikBadania& ostatni = wyniki[rodzaje.size() - 1];
        QVERIFY2(ostatni.przyczyna.en.contains(slowo) && ostatni.przyczyna.en.contains("10.1."),
                 qPrintable(Opis(ostatni)));
    }

    // `zapora` names a firewall front end whose own command should be proposed instead of raw nft.
    // Empty means plain nft.
    void zapora_data() {
        QTest::addColumn<QByteArray>("lista");
        QTest::addColumn<QString>("zapora");
        QTest::addColumn<QString>("stan");
        QTest::addColumn<QString>("naprawa");
        const QString nft =
            "sudo nft insert rule inet filtr wejscie ip saddr 192.168.5.0/24 udp dport 9966 accept";
        QTest::newRow("no rules") << Lista("accept", {}) << ""
                                  << "ok"
                                  << "";
        QTest::newRow("drop rule") << Lista("accept", {Regula({Port(9966), Werdykt("drop")})}) << ""
                                   << "problem" << nft;
        QTest::newRow("reject by a set")
            << Lista("accept",
                     {Regula({Port(QJsonObject{{"set", QJsonArray{53, 9966}}}), Werdykt("reject")})})
            << ""
            << "problem" << nft;
        // The range 9000-9999 contains 9966, so this drop rule applies to the port.
        QTest::newRow("drop by a range")
            << Lista("accept",
                     {Regula({Meta("l4proto", "udp"), Port(QJsonObject{{"range", QJsonArray{9000, 9999}}}),
                              Werdykt("drop")})})
            << ""
            << "problem" << nft;
        // The accepted rules only cover replies, loopback and SSH, so new UDP 9966 traffic falls
        // through to the drop policy.
        QTest::newRow("policy drop, only replies accepted")
            << Lista("drop", {Regula({Stan("established"), Werdykt("accept")}),
                              Regula({Meta("iifname", "lo"), Werdykt("accept")}),
                              Regula({Port(22, "tcp"), Werdykt("accept")})})
            << ""
            << "problem" << nft;
        QTest::newRow("policy drop, opened for the subnet")
            << Lista("drop", {Regula({Zrodlo("192.168.5.0/24"), Port(9966), Werdykt("accept")})}) << ""
            << "ok"
            << "";
        QTest::newRow("accept before drop")
            << Lista("accept", {Regula({Port(9966), Werdykt("accept")}), Regula({Werdykt("drop")})}) << ""
            << "ok"
            << "";
        QTest::newRow("drop everything before accept")
            << Lista("accept", {Regula({Werdykt("drop")}), Regula({Port(9966), Werdykt("accept")})}) << ""
            << "problem" << nft;
        // Only UDP reaches the hub's port, so dropping TCP 9966 changes nothing.
        QTest::newRow("tcp 9966 dropped")
            << Lista("accept", {Regula({Port(9966, "tcp"), Werdykt("drop")})}) << ""
            << "ok"
            << "";
        // An empty drop-policy listing is still a problem. With ufw named, the fix is ufw's own
        // command for the same subnet and port.
        QTest::newRow("ufw") << Lista("drop", {}) << "ufw"
                             << "problem"
                             << "sudo ufw allow from 192.168.5.0/24 to any port 9966 proto udp";
        QTest::newRow("firewalld")
            << Lista("drop", {}) << "firewalld"
            << "problem"
            << "source address=\"192.168.5.0/24\" port port=\"9966\" protocol=\"udp\" accept";
        // Input that is not JSON must give "unknown", never "ok".
        QTest::newRow("not a listing") << QByteArray("nft: something else") << ""
                                       << "unknown"
                                       << "";
    }

    // Whether UDP 9966 gets in, rule by rule, and the command that opens it for the hub's subnet only.
    void zapora() {
        QFETCH(QByteArray, lista);
        QFETCH(QString, zapora);
        QFETCH(QString, stan);
        QFETCH(QString, naprawa);
        const TWynikBadania w = OcenRegulyNft(lista, 9966, QStringLiteral("192.168.5.0/24"), zapora);
        QVERIFY2(NazwaStanu(w.stan) == stan, qPrintable(Opis(w)));
        QVERIFY2(w.naprawa.en.contains(naprawa) && w.naprawa.pl.contains(naprawa), qPrintable(Opis(w)));
        if (w.stan == TStanBadania::Problem) {
            // Every problem must state the blocked port in both languages.
            QVERIFY2(w.przyczyna.en.contains("drops UDP 9966") && w.przyczyna.pl.contains("UDP 9966"),
                     qPrintable(Opis(w)));
        }
    }

    // The rule sets are nft text, loaded for real and then listed as JSON. `wejscie` opens the
    // input chain with an accept policy and leaves it open, so each row appends its own rules and
    // the closing brace. `przyczyna` names the chain, or the policy, that decides.
    void zaporaReguly_data() {
        QTest::addColumn<QByteArray>("reguly"); // an nft rule set, as `nft -f` takes it
        QTest::addColumn<QString>("stan");
        QTest::addColumn<QString>("przyczyna");
        const QByteArray wejscie = "chain wejscie { type filter hook input priority 0; policy accept; ";
        const auto tabela = [](const QByteArray& tresc) { return "table inet filtr {\n" + tresc + "\n}\n"; };
        QTest::newRow("jump to a chain that drops")
            << tabela(wejscie + "ct state established accept; jump strefy; }\n"
                                "chain strefy { tcp dport 22 accept; udp dport 9966 drop; }")
            << "problem"
            << "of chain inet filtr strefy";
        QTest::newRow("goto a chain that rejects")
            << tabela(wejscie + "iifname \"eth0\" goto publiczna; udp dport 9966 accept; }\n"
                                "chain publiczna { meta l4proto udp reject; }")
            << "problem"
            << "chain inet filtr publiczna";
        // firewalld's layout: replies and translated connections first, zones by goto, a reject at the end.
        QTest::newRow("firewalld's zones")
            << tabela(
                   "chain filter_INPUT { type filter hook input priority 10; policy accept; "
                   "ct state { established, related } accept; ct status dnat accept; iifname \"lo\" accept; "
                   "jump filter_INPUT_ZONES; ct state { invalid } drop; "
                   "reject with icmpx admin-prohibited; }\n"
                   "chain filter_INPUT_ZONES { iifname \"eth0\" goto filter_IN_public; goto "
                   "filter_IN_public; }\n"
                   "chain filter_IN_public { jump filter_IN_public_allow; "
                   "meta l4proto { icmp, ipv6-icmp } accept; }\n"
                   "chain filter_IN_public_allow { tcp dport 22 accept; "
                   "ip6 daddr fe80::/64 udp dport 546 accept; }")
            << "problem"
            << "chain inet filtr filter_INPUT";
        // goto never comes back. The return in strefa ends evaluation at the base chain's drop
        // policy, and the accept written after the goto is never reached.
        QTest::newRow("goto a chain that returns: the policy")
            << tabela("chain wejscie { type filter hook input priority 0; policy drop; goto strefa; "
                      "udp dport 9966 accept; }\nchain strefa { return; }")
            << "problem"
            << "the policy of chain inet filtr wejscie";
        // jump does come back. The return in `inne` comes before its UDP drop, so evaluation
        // resumes in wejscie and reaches the accept.
        QTest::newRow("jump and return, then accepted")
            << tabela(
                   "chain wejscie { type filter hook input priority 0; policy drop; jump inne; "
                   "udp dport 9966 accept; }\nchain inne { tcp dport 22 drop; return; udp dport 9966 drop; }")
            << "ok"
            << "lets UDP 9966 in from 192.168.5.0/24 over eth0";
        QTest::newRow("named set")
            << tabela("set zablokowane { type inet_service; elements = { 53, 9966 }; }\n" + wejscie +
                      "udp dport @zablokowane drop; }")
            << "problem"
            << "chain inet filtr wejscie";
        // The interval 9000-9965 ends one below 9966, so the set misses the port.
        QTest::newRow("named set without the port")
            << tabela(
                   "set zablokowane { type inet_service; flags interval; elements = { 53, 9000-9965 }; }\n" +
                   wejscie + "udp dport @zablokowane drop; }")
            << "ok"
            << "lets UDP 9966 in";
        QTest::newRow("verdict map") << tabela(wejscie +
                                               "ct state vmap { established : accept, invalid : drop }; "
                                               "udp dport vmap { 53 : accept, 9966 : drop }; }")
                                     << "problem"
                                     << "chain inet filtr wejscie";
        QTest::newRow("prerouting drop")
            << tabela(wejscie +
                      "udp dport 9966 accept; }\n"
                      "chain przed { type filter hook prerouting priority -300; udp dport 9966 drop; }")
            << "problem"
            << "chain inet filtr przed";
        QTest::newRow("drop of the hub's subnet")
            << tabela(wejscie + "ip saddr 192.168.0.0/16 udp dport 9966 drop; }") << "problem"
            << "chain inet filtr wejscie";
        QTest::newRow("drop of another subnet")
            << tabela(wejscie + "ip saddr 10.0.0.0/8 udp dport 9966 drop; }") << "ok"
            << "lets UDP 9966 in";
        // A /25 covers only half of the hub's /24, so some senders are dropped and others are not.
        // The check must say "unknown".
        QTest::newRow("drop of part of the hub's subnet")
            << tabela(wejscie + "ip saddr 192.168.5.128/25 udp dport 9966 drop; }") << "unknown"
            << "from some senders";
        QTest::newRow("drop above a rate")
            << tabela(wejscie + "udp dport 9966 limit rate over 10/second drop; }") << "unknown"
            << "from some senders, interfaces or rates";
        // The hub's traffic is checked on eth0, so a drop limited to wlan0 does not touch it.
        QTest::newRow("drop on another interface")
            << tabela(wejscie + "iifname \"wlan0\" udp dport 9966 drop; }") << "ok"
            << "lets UDP 9966 in";
        QTest::newRow("plain accept, policy drop")
            << tabela(
                   "chain wejscie { type filter hook input priority 0; policy drop; udp dport 9966 accept; }")
            << "ok"
            << "lets UDP 9966 in";
        QTest::newRow("an expression this check does not know")
            << tabela(wejscie + "numgen random mod 2 0 udp dport 9966 drop; }") << "unknown"
            << "whether the firewall lets UDP 9966 in could not be told";
        // A dnat of the port sends the traffic elsewhere, and this check cannot judge it.
        QTest::newRow("a NAT redirect of the port")
            << QByteArray("table ip nat {\nchain PREROUTING { type nat hook prerouting priority -100; "
                          "udp dport 9966 dnat to 10.9.9.9; }\n}\n")
            << "unknown"
            << "this check cannot judge \"dnat\"";
        // Docker's NAT only rewrites TCP 8080, so UDP 9966 is unaffected.
        QTest::newRow("Docker's NAT for TCP")
            << QByteArray("table ip nat {\nchain DOCKER { iifname \"docker0\" return; "
                          "iifname != \"docker0\" tcp dport 8080 dnat to 172.17.0.2:80; }\n"
                          "chain PREROUTING { type nat hook prerouting priority -100; policy accept; "
                          "fib daddr type local jump DOCKER; }\n}\n")
            << "ok"
            << "lets UDP 9966 in";
    }

    // Rule sets as real nft lists them (loaded into a network namespace of their own): jumps and gotos are
    // followed, sets and maps read, prerouting looked at, and what cannot be judged is never "ok".
    void zaporaReguly() {
        QFETCH(QByteArray, reguly);
        QFETCH(QString, stan);
        QFETCH(QString, przyczyna);
        QString blad;
        // Probing with an empty rule set first skips the whole test on hosts where nft cannot run
        // in a namespace, instead of failing every row.
        if (JsonNft({}, blad).isEmpty()) {
            QSKIP(qPrintable("nft cannot be run in a network namespace of its own: " + blad));
        }
        const QByteArray json = JsonNft(reguly, blad);
        QVERIFY2(!json.isEmpty(), qPrintable(blad));
        // The fifth argument is the interface the hub's traffic arrives on. The wlan0 row and the
        // "over eth0" wording depend on it.
        const TWynikBadania w = OcenRegulyNft(json, 9966, "192.168.5.0/24", {}, "eth0");
        QVERIFY2(NazwaStanu(w.stan) == stan && w.przyczyna.en.contains(przyczyna), qPrintable(Opis(w)));
        // A fix must be given exactly when the state is not Dobrze, and the Polish cause must
        // always be there.
        QVERIFY2(!w.przyczyna.pl.isEmpty() && w.naprawa.en.isEmpty() == (w.stan == TStanBadania::Dobrze),
                 qPrintable(Opis(w)));
        if (w.stan == TStanBadania::Problem) {
            // Every problem's fix inserts the same subnet-limited accept for UDP 9966.
            QVERIFY2(w.naprawa.en.contains("ip saddr 192.168.5.0/24 udp dport 9966 accept"),
                     qPrintable(Opis(w)));
        }
    }

    // With an empty script no nft program exists at k.nft. Otherwise a shell script placed there
    // prints a permission error and exits 1.
    void zaporaNieznana_data() {
        QTest::addColumn<QByteArray>("skrypt"); // empty: no nft at all
        QTest::addColumn<QString>("naprawa");
        QTest::newRow("nft missing") << QByteArray() << "sudo apt install nftables";
        QTest::newRow("nft refused")
            << QByteArray("#!/bin/sh\necho 'Operation not permitted (you must be root)' >&2\nexit 1\n")
            << "sudo veltra-cli doctor";
    }

    // A firewall whose rules cannot be read is never reported as letting the port in.
    void zaporaNieznana() {
        QFETCH(QByteArray, skrypt);
        QFETCH(QString, naprawa);
        const QString nazwa = QStringLiteral("nft-%1").arg(QTest::currentDataTag());
        TKorzenie k = Korzen(nazwa);
        if (!skrypt.isEmpty()) {
            // Plik writes to folder `nazwa`/nft, which is the path Korzen gave as k.nft.
            Plik(katalog.filePath(nazwa), "nft", skrypt);
            // The script must be executable for the check to run it.
            QVERIFY(QFile::setPermissions(k.nft, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        const TWynikBadania w = ZbadajZapore(k, 9966, {});
        QVERIFY2(w.stan == TStanBadania::Nieznany, qPrintable(Opis(w)));
        // The fix must match exactly: installing nftables when nft is missing, and rerunning the
        // doctor with sudo when it was refused.
        QVERIFY2(w.naprawa.en == naprawa, qPrintable(Opis(w)));
        QVERIFY(!WszystkoDobrze({w}));
    }
};

// The slots run without a GUI application object. The .moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestBadania)
#include "test_badania.moc"
