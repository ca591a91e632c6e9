// One WymienRamke exchange over UDP (t.port = -100) against the simulator in its own network namespace,
// beside a bare socket exchange with the same hub: bind, broadcast, skip the own echo, read, close.
// Run outside the namespaces, it runs itself again through the namespace script (needs root).
#include "dekodery.h"
#include "hubsim.h"
#include "komunikacja.h"
#include "pomiar.h"
#include "ramka.h"

#include <QCoreApplication>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using pomiar::Zegar;

// The hub's serial number: the simulator is built with it, the bare exchange puts it in front of
// every frame, and its low byte is the frame address (12345 & 0xFF = 57).
constexpr uint32_t NR_SERYJNY = 12345;
// The bare socket binds to this port and broadcasts to it, so its own broadcast comes back to it
// as well as the hub's reply.
constexpr uint16_t PORT = 9966;

// Name of the interface that owns `adres`; empty when none does.
std::string InterfejsAdresu(const char* adres) {
    std::string nazwa;
    ifaddrs* lista = nullptr;
    if (getifaddrs(&lista) != 0) {
        return nazwa;
    }
    // Takes the first interface whose IPv4 address, in dotted text form, equals `adres`; entries
    // with no address or of another family are passed over.
    for (ifaddrs* i = lista; i; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) {
            continue;
        }
        char tekst[INET_ADDRSTRLEN];
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr, tekst, sizeof tekst);
        if (std::strcmp(tekst, adres) == 0) {
            nazwa = i->ifa_name;
            break;
        }
    }
    freeifaddrs(lista);
    return nazwa;
}

// The floor. Returns the reply frame without its envelope; empty on failure.
QByteArray WymienGniazdem(const std::string& interfejs, const QByteArray& ramka, int limitMs) {
    const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (s < 0) {
        return {};
    }
    const int tak = 1;
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &tak, sizeof tak);
    setsockopt(s, SOL_SOCKET, SO_BROADCAST, &tak, sizeof tak);
    // Ties the socket to the one interface that reaches the hub, so the broadcast leaves there and
    // replies arriving on others are not read.
    setsockopt(s, SOL_SOCKET, SO_BINDTODEVICE, interfejs.c_str(), static_cast<socklen_t>(interfejs.size()));
    sockaddr_in adres{};
    adres.sin_family = AF_INET;
    adres.sin_port = htons(PORT);
    adres.sin_addr.s_addr = htonl(INADDR_ANY);
    QByteArray odp;
    if (::bind(s, reinterpret_cast<sockaddr*>(&adres), sizeof adres) == 0) {
        QByteArray datagram(4, '\0');
        // The envelope is the serial number, least significant byte first: 12345 = 0x3039 gives 39
        // 30 00 00.
        for (int i = 0; i < 4; ++i) {
            datagram[i] = static_cast<char>((NR_SERYJNY >> (8 * i)) & 0xFF);
        }
        datagram += ramka;
        adres.sin_addr.s_addr = htonl(INADDR_BROADCAST);
        ::sendto(s, datagram.constData(), static_cast<size_t>(datagram.size()), 0,
                 reinterpret_cast<sockaddr*>(&adres), sizeof adres);
        const auto koniec = Zegar::now() + std::chrono::milliseconds(limitMs);
        char bufor[1500];
        // Stops at the first datagram that is longer than the 4-byte envelope and differs from the
        // one sent, which passes over the socket's own broadcast echo.
        while (odp.isEmpty() && Zegar::now() < koniec) {
            pollfd p{s, POLLIN, 0};
            const auto zostalo = std::chrono::duration_cast<std::chrono::milliseconds>(koniec - Zegar::now());
            // The extra millisecond keeps a remainder truncated to 0 ms from becoming a poll that
            // returns at once; a timeout or error just rechecks the deadline.
            if (::poll(&p, 1, static_cast<int>(zostalo.count()) + 1) <= 0) {
                continue;
            }
            const ssize_t n = ::recv(s, bufor, sizeof bufor, 0);
            const QByteArray przyszlo(bufor, n > 0 ? static_cast<qsizetype>(n) : 0);
            if (n > 4 && przyszlo != datagram) {
                // Dropping the envelope leaves the bare frame, so it can be compared byte for byte
                // with the link's reply.
                odp = przyszlo.mid(4);
            }
        }
    }
    ::close(s);
    return odp;
}

struct Przypadek {
    const char* nazwa;
    QByteArray ramka;
    int dlugosc;
};

} // namespace

