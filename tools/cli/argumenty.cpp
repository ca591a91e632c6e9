#include "argumenty.h"

#include <QSet>

namespace {

constexpr uint8_t ADRES_IDENTYFIKACJI = 246;

const QStringList KOMENDY{"ports",  "discover", "info", "sensors", "remove", "restart",
                          "status", "clock",    "net",  "pair",    "report"};

// Options that belong to one command only.
const QHash<QString, QString> OPCJE_KOMEND{{"--set", "clock"}, {"--dhcp", "net"},    {"--static", "net"},
                                           {"--ip", "net"},    {"--mask", "net"},    {"--gateway", "net"},
                                           {"--pan", "net"},   {"--ws", "pair"},     {"--seconds", "pair"},
                                           {"--force", "net"}, {"--restore", "net"}, {"--backups", "net"}};

struct TCzytnik {
    const QStringList& a;
    int i = 0;
    QString& blad;

    std::optional<QString> Wartosc(const QString& opcja) {
        if (i + 1 >= a.size()) {
            blad = opcja + QStringLiteral(" needs a value");
            return std::nullopt;
        }
        return a[++i];
    }

    template <class T> bool Liczba(const QString& opcja, uint64_t min, uint64_t max, T& cel) {
        const auto tekst = Wartosc(opcja);
        if (!tekst) {
            return false;
        }
        const auto v = CzytajLiczbe(*tekst, min, max);
        if (!v) {
            blad = QStringLiteral("%1: '%2' is not a whole number from %3 to %4")
                       .arg(opcja, *tekst)
                       .arg(min)
                       .arg(max);
            return false;
        }
        cel = static_cast<T>(*v);
        return true;
    }

    bool Adres(const QString& opcja, std::optional<std::array<uint8_t, 4>>& cel, bool maska) {
        const auto tekst = Wartosc(opcja);
        if (!tekst) {
            return false;
        }
        const auto v = CzytajIPv4(*tekst);
        if (!v) {
            blad = QStringLiteral("%1: '%2' is not an IPv4 address a.b.c.d with each part 0 to 255")
                       .arg(opcja, *tekst);
            return false;
        }
        if (maska && !JestMaska(*v)) {
            blad = QStringLiteral("%1: '%2' is not a subnet mask (its ones must be contiguous)")
                       .arg(opcja, *tekst);
            return false;
        }
        cel = v;
        return true;
    }
};

bool CzytajOpcje(TCzytnik& c, const QString& o, TZlecenie& z) {
    if (o == "--help" || o == "-h") {
        z.pomoc = true;
        return true;
    }
    if (o == "--json") {
        z.json = true;
        return true;
    }
    if (o == "--port") {
        const auto v = c.Wartosc(o);
        if (v && v->isEmpty()) {
            c.blad = QStringLiteral("--port needs a device");
            return false;
        }
        z.port = v;
        return v.has_value();
    }
    if (o == "--lan") {
        uint32_t nr = 0;
        if (!c.Liczba(o, 0, 0xFFFFFFFFu, nr)) {
            return false;
        }
        // Requests are broadcast: these two would reach a blank hub, or every hub, and change them all.
        if (nr == 0 || nr == 0xFFFFFFFFu) {
            c.blad = QStringLiteral("--lan: %1 names no single hub; a hub without a serial number cannot be "
                                    "configured over the LAN")
                         .arg(nr);
            return false;
        }
        z.lan = nr;
        return true;
    }
    if (o == "--hub-ip") {
        return c.Adres(o, z.ipCentrali, false);
    }
    if (o == "--serial") {
        uint32_t nr = 0;
        if (!c.Liczba(o, 0, 0xFFFFFFFFu, nr)) {
            return false;
        }
        z.serial = nr;
        return true;
    }
    if (o == "--address") {
        uint8_t a = 0;
        if (!c.Liczba(o, 0, 255, a)) {
            return false;
        }
        z.adres = a;
        return true;
    }
    if (o == "--timeout") {
        int ms = 0;
        if (!c.Liczba(o, 1, 60000, ms)) {
            return false;
        }
        z.timeoutMs = ms;
        return true;
    }
    if (o == "--set") {
        z.ustawZegar = true;
        return true;
    }
    if (o == "--dhcp" || o == "--static") {
        if (z.dhcp && *z.dhcp != (o == "--dhcp")) {
            c.blad = QStringLiteral("--dhcp and --static exclude each other");
            return false;
        }
        z.dhcp = o == "--dhcp";
        return true;
    }
    if (o == "--ip") {
        return c.Adres(o, z.ip, false);
    }
    if (o == "--mask") {
        return c.Adres(o, z.maska, true);
    }
    if (o == "--gateway") {
        return c.Adres(o, z.brama, false);
    }
    if (o == "--pan") {
        uint8_t pan = 0;
        if (!c.Liczba(o, 0, 255, pan)) {
            return false;
        }
        z.pan = pan;
        return true;
    }
    if (o == "--log" || o == "--restore") {
        const auto v = c.Wartosc(o);
        if (v && v->isEmpty()) {
            c.blad = o + QStringLiteral(" needs a file");
            return false;
        }
        (o == "--log" ? z.dziennik : z.przywroc) = v;
        return v.has_value();
    }
    if (o == "--force") {
        z.wymus = true;
        return true;
    }
    if (o == "--backups") {
        z.kopie = true;
        return true;
    }
    if (o == "--ws") {
        z.ws = true;
        return true;
    }
    if (o == "--seconds") {
        return c.Liczba(o, 1, 3600, z.sekundy);
    }
    c.blad = QStringLiteral("unknown option '%1'").arg(o);
    return false;
}

} // namespace

