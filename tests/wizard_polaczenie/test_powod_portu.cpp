/*
 * Checks that a listed port which cannot be opened gets the same reason from the probe thread,
 * from SprawdzPort, from the command-line companion's JSON port list and from the line under the
 * wizard's USB status. Each row puts a simulated hub behind a pty whose link sits in a temporary
 * directory, lists it through VELTRA_PORTS, breaks it with Zepsuj and checks that no request
 * reached the hub. The undo that Zepsuj returns then repairs the port, and the next probe or
 * wizard retry must find the hub. In the busy case, this same executable, started with --trzymaj,
 * holds the port.
 */
#include "etykieta_link.h"
#include "hubsim.h"
#include "katalog_wynikow.h"
#include "klik.h"
#include "komunikacja.h"
#include "kontekst_kreatora.h"
#include "kontrolka.h"
#include "okno_kreatora.h"
#include "porty.h"
#include "powod_portu.h"
#include "szukanie_rejestratora.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QSerialPort>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

#include <iostream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Upper bound, in milliseconds, for each wait on the wizard's labels and buttons.
constexpr int CZAS_MS = 15000;

// Holds a port open from a process of its own until its standard input closes.
int TrzymajPort(const QString& sciezka) {
    QSerialPort port(sciezka);
    if (!port.open(QIODevice::ReadWrite)) {
        // A failed open writes its reason to stderr and returns 1; Zepsuj puts that text into its
        // failure message.
        std::cerr << qPrintable(port.errorString()) << std::endl;
        return 1;
    }
    // Printed only after the open succeeds; Zepsuj waits for this word, so the port is held before
    // the probe runs.
    std::cout << "TRZYMAM" << std::endl;
    std::string linia;
    // Reads until end of input, which comes when the parent closes its write channel; until then
    // the port stays open.
    while (std::getline(std::cin, linia)) {
    }
    return 0;
}

} // namespace

// Why a listed port could not be used, as the USB scan page and the link tell it. Root opens any device
// file, so CTest runs this as an unprivileged user; as root the rights case skips.
class TestPowodPortu : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();

    void powodySondy_data();
    void powodySondy();
    void wierszPodStatusem_data();
    void wierszPodStatusem();

  private:
    QString DodajPort(hubsim::Hub* hub);
    // Makes the port unusable in the named way; returns the undo, or fails the test.
    std::function<void()> Zepsuj(const QString& jak, const QString& sciezka);

    // Holds the port links for the whole run.
    QTemporaryDir katalog;
    std::vector<std::unique_ptr<hubsim::Hub>> huby;
    // Owns each row's pty endpoints; cleanup clears them.
    std::vector<std::unique_ptr<hubsim::PtyEndpoint>> porty;
    // The process holding the port in the busy case; null in the other rows.
    std::unique_ptr<QProcess> trzymacz;
    // Every path added so far; DodajPort joins them into VELTRA_PORTS.
    QStringList sciezki;
    std::unique_ptr<TFkomunikacja> kom;
};

void TestPowodPortu::initTestCase() {
    QVERIFY(katalog.isValid());
    // The device links live here; another user must be able to pass through.
    QVERIFY(QFile::setPermissions(katalog.path(), QFile::permissions(katalog.path()) | QFile::ExeOther |
                                                      QFile::ReadOther | QFile::ExeGroup | QFile::ReadGroup));
    // Set for the whole run; child QProcesses such as the companion inherit the environment by
    // default.
    qputenv("VELTRA_NO_SYSTEM_PORTS", "1");
}

void TestPowodPortu::init() {
    // A fresh comms object per row; the three fields are set before UstawParametry is called.
    kom = std::make_unique<TFkomunikacja>();
    kom->timeoutStand = 100;
    kom->ReadInterval = 30;
    kom->PauzaBleduMs = 5;
    kom->UstawParametry();
}

void TestPowodPortu::cleanup() {
    // Closing the holder's input ends its read loop, so it exits and releases the port before the
    // next row.
    if (trzymacz) {
        trzymacz->closeWriteChannel();
        trzymacz->waitForFinished(5000);
        trzymacz.reset();
    }
    kom.reset();
    porty.clear();
    huby.clear();
    // Emptied so the next row's VELTRA_PORTS lists only its own paths.
    sciezki.clear();
}

QString TestPowodPortu::DodajPort(hubsim::Hub* hub) {
    // Static, so names keep counting across rows (port0, port1, …) and no row reuses a link name
    // an earlier row created or removed.
    static int licznik = 0;
    const QString sciezka = katalog.filePath(QStringLiteral("port%1").arg(licznik++));
    porty.push_back(std::make_unique<hubsim::PtyEndpoint>(hub, sciezka.toStdString()));
    sciezki << sciezka;
    // All paths joined by ':', e.g. "<dir>/port0:<dir>/port1" in wierszPodStatusem;
    // PodajNazwyPortow is called only after the variable changes.
    qputenv("VELTRA_PORTS", sciezki.join(QLatin1Char(':')).toLocal8Bit());
    PodajNazwyPortow();
    return sciezka;
}

