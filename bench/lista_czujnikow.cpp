// A full sensor-list pass of the wizard with 64 sensors over a pseudo-terminal, beside the sum of the bare
// exchanges that pass makes, measured in the same run; and the same pass against a hub that keeps the
// pace of a 115200 baud line, beside the wire-time floor computed from the pass's frame sizes.
#include "czujniki.h"
#include "dekodery.h"
#include "hubsim.h"
#include "komunikacja.h"
#include "porty.h"
#include "ramka.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <chrono>
#include <vector>

#include <linux/magic.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace {

using Zegar = std::chrono::steady_clock;

double Ms(Zegar::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

QByteArray NumerBE(uint16_t nr) {
    QByteArray d(2, '\0');
    d[0] = static_cast<char>(nr >> 8);
    d[1] = static_cast<char>(nr & 0xFF);
    return d;
}

struct TWyniki {
    double przebieg = 0, gole = 0; // medians, ms
    bool udane = false;
};

// Median list pass and median sum of its bare exchanges against a hub on a fresh terminal at `baud`
// (0: as fast as the terminal carries bytes).
TWyniki Zmierz(const QString& sciezka, int baud, int rundy, const QByteArray& zadaniePamieci,
               const std::vector<QByteArray>& zadaniaOdczytu, QTextStream& out) {
    hubsim::Hub hub(12345, 0x03340102, 1);
    for (int k = 0; k < LICZBA_SLOTOW; ++k) {
        hubsim::Sensor s;
        s.serial = static_cast<uint16_t>(1000 + k);
        s.value = static_cast<int16_t>(200 + k);
        s.humidity = 40;
        hub.addSensor(s);
    }
    hubsim::PtyEndpoint pty(&hub, sciezka.toStdString(), baud);

    TFkomunikacja kom;
    kom.timeoutStand = 1000;
    kom.UstawParametry();
    TParamTrans t;
    t.port = IndeksPortu(sciezka);
    t.predkosc = PREDKOSC_115200;
    const uint8_t adres = 1;

    std::vector<double> przebiegi, golych;
    for (int r = 0; r < rundy; ++r) {
        const auto p0 = Zegar::now();
        const TPrzebiegListy przebieg = OdczytajListeCzujnikow(kom, adres, t);
        przebiegi.push_back(Ms(Zegar::now() - p0));
        if (!przebieg.udany || przebieg.wiersze.size() != LICZBA_SLOTOW) {
            out << "list pass failed: " << przebieg.wiersze.size() << " rows\n";
            return {};
        }

        Zegar::duration suma{};
        QByteArray odp;
        auto wymien = [&](const QByteArray& ramka, int dlugosc) {
            const auto w0 = Zegar::now();
            const int32_t wynik = kom.WymienRamke(ramka, dlugosc, t, odp);
            suma += Zegar::now() - w0;
            return wynik == KOD_OK;
        };
        bool dobrze = wymien(zadaniePamieci, DLUGOSC_ODP_PAMIEC);
        for (const QByteArray& z : zadaniaOdczytu) {
            dobrze = wymien(z, DLUGOSC_ODP_ODCZYT) && dobrze;
        }
        if (!dobrze) {
            out << "a bare exchange failed\n";
            return {};
        }
        golych.push_back(Ms(suma));
    }
    return {Mediana(przebiegi), Mediana(golych), true};
}

// Where the serial library's lock files go: it makes, syncs and removes one under /run/lock at every
// open, which on a disk is most of an exchange and on tmpfs (desktop systems) microseconds.
QString ZamkiNa() {
    struct statfs s {};
    if (::statfs("/run/lock", &s) != 0) {
        return QStringLiteral("an unknown file system");
    }
    return s.f_type == TMPFS_MAGIC ? QStringLiteral("tmpfs") : QStringLiteral("disk");
}

void WierszTempa(QTextStream& out, int baud, const TWyniki& w, double podloga, double cel) {
    const double stosunek = w.przebieg / podloga;
    out << QStringLiteral(
               "  paced at %1 baud, lock files on %2: full pass %3 ms, sum of 65 exchanges %4 ms\n")
               .arg(baud)
               .arg(ZamkiNa())
               .arg(w.przebieg, 0, 'f', 1)
               .arg(w.gole, 0, 'f', 1);
    out << QStringLiteral("  paced pass / wire floor %1 (goal at most %2: %3)\n")
               .arg(stosunek, 0, 'f', 3)
               .arg(cel, 0, 'f', 2)
               .arg(stosunek <= cel ? QStringLiteral("met") : QStringLiteral("NOT met"));
    out.flush();
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("VELTRA_NO_SYSTEM_PORTS", "1");
    QCoreApplication aplikacja(argc, argv);
    QTextStream out(stdout);
    const int rundy = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    // Set when this run is the copy in a mount namespace of its own with tmpfs on /run/lock.
    const bool kopia = argc > 2 && QByteArray(argv[2]) == "--kopia-z-tmpfs";
    constexpr int kBaud = 115200;
    // What the paced pass may cost over the bare wire time of its bytes.
    constexpr double kCel = 1.15;

    QTemporaryDir katalog;
    const QString sciezka = katalog.filePath(QStringLiteral("hub0"));
    qputenv("VELTRA_PORTS", sciezka.toLocal8Bit());
    PodajNazwyPortow();

    const uint8_t adres = 1;
    const QByteArray zadaniePamieci = ZbudujRamke(adres, FUNKCJA_ODCZYT, 0x31);
    std::vector<QByteArray> zadaniaOdczytu;
    for (int k = 0; k < LICZBA_SLOTOW; ++k) {
        zadaniaOdczytu.push_back(
            ZbudujRamke(adres, FUNKCJA_ODCZYT, 0x30, NumerBE(static_cast<uint16_t>(1000 + k))));
    }
    const int bajty =
        zadaniePamieci.size() + DLUGOSC_ODP_PAMIEC +
        static_cast<int>(zadaniaOdczytu.size()) * (zadaniaOdczytu.front().size() + DLUGOSC_ODP_ODCZYT);
    const double podloga = bajty * 11 * 1000.0 / kBaud;

    const TWyniki wolny = Zmierz(sciezka, 0, rundy, zadaniePamieci, zadaniaOdczytu, out);
    const TWyniki tempo = Zmierz(sciezka, kBaud, rundy, zadaniePamieci, zadaniaOdczytu, out);
    if (!wolny.udane || !tempo.udane) {
        return 1;
    }

    if (!kopia) {
        out << "sensor list pass, 64 sensors, pseudo-terminal, median of " << rundy << " rounds\n";
    }
    out << QStringLiteral("  unpaced terminal, lock files on %1: full pass %2 ms, sum of 65 exchanges %3 ms, "
                          "pass / exchanges %4\n")
               .arg(ZamkiNa())
               .arg(wolny.przebieg, 0, 'f', 1)
               .arg(wolny.gole, 0, 'f', 1)
               .arg(wolny.przebieg / wolny.gole, 0, 'f', 3);
    if (!kopia) {
        out << QStringLiteral("  wire floor at %1 baud, 11 bits a byte, %2 bytes: %3 ms (computed)\n")
                   .arg(kBaud)
                   .arg(bajty)
                   .arg(podloga, 0, 'f', 1);
    }
    WierszTempa(out, kBaud, tempo, podloga, kCel);

    if (!kopia && ZamkiNa() != QStringLiteral("tmpfs")) {
        // The same paced pass as a desktop system would run it: a copy of this program in a mount
        // namespace of its own, where tmpfs covers /run/lock and nothing else changes.
        if (::geteuid() != 0) {
            out << "  (the paced pass with lock files on tmpfs needs root for its mount namespace: "
                   "skipped)\n";
            return 0;
        }
        QProcess kopiaProcesu;
        kopiaProcesu.setProcessChannelMode(QProcess::ForwardedChannels);
        kopiaProcesu.start(QStringLiteral("unshare"),
                           {QStringLiteral("--mount"), QStringLiteral("sh"), QStringLiteral("-c"),
                            QStringLiteral("mount -t tmpfs -o size=1m tmpfs /run/lock && exec \"$0\" \"$@\""),
                            QCoreApplication::applicationFilePath(), QString::number(rundy),
                            QStringLiteral("--kopia-z-tmpfs")});
        if (!kopiaProcesu.waitForFinished(300000) || kopiaProcesu.exitCode() != 0) {
            out << "  (the paced pass with lock files on tmpfs could not run: " << kopiaProcesu.errorString()
                << ")\n";
        }
    }
    return 0;
}
