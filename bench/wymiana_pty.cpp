// One WymienRamke exchange over a pseudo-terminal against the simulator, beside the same exchange made
// with bare termios calls (open, write, read the reply, close) on the same terminal: median of N each.
// The link's serial library writes and syncs a lock file under /var/lock on every open, so the figure
// depends on that file system (tmpfs on most systems, a disk in some containers).
#include "dekodery.h"
#include "hubsim.h"
#include "komunikacja.h"
#include "pomiar.h"
#include "porty.h"
#include "ramka.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

using pomiar::Zegar;

// The floor: what any program must do for one exchange on this line. Empty on failure.
QByteArray WymienTermios(const char* sciezka, const QByteArray& ramka, int dlugosc, int limitMs) {
    const int fd = ::open(sciezka, O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        return {};
    }
    termios tio{};
    tcgetattr(fd, &tio);
    cfmakeraw(&tio);
    cfsetispeed(&tio, B115200);
    cfsetospeed(&tio, B115200);
    tio.c_cflag |= CSTOPB | CLOCAL | CREAD;
    tcsetattr(fd, TCSANOW, &tio);
    tcflush(fd, TCIOFLUSH);
    QByteArray odp;
    if (::write(fd, ramka.constData(), static_cast<size_t>(ramka.size())) == ramka.size()) {
        const auto koniec = Zegar::now() + std::chrono::milliseconds(limitMs);
        char bufor[512];
        while (odp.size() < dlugosc && Zegar::now() < koniec) {
            pollfd p{fd, POLLIN, 0};
            const auto zostalo = std::chrono::duration_cast<std::chrono::milliseconds>(koniec - Zegar::now());
            if (::poll(&p, 1, static_cast<int>(zostalo.count()) + 1) <= 0) {
                continue;
            }
            const ssize_t n = ::read(fd, bufor, sizeof bufor);
            if (n > 0) {
                odp.append(bufor, static_cast<qsizetype>(n));
            }
        }
    }
    ::close(fd);
    return odp.size() == dlugosc ? odp : QByteArray();
}

// What the serial library does around every open: a lock file made, written, synced and removed.
double PlikBlokady() {
    const auto t0 = Zegar::now();
    const char* nazwa = "/var/lock/LCK..veltra-bench";
    const int fd = ::open(nazwa, O_RDWR | O_CREAT | O_EXCL, 0644);
    if (fd < 0) {
        return -1.0;
    }
    const char tresc[] = "0\nbench\n";
    const bool zapisany = ::write(fd, tresc, sizeof tresc) == static_cast<ssize_t>(sizeof tresc);
    ::fdatasync(fd);
    ::close(fd);
    ::unlink(nazwa);
    return zapisany ? pomiar::Us(Zegar::now() - t0) : -1.0;
}

struct Przypadek {
    const char* nazwa;
    QByteArray ramka;
    int dlugosc;
};

} // namespace

int main(int argc, char* argv[]) {
    qputenv("VELTRA_NO_SYSTEM_PORTS", "1");
    QCoreApplication aplikacja(argc, argv);
    const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;

    QTemporaryDir katalog;
    const QString sciezka = katalog.filePath(QStringLiteral("hub0"));
    hubsim::Hub hub(12345, 0x03340102, 1);
    hubsim::PtyEndpoint pty(&hub, sciezka.toStdString());
    qputenv("VELTRA_PORTS", sciezka.toLocal8Bit());
    PodajNazwyPortow();

    TFkomunikacja kom;
    kom.timeoutStand = 1000;
    kom.UstawParametry();
    TParamTrans t;
    t.port = IndeksPortu(sciezka);
    t.predkosc = PREDKOSC_115200;
    const QByteArray wezel = sciezka.toLocal8Bit();

    const Przypadek przypadki[] = {
        {"identity (7-byte request, 17-byte reply)", ZbudujRamke(246, FUNKCJA_SERWIS, 0x00),
         DLUGOSC_ODP_SOFT},
        {"network record (7 B request, 227 B reply)", ZbudujRamke(1, FUNKCJA_SERWIS, 0x02), DLUGOSC_ODP_ETH},
    };
    std::printf("serial exchange over a pseudo-terminal, median of %d, microseconds\n", n);
    double ostatnieLacze = 0.0;
    for (const Przypadek& p : przypadki) {
        std::vector<double> lacze, gole;
        QByteArray odpLacza;
        // The link's block first, then the bare one; every bare reply must equal the link's.
        for (int i = 0; i < n; ++i) {
            const auto t0 = Zegar::now();
            const int32_t wynik = kom.WymienRamke(p.ramka, p.dlugosc, t, odpLacza);
            lacze.push_back(pomiar::Us(Zegar::now() - t0));
            if (wynik != KOD_OK) {
                std::fprintf(stderr, "%s: exchange %d of the link failed with code %d\n", p.nazwa, i, wynik);
                return 1;
            }
        }
        for (int i = 0; i < n; ++i) {
            const auto t0 = Zegar::now();
            const QByteArray odpGola = WymienTermios(wezel.constData(), p.ramka, p.dlugosc, 1000);
            gole.push_back(pomiar::Us(Zegar::now() - t0));
            if (odpGola != odpLacza) {
                std::fprintf(stderr, "%s: bare exchange %d read %lld bytes, not the link's reply\n", p.nazwa,
                             i, static_cast<long long>(odpGola.size()));
                return 1;
            }
        }
        pomiar::Wiersz(p.nazwa, pomiar::Mediana(lacze), "bare termios exchange", pomiar::Mediana(gole), "us");
        ostatnieLacze = pomiar::Mediana(lacze);
    }
    std::vector<double> blokady;
    for (int i = 0; i < n; ++i) {
        const double us = PlikBlokady();
        if (us < 0) {
            std::printf("lock file: /var/lock is not writable here\n");
            return 0;
        }
        blokady.push_back(us);
    }
    // The share of one exchange that goes to the lock file; small where /var/lock is a tmpfs.
    pomiar::Wiersz("lock file made, synced, removed in /var/lock", pomiar::Mediana(blokady),
                   "link exchange (last one above)", ostatnieLacze, "us");
    return 0;
}