std::function<void()> TestPowodPortu::Zepsuj(const QString& jak, const QString& sciezka) {
    if (jak == QLatin1String("prawa")) {
        // The path is a link; the rights are taken from the device it points to, not from the
        // link.
        const std::string urzadzenie = QFile::symLinkTarget(sciezka).toStdString();
        struct stat st {};
        // stat comes first to save the mode; chmod 0 leaves owner, group and others no rights at
        // all.
        if (::stat(urzadzenie.c_str(), &st) != 0 || ::chmod(urzadzenie.c_str(), 0) != 0) {
            QTest::qFail("cannot take the rights away from the device", __FILE__, __LINE__);
            return {};
        }
        // The undo restores the saved mode masked with 07777: the permission, setuid, setgid and
        // sticky bits without the file type bits.
        return [urzadzenie, tryb = st.st_mode & 07777] { ::chmod(urzadzenie.c_str(), tryb); };
    }
    if (jak == QLatin1String("zajety")) {
        trzymacz = std::make_unique<QProcess>();
        // Runs this test binary again; main hands --trzymaj to TrzymajPort.
        trzymacz->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--trzymaj"), sciezka});
        // Fails unless the holder prints TRZYMAM within 5 s; its stderr becomes the failure
        // message.
        if (!trzymacz->waitForReadyRead(5000) || !trzymacz->readAll().startsWith("TRZYMAM")) {
            QTest::qFail(qPrintable(QString::fromLocal8Bit(trzymacz->readAllStandardError())), __FILE__,
                         __LINE__);
            return {};
        }
        // trzymacz stays set after this undo, so cleanup repeats the same steps on a finished
        // process.
        return [this] {
            trzymacz->closeWriteChannel();
            trzymacz->waitForFinished(5000);
        };
    }
    // Any other value, such as "zniknal", removes the link and returns an empty function: there is
    // nothing to repair.
    QFile::remove(sciezka);
    return {};
}

void TestPowodPortu::powodySondy_data() {
    QTest::addColumn<QString>("jak");
    QTest::addColumn<TPowodPortu>("powod");
    QTest::addColumn<QString>("nazwa");
    QTest::newRow("bez praw") << "prawa" << TPowodPortu::BrakUprawnien << "permission";
    QTest::newRow("trzymany przez inny proces") << "zajety" << TPowodPortu::Zajety << "busy";
    QTest::newRow("zniknal") << "zniknal" << TPowodPortu::Zniknal << "no-such-port";
}

void TestPowodPortu::powodySondy() {
    QFETCH(QString, jak);
    if (jak == QLatin1String("prawa") && ::geteuid() == 0) {
        QSKIP("root opens any device file; run as an unprivileged user");
    }
    QFETCH(TPowodPortu, powod);
    QFETCH(QString, nazwa);
    // 4321 is the number the repaired probe must report in FWynik.
    hubsim::Hub hub(4321);
    const QString sciezka = DodajPort(&hub);
    const auto napraw = Zepsuj(jak, sciezka);
    // QTest::qFail in Zepsuj only records the failure, so the row stops here by hand.
    if (QTest::currentTestFailed()) {
        return;
    }
    WatekWizard sonda(WatekWizard::TRYB_USB, WatekWizard::ADRES_SZUKANIA,
                      {IndeksPortu(sciezka), PREDKOSC_115200});
    sonda.Execute(*kom);
    // FWynik stays 0 while the port is broken; after the repair it becomes 4321.
    QCOMPARE(sonda.FWynik, 0u);
    QCOMPARE(sonda.Fpowod, powod);
    QCOMPARE(SprawdzPort(IndeksPortu(sciezka)), powod);
    // The code the command-line companion gives a port it cannot use for this reason.
    QCOMPARE(KodWyniku(WynikPowoduPortu(powod)), nazwa);
    // The reason is found before any request goes out: the hub counted none.
    QCOMPARE(hub.requestCount(), size_t(0));

    // The command-line companion names the port's trouble too, in its own language.
    QProcess cli;
    QVERIFY2(qEnvironmentVariableIsSet("TEST_VELTRA_CLI"), "jako_nobody.sh names the companion to run");
    cli.start(qEnvironmentVariable("TEST_VELTRA_CLI"), {QStringLiteral("--json"), QStringLiteral("ports")});
    QVERIFY(cli.waitForFinished(10000));
    QCOMPARE(cli.exitCode(), 0);
    const QJsonArray lista =
        QJsonDocument::fromJson(cli.readAllStandardOutput()).object()[QStringLiteral("ports")].toArray();
    // Only the one port this row added is expected in the list.
    QCOMPARE(lista.size(), 1);
    const QString opis = OpisPowoduPortuPoAngielsku(powod, NazwaPortu(IndeksPortu(sciezka)));
    QCOMPARE(lista[0].toObject()[QStringLiteral("reason")].toString(), opis);
    // The English description is empty exactly for Zniknal, so a vanished port's JSON reason is
    // empty too.
    QCOMPARE(opis.isEmpty(), powod == TPowodPortu::Zniknal);
    // Only the rights and busy rows have an undo; the vanished row ends here.
    if (napraw) {
        napraw();
        // The same probe object, run again, now finds hub 4321 and no reason.
        QCOMPARE(SprawdzPort(IndeksPortu(sciezka)), TPowodPortu::Brak);
        sonda.Execute(*kom);
        QCOMPARE(sonda.FWynik, 4321u);
        QCOMPARE(sonda.Fpowod, TPowodPortu::Brak);
    }
}

