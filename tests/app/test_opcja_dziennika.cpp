// The wizard's --log option: the frame log it opens holds the frames the link exchanges with the hub.

#include "dekodery.h"
#include "dziennik_staly.h"
#include "lacze_na_pty.h"
#include "opcja_dziennika.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A snapshot of what stands at a path. The defaulted == compares all four fields, so any change to
// existence, mode, owner or contents shows.
struct TStanPliku {
    bool istnieje = false;
    mode_t tryb = 0;
    uid_t wlasciciel = 0;
    QByteArray tresc;
    bool operator==(const TStanPliku&) const = default;
};

TStanPliku Stan(const QString& sciezka) {
    TStanPliku s;
    struct stat st {};
    // lstat describes a link itself, not its target. A missing path leaves `istnieje` false and
    // the rest zero.
    if (::lstat(QFile::encodeName(sciezka).constData(), &st) != 0) {
        return s;
    }
    s.istnieje = true;
    // The mask 07777 keeps the permission bits with setuid, setgid and sticky, and drops the
    // file-type bits.
    s.tryb = st.st_mode & 07777;
    s.wlasciciel = st.st_uid;
    QFile f(sciezka);
    // Only a regular file is read. A FIFO would block on open, and a link, seen through lstat, is
    // not S_ISREG.
    if (S_ISREG(st.st_mode) && f.open(QIODevice::ReadOnly)) {
        s.tresc = f.readAll();
    }
    return s;
}

uid_t Nikt() {
    const passwd* p = ::getpwnam("nobody");
    // Falls back to a fixed id when the system has no "nobody" entry.
    return p ? p->pw_uid : 65534;
}

// What stands at `log` before the run: a file of the user's (0644), another user's, a link to a file, a FIFO.
void Przygotuj(const QString& rodzaj, const QString& log, const QString& cel) {
    // Each prepared file holds one line and mode 0644, so the tests can tell an append from a
    // rewrite and see the mode tightened.
    const auto plik = [](const QString& sciezka) {
        QFile f(sciezka);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("stara linia\n");
        f.close();
        QVERIFY(::chmod(QFile::encodeName(sciezka).constData(), 0644) == 0);
    };
    if (rodzaj == "wlasny 0644" || rodzaj == "cudzy") {
        plik(log);
    }
    if (rodzaj == "cudzy") {
        // Giving a file to another owner needs the rights to do so. Without them this row fails
        // here.
        QVERIFY(::chown(QFile::encodeName(log).constData(), Nikt(), Nikt()) == 0);
    }
    if (rodzaj == "dowiazanie") {
        plik(cel);
        // The link at `log` points at `cel`, so a refusal must leave the target untouched too.
        QVERIFY(QFile::link(cel, log));
    }
    if (rodzaj == "FIFO") {
        QVERIFY(::mkfifo(QFile::encodeName(log).constData(), 0600) == 0);
    }
}

} // namespace

// init and cleanup run around every row, so each row gets a freshly built link to the simulated
// hub.
class TestOpcjaDziennika : public QObject, TLaczeNaPty {
    Q_OBJECT

  private slots:
    void init() { Zbuduj(); }
    void cleanup() { Rozbierz(); }

    void opcja_data() {
        QTest::addColumn<QStringList>("argumenty");
        QTest::addColumn<bool>("przyjeta");
        QTest::addColumn<bool>("loguje");
        QTest::newRow("bez opcji") << QStringList{"veltraConfigTool"} << true << false;
        QTest::newRow("plik") << QStringList{"veltraConfigTool", "--log", "LOG"} << true << true;
        // "--log" with nothing after it is refused.
        QTest::newRow("bez pliku") << QStringList{"veltraConfigTool", "--log"} << false << false;
        // A path through a folder that does not exist is refused, and no file appears.
        QTest::newRow("folder, ktorego nie ma")
            << QStringList{"veltraConfigTool", "--log", "LOG/../brak/ramki.log"} << false << false;
    }

