// Peak memory (maxrss) of a wizard process that shows the sensor list of a simulated hub with 64 sensors,
// beside the same process that only shows the start page. The hub lives in this process; each wizard is
// this program again, started with a role, so that its peak is its own.
#include "czujniki_model.h"
#include "hubsim.h"
#include "komunikacja.h"
#include "okno_kreatora.h"
#include "pomiar.h"
#include "porty.h"
#include "strona_czujniki.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstring>
#include <string>

extern char** environ;

namespace {

constexpr int LICZBA = 64;

// The child: shows the start page, or the sensor list when `sciezka` names the hub's terminal.
int Pokaz(int argc, char* argv[], const char* sciezka) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplikacja(argc, argv);
    TFkomunikacja kom;
    kom.timeoutStand = 1000;
    kom.UstawParametry();
    TFWizardNew w(kom);
    if (sciezka) {
        PodajNazwyPortow();
        w.Hub().t.port = IndeksPortu(QString::fromLocal8Bit(sciezka));
        w.Hub().t.predkosc = PREDKOSC_115200;
        w.Hub().adresRS = 1;
        w.Hub().nr_seryjny = 12345;
    }
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) {
        return 2;
    }
    if (sciezka) {
        w.Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->PokazListe();
        if (!QTest::qWaitFor(
                [&] {
                    return !w.Strona<TStronaCzujnikow>(TStrona::EKRANCZUJNIKI)->CzekaNaListe() &&
                           w.findChild<TMemCzujniki*>(QStringLiteral("memczujniki"))->rowCount() == LICZBA;
                },
                60000)) {
            return 3;
        }
    }
    // Both roles paint their page once, as a screen would show it.
    w.grab();
    return 0;
}

// Peak resident set of one child run in KiB; -1 when the child failed.
long Szczyt(const std::string& rola, const std::string& sciezka) {
    std::vector<std::string> slowa = {"/proc/self/exe", "--child", rola};
    if (!sciezka.empty()) {
        slowa.push_back(sciezka);
    }
    std::vector<char*> argv;
    for (std::string& s : slowa) {
        argv.push_back(s.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    rusage r{};
    if (wait4(pid, &status, 0, &r) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "child %s ended with status %d\n", rola.c_str(), status);
        return -1;
    }
    return r.ru_maxrss;
}

} // namespace

int main(int argc, char* argv[]) {
    setenv("VELTRA_NO_SYSTEM_PORTS", "1", 1);
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) {
        return Pokaz(argc, argv, std::strcmp(argv[2], "list") == 0 && argc >= 4 ? argv[3] : nullptr);
    }
    QTemporaryDir katalog;
    const std::string sciezka = katalog.filePath(QStringLiteral("hub0")).toStdString();
    hubsim::Hub hub(12345, 0x03340102, 1);
    for (int k = 0; k < LICZBA; ++k) {
        hubsim::Sensor s;
        s.serial = static_cast<uint16_t>(1000 + k);
        s.value = static_cast<int16_t>(200 + k);
        s.humidity = 40;
        hub.addSensor(s);
    }
    hubsim::PtyEndpoint pty(&hub, sciezka);
    setenv("VELTRA_PORTS", sciezka.c_str(), 1);

    std::vector<double> lista, start;
    for (int i = 0; i < 3; ++i) {
        const long l = Szczyt("list", sciezka);
        const long s = Szczyt("start", "");
        if (l < 0 || s < 0) {
            return 1;
        }
        lista.push_back(static_cast<double>(l));
        start.push_back(static_cast<double>(s));
    }
    std::printf("wizard process peak resident memory (maxrss), median of 3 runs, KiB\n");
    pomiar::Wiersz("sensor list with 64 sensors", pomiar::Mediana(lista), "start page only",
                   pomiar::Mediana(start), "KiB");
    return 0;
}
