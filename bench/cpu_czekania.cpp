// CPU time the wizard uses while it waits 10 s on the USB scan page with no hub and no ports, beside the
// wall time of that wait. A page that waits on timers and events uses a small fraction of one core.
#include "etykieta_link.h"
#include "komunikacja.h"
#include "okno_kreatora.h"
#include "pomiar.h"
#include "strona_wyboru_polaczenia.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>

#include <cstdlib>

namespace {

void Kliknij(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

double CpuMs() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(r.ru_utime) + ms(r.ru_stime);
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VELTRA_NO_SYSTEM_PORTS", "1");
    qunsetenv("VELTRA_PORTS");
    QApplication aplikacja(argc, argv);
    const int sekundy = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;

    // The program's own link settings.
    TFkomunikacja kom;
    kom.ReadInterval = 500;
    kom.ReadTotalMultiplier = 2;
    kom.timeoutStand = 1000;
    kom.UstawParametry();
    TFWizardNew w(kom);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) {
        std::fprintf(stderr, "the wizard was not shown\n");
        return 1;
    }
    Kliknij(w.findChild<TEtykietaLink*>(QStringLiteral("Label5")));
    Kliknij(w.findChild<TEtykietaLink*>(QStringLiteral("Label11")));
    if (w.AktualnaStrona() != QLatin1String("USB") ||
        !QTest::qWaitFor(
            [&] {
                return !w.Strona<TStronaWyboruPolaczenia>(TStrona::PLUS_PODLACZENIA)->SzukaRejestratorow();
            },
            10000)) {
        std::fprintf(stderr, "the USB page did not finish its first scan (page %s)\n",
                     qPrintable(w.AktualnaStrona()));
        return 1;
    }
    int ponowienia = 0;
    QObject::connect(w.findChild<QTimer*>(QStringLiteral("TimerSzukajcentrali")), &QTimer::timeout,
                     [&] { ++ponowienia; });

    QEventLoop petla;
    QTimer::singleShot(sekundy * 1000, Qt::PreciseTimer, &petla, &QEventLoop::quit);
    const double cpu0 = CpuMs();
    const auto t0 = pomiar::Zegar::now();
    petla.exec();
    const double cpu = CpuMs() - cpu0;
    const double sciana = pomiar::Us(pomiar::Zegar::now() - t0) / 1000.0;

    // The page must really have been scanning all along, once a second.
    if (ponowienia < sekundy / 2 || w.findChild<QLabel*>(QStringLiteral("LabelStatusUSB"))->text() !=
                                        QStringLiteral("brak połączenia!")) {
        std::fprintf(stderr, "the page stopped scanning: %d retries in %d s\n", ponowienia, sekundy);
        return 1;
    }
    std::printf("wizard on the USB page with no hub: %d scans in %.1f s\n", ponowienia, sciana / 1000.0);
    pomiar::Wiersz("CPU time (user + system, all threads)", cpu, "wall time of the wait", sciana, "ms");
    return 0;
}
