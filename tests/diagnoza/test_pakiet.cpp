// The support bundle: everything it promises, a zip that unzip accepts, and no secret in any form.

#include "dekodery.h"
#include "drzewo.h"
#include "dziennik_ramek.h"
#include "dziennik_staly.h"
#include "kopie_sieci.h"
#include "lacze_na_pty.h"
#include "ramka.h"
#include "tajne.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// kod stays -1 when the process did not finish within the limit or ended by a signal, so a hang or
// crash never passes as exit 0.
struct TWynik {
    int kod = -1;
    QByteArray wyjscie;
    QByteArray bledy;
};

// Waits up to 30 seconds, then collects whatever stdout and stderr were produced, even from a run
// that timed out.
TWynik Uruchom(const QString& program, const QStringList& argumenty, const QProcessEnvironment& env = {}) {
    QProcess p;
    // A default QProcessEnvironment is empty, so calls that pass none, like the unzip ones, run
    // with the inherited environment.
    if (!env.isEmpty()) {
        p.setProcessEnvironment(env);
    }
    p.start(program, argumenty);
    TWynik w;
    if (p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit) {
        w.kod = p.exitCode();
    }
    w.wyjscie = p.readAllStandardOutput();
    w.bledy = p.readAllStandardError();
    return w;
}

