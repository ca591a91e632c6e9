// LAN discovery with the hub behind four dead interfaces, beside the same with the hub behind one, both
// measured in this run with the link's own 2000 ms receive window. Every candidate is asked at once, so
// the dead interfaces in front of the hub should cost nothing: the ratio's floor is 1.0.
// Run outside the namespaces, it runs itself twice through the namespace script (needs root).
#include "hubsim.h"
#include "komunikacja.h"
#include "pomiar.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using pomiar::Zegar;

constexpr int POWTORZENIA = 3;

// Median of a few discoveries from a fresh link each time, in ms; 0 when one of them missed the hub.
double Zmierz() {
    hubsim::Hub hub(12345, 0x03340102, 1);
    hubsim::UdpOptions opcje;
    opcje.netns = std::getenv("HUBSIM_NS_HUB");
    hubsim::UdpEndpoint udp(hub, opcje);
    std::vector<double> ms;
    for (int i = 0; i < POWTORZENIA; ++i) {
        TFkomunikacja kom;
        QStringList lista;
        const auto start = Zegar::now();
        kom.SzukajUDPVeltra2(lista);
        ms.push_back(pomiar::Us(Zegar::now() - start) / 1000.0);
        if (lista.size() != 4) {
            return 0.0;
        }
    }
    return pomiar::Mediana(ms);
}

// This program again inside namespaces with `martwe` dead interfaces in front of the hub's.
double ZmierzZa(const char* skrypt, const QString& program, int martwe) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("NETNS_DEAD"), QString::number(martwe));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QString::fromLocal8Bit(skrypt), {program});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        return -1.0;
    }
    bool ok = false;
    const double ms = p.readAllStandardOutput().trimmed().toDouble(&ok);
    return ok ? ms : -1.0;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication aplikacja(argc, argv);
    if (std::getenv("HUBSIM_NS_HUB")) {
        std::printf("%.1f\n", Zmierz());
        return 0;
    }
    if (geteuid() != 0) {
        std::printf("LAN discovery: skipped, network namespaces need root\n");
        return 0;
    }
    const QString program = QCoreApplication::applicationFilePath();
    const double jeden = ZmierzZa(NETNS_RUN, program, 1);
    const double cztery = ZmierzZa(NETNS_RUN, program, 4);
    if (jeden <= 0 || cztery <= 0) {
        std::printf("LAN discovery: skipped, the namespaces could not be made or the hub was not found\n");
        return jeden == 0 || cztery == 0 ? 1 : 0;
    }
    pomiar::Wiersz("discovery, hub behind 4 dead interfaces", cztery, "hub behind 1 dead interface", jeden,
                   "ms");
    return 0;
}