bool TZlecenie::potrzebujeCentrali() const {
    return komenda != "ports" && komenda != "discover" && !(komenda == "net" && kopie);
}

uint8_t TZlecenie::AdresCentrali() const {
    if (adres) {
        return *adres;
    }
    if (lan) {
        return static_cast<uint8_t>(*lan & 0xFF);
    }
    return komenda == "info" ? ADRES_IDENTYFIKACJI : 1;
}

std::optional<uint64_t> CzytajLiczbe(const QString& tekst, uint64_t min, uint64_t max) {
    if (tekst.isEmpty() || tekst.size() > 10) {
        return std::nullopt;
    }
    uint64_t v = 0;
    for (const QChar z : tekst) {
        if (z < QLatin1Char('0') || z > QLatin1Char('9')) {
            return std::nullopt;
        }
        v = v * 10 + static_cast<uint64_t>(z.unicode() - '0');
    }
    if (v < min || v > max) {
        return std::nullopt;
    }
    return v;
}

std::optional<std::array<uint8_t, 4>> CzytajIPv4(const QString& tekst) {
    const QStringList czesci = tekst.split(QLatin1Char('.'));
    if (czesci.size() != 4) {
        return std::nullopt;
    }
    std::array<uint8_t, 4> a{};
    for (int i = 0; i < 4; ++i) {
        const auto v = CzytajLiczbe(czesci[i], 0, 255);
        if (!v || czesci[i].size() > 3) {
            return std::nullopt;
        }
        a[i] = static_cast<uint8_t>(*v);
    }
    return a;
}

bool JestMaska(const std::array<uint8_t, 4>& maska) {
    const uint32_t m =
        (uint32_t(maska[0]) << 24) | (uint32_t(maska[1]) << 16) | (uint32_t(maska[2]) << 8) | maska[3];
    // Contiguous leading ones: the inverted mask plus one is a power of two.
    const uint32_t odwrotna = ~m;
    return (odwrotna & (odwrotna + 1)) == 0;
}

QString TekstIPv4(const uint8_t* b) {
    return QStringLiteral("%1.%2.%3.%4").arg(b[0]).arg(b[1]).arg(b[2]).arg(b[3]);
}

bool CzytajArgumenty(const QStringList& argumenty, TZlecenie& z, QString& blad) {
    TCzytnik c{argumenty, 0, blad};
    QStringList pozycyjne;
    QSet<QString> uzyteOpcje;
    for (; c.i < argumenty.size(); ++c.i) {
        const QString& a = argumenty[c.i];
        if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            uzyteOpcje.insert(a);
            if (!CzytajOpcje(c, a, z)) {
                return false;
            }
        } else {
            pozycyjne << a;
        }
    }
    if (z.pomoc) {
        return true;
    }
    if (pozycyjne.isEmpty()) {
        blad = QStringLiteral("no command given");
        return false;
    }
    z.komenda = pozycyjne.takeFirst();
    if (!KOMENDY.contains(z.komenda)) {
        blad = QStringLiteral("unknown command '%1'").arg(z.komenda);
        return false;
    }
    for (const QString& o : uzyteOpcje) {
        const auto wlasciciel = OPCJE_KOMEND.constFind(o);
        if (wlasciciel != OPCJE_KOMEND.cend() && *wlasciciel != z.komenda) {
            blad = QStringLiteral("%1 belongs to the %2 command").arg(o, *wlasciciel);
            return false;
        }
    }
    if (z.port && z.lan) {
        blad = QStringLiteral("give either --port or --lan, not both");
        return false;
    }
    if (z.ipCentrali && !z.lan) {
        blad = QStringLiteral("--hub-ip goes with --lan SERIAL");
        return false;
    }
    // On the network the serial number already picks the hub that answers.
    if (z.serial && !z.port) {
        blad = QStringLiteral("--serial goes with --port");
        return false;
    }
    if (z.komenda == "remove") {
        if (pozycyjne.size() != 1) {
            blad = QStringLiteral("remove needs one sensor serial number");
            return false;
        }
        const auto nr = CzytajLiczbe(pozycyjne.takeFirst(), 1, 0xFFFE);
        if (!nr) {
            blad = QStringLiteral("remove: the sensor serial number must be a whole number from 1 to 65534");
            return false;
        }
        z.czujnik = static_cast<uint16_t>(*nr);
    }
    if (z.komenda == "report") {
        if (!pozycyjne.isEmpty()) {
            z.plikRaportu = pozycyjne.takeFirst();
        }
        if (z.plikRaportu.isEmpty() && !z.json) {
            blad = QStringLiteral("report needs a FILE (.pdf or .csv), or --json");
            return false;
        }
    }
    if (z.kopie && (z.przywroc || z.zmieniaSiec() || z.wymus)) {
        blad = QStringLiteral("--backups only lists the copies; it takes no other net option");
        return false;
    }
    if (z.przywroc && z.zmieniaSiec()) {
        blad =
            QStringLiteral("--restore writes the saved record as it is; it takes no --dhcp, --static, --ip, "
                           "--mask, --gateway or --pan");
        return false;
    }
    if (!pozycyjne.isEmpty()) {
        blad = QStringLiteral("unexpected argument '%1'").arg(pozycyjne.first());
        return false;
    }
    if (z.potrzebujeCentrali() && !z.port && !z.lan) {
        blad = QStringLiteral("%1 needs --port DEVICE or --lan SERIAL").arg(z.komenda);
        return false;
    }
    return true;
}
