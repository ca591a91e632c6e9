// What the real veltra-cli says when it cannot do what it was asked: each cause in its own words and exit
// status, the same as {"error": {"code", "message"}} on standard output with --json, and nothing sent to the
// simulated hub behind the pseudo-terminal. Run as nobody when started as root (jako_nobody.sh): root opens
// any device file and so never meets missing rights.

#include "hubsim.h"
#include "komunikacja.h"
#include "porty.h"
#include "powod_portu.h"
#include "proces.h"
#include "stale.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString Program() {
    const QString zSkryptu = qEnvironmentVariable("TEST_VELTRA_CLI");
    return zSkryptu.isEmpty() ? QStringLiteral(CLI_EXE) : zSkryptu;
}

struct TWynik : TWynikProcesu {
    QString Opis() const {
        return QStringLiteral("exit %1\nstdout: %2\nstderr: %3")
            .arg(kod)
            .arg(QString::fromUtf8(wyjscie), QString::fromUtf8(bledy));
    }
};

TWynik Uruchom(const QStringList& argumenty) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VELTRA_NO_SYSTEM_PORTS", "1");
    TWynik w;
    static_cast<TWynikProcesu&>(w) = UruchomProces(Program(), argumenty, env, 30000);
    return w;
}

} // namespace

class TestBledyCli : public QObject {
    Q_OBJECT

    QTemporaryDir katalog;
    std::unique_ptr<hubsim::Hub> hub;
    std::unique_ptr<hubsim::PtyEndpoint> pty;
    std::unique_ptr<QSerialPort> trzymany;
    std::function<void()> napraw;
    QString port;

    QStringList Wstaw(QStringList argumenty) const {
        for (QString& a : argumenty) {
            a.replace(QLatin1String("{port}"), port).replace(QLatin1String("{dir}"), katalog.path());
        }
        return argumenty;
    }

    // Makes the port unusable in the named way; false when this run cannot.
    bool Zepsuj(const QString& jak) {
        if (jak == QLatin1String("prawa")) {
            const QByteArray urzadzenie = QFile::encodeName(QFile::symLinkTarget(port));
            struct stat st {};
            if (::stat(urzadzenie.constData(), &st) != 0 || ::chmod(urzadzenie.constData(), 0) != 0) {
                return false;
            }
            napraw = [urzadzenie, tryb = st.st_mode & 07777] { ::chmod(urzadzenie.constData(), tryb); };
        } else if (jak == QLatin1String("zajety")) {
            // Held the way any program that opened it holds it: the serial library's lock and exclusive mode.
            trzymany = std::make_unique<QSerialPort>(port);
            return trzymany->open(QIODevice::ReadWrite);
        }
        return true;
    }

  private slots:
    void initTestCase() {
        QVERIFY(katalog.isValid());
        port = katalog.filePath(QStringLiteral("hub0"));
    }

    void init() {
        hub = std::make_unique<hubsim::Hub>(NR_HUBA, SOFT_HUBA, 1);
        pty = std::make_unique<hubsim::PtyEndpoint>(hub.get(), port.toStdString());
    }

    void cleanup() {
        if (napraw) {
            napraw();
            napraw = {};
        }
        trzymany.reset();
        pty.reset();
        hub.reset();
    }

    void bledy_data() {
        QTest::addColumn<QString>("jak");
        QTest::addColumn<QStringList>("argumenty");
        QTest::addColumn<int>("wyjscie");
        QTest::addColumn<QString>("kod");
        QTest::addColumn<QString>("komunikat");
        const QStringList naPorcie{"--port", "{port}", "--timeout", "200"};
        QTest::newRow("port, ktorego nie ma")
            << "" << QStringList{"--port", "{dir}/ttyUSB9", "info"} << 1 << "no-such-port"
            << "info: no serial port {dir}/ttyUSB9: nothing is connected there";
        QTest::newRow("port bez praw") << "prawa" << naPorcie + QStringList{"sensors"} << 1 << "permission"
                                       << "sensors: no permission to open the serial port {port}: ";
        QTest::newRow("port zajety") << "zajety" << naPorcie + QStringList{"info"} << 1 << "busy"
                                     << "info: the serial port {port} is busy: ";
        QTest::newRow("raport w folderze, ktorego nie ma")
            << "" << naPorcie + QStringList{"report", "{dir}/brak/raport.pdf"} << 1 << "no-folder"
            << "report: the folder {dir}/brak does not exist, so {dir}/brak/raport.pdf cannot be written";
        QTest::newRow("CSV w folderze, ktorego nie ma")
            << "" << naPorcie + QStringList{"report", "{dir}/brak/glebiej/raport.csv"} << 1 << "no-folder"
            << "the folder {dir}/brak/glebiej does not exist";
        QTest::newRow("dziennik w folderze, ktorego nie ma")
            << "" << naPorcie + QStringList{"--log", "{dir}/brak/ramki.log", "info"} << 1 << "no-folder"
            << "--log {dir}/brak/ramki.log: the folder {dir}/brak does not exist";
        QTest::newRow("nieznana opcja") << "" << naPorcie + QStringList{"info", "--fast"} << 2 << "usage"
                                        << "unknown option '--fast'";
        QTest::newRow("zla liczba po =")
            << "" << QStringList{"--port={port}", "--timeout=abc", "info"} << 2 << "usage"
            << "--timeout: 'abc' is not a whole number from 1 to 60000";
        QTest::newRow("flaga z wartoscia") << "" << naPorcie + QStringList{"--set=1", "clock"} << 2 << "usage"
                                           << "--set takes no value";
        QTest::newRow("pusty port po =") << "" << QStringList{"--port=", "info"} << 2 << "usage"
                                         << "--port needs a device";
        QTest::newRow("bez komendy") << "" << naPorcie << 2 << "usage"
                                     << "no command given";
        QTest::newRow("opcja innej komendy")
            << "" << naPorcie + QStringList{"info", "--pan", "3"} << 2 << "usage"
            << "--pan belongs to the net command";
    }