int main(int argc, char* argv[]) {
    const char* ns = std::getenv("HUBSIM_NS_HUB");
    // Outside the namespaces the process replaces itself with the namespace script, which runs
    // this program again with HUBSIM_NS_HUB set.
    if (!ns) {
        if (geteuid() != 0) {
            std::printf("UDP exchange: skipped, network namespaces need root\n");
            return 0;
        }
        // The script runs this file by its path: /proc/self/exe would name the script's own commands there.
        char sciezka[4096] = {};
        if (::readlink("/proc/self/exe", sciezka, sizeof sciezka - 1) <= 0) {
            std::printf("UDP exchange: skipped, cannot find this program's path\n");
            return 0;
        }
        // The script gets this program's path first, then the original arguments unchanged, ended
        // by the null that execv needs.
        std::vector<char*> wszystkie = {const_cast<char*>(NETNS_RUN), sciezka};
        for (int i = 1; i < argc; ++i) {
            wszystkie.push_back(argv[i]);
        }
        wszystkie.push_back(nullptr);
        ::execv(NETNS_RUN, wszystkie.data());
        // Reached only when execv failed; a successful execv does not return.
        std::printf("UDP exchange: skipped, cannot run %s\n", NETNS_RUN);
        return 0;
    }
    QCoreApplication aplikacja(argc, argv);
    // The number of exchanges of each kind, 200 unless the first argument gives another; it is
    // never less than 1.
    const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    // The bare exchange needs the interface by name for SO_BINDTODEVICE, so it is looked up from
    // the hub's address set by the script.
    const std::string interfejs = InterfejsAdresu(std::getenv("HUBSIM_ADDR_HUB"));
    if (interfejs.empty()) {
        std::fprintf(stderr, "no interface owns HUBSIM_ADDR_HUB\n");
        return 1;
    }

    hubsim::Hub hub(NR_SERYJNY, 0x03340102, 1);
    hubsim::UdpOptions opcje;
    opcje.netns = ns;
    hubsim::UdpEndpoint udp(hub, opcje);

    TFkomunikacja kom;
    kom.UDPTimeoutMs = 300;
    kom.CzasOdkrywaniaMs = 300;
    // As a discovery would have learnt it: the exchange takes replies from the hub's address only.
    QStringList odkryte;
    kom.SzukajUDPVeltra2(odkryte);
    const TParamTrans t = TParamTrans::DoSieci(NR_SERYJNY);
    // Frames addressed to the hub carry the serial number's low byte; the identity request below
    // uses address 246 instead.
    const uint8_t adres = NR_SERYJNY & 0xFF;

    const Przypadek przypadki[] = {
        {"identity (7-byte request, 17-byte reply)", ZbudujRamke(246, FUNKCJA_SERWIS, 0x00),
         DLUGOSC_ODP_SOFT},
        {"network record (7 B request, 227 B reply)", ZbudujRamke(adres, FUNKCJA_SERWIS, 0x02),
         DLUGOSC_ODP_ETH},
    };
    QByteArray odpLacza;
    // The first exchange looks for the interface that reaches the hub; later ones start there.
    if (kom.WymienRamke(przypadki[0].ramka, przypadki[0].dlugosc, t, odpLacza) != KOD_OK) {
        std::fprintf(stderr, "the hub does not answer over UDP\n");
        return 1;
    }
    std::printf("UDP exchange inside network namespaces (veth), median of %d, microseconds\n", n);
    for (const Przypadek& p : przypadki) {
        std::vector<double> lacze, gole;
        // Link and bare exchanges alternate within each round, so both meet the same state of the
        // namespaces and the simulator.
        for (int i = 0; i < n; ++i) {
            auto t0 = Zegar::now();
            const int32_t wynik = kom.WymienRamke(p.ramka, p.dlugosc, t, odpLacza);
            lacze.push_back(pomiar::Us(Zegar::now() - t0));
            t0 = Zegar::now();
            const QByteArray odpGola = WymienGniazdem(interfejs, p.ramka, 1000);
            gole.push_back(pomiar::Us(Zegar::now() - t0));
            // A bare reply that differs from the link's ends the run, so both medians are only
            // reported when each exchange carried the same frame.
            if (wynik != KOD_OK || odpGola != odpLacza) {
                std::fprintf(stderr, "%s: exchange %d failed (code %d, %lld bytes bare)\n", p.nazwa, i, wynik,
                             static_cast<long long>(odpGola.size()));
                return 1;
            }
        }
        pomiar::Wiersz(p.nazwa, pomiar::Mediana(lacze), "bare socket exchange", pomiar::Mediana(gole), "us");
    }
    return 0;
}
