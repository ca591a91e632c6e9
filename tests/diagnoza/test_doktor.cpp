// veltra-cli doctor on a real system inside a private network: a port whose group the user lacks (run as
// nobody), UDP 9966 held by another program, an nftables rule that drops it, a clean case and a case that
// could not be checked.

#include "badania.h"
#include "drzewo.h"
#include "proces.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkInterface>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pty.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Wraps a process result with views of the doctor's JSON output: json parses stdout as an array of
// check objects, badanie picks one by its "check" name, and opis formats code, stdout and stderr
// for a failure message.
struct TWynikCli : TWynikProcesu {
    // If stdout is not a JSON array, for example in text mode or after a crash, this is an empty
    // array, so badanie then finds nothing.
    QJsonArray json() const { return QJsonDocument::fromJson(wyjscie).array(); }
    QJsonObject badanie(const QString& nazwa) const {
        for (const QJsonValue& v : json()) {
            // The first object whose "check" matches wins; a later one with the same name is never
            // seen.
            if (v.toObject().value("check").toString() == nazwa) {
                return v.toObject();
            }
        }
        // An empty object when no check has that name: its value calls then give empty strings, so
        // the callers' comparisons fail and print opis instead of crashing.
        return {};
    }
    // The two-argument arg fills %2 and %3 in one pass, so a placeholder inside the captured
    // output is not filled again.
    QString opis() const { return QStringLiteral("exit %1\n%2\n%3").arg(kod).arg(wyjscie, bledy); }
};

// Runs the program through UruchomProces with a 30-second limit and copies that result into the
// base part of a TWynikCli, so json, badanie and opis read the same fields.
TWynikCli Uruchom(const QString& program, const QStringList& argumenty, const QProcessEnvironment& env) {
    TWynikCli w;
    // The cast assigns only the base subobject; TWynikCli adds no fields of its own, so nothing
    // else needs filling.
    static_cast<TWynikProcesu&>(w) = UruchomProces(program, argumenty, env, 30000);
    return w;
}