    // With the option, one identity exchange leaves its request and reply in the log, and nothing more.
    void opcja() {
        QFETCH(QStringList, argumenty);
        QFETCH(bool, przyjeta);
        QFETCH(bool, loguje);
        // The data tag makes the file name unique per row, so no row reads another's log.
        const QString log = katalog.filePath(QStringLiteral("ramki-%1.log").arg(QTest::currentDataTag()));
        argumenty.replaceInStrings(QStringLiteral("LOG"), log);
        TDziennikRamek dziennik;
        QString blad;
        // Acceptance and an empty error must go together: a refusal always comes with its reason.
        QCOMPARE(WlaczDziennikZOpcji(argumenty, dziennik, *kom, blad), przyjeta);
        QCOMPARE(blad.isEmpty(), przyjeta);
        uint32_t soft = 0, numer = 0;
        // The exchange must succeed whether or not the option was accepted. It shows the link
        // still works.
        QCOMPARE(kom->OdczytajSoftSentaroPonow(soft, numer, 246, t, 14), KOD_OK);
        QFile f(log);
        QCOMPARE(f.exists(), loguje);
        if (!loguje) {
            return;
        }
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> linie = f.readAll().trimmed().split('\n');
        // Exactly two lines: the request and its reply.
        QCOMPARE(linie.size(), 2);
        const auto zadanie = hub->requests().front().bytes;
        const QByteArray hex =
            QByteArray(reinterpret_cast<const char*>(zadanie.data()), int(zadanie.size())).toHex(' ');
        // The TX line ends with the port path and the request bytes as space-separated hex.
        QVERIFY2(linie[0].endsWith(" TX " + SciezkaPortu(t.port).toUtf8() + ' ' + hex), linie[0].constData());
        // The RX line must carry the port path followed by the reply's opening bytes.
        QVERIFY2(linie[1].contains(" RX " + SciezkaPortu(t.port).toUtf8() + " f6 4a ab"),
                 linie[1].constData());
    }

    void plik_data() {
        QTest::addColumn<QString>("rodzaj");
        QTest::addColumn<QString>("odmowa");
        // An empty `odmowa` means the file is accepted. Otherwise it is a phrase the error must
        // contain.
        QTest::newRow("nowy") << "nowy"
                              << "";
        QTest::newRow("wlasny 0644") << "wlasny 0644"
                                     << "";
        QTest::newRow("dowiazanie") << "dowiazanie"
                                    << "symbolic link";
        QTest::newRow("cudzy") << "cudzy"
                               << "belongs to another user";
        QTest::newRow("FIFO") << "FIFO"
                              << "not a regular file";
    }

    // The log holds the record's passwords: it is the user's own regular file, 0600 before its first frame,
    // or it is refused with the file, and whatever a link points at, left as they were.
    void plik() {
        QFETCH(QString, rodzaj);
        QFETCH(QString, odmowa);
        const QString log = katalog.filePath(QStringLiteral("plik-%1.log").arg(QTest::currentDataTag()));
        const QString cel = katalog.filePath(QStringLiteral("cel-%1").arg(QTest::currentDataTag()));
        Przygotuj(rodzaj, log, cel);
        const TStanPliku logPrzed = Stan(log), celPrzed = Stan(cel);
        TDziennikRamek dziennik;
        QString blad;
        QElapsedTimer zegar;
        zegar.start();
        const bool przyjety = WlaczDziennikZOpcji(
            {QStringLiteral("veltraConfigTool"), QStringLiteral("--log"), log}, dziennik, *kom, blad);
        // Under a second even for the FIFO, so opening the log must not wait for a reader or
        // writer.
        QVERIFY2(zegar.elapsed() < 1000, qPrintable(QString::number(zegar.elapsed())));
        QCOMPARE(przyjety, odmowa.isEmpty());
        uint32_t soft = 0, numer = 0;
        QCOMPARE(kom->OdczytajSoftSentaroPonow(soft, numer, 246, t, 14), KOD_OK);
        if (!przyjety) {
            // A refusal names both the reason and the path, and leaves the log and any link target
            // exactly as they were.
            QVERIFY2(blad.contains(odmowa) && blad.contains(log), qPrintable(blad));
            QVERIFY(Stan(log) == logPrzed);
            QVERIFY(Stan(cel) == celPrzed);
            return;
        }
        const TStanPliku po = Stan(log);
        // Even an existing 0644 file ends up 0600.
        QCOMPARE(po.tryb, mode_t(0600));
        // The old contents stay in front, and exactly the two new frame lines are appended.
        QCOMPARE(po.tresc.startsWith(logPrzed.tresc), true);
        QCOMPARE(po.tresc.count('\n'), logPrzed.tresc.count('\n') + 2);
    }