// The whole file, or an empty array when it cannot be opened, so a missing file reads as empty.
QByteArray Czytaj(const QString& plik) {
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Each test function gets its own XDG state and data folders under katalog. They are set both in
// this process, for library calls, and in the environment handed to the CLI, so both sides use the
// same folders.
class TestPakiet : public QObject, TLaczeNaPty {
    Q_OBJECT

    QString stan, dane;

    QProcessEnvironment Srodowisko() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_STATE_HOME", stan);
        env.insert("XDG_DATA_HOME", dane);
        env.insert("VELTRA_NO_SYSTEM_PORTS", "1");
        // The doctor's firewall check is not what this test is about: it may not run, and must not wait.
        env.insert("VELTRA_DOCTOR_NFT", katalog.filePath("brak-nft"));
        return env;
    }

  private slots:
    // Zbuduj runs first, because katalog is used right after. The folders are named per test
    // function, so rows of one data-driven test share them.
    void init() {
        Zbuduj();
        stan = katalog.filePath(QStringLiteral("stan-%1").arg(QTest::currentTestFunction()));
        dane = katalog.filePath(QStringLiteral("dane-%1").arg(QTest::currentTestFunction()));
        // In-process calls such as KatalogStanu and OtworzDziennikStaly that read these variables
        // see the folders the CLI will get.
        qputenv("XDG_STATE_HOME", QFile::encodeName(stan));
        qputenv("XDG_DATA_HOME", QFile::encodeName(dane));
    }
    void cleanup() { Rozbierz(); }

    // The bundle of a run that read and wrote the record, beside a log an older version kept in the clear.
    void pakiet() {
        const QByteArray rekord = BajtyETH(RekordZTajnymi());
        // The simulated hub takes a 220-byte record; the copy takes the first 220 bytes of the
        // encoded record.
        std::array<uint8_t, 220> bajty{};
        std::memcpy(bajty.data(), rekord.constData(), bajty.size());
        hub->setNetRecord(bajty);
        {
            // The log lives only in this block, so it is destroyed before the CLI reads the state
            // folder.
            TDziennikRamek dziennik;
            QString blad;
            QVERIFY2(OtworzDziennikStaly(dziennik, blad), qPrintable(blad));
            // Read and write frames go to the kept log; the log is detached again before the block
            // ends.
            kom->UstawDziennik(&dziennik);
            eth_config_t e{};
            QCOMPARE(kom->OdczytajETHVEltraPonow(e, 1, t), KOD_OK);
            QCOMPARE(kom->ZapiszETHVEltraPonow(e, 1, t), KOD_OK);
            kom->UstawDziennik(nullptr);
            // Saves a copy of the record under serial 12345; copies.txt must later list its name,
            // starting with "12345-" and ending with ".bin".
            QVERIFY(
                ZapiszKopieSieci(e, 12345, QDateTime::currentDateTime(), blad, KatalogKopiiSieci()).size() >
                0);
            QVERIFY2(ZapiszOstatniRaport(R"({"hub":{"serial":12345}})", blad), qPrintable(blad));
        }
        // A log in the clear, written with the last argument true. The check below proves it holds
        // secrets before the bundle is made, so their absence in the zip shows masking, not
        // omission.
        QFile stary(QDir(KatalogStanu()).filePath("ramki-20200101-000000-000-1.log"));
        QVERIFY(stary.open(QIODevice::WriteOnly));
        stary.write(TDziennikRamek::Linia("2020-01-01T00:00:00.000+01:00",
                                          TDziennikRamek::TKierunek::Odebrana, "/dev/ttyUSB0",
                                          ZbudujRamke(1, FUNKCJA_SERWIS, 0x02, rekord), true));
        stary.close();
        QVERIFY(!GdzieTajne(Czytaj(stary.fileName())).isEmpty());

        const QString zip = katalog.filePath("pakiet.zip");
        const TWynik w = Uruchom(CLI_EXE, {"bundle", zip}, Srodowisko());
        QVERIFY2(w.kod == 0, w.bledy.constData());
        // -tq tests the archive quietly; on failure it runs again with -t to show which entry is
        // broken.
        QVERIFY2(Uruchom("unzip", {"-tq", zip}).kod == 0, qPrintable(Uruchom("unzip", {"-t", zip}).wyjscie));
        struct stat st {};
        QVERIFY(::stat(QFile::encodeName(zip).constData(), &st) == 0);
        // The bundle must be readable and writable by its owner only.
        QCOMPARE(st.st_mode & 0777, mode_t(0600));

        // -Z1 lists one entry name per line.
        const QStringList pliki =
            QString::fromUtf8(Uruchom("unzip", {"-Z1", zip}).wyjscie).split('\n', Qt::SkipEmptyParts);
        const QStringList manifest = QString::fromUtf8(Uruchom("unzip", {"-p", zip, "manifest.txt"}).wyjscie)
                                         .split('\n', Qt::SkipEmptyParts);
        // manifest.txt lists exactly the archive's entries, in order, itself included.
        QCOMPARE(manifest, pliki);
        for (const char* oczekiwany : {"versions.txt", "doctor.json", "copies.txt", "last-report.json",
                                       "frame-logs/ramki-20200101-000000-000-1.log"}) {
            QVERIFY2(pliki.contains(QLatin1String(oczekiwany)), qPrintable(pliki.join(' ')));
        }
        // Two frame logs: the old one in the clear and the one this run kept.
        QCOMPARE(pliki.filter("frame-logs/").size(), 2);

        // The stored entries keep every byte as it is: the archive itself is searched, then each entry.
        const QByteArray calosc = Czytaj(zip);
        QVERIFY2(GdzieTajne(calosc).isEmpty(), qPrintable(GdzieTajne(calosc).join(", ")));
        QByteArray ramki;
        for (const QString& p : pliki) {
            const QByteArray tresc = Uruchom("unzip", {"-p", zip, p}).wyjscie;
            QVERIFY2(GdzieTajne(tresc).isEmpty(), qPrintable(p + ": " + GdzieTajne(tresc).join(", ")));
            if (p.startsWith("frame-logs/")) {
                ramki += tresc;
            }
        }
        // The logs are there, masked, not dropped: the record's other fields stay readable.
        QVERIFY(ramki.contains(QByteArray("siec-zakladu").toHex(' ')));
        // Masked bytes show as "**" in the hex lines, so a run of them proves the secret fields
        // were masked in place.
        QVERIFY(ramki.contains("** ** **"));
        const QByteArray kopie = Uruchom("unzip", {"-p", zip, "copies.txt"}).wyjscie;
        QVERIFY2(kopie.startsWith("12345-") && kopie.trimmed().endsWith(".bin"), kopie.constData());
        const QByteArray wersje = Uruchom("unzip", {"-p", zip, "versions.txt"}).wyjscie;
        // Only the line prefixes are checked, not the versions after them.
        for (const char* wiersz : {"program: veltra-config-tool ", "Qt: ", "kernel: ", "distribution: "}) {
            QVERIFY2(wersje.contains(wiersz), wersje.constData());
        }
        QVERIFY(Uruchom("unzip", {"-p", zip, "doctor.json"}).wyjscie.contains(R"("check": "firewall")"));
    }

    // The kept logs of the last runs only: the oldest go.
    void biegi() {
        // Makes LICZBA_BIEGOW + 2 kept logs, each with a note naming its index. Example: were
        // LICZBA_BIEGOW 5, runs 0 to 6 write logs, 0 and 1 go, the oldest kept holds "bieg 2" and
        // the newest "bieg 6".
        for (int i = 0; i < LICZBA_BIEGOW + 2; ++i) {
            TDziennikRamek d;
            QString blad;
            QVERIFY2(OtworzDziennikStaly(d, blad), qPrintable(blad));
            d.DopiszUwage(QStringLiteral("bieg %1").arg(i));
            QTest::qWait(2); // the names carry milliseconds
        }
        // Listed oldest first, as the front and back checks require.
        const QStringList biegi = ListaDziennikowStalych();
        QCOMPARE(biegi.size(), LICZBA_BIEGOW);
        QVERIFY(Czytaj(biegi.front()).contains("bieg 2"));
        QVERIFY(Czytaj(biegi.back()).contains(QByteArray("bieg ") + QByteArray::number(LICZBA_BIEGOW + 1)));
        struct stat st {};
        QVERIFY(::stat(QFile::encodeName(KatalogStanu()).constData(), &st) == 0);
        // The state folder must be 0700 and each kept log 0600.
        QCOMPARE(st.st_mode & 0777, mode_t(0700));
        QVERIFY(::stat(QFile::encodeName(biegi.back()).constData(), &st) == 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0600));
    }

    // A link in place of the state folder is not followed: the log is not kept there.
    void katalogDowiazanie() {
        const QString cel = katalog.filePath("gdzie-indziej");
        QVERIFY(QDir().mkpath(cel));
        // stan must exist before a link can be put at the state folder's place inside it.
        QVERIFY(QDir().mkpath(stan));
        QVERIFY(QFile::link(cel, KatalogStanu()));
        TDziennikRamek d;
        QString blad;
        // Opening must fail, name the link in its message, and leave the link's target empty.
        QVERIFY(!OtworzDziennikStaly(d, blad));
        QVERIFY2(blad.contains("link"), qPrintable(blad));
        QVERIFY(QDir(cel).isEmpty());
    }

    // Each row names the path, relative to the row's base folder, that is handed to uid 65534, and
    // the state entries the bundle must still contain.
    void obcePliki_data() {
        QTest::addColumn<QString>("obcy");      // below the test's folder: what another user owns
        QTest::addColumn<bool>("przezHome");    // the state folder found through HOME, as after `su`
        QTest::addColumn<QStringList>("wpisy"); // the entries the bundle still has of the state folder
        const QString stan = QStringLiteral("stan/veltra-config-tool");
        const QString log = QStringLiteral("ramki-20200101-000000-000-1.log");
        QTest::newRow("another user's state folder") << stan << false << QStringList{};
        QTest::newRow("another user's HOME after su")
            << QStringLiteral("dom/.local/state/veltra-config-tool") << true << QStringList{};
        QTest::newRow("another user's log in the own folder")
            << stan + "/" + log << false
            << QStringList{"frame-logs/ramki-20200101-000000-000-2.log", "last-report.json"};
        QTest::newRow("another user's last report")
            << stan + "/ostatni-raport.json" << false
            << QStringList{"frame-logs/" + log, "frame-logs/ramki-20200101-000000-000-2.log"};
    }

    // Root's bundle takes no other user's kept logs or report: they are left out and the manifest says so.
    void obcePliki() {
        QFETCH(QString, obcy);
        QFETCH(bool, przezHome);
        QFETCH(QStringList, wpisy);
        if (::geteuid() != 0) {
            QSKIP("needs root: files of another user");
        }
        const QString baza = katalog.filePath(QStringLiteral("obce-%1").arg(QTest::currentDataTag()));
        const QString folder =
            baza + (przezHome ? "/dom/.local/state/veltra-config-tool" : "/stan/veltra-config-tool");
        const QByteArray linia = TDziennikRamek::LiniaUwagi("2020-01-01T00:00:00.000+01:00", "jeden bieg");
        for (const char* plik :
             {"ramki-20200101-000000-000-1.log", "ramki-20200101-000000-000-2.log", "ostatni-raport.json"}) {
            Plik(folder, plik, linia);
        }
        // The named path, whether folder or file, is chowned to 65534, the uid the manifest must
        // report.
        QVERIFY(::chown(QFile::encodeName(baza + "/" + obcy).constData(), 65534, 65534) == 0);
        // When the foreign path is the state folder itself, every file in it is chowned too, so
        // folder and contents all belong to the other user.
        for (const QString& f : QDir(folder).entryList(QDir::Files)) {
            if (obcy == folder.mid(baza.size() + 1)) {
                QVERIFY(::chown(QFile::encodeName(folder + "/" + f).constData(), 65534, 65534) == 0);
            }
        }
        QProcessEnvironment env = Srodowisko();
        // In the HOME case XDG_STATE_HOME is removed, so the program must find the state folder
        // under HOME/.local/state, as after su.
        if (przezHome) {
            env.remove("XDG_STATE_HOME");
            env.insert("HOME", baza + "/dom");
        } else {
            env.insert("XDG_STATE_HOME", baza + "/stan");
        }
        const QString zip = baza + "/pakiet.zip";
        const TWynik w = Uruchom(CLI_EXE, {"bundle", zip}, env);
        QVERIFY2(w.kod == 0, w.bledy.constData());
        const QStringList pliki =
            QString::fromUtf8(Uruchom("unzip", {"-Z1", zip}).wyjscie).split('\n', Qt::SkipEmptyParts);
        // Only entries taken from the state folder are compared; the rest of the bundle comes from
        // elsewhere.
        QStringList zeStanu = pliki.filter(QRegularExpression("^(frame-logs/|last-report)"));
        QCOMPARE(zeStanu, wpisy);
        const QString manifest = QString::fromUtf8(Uruchom("unzip", {"-p", zip, "manifest.txt"}).wyjscie);
        // The manifest must give the full skipped path and the uid, and exactly one path is
        // reported even when the folder and its files are all foreign.
        const QString pominiety =
            QStringLiteral("not included: %1/%2: belongs to another user (uid 65534)").arg(baza, obcy);
        QVERIFY2(manifest.contains(pominiety), qPrintable(manifest));
        QCOMPARE(manifest.count("not included: "), 1);
    }

    // BRAK and LINK are placeholders, replaced in the test by a folder that never exists and by a
    // symlink to a file holding "cel".
    void bledy_data() {
        QTest::addColumn<QStringList>("argumenty");
        QTest::addColumn<int>("kod");
        QTest::addColumn<QString>("komunikat");
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("missing folder") << QStringList{"bundle", "BRAK/pakiet.zip"} << 1
                                        << "BRAK does not exist; it is not made" << QByteArray();
        QTest::newRow("missing folder, --json")
            << QStringList{"bundle", "--json", "BRAK/pakiet.zip"} << 1 << "does not exist"
            << QByteArray(R"({"error":{"code":"file")");
        // Even with --force, a symbolic link at the target is refused.
        QTest::newRow("a link in its place")
            << QStringList{"bundle", "--force", "LINK"} << 1 << "symbolic link" << QByteArray();
        // A missing or extra file argument is a usage error, exit 2.
        QTest::newRow("no file") << QStringList{"bundle"} << 2 << "usage: veltra-cli bundle FILE.zip"
                                 << QByteArray();
        QTest::newRow("two files") << QStringList{"bundle", "a.zip", "b.zip"} << 2 << "usage" << QByteArray();
    }

    // A file the bundle cannot be written to: nothing is made, not even a folder, and the path is named.
    void bledy() {
        QFETCH(QStringList, argumenty);
        QFETCH(int, kod);
        QFETCH(QString, komunikat);
        QFETCH(QByteArray, json);
        const QString brak = katalog.filePath("brak");
        const QString link = katalog.filePath("link.zip");
        const QString cel = katalog.filePath("cel");
        // Removes the link a previous row made, since QFile::link fails when the name already
        // exists.
        QFile::remove(link);
        Czytaj(cel);
        {
            QFile f(cel);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("cel");
        }
        QVERIFY(QFile::link(cel, link));
        argumenty.replaceInStrings("BRAK", brak);
        argumenty.replaceInStrings("LINK", link);
        komunikat.replace("BRAK", brak);
        const TWynik w = Uruchom(CLI_EXE, argumenty, Srodowisko());
        QCOMPARE(w.kod, kod);
        QVERIFY2(w.bledy.contains(komunikat.toUtf8()), w.bledy.constData());
        QVERIFY2(json.isEmpty() ? w.wyjscie.isEmpty() : w.wyjscie.startsWith(json), w.wyjscie.constData());
        // The missing folder must still not exist and the link's target must keep "cel", so
        // nothing was created or written through the link.
        QVERIFY(!QFileInfo::exists(brak));
        QCOMPARE(Czytaj(cel), QByteArray("cel"));
    }
};

QTEST_GUILESS_MAIN(TestPakiet)
#include "test_pakiet.moc"