// Feeds the ruleset to nft on its standard input ("-f -"). It returns true only when nft finished
// within 10 seconds, was not ended by a signal, and exited 0.
bool Nft(const QByteArray& polecenia) {
    QProcess p;
    p.start(QStringLiteral("nft"), {QStringLiteral("-f"), QStringLiteral("-")});
    p.write(polecenia);
    // Closing the write channel sends end of file; without it nft would keep reading stdin and the
    // wait would time out.
    p.closeWriteChannel();
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A process of its own, named `nazwa`, with a UDP socket bound to `port` on every address.
pid_t TrzymajPortUdp(const char* nazwa, quint16 port) {
    // The pipe makes the parent wait until the child's bind has succeeded or failed, so the check
    // never runs before the port is really held.
    int rura[2];
    if (::pipe(rura) != 0) {
        return -1;
    }
    const pid_t pid = ::fork();
    // Child: named with PR_SET_NAME so the doctor can report it by name, it binds an IPv4 UDP
    // socket to the zeroed address, which is INADDR_ANY, reports '1' or '0' through the pipe, then
    // sleeps in pause until the parent kills it.
    if (pid == 0) {
        ::prctl(PR_SET_NAME, nazwa);
        const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        const char gotowe = ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 ? '1' : '0';
        (void)!::write(rura[1], &gotowe, 1);
        ::pause();
        ::_exit(0);
    }
    // Starts at '0', so a failed read, such as a child that died before writing, counts as a
    // failed bind.
    char gotowe = '0';
    (void)!::read(rura[0], &gotowe, 1);
    ::close(rura[0]);
    ::close(rura[1]);
    // On failure the child is killed and reaped so no process lingers, and -1 tells the caller. On
    // success the caller owns the child and must SIGKILL and waitpid it.
    if (gotowe != '1') {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

} // namespace

// Runs the copied veltra-cli doctor against fake roots under katalog, each naming the hub's real
// interface, and against real ptys, sockets and nftables rules. initTestCase must pass first,
// since it fills cli, interfejs and podsiec.
class TestDoktor : public QObject {
    Q_OBJECT

    QTemporaryDir katalog;
    // Path of the program's copy inside katalog, set by initTestCase.
    QString cli;
    QString interfejs; // the PC's side of the hub's network
    // The hub's subnet as "a.b.c.0/24", built from HUBSIM_ADDR_HUB; zapora expects exactly this
    // text in the suggested nft rule.
    QString podsiec;

    // A fake root where the hub's network card is a real Ethernet adapter and the USB bus is empty.
    QString KorzenSieci(const QString& nazwa) {
        // Each caller passes its own name, per test or per data row, so rows never share files.
        const QString korzen = katalog.filePath(nazwa);
        Katalog(korzen, "sys/bus/usb/devices");
        Katalog(korzen, "sys/class/net/" + interfejs + "/device");
        Plik(korzen, "sys/class/net/" + interfejs + "/flags", "0x1003\n");
        return korzen;
    }

    // The real environment plus VELTRA_DOCTOR_ROOT pointing at the fake root and
    // VELTRA_NO_SYSTEM_PORTS set. An inherited VELTRA_PORTS is removed, so only a port a test
    // inserts afterwards is examined.
    QProcessEnvironment Srodowisko(const QString& korzen) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VELTRA_NO_SYSTEM_PORTS", "1");
        env.remove("VELTRA_PORTS");
        env.insert("VELTRA_DOCTOR_ROOT", korzen);
        return env;
    }

  private slots:
    // Skips the whole class unless run as root. It then puts a copy of the program where nobody
    // can reach it and finds the interface that holds HUBSIM_ADDR_HUB.
    void initTestCase() {
        if (::geteuid() != 0) {
            QSKIP("needs root: a port of a group nobody lacks, and nftables rules");
        }
        QVERIFY(katalog.isValid());
        // nobody must reach the program: a copy in a folder everyone may enter.
        QVERIFY(::chmod(QFile::encodeName(katalog.path()).constData(), 0755) == 0);
        cli = katalog.filePath(QStringLiteral("veltra-cli"));
        // The folder and the copy both get 0755, since setpriv drops to nobody before running the
        // copy, and nobody needs to enter one and execute the other.
        QVERIFY(QFile::copy(QStringLiteral(CLI_EXE), cli));
        QVERIFY(::chmod(QFile::encodeName(cli).constData(), 0755) == 0);
        // The netns wrapper named in the message sets this variable; without it the test cannot
        // tell which interface is the hub's.
        const QString adres = qEnvironmentVariable("HUBSIM_ADDR_HUB");
        QVERIFY2(!adres.isEmpty(), "run inside tests/netns/run-in-netns.sh");
        // Every address of every interface is scanned; if the address appears more than once, the
        // last match wins.
        for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
            for (const QNetworkAddressEntry& a : i.addressEntries()) {
                if (a.ip().toString() == adres) {
                    interfejs = i.name();
                    podsiec = QStringLiteral("%1/24").arg(adres.section('.', 0, 2) + ".0");
                }
            }
        }
        QVERIFY(!interfejs.isEmpty());
    }

    // Each row gives the fake /etc/group, the pty's mode, the expected status, and a piece of the
    // cause and of the fix. The pty's group is always gid 20, so the row's group file decides that
    // group's name.
    void grupaPortu_data() {
        QTest::addColumn<QByteArray>("grupy");
        QTest::addColumn<int>("tryb");
        QTest::addColumn<QString>("stan");
        QTest::addColumn<QString>("przyczyna");
        QTest::addColumn<QString>("naprawa");
        // The group is named as /etc/group names it, whatever the distribution calls it.
        QTest::newRow("not a member") << QByteArray("root:x:0:\nuucp:x:20:\n") << 0660 << "problem"
                                      << "belongs to group uucp (mode 660) and nobody is not a member"
                                      << "sudo usermod -aG uucp nobody, then log out and log in again";
        // setpriv runs with --clear-groups, so being listed in /etc/group is not enough: the
        // process has no supplementary groups, and the cause must say so.
        QTest::newRow("member, not in this login")
            << QByteArray("root:x:0:\nuucp:x:20:root,nobody\n") << 0660 << "problem"
            << "nobody is a member of group uucp in /etc/group, but not yet in this login"
            << "log out and log in again";
        // The mode gives the group no bits, so the fix is a chmod rather than joining the group.
        QTest::newRow("group shut out by the mode")
            << QByteArray("dialout:x:20:nobody\n") << 0600 << "problem"
            << "mode 600 lets group dialout neither"
            << "sudo chmod g+rw";
        // An empty expected fix matches any fix through contains, so only the status and cause are
        // really checked here.
        QTest::newRow("open to everyone") << QByteArray("dialout:x:20:\n") << 0666 << "ok"
                                          << "this login may read and write it"
                                          << "";
    }

    // A real pseudo-terminal owned by group 20, checked by veltra-cli doctor running as nobody.
    void grupaPortu() {
        QFETCH(QByteArray, grupy);
        QFETCH(int, tryb);
        QFETCH(QString, stan);
        QFETCH(QString, przyczyna);
        QFETCH(QString, naprawa);
        int mistrz = -1, pty = -1;
        char nazwa[256];
        // openpty gives a real device node whose path goes into VELTRA_PORTS.
        QVERIFY(::openpty(&mistrz, &pty, nazwa, nullptr, nullptr) == 0);
        // The owner is root, the group is 20 and the mode comes from the row, set on the slave
        // side that the doctor opens by name.
        QVERIFY(::fchown(pty, 0, 20) == 0 && ::fchmod(pty, static_cast<mode_t>(tryb)) == 0);
        const QString korzen = KorzenSieci(QStringLiteral("grupa-%1").arg(QTest::currentDataTag()));
        Plik(korzen, "etc/group", grupy);
        // The fake root must be enterable and readable by nobody, or the doctor could not read its
        // etc/group.
        QVERIFY(::chmod(QFile::encodeName(korzen).constData(), 0755) == 0);
        QProcessEnvironment env = Srodowisko(korzen);
        env.insert("VELTRA_PORTS", QString::fromLatin1(nazwa));
        // setpriv sets the real and effective uid to nobody and the gid to nogroup and clears
        // supplementary groups before running the copy, so access is judged as an unprivileged
        // user.
        const TWynikCli w =
            Uruchom(QStringLiteral("setpriv"),
                    {"--reuid=nobody", "--regid=nogroup", "--clear-groups", cli, "doctor", "--json"}, env);
        ::close(pty);
        ::close(mistrz);
        const QJsonObject dostep = w.badanie("port-access");
        // Each assertion prints the full run through opis when it fails.
        QVERIFY2(dostep.value("status").toString() == stan, qPrintable(w.opis()));
        QCOMPARE(dostep.value("subject").toString(), QString::fromLatin1(nazwa));
        QVERIFY2(dostep.value("cause").toString().contains(przyczyna), qPrintable(w.opis()));
        QVERIFY2(dostep.value("fix").toString().contains(naprawa), qPrintable(w.opis()));
        // nobody cannot read the firewall's rules: never all clear, so never 0.
        QCOMPARE(w.kod, 1);
    }

    // Rows: an /etc/group holding the distribution's serial group, dialout or uucp, and whether
    // nobody is already listed in it.
    void grupaRoot_data() {
        QTest::addColumn<QByteArray>("grupy");
        QTest::addColumn<QString>("szeregowa");
        QTest::addColumn<bool>("czlonek");
        QTest::newRow("Debian: dialout") << QByteArray("root:x:0:\ndialout:x:20:\n") << "dialout" << false;
        QTest::newRow("Arch: uucp") << QByteArray("root:x:0:\nuucp:x:14:\n") << "uucp" << false;
        QTest::newRow("already in dialout")
            << QByteArray("root:x:0:\ndialout:x:20:nobody\n") << "dialout" << true;
    }

    // A port of root:root 0600: the doctor never advises joining group root, but the package's udev rule
    // giving the port to the distribution's serial group (with the adapter's ids), and that group.
    void grupaRoot() {
        QFETCH(QByteArray, grupy);
        QFETCH(QString, szeregowa);
        QFETCH(bool, czlonek);
        int mistrz = -1, pty = -1;
        char nazwa[256];
        QVERIFY(::openpty(&mistrz, &pty, nazwa, nullptr, nullptr) == 0);
        // root:root 0600 gives the group no bits, so joining any group cannot open it.
        QVERIFY(::fchown(pty, 0, 0) == 0 && ::fchmod(pty, 0600) == 0);
        struct stat st {};
        // fstat supplies the device's major and minor numbers, used to name the udev data file.
        QVERIFY(::fstat(pty, &st) == 0);
        const QString korzen = KorzenSieci(QStringLiteral("root-%1").arg(QTest::currentDataTag()));
        Plik(korzen, "etc/group", grupy);
        // A fake udev database entry keyed "c<major>:<minor>", as for character devices. It
        // carries vendor and model ids that the fix must quote in its rule.
        Plik(korzen, QStringLiteral("run/udev/data/c%1:%2").arg(major(st.st_rdev)).arg(minor(st.st_rdev)),
             "E:ID_VENDOR_ID=1a86\nE:ID_MODEL_ID=7523\n");
        QVERIFY(::chmod(QFile::encodeName(korzen).constData(), 0755) == 0);
        QProcessEnvironment env = Srodowisko(korzen);
        env.insert("VELTRA_PORTS", QString::fromLatin1(nazwa));
        const TWynikCli w =
            Uruchom(QStringLiteral("setpriv"),
                    {"--reuid=nobody", "--regid=nogroup", "--clear-groups", cli, "doctor", "--json"}, env);
        ::close(pty);
        ::close(mistrz);
        const QJsonObject dostep = w.badanie("port-access");
        const QString naprawa = dostep.value("fix").toString();
        QVERIFY2(dostep.value("status").toString() == "problem", qPrintable(w.opis()));
        // The fix must not suggest usermod -aG root, and the cause must warn against joining.
        QVERIFY2(!naprawa.contains("usermod -aG root") &&
                     dostep.value("cause").toString().contains("do not join"),
                 qPrintable(w.opis()));
        // The suggested rule matches the adapter by those ids and gives the device to whichever
        // serial group etc/group holds, dialout or uucp.
        QVERIFY2(
            naprawa.contains(QStringLiteral("ATTRS{idVendor}==\"1a86\", ATTRS{idProduct}==\"7523\", "
                                            "ENV{ID_MM_DEVICE_IGNORE}=\"1\", GROUP=\"%1\", MODE=\"0660\"")
                                 .arg(szeregowa)),
            qPrintable(w.opis()));
        // The usermod advice appears exactly when nobody is not yet listed: in the "already in
        // dialout" row czlonek is true, so the text must lack it.
        QVERIFY2(naprawa.contains(QStringLiteral("usermod -aG %1 nobody").arg(szeregowa)) == !czlonek,
                 qPrintable(w.opis()));
    }

    // The same refusal is checked in text mode, where the message goes to stderr, and in --json
    // mode, where it is error.message on stdout.
    void portGrupyRootCli_data() {
        QTest::addColumn<bool>("json");
        QTest::newRow("text") << false;
        QTest::newRow("--json") << true;
    }

    // The command line's own refusal of such a port: English only, and the same advice.
    void portGrupyRootCli() {
        QFETCH(bool, json);
        int mistrz = -1, pty = -1;
        char nazwa[256];
        QVERIFY(::openpty(&mistrz, &pty, nazwa, nullptr, nullptr) == 0);
        QVERIFY(::fchown(pty, 0, 0) == 0 && ::fchmod(pty, 0600) == 0);
        // With "info" the program must open the port, which nobody is refused; --timeout 200 keeps
        // the run short.
        QStringList argumenty{"--reuid=nobody",
                              "--regid=nogroup",
                              "--clear-groups",
                              cli,
                              "--port",
                              nazwa,
                              "--timeout",
                              "200",
                              "info"};
        if (json) {
            argumenty << "--json";
        }
        const TWynikCli w =
            Uruchom(QStringLiteral("setpriv"), argumenty, QProcessEnvironment::systemEnvironment());
        ::close(pty);
        ::close(mistrz);
        // In JSON mode a missing key gives an empty string, so the checks below then fail with the
        // output shown.
        const QString tekst =
            json ? QJsonDocument::fromJson(w.wyjscie).object()["error"].toObject()["message"].toString()
                 : QString::fromUtf8(w.bledy);
        QVERIFY2(w.kod == 1 && tekst.contains("no permission to open the serial port"), qPrintable(w.opis()));
        // 99-veltra-hub.rules is the udev rule file the advice must name.
        QVERIFY2(tekst.contains("do not join group root") && tekst.contains("MODE=\"0660\"") &&
                     tekst.contains("99-veltra-hub.rules") && !tekst.contains("-aG root"),
                 qPrintable(w.opis()));
        // Any character outside 0x00–0x7f fails; this is how "English only" is checked.
        QVERIFY2(!tekst.contains(QRegularExpression("[^\\x00-\\x7f]")), qPrintable(w.opis()));
    }

    // UDP 9966 held by another program: it is named with its pid.
    void portUdpZajety() {
        // The child holds the discovery port on every address. ZbadajPortUdp is then called in
        // this process with an empty TKorzenie, not through the program.
        const pid_t pid = TrzymajPortUdp("trzyma9966", PORT_ODKRYWANIA);
        QVERIFY(pid > 0);
        const TWynikBadania w = ZbadajPortUdp(TKorzenie{}, PORT_ODKRYWANIA);
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        // The holder was killed and reaped before the assertions, so a failing assertion leaves no
        // process holding the port.
        QCOMPARE(w.stan, TStanBadania::Problem);
        QVERIFY2(w.przyczyna.en.contains(QStringLiteral("trzyma9966 (pid %1) holds the port").arg(pid)),
                 qPrintable(w.przyczyna.en));
        QCOMPARE(w.naprawa.en, QStringLiteral("close trzyma9966, or: kill %1").arg(pid));
        // With the holder gone, a second check must report the port as fine, which shows the
        // problem came from the holder alone.
        QCOMPARE(ZbadajPortUdp(TKorzenie{}, PORT_ODKRYWANIA).stan, TStanBadania::Dobrze);
    }

    // A clean system exits 0; a drop rule is found with the command that opens the port for the hub's subnet,
    // and that command, typed, lets the port in.
    void zapora() {
        if (QStandardPaths::findExecutable(QStringLiteral("nft")).isEmpty()) {
            QSKIP("nft (nftables) is not installed");
        }
        const QProcessEnvironment env = Srodowisko(KorzenSieci(QStringLiteral("zapora")));
        // First the clean system: exit 0, every check ok, and the interface check naming the
        // interface initTestCase found.
        TWynikCli w = Uruchom(cli, {"doctor", "--json"}, env);
        QVERIFY2(w.kod == 0, qPrintable(w.opis()));
        for (const QJsonValue& v : w.json()) {
            QVERIFY2(v.toObject().value("status").toString() == "ok", qPrintable(w.opis()));
        }
        QCOMPARE(w.badanie("interface").value("subject").toString(), interfejs);

        // A temporary table whose input chain accepts everything except UDP 9966, which it drops.
        QVERIFY(
            Nft("table inet veltra_proba {\n"
                "  chain wejscie { type filter hook input priority 0; policy accept; udp dport 9966 drop; }\n"
                "}\n"));
        w = Uruchom(cli, {"doctor", "--json"}, env);
        const QJsonObject zapora = w.badanie("firewall");
        const QString naprawa =
            QStringLiteral("sudo nft insert rule inet veltra_proba wejscie ip saddr %1 udp dport 9966 accept")
                .arg(podsiec);
        // Kept instead of asserted at once, because a failing QVERIFY returns and would skip the
        // table's deletion below.
        const bool znaleziony = w.kod == 1 && zapora.value("status").toString() == "problem" &&
                                zapora.value("fix").toString() == naprawa;
        QProcess naprawiona;
        // mid(5) drops "sudo " (five characters), since the test already runs as root. The rest
        // runs exactly as the doctor printed it.
        naprawiona.start(QStringLiteral("sh"), {QStringLiteral("-c"), naprawa.mid(5)});
        naprawiona.waitForFinished();
        // After the typed fix the doctor must report the firewall ok and exit 0.
        const TWynikCli po = Uruchom(cli, {"doctor", "--json"}, env);
        Nft("delete table inet veltra_proba\n");
        QVERIFY2(znaleziony, qPrintable(w.opis()));
        QVERIFY2(po.kod == 0 && po.badanie("firewall").value("status").toString() == "ok",
                 qPrintable(po.opis()));
    }

    // When the firewall cannot be looked at, the doctor says so and does not claim all clear.
    void nieSprawdzone() {
        // VELTRA_DOCTOR_NFT names a path where nothing exists, so the firewall cannot be
        // inspected.
        QProcessEnvironment env = Srodowisko(KorzenSieci(QStringLiteral("nieznane")));
        env.insert("VELTRA_DOCTOR_NFT", katalog.filePath(QStringLiteral("brak-nft")));
        // Text mode, so the human-readable labels are checked.
        const TWynikCli w = Uruchom(cli, {"doctor"}, env);
        // Exit 1 although no problem was found: a check that could not be done is enough to
        // prevent exit 0.
        QVERIFY2(w.kod == 1, qPrintable(w.opis()));
        QVERIFY2(w.wyjscie.contains("[COULD NOT CHECK] firewall") &&
                     w.wyjscie.contains("this is not an all clear") && !w.wyjscie.contains("PROBLEM"),
                 qPrintable(w.opis()));
    }

    void uzycie_data() {
        QTest::addColumn<QStringList>("argumenty");
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("unknown option") << QStringList{"doctor", "--fast"} << QByteArray();
        QTest::newRow("unknown option, --json")
            << QStringList{"doctor", "--json", "--fast"} << QByteArray(R"({"error":{"code":"usage")");
    }

    // Usage errors exit 2 and name the option on stderr. Without --json stdout stays empty; with
    // it, stdout starts with an error object whose code is "usage".
    void uzycie() {
        QFETCH(QStringList, argumenty);
        QFETCH(QByteArray, json);
        const TWynikCli w = Uruchom(cli, argumenty, QProcessEnvironment::systemEnvironment());
        QCOMPARE(w.kod, 2);
        QVERIFY2(w.bledy.contains("--fast"), qPrintable(w.opis()));
        QVERIFY2(json.isEmpty() ? w.wyjscie.isEmpty() : w.wyjscie.startsWith(json), qPrintable(w.opis()));
    }
};

QTEST_GUILESS_MAIN(TestDoktor)
#include "test_doktor.moc"
