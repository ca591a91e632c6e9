// How long the USB scan takes from "Dalej >" to "połączono z urządzeniem" when the hub sits behind
// silent ports, against the time for the hub alone. Uses the program's own link settings.
#include "hubsim.h"
#include "komunikacja.h"
#include "porty.h"
#include "uWizardNew.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

void Kliknij(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center()); }

// One scan with `ciche` silent ports before the hub; milliseconds, or -1 when no hub was found.
qint64 ZmierzSkan(const QTemporaryDir& katalog, int ciche) {
    static int licznik = 0;
    hubsim::Hub hub(12345, 0x03340102, 1);
    hubsim::Hub cisza(1, 0x03340102, 1);
    cisza.setSilent(true);
    std::vector<std::unique_ptr<hubsim::PtyEndpoint>> porty;
    QStringList sciezki;
    for (int i = 0; i <= ciche; ++i) {
        const QString sciezka = katalog.filePath(QStringLiteral("port%1").arg(licznik++));
        porty.push_back(std::make_unique<hubsim::PtyEndpoint>(i == ciche ? &hub : &cisza, sciezka.toStdString()));
        sciezki << sciezka;
    }
    qputenv("VELTRA_PORTS", sciezki.join(QLatin1Char(':')).toLocal8Bit());

    TFkomunikacja kom;
    kom.ReadInterval = 500;
    kom.ReadTotalMultiplier = 2;
    kom.timeoutStand = 1000;
    kom.UstawParametry();
    TFWizardNew w(kom);
    w.show();
    Kliknij(w.Label5);
    QElapsedTimer zegar;
    zegar.start();
    Kliknij(w.Label11);
    const bool znaleziony = QTest::qWaitFor(
        [&] { return w.LabelStatusUSB->text() == QStringLiteral("połączono z urządzeniem"); }, 120000);
    const qint64 ms = zegar.elapsed();
    const bool zakonczony = QTest::qWaitFor([&] { return !w.SzukaRejestratorow(); }, 10000);
    return znaleziony && zakonczony ? ms : -1;
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VELTRA_NO_SYSTEM_PORTS", "1");
    QApplication app(argc, argv);
    QTemporaryDir katalog;
    if (!katalog.isValid()) {
        std::fprintf(stderr, "no temporary directory\n");
        return 1;
    }
    const qint64 sam = ZmierzSkan(katalog, 0);
    std::printf("%-28s %8s %8s\n", "ports (hub on the last)", "ms", "x alone");
    std::printf("%-28d %8lld %8.2f\n", 1, static_cast<long long>(sam), 1.0);
    for (int porty : {4, 8}) {
        const qint64 ms = ZmierzSkan(katalog, porty - 1);
        std::printf("%-28d %8lld %8.2f\n", porty, static_cast<long long>(ms), sam > 0 ? double(ms) / double(sam) : 0.0);
    }
    return 0;
}