void TestPowodPortu::wierszPodStatusem_data() {
    QTest::addColumn<QString>("jak");
    QTest::addColumn<QString>("wiersz");
    QTest::newRow("bez praw")
        << "prawa"
        << "Brak uprawnień do portu %1. Dodaj użytkownika do grupy %2 i zaloguj się ponownie.";
    QTest::newRow("trzymany przez inny proces") << "zajety"
                                                << "Port %1 jest zajęty przez inny program.";
}

void TestPowodPortu::wierszPodStatusem() {
    QFETCH(QString, jak);
    if (jak == QLatin1String("prawa") && ::geteuid() == 0) {
        QSKIP("root opens any device file; run as an unprivileged user");
    }
    QFETCH(QString, wiersz);
    // A silent hub on the first port, so the scan also meets a port that does not answer.
    hubsim::Hub cichy(1);
    cichy.setSilent(true);
    hubsim::Hub hub(4321);
    DodajPort(&cichy);
    const QString sciezka = DodajPort(&hub);
    // Both rows of this test are rights or busy, so the undo called below is never empty.
    const auto napraw = Zepsuj(jak, sciezka);
    if (QTest::currentTestFailed()) {
        return;
    }
    TFWizardNew w(*kom);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    Kliknij(Kontrolka<TEtykietaLink>(&w, "Label5"));
    Kliknij(Kontrolka<TEtykietaLink>(&w, "Label11"));
    QTRY_VERIFY_WITH_TIMEOUT(Kontrolka<QLabel>(&w, "LabelPowodUSB")->isVisible(), CZAS_MS);
    // The group is the device's own, as this system names it.
    QCOMPARE(Kontrolka<QLabel>(&w, "LabelPowodUSB")->text(),
             wiersz.arg(NazwaPortu(IndeksPortu(sciezka)))
                 .replace(QStringLiteral("%2"), QFileInfo(sciezka).group()));
    QCOMPARE(Kontrolka<QLabel>(&w, "LabelPowodUSB")->palette().color(QPalette::WindowText),
             QColor(190, 67, 45));
    QCOMPARE(Kontrolka<QLabel>(&w, "LabelStatusUSB")->text(), QStringLiteral("brak połączenia!"));
    // The reason line sits under the status: its top is at or below the status label's bottom.
    QVERIFY(Kontrolka<QLabel>(&w, "LabelPowodUSB")->geometry().top() >=
            Kontrolka<QLabel>(&w, "LabelStatusUSB")->geometry().bottom());

    // The next retry reaches the hub and the line goes.
    napraw();
    QTRY_COMPARE_WITH_TIMEOUT(Kontrolka<TEtykietaLink>(&w, "btnDalejUSB")->tag(), 1, CZAS_MS);
    QVERIFY(!Kontrolka<QLabel>(&w, "LabelPowodUSB")->isVisible());
    // Row 0, column 5 of the found-hubs model holds the repaired port's index, not the silent
    // hub's.
    QCOMPARE(Kontrolka<QStandardItemModel>(&w, "memNoweCentrale")->item(0, 5)->text(),
             QString::number(IndeksPortu(sciezka)));
}

int main(int argc, char* argv[]) {
    // Checked before QApplication is built, so the holder process runs without any GUI.
    if (argc == 3 && QByteArray(argv[1]) == "--trzymaj") {
        return TrzymajPort(QString::fromLocal8Bit(argv[2]));
    }
    // Set before QApplication is built, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestPowodPortu test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_powod_portu.moc"