    // Each failure twice: as text (stdout empty) and with --json (the same line on stderr, the document on
    // stdout). The hub hears nothing, and no folder is made for a path the user named.
    void bledy() {
        QFETCH(QString, jak);
        QFETCH(QStringList, argumenty);
        QFETCH(int, wyjscie);
        QFETCH(QString, kod);
        QFETCH(QString, komunikat);
        if (jak == QLatin1String("prawa") && ::geteuid() == 0) {
            QSKIP("root opens any device file; jako_nobody.sh runs this as nobody");
        }
        QVERIFY2(Zepsuj(jak), qPrintable(jak));
        komunikat = Wstaw({komunikat}).first();
        const QString brak = katalog.filePath(QStringLiteral("brak"));
        // With --json, report prints its data instead of writing FILE: there is no file to refuse.
        const bool tylkoTekst = argumenty.contains(QStringLiteral("report"));
        for (const bool json : {false, true}) {
            if (json && tylkoTekst) {
                break;
            }
            const TWynik w = Uruchom(Wstaw(argumenty) + (json ? QStringList{"--json"} : QStringList{}));
            QVERIFY2(w.kod == wyjscie, qPrintable(w.Opis()));
            QVERIFY2(QString::fromUtf8(w.bledy).contains(komunikat), qPrintable(w.Opis()));
            if (!json) {
                QVERIFY2(w.wyjscie.isEmpty(), qPrintable(w.Opis()));
                continue;
            }
            QJsonParseError blad{};
            const QJsonDocument d = QJsonDocument::fromJson(w.wyjscie, &blad);
            QVERIFY2(blad.error == QJsonParseError::NoError && d.isObject(), qPrintable(w.Opis()));
            QCOMPARE(d.object().keys(), QStringList{"error"});
            const QJsonObject b = d.object()["error"].toObject();
            QCOMPARE(b["code"].toString(), kod);
            QVERIFY2(b["message"].toString().contains(komunikat), qPrintable(w.Opis()));
            QVERIFY2(!b["message"].toString().startsWith(QLatin1String("veltra-cli:")), qPrintable(w.Opis()));
        }
        QCOMPARE(hub->requestCount(), size_t(0));
        QVERIFY(!QFileInfo::exists(brak));
    }

    // A port the program cannot use names its fix in the words the port check gives (the group on this
    // system, the program that holds it).
    void radaDlaPortu_data() {
        QTest::addColumn<QString>("jak");
        QTest::addColumn<TPowodPortu>("powod");
        QTest::newRow("bez praw") << "prawa" << TPowodPortu::BrakUprawnien;
        QTest::newRow("zajety") << "zajety" << TPowodPortu::Zajety;
    }

    void radaDlaPortu() {
        QFETCH(QString, jak);
        QFETCH(TPowodPortu, powod);
        if (jak == QLatin1String("prawa") && ::geteuid() == 0) {
            QSKIP("root opens any device file; jako_nobody.sh runs this as nobody");
        }
        QVERIFY(Zepsuj(jak));
        qputenv("VELTRA_PORTS", port.toLocal8Bit());
        PodajNazwyPortow();
        const QString rada = OpisPowoduPortuPoAngielsku(powod, NazwaPortu(IndeksPortu(port)));
        QVERIFY(!rada.isEmpty());
        const TWynik w = Uruchom({"--port", port, "--timeout", "200", "info"});
        QVERIFY2(w.kod == 1, qPrintable(w.Opis()));
        QVERIFY2(QString::fromUtf8(w.bledy).contains(rada), qPrintable(w.Opis()));
        // One language per output: the command line's is English, without the wizard's Polish sentence.
        QVERIFY2(!QString::fromUtf8(w.bledy).contains(QRegularExpression("[^\\x00-\\x7f]")),
                 qPrintable(w.Opis()));
        // The link's own words for an open that failed are what this replaces.
        QVERIFY2(!w.bledy.contains("open-failed"), qPrintable(w.Opis()));
        QCOMPARE(hub->requestCount(), size_t(0));
    }

    void przyjete_data() {
        QTest::addColumn<QStringList>("argumenty");
        QTest::newRow("--port=") << QStringList{"--port={port}", "--timeout=200", "--json", "info"};
        QTest::newRow("--port osobno")
            << QStringList{"--json", "--port", "{port}", "--timeout", "200", "info"};
        QTest::newRow("--log w folderze, ktory jest")
            << QStringList{"--port", "{port}", "--log={dir}/ramki.log", "--log-secrets", "--json", "info"};
    }

    // The forms that must work do, and reach the hub.
    void przyjete() {
        QFETCH(QStringList, argumenty);
        const TWynik w = Uruchom(Wstaw(argumenty));
        QVERIFY2(w.kod == 0, qPrintable(w.Opis()));
        QCOMPARE(QJsonDocument::fromJson(w.wyjscie).object()["serial"].toDouble(), double(NR_HUBA));
        QVERIFY(hub->requestCount() > 0);
    }

    void wersja() {
        const TWynik w = Uruchom({"--version"});
        QCOMPARE(w.kod, 0);
        QVERIFY2(w.wyjscie.startsWith("veltra-cli " VELTRA_WERSJA " "), qPrintable(w.Opis()));
        QVERIFY(w.bledy.isEmpty());
    }
};

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    TestBledyCli test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_bledy_cli.moc"