    void dziennikStaly_data() {
        QTest::addColumn<QStringList>("argumenty");
        QTest::addColumn<bool>("jawnyWPliku");
        QTest::newRow("no option") << QStringList{"veltraConfigTool"} << false;
        QTest::newRow("--log") << QStringList{"veltraConfigTool", "--log", "LOG"} << false;
        QTest::newRow("--log --log-secrets")
            << QStringList{"veltraConfigTool", "--log", "LOG", "--log-secrets"} << true;
    }

    // The wizard keeps a log of its own whatever the options, the record's passwords masked there always; the
    // operator's file has them only with --log-secrets.
    void dziennikStaly() {
        QFETCH(QStringList, argumenty);
        QFETCH(bool, jawnyWPliku);
        const QString stan = katalog.filePath(QStringLiteral("stan-%1").arg(QTest::currentDataTag()));
        // A separate state folder per row means the wizard's own log directory holds only this
        // run's file.
        qputenv("XDG_STATE_HOME", QFile::encodeName(stan));
        const QString log = katalog.filePath(QStringLiteral("staly-%1.log").arg(QTest::currentDataTag()));
        argumenty.replaceInStrings(QStringLiteral("LOG"), log);
        eth_config_t rekord{};
        // A known Wi-Fi password goes into the record the hub serves. Its hex form is then
        // searched for in both logs.
        std::strcpy(rekord.wifi_pass, "Haslo-Sieci-7");
        const QByteArray haslo = QByteArray("Haslo-Sieci-7").toHex(' ');
        std::array<uint8_t, 220> bajty{};
        // The hub's network record is the first 220 bytes of that record.
        std::memcpy(bajty.data(), &rekord, bajty.size());
        hub->setNetRecord(bajty);
        TDziennikRamek dziennik;
        QString blad;
        QVERIFY2(WlaczDziennikZOpcji(argumenty, dziennik, *kom, blad), qPrintable(blad));
        eth_config_t odczytany{};
        QCOMPARE(kom->OdczytajETHVEltraPonow(odczytany, 1, t), KOD_OK);
        kom->UstawDziennik(nullptr);
        // Exactly one run log is expected in the state folder.
        const QStringList biegi = ListaDziennikowStalych(KatalogStanu());
        QCOMPARE(biegi.size(), 1);
        QFile staly(biegi.front());
        QVERIFY(staly.open(QIODevice::ReadOnly));
        const QByteArray tresc = staly.readAll();
        // Two lines: the request and its reply.
        QCOMPARE(tresc.count('\n'), 2);
        QVERIFY2(tresc.contains(" RX " + SciezkaPortu(t.port).toUtf8() + " 01 4a 02") &&
                     !tresc.contains(haslo),
                 tresc.constData());
        // The wizard's own log is 0600 as well.
        QCOMPARE(Stan(biegi.front()).tryb, mode_t(0600));
        // Only rows given --log have an operator's file to inspect.
        if (argumenty.size() > 1) {
            QCOMPARE(Stan(log).tresc.contains(haslo), jawnyWPliku);
        }
    }

    void programy_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("argumenty");
        QTest::newRow("kreator") << WIZARD_EXE << QStringList{};
        QTest::newRow("veltra-cli") << CLI_EXE << QStringList{"--port", "PORT", "clock"};
    }

    // Both programs stop at a refused log with 2 and its reason, before a single byte reaches the hub.
    void programy() {
        QFETCH(QString, program);
        QFETCH(QStringList, argumenty);
        const QString log = katalog.filePath(QStringLiteral("program-%1.log").arg(QTest::currentDataTag()));
        const QString cel = katalog.filePath(QStringLiteral("program-cel-%1").arg(QTest::currentDataTag()));
        Przygotuj(QStringLiteral("dowiazanie"), log, cel);
        const TStanPliku celPrzed = Stan(cel);
        // The CLI is pointed at the same simulated port the hub listens on.
        argumenty.replaceInStrings(QStringLiteral("PORT"), SciezkaPortu(t.port));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        // "--log" goes first, ahead of each program's own arguments.
        p.start(program, QStringList{"--log", log} + argumenty);
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        // Exit code 2 marks a refused log. It must be a normal exit, not a crash.
        QCOMPARE(p.exitCode(), 2);
        const QByteArray bledy = p.readAllStandardError();
        QVERIFY2(bledy.contains("symbolic link"), bledy.constData());
        // No request reached the hub, so the refusal came before any traffic.
        QVERIFY(hub->requests().empty());
        QVERIFY(Stan(cel) == celPrzed);
    }
};

QTEST_GUILESS_MAIN(TestOpcjaDziennika)
#include "test_opcja_dziennika.moc"
