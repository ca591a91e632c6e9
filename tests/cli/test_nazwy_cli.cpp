// `name` and the names `sensors` shows, each a run of the real veltra-cli of its own, against a simulated hub
// on a real pseudo-terminal: a name one run keeps, the next run shows, for that hub only; naming sends the
// hub nothing but reads.

#include "hubsim.h"
#include "proces_cli.h"
#include "stale.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/stat.h>

namespace {

constexpr int LIMIT_MS = 40000;

QString Opis(const TWynik& w) {
    return QStringLiteral("exit %1\nstdout: %2\nstderr: %3")
        .arg(w.kod)
        .arg(QString::fromUtf8(w.wyjscie), QString::fromUtf8(w.bledy));
}

// The name each sensor of a `sensors --json` list shows; a null name as "(null)".
QMap<int, QString> Nazwy(const TWynik& w) {
    QMap<int, QString> nazwy;
    for (const QJsonValue& c : w.json()["sensors"].toArray()) {
        const QJsonValue n = c.toObject()["name"];
        nazwy.insert(c.toObject()["serial"].toInt(), n.isNull() ? QStringLiteral("(null)") : n.toString());
    }
    return nazwy;
}

} // namespace

class TestNazwyCli : public QObject {
    Q_OBJECT

    QTemporaryDir katalog;
    QString port, dane;
    std::unique_ptr<hubsim::Hub> hub;
    std::unique_ptr<hubsim::PtyEndpoint> pty;

    TWynik Cli(const QStringList& argumenty) {
        return UruchomCli(QStringList{"--port", port, "--timeout", "200"} + argumenty, LIMIT_MS,
                          {QStringLiteral("XDG_DATA_HOME=") + dane});
    }
    QString Plik(uint32_t nr) const {
        return dane + QStringLiteral("/veltra-config-tool/nazwy/%1.json").arg(nr);
    }

    // Only reads reached the hub: the identity, the radio memory, readings.
    void TylkoOdczyty() {
        for (const hubsim::LoggedRequest& r : hub->requests()) {
            const QByteArray b(reinterpret_cast<const char*>(r.bytes.data()), int(r.bytes.size()));
            const QByteArray polecenie = b.mid(1, 2).toHex(' ');
            QVERIFY2(polecenie == "4a ab" || polecenie == "46 31" || polecenie == "46 30",
                     polecenie.constData());
        }
        QVERIFY(hub->netWrites().empty());
        QCOMPARE(hub->restarts(), 0);
    }

  private slots:
    void init() {
        port = katalog.filePath(QStringLiteral("hub"));
        dane = katalog.filePath(QStringLiteral("dane-%1").arg(QTest::currentTestFunction()));
        hub = std::make_unique<hubsim::Hub>(NR_HUBA, SOFT_HUBA, 1);
        hub->addSensor({.serial = 4711, .value = 234, .humidity = 55});
        hub->addSensor({.serial = 42, .value = 12, .humidity = 40});
        pty = std::make_unique<hubsim::PtyEndpoint>(hub.get(), port.toStdString());
    }
    void cleanup() {
        pty.reset();
        hub.reset();
    }

