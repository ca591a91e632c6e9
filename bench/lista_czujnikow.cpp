// A full sensor-list pass of the wizard with 64 sensors over a pseudo-terminal, beside the sum of the bare
// exchanges that pass makes, measured in the same run; and the wire-time floor of those bytes at 115200 baud.
#include "czujniki.h"
#include "dekodery.h"
#include "hubsim.h"
#include "komunikacja.h"
#include "porty.h"
#include "ramka.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <chrono>
#include <vector>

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

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VELTRA_NO_SYSTEM_PORTS", "1");
    QApplication aplikacja(argc, argv);
    QTextStream out(stdout);
    const int rundy = argc > 1 ? std::max(1, atoi(argv[1])) : 7;

    QTemporaryDir katalog;
    const QString sciezka = katalog.filePath(QStringLiteral("hub0"));
    hubsim::Hub hub(12345, 0x03340102, 1);
    std::vector<uint16_t> numery;
    for (int k = 0; k < LICZBA_SLOTOW; ++k) {
        hubsim::Sensor s;
        s.serial = static_cast<uint16_t>(1000 + k);
        s.value = static_cast<int16_t>(200 + k);
        s.humidity = 40;
        hub.addSensor(s);
        numery.push_back(s.serial);
    }
    hubsim::PtyEndpoint pty(&hub, sciezka.toStdString());
    qputenv("VELTRA_PORTS", sciezka.toLocal8Bit());
    PodajNazwyPortow();

    TFkomunikacja kom;
    kom.timeoutStand = 1000;
    kom.UstawParametry();
    TParamTrans t;
    t.port = IndeksPortu(sciezka);
    t.predkosc = PREDKOSC_115200;
    const uint8_t adres = 1;

    const QByteArray zadaniePamieci = ZbudujRamke(adres, FUNKCJA_ODCZYT, 0x31);
    std::vector<QByteArray> zadaniaOdczytu;
    for (uint16_t nr : numery) {
        zadaniaOdczytu.push_back(ZbudujRamke(adres, FUNKCJA_ODCZYT, 0x30, NumerBE(nr)));
    }
    const int bajty =
        zadaniePamieci.size() + DLUGOSC_ODP_PAMIEC +
        static_cast<int>(zadaniaOdczytu.size()) * (zadaniaOdczytu.front().size() + DLUGOSC_ODP_ODCZYT);
    const double podloga = bajty * 11 * 1000.0 / 115200.0;

    std::vector<double> przebiegi, golych;
    for (int r = 0; r < rundy; ++r) {
        const auto p0 = Zegar::now();
        const TPrzebiegListy przebieg = OdczytajListeCzujnikow(kom, adres, t);
        przebiegi.push_back(Ms(Zegar::now() - p0));
        if (!przebieg.udany || przebieg.wiersze.size() != LICZBA_SLOTOW) {
            out << "list pass failed: " << przebieg.wiersze.size() << " rows\n";
            return 1;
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
            return 1;
        }
        golych.push_back(Ms(suma));
    }

    const double przebieg = Mediana(przebiegi), gole = Mediana(golych);
    out << "sensor list pass, 64 sensors, pseudo-terminal, median of " << rundy << " rounds\n";
    out << QStringLiteral("  full pass            %1 ms\n").arg(przebieg, 0, 'f', 1);
    out << QStringLiteral("  sum of 65 exchanges  %1 ms\n").arg(gole, 0, 'f', 1);
    out << QStringLiteral("  pass / exchanges     %1\n").arg(przebieg / gole, 0, 'f', 3);
    out << QStringLiteral("  wire floor at 115200 baud, 11 bits a byte, %1 bytes: %2 ms (computed)\n")
               .arg(bajty)
               .arg(podloga, 0, 'f', 1);
    return 0;
}