    // A name kept by one run is shown by the next, in JSON and as the text list's last column; an empty text
    // removes it. The hub gets reads only, and the names stay its own: another hub on the same port, with
    // sensors of the same serial numbers, shows none of them.
    void nazwaOdRunDoRunu() {
        TWynik w = Cli({"--json", "name", "4711", "  Chłodnia\t2 "});
        QVERIFY2(w.kod == 0, qPrintable(Opis(w)));
        QCOMPARE(w.json(), (QJsonObject{{"hub", double(NR_HUBA)}, {"sensor", 4711}, {"name", "Chłodnia 2"}}));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(Plik(NR_HUBA)).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 07777), 0600);
        QVERIFY2(Cli({"name", "42", "Biuro"}).kod == 0, "second name");

        w = Cli({"--json", "sensors"});
        QVERIFY2(w.kod == 0, qPrintable(Opis(w)));
        QCOMPARE(Nazwy(w), (QMap<int, QString>{{4711, "Chłodnia 2"}, {42, "Biuro"}}));
        w = Cli({"sensors"});
        QVERIFY2(w.kod == 0, qPrintable(Opis(w)));
        const QStringList linie = QString::fromUtf8(w.wyjscie).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(linie.size(), 2);
        QCOMPARE(linie[0].section('\t', 0, 0), QStringLiteral("4711"));
        QCOMPARE(linie[0].section('\t', -1), QStringLiteral("Chłodnia 2"));

        w = Cli({"--json", "name", "42", ""});
        QVERIFY2(w.kod == 0, qPrintable(Opis(w)));
        QVERIFY(w.json()["name"].isNull());
        w = Cli({"sensors"});
        QCOMPARE(QString::fromUtf8(w.wyjscie).split('\n', Qt::SkipEmptyParts).value(1).section('\t', -1),
                 QStringLiteral("-"));
        TylkoOdczyty();

        hub->setSerial(NR_HUBA + 1);
        w = Cli({"--json", "sensors"});
        QVERIFY2(w.kod == 0, qPrintable(Opis(w)));
        QCOMPARE(Nazwy(w), (QMap<int, QString>{{4711, "(null)"}, {42, "(null)"}}));
    }

    void odmowy_data() {
        QTest::addColumn<QStringList>("argumenty");
        QTest::addColumn<bool>("cicha");
        QTest::addColumn<int>("kod");
        QTest::addColumn<QString>("powod");
        QTest::newRow("czujnik spoza rejestratora")
            << QStringList{"name", "815", "Hala"} << false << 1 << "not registered in hub 12345";
        QTest::newRow("rejestrator milczy") << QStringList{"name", "4711", "Hala"} << true << 1 << "no-reply";
        QTest::newRow("numer 0") << QStringList{"name", "0", "Hala"} << false << 2 << "1 to 65534";
        QTest::newRow("numer 65535") << QStringList{"name", "65535", "Hala"} << false << 2 << "1 to 65534";
        QTest::newRow("bez tekstu") << QStringList{"name", "4711"} << false << 2 << "usage";
        QTest::newRow("za dluga") << QStringList{"name", "4711", QString(101, 'x')} << false << 1
                                  << "at most 100";
    }

    // A name that cannot be kept is refused and no file is written.
    void odmowy() {
        QFETCH(QStringList, argumenty);
        QFETCH(bool, cicha);
        QFETCH(int, kod);
        QFETCH(QString, powod);
        hub->setSilent(cicha);
        const TWynik w = Cli(argumenty);
        QVERIFY2(w.kod == kod && QString::fromUtf8(w.bledy).contains(powod), qPrintable(Opis(w)));
        QVERIFY(!QFileInfo::exists(Plik(NR_HUBA)));
        TylkoOdczyty();
    }

    // The name of a sensor the hub no longer lists can still be removed.
    void usuniecieNazwyUsunietego() {
        QVERIFY(Cli({"name", "4711", "Stara chłodnia"}).kod == 0);
        hub->removeSensor(4711);
        const TWynik w = Cli({"name", "4711", ""});
        QVERIFY2(w.kod == 0, qPrintable(Opis(w)));
        QFile f(Plik(NR_HUBA));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(!f.readAll().contains("4711"));
    }

    // A name is taken in without what would command a terminal or reorder text, and a name that starts
    // with '-' is given after "--": `sensors` prints what was kept and nothing else.
    void nazwaJakWpisana_data() {
        QTest::addColumn<QStringList>("argumenty");
        QTest::addColumn<QString>("nazwa");
        QTest::newRow("terminal escapes")
            << QStringList{"name", "4711", QStringLiteral("\x1b]0;pwned\x07\x1b[2J\x1b[31mHala\u009b0m")}
            << "]0;pwned[2J[31mHala0m";
        QTest::newRow("right-to-left override")
            << QStringList{"name", "4711", QStringLiteral("Hala \u202Egpj.exe\u2066x\u2069")}
            << "Hala gpj.exex";
        QTest::newRow("after --") << QStringList{"name", "4711", "--", "-Chłodnia"} << "-Chłodnia";
        QTest::newRow("-- before the sensor") << QStringList{"name", "--", "4711", "--json"} << "--json";
        QTest::newRow("emoji and CJK kept") << QStringList{"name", "4711", QStringLiteral("冷库 \U0001F9CA")}
                                            << QStringLiteral("冷库 \U0001F9CA");
    }
    void nazwaJakWpisana() {
        QFETCH(QStringList, argumenty);
        QFETCH(QString, nazwa);
        TWynik w = Cli(argumenty);
        QVERIFY2(w.kod == 0, qPrintable(Opis(w)));
        w = Cli({"sensors"});
        QVERIFY2(w.kod == 0, qPrintable(Opis(w)));
        const QString tekst = QString::fromUtf8(w.wyjscie);
        QCOMPARE(tekst.split('\n', Qt::SkipEmptyParts).value(0).section('\t', -1), nazwa);
        for (const QChar z : tekst) {
            QVERIFY2(z == QLatin1Char('\n') || z == QLatin1Char('\t') || z.category() != QChar::Other_Control,
                     qPrintable(QString::number(z.unicode(), 16)));
        }
        QVERIFY(!tekst.contains(QChar(0x202E)) && !tekst.contains(QChar(0x2066)));
        TylkoOdczyty();
    }

    // A save that cannot make its lock file names the cause (a full disk, a read-only file system) instead
    // of blaming another program and asking to try again; the folder is a tmpfs in a mount namespace.
    void blokadaBezMiejsca_data() {
        QTest::addColumn<QString>("przygotowanie");
        QTest::addColumn<QString>("przyczyna");
        const QString folder =
            QStringLiteral("mkdir -p \"$D/veltra-config-tool/nazwy\" && chmod -R 700 \"$D\"");
        QTest::newRow("full disk") << folder + QStringLiteral(
                                                   " && { head -c 1M /dev/zero > \"$D/pelny\" || true; }")
                                   << "No space left on device";
        QTest::newRow("read-only") << folder + QStringLiteral(" && mount -o remount,ro \"$D\"")
                                   << "Read-only file system";
    }
    void blokadaBezMiejsca() {
        QFETCH(QString, przygotowanie);
        QFETCH(QString, przyczyna);
        if (!MoznaMontowacTmpfs()) {
            QSKIP("no mount namespace with a tmpfs can be made here (needs root)");
        }
        QVERIFY(QDir().mkpath(dane));
        const TWynik w = UruchomCliNaTmpfs(dane, przygotowanie,
                                           {"--port", port, "--timeout", "200", "name", "4711", "Hala"},
                                           LIMIT_MS, {QStringLiteral("XDG_DATA_HOME=") + dane});
        QVERIFY2(w.kod == 1, qPrintable(Opis(w)));
        const QString bledy = QString::fromUtf8(w.bledy);
        QVERIFY2(bledy.contains(przyczyna) && bledy.contains(QStringLiteral("lock")), qPrintable(Opis(w)));
        QVERIFY2(!bledy.contains(QStringLiteral("another program")) &&
                     !bledy.contains(QStringLiteral("try again")),
                 qPrintable(Opis(w)));
    }

    // A names file that is not one: `sensors` lists without names and says why; `name` keeps it aside.
    void uszkodzonyPlik() {
        QVERIFY(QDir().mkpath(QFileInfo(Plik(NR_HUBA)).path()));
        QFile f(Plik(NR_HUBA));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{\"hub\": 12345, \"names\": {\"4711\": ");
        f.close();
        TWynik w = Cli({"--json", "sensors"});
        QVERIFY2(w.kod == 0, qPrintable(Opis(w)));
        QCOMPARE(Nazwy(w), (QMap<int, QString>{{4711, "(null)"}, {42, "(null)"}}));
        QVERIFY2(w.bledy.contains("no names are shown"), qPrintable(Opis(w)));

        w = Cli({"name", "42", "Biuro"});
        QVERIFY2(w.kod == 0 && w.bledy.contains("kept as"), qPrintable(Opis(w)));
        const QStringList odlozone =
            QDir(QFileInfo(Plik(NR_HUBA)).path()).entryList({QStringLiteral("12345.json.uszkodzony-*")});
        QCOMPARE(odlozone.size(), 1);
        QCOMPARE(Nazwy(Cli({"--json", "sensors"})), (QMap<int, QString>{{4711, "(null)"}, {42, "Biuro"}}));
    }
};

QTEST_GUILESS_MAIN(TestNazwyCli)

#include "test_nazwy_cli.moc"
