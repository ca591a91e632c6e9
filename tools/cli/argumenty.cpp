/*
 * Turns a command line into a TZlecenie. CzytajArgumenty walks the arguments once; each option is
 * looked up by ZnajdzOpcje, and its row reads its own value through TCzytnik, which takes a value
 * attached with '=' or else the next argument. Options may come before or after the command, so
 * only after the loop does the first positional argument become the command. Then the options are
 * checked against it, cross-option rules run, and the command's own check takes its positional
 * arguments. CzytajLiczbe, CzytajIPv4 and JestMaska do the strict parsing of values.
 */
#include "argumenty.h"

#include "komendy.h"
#include "protokol.h"

#include <QSet>

namespace {

// An option's row, and the commands it belongs to (none for one every command takes). The option is read
// before the command is known, so commands that share an option's name share its first row's reading.
struct TZnalezionaOpcja {
    const TOpcja* opcja = nullptr;
    QStringList komendy;
};

// General options are searched first and return an empty command list, which means any command
// takes them. A null `opcja` means the name is unknown everywhere.
TZnalezionaOpcja ZnajdzOpcje(const QString& nazwa) {
    for (const TOpcja& o : OpcjeOgolne()) {
        if (o.nazwa == nazwa) {
            return {&o, {}};
        }
    }
    TZnalezionaOpcja znaleziona;
    for (const TKomenda& k : Komendy()) {
        for (const TOpcja& o : k.opcje) {
            if (o.nazwa == nazwa) {
                // The first matching row is kept for reading, but every command with that name is
                // collected. An option in commands "a" and "b" yields ["a", "b"].
                znaleziona.opcja = znaleziona.opcja ? znaleziona.opcja : &o;
                znaleziona.komendy << k.nazwa;
            }
        }
    }
    return znaleziona;
}

} // namespace

// An attached value is handed out once; std::exchange clears it so the next option cannot see it.
// Otherwise `i` is advanced onto the value, and the caller's loop increment then steps past it.
std::optional<QString> TCzytnik::Wartosc(const QString& opcja) {
    if (doklejona) {
        return std::exchange(doklejona, std::nullopt);
    }
    if (i + 1 >= a.size()) {
        blad = opcja + QStringLiteral(" needs a value");
        return std::nullopt;
    }
    return a[++i];
}

// On any failure `cel` is left as it was, and `blad` holds the message.
bool TCzytnik::Liczba(const QString& opcja, uint64_t min, uint64_t max, uint64_t& cel) {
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
    cel = *v;
    return true;
}

bool TCzytnik::Adres(const QString& opcja, std::optional<std::array<uint8_t, 4>>& cel, bool maska) {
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
        blad =
            QStringLiteral("%1: '%2' is not a subnet mask (its ones must be contiguous)").arg(opcja, *tekst);
        return false;
    }
    cel = v;
    return true;
}

// A missing value fails with the message set by Wartosc. An empty text such as "--out=" fails here
// with its own message.
bool TCzytnik::Plik(const QString& opcja, std::optional<QString>& cel) {
    const auto v = Wartosc(opcja);
    if (v && v->isEmpty()) {
        blad = opcja + QStringLiteral(" needs a file");
        return false;
    }
    cel = v;
    return v.has_value();
}

// With `kopie` set, even a command marked as needing a hub does not require a connection.
bool TZlecenie::potrzebujeCentrali() const {
    const TKomenda* k = ZnajdzKomende(komenda);
    return k && k->centrala && !kopie;
}

// An explicit address wins; next comes the low byte of the LAN serial, so 12345 (0x3039) gives
// 0x39, 57. Otherwise "info" uses the identification address and every other command uses 1.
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
    // At most ten digits keeps the value below 10^10, so the uint64 arithmetic cannot overflow.
    // Leading zeros are accepted, so "007" reads as 7.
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
        // The length check rejects parts such as "0001", which CzytajLiczbe alone would accept as
        // 1.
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

// `b` must point to at least four bytes.
QString TekstIPv4(const uint8_t* b) {
    return QStringLiteral("%1.%2.%3.%4").arg(b[0]).arg(b[1]).arg(b[2]).arg(b[3]);
}

bool CzytajArgumenty(const QStringList& argumenty, TZlecenie& z, QString& blad) {
    TCzytnik c{argumenty, 0, blad};
    QStringList pozycyjne;
    QHash<QString, QStringList> uzyteOpcje;
    bool opcje = true;
    for (; c.i < argumenty.size(); ++c.i) {
        const QString& a = argumenty[c.i];
        // After "--" everything is an argument: a sensor's name may start with '-'.
        if (opcje && a == QLatin1String("--")) {
            opcje = false;
            continue;
        }
        // A lone "-" is treated as a positional argument, not an option.
        if (!opcje || !a.startsWith(QLatin1Char('-')) || a.size() == 1) {
            pozycyjne << a;
            continue;
        }
        QString nazwa = a == QLatin1String("-h") ? QStringLiteral("--help") : a;
        // Only long options split at '=', so "--lan=5" becomes "--lan" with the value "5". A short
        // option containing '=' stays whole and is reported as unknown.
        const qsizetype rownosc = a.startsWith(QLatin1String("--")) ? a.indexOf(QLatin1Char('=')) : -1;
        if (rownosc > 0) {
            nazwa = a.left(rownosc);
            c.doklejona = a.mid(rownosc + 1);
        }
        const TZnalezionaOpcja znaleziona = ZnajdzOpcje(nazwa);
        if (!znaleziona.opcja) {
            blad = QStringLiteral("unknown option '%1'").arg(nazwa);
            return false;
        }
        if (c.doklejona && znaleziona.opcja->argument.isEmpty()) {
            blad = QStringLiteral("%1 takes no value").arg(nazwa);
            return false;
        }
        // A repeated option is recorded once, since insert replaces the earlier entry.
        uzyteOpcje.insert(nazwa, znaleziona.komendy);
        if (!znaleziona.opcja->czytaj(c, nazwa, z)) {
            return false;
        }
    }
    // Help and version need no command, so none of the checks below apply to them.
    if (z.pomoc || z.wersja) {
        return true;
    }
    if (pozycyjne.isEmpty()) {
        blad = QStringLiteral("no command given");
        return false;
    }
    z.komenda = pozycyjne.takeFirst();
    const TKomenda* komenda = ZnajdzKomende(z.komenda);
    if (!komenda) {
        blad = QStringLiteral("unknown command '%1'").arg(z.komenda);
        return false;
    }
    for (auto o = uzyteOpcje.cbegin(); o != uzyteOpcje.cend(); ++o) {
        if (!o.value().isEmpty() && !o.value().contains(z.komenda)) {
            QStringList komendy = o.value();
            const QString ostatnia = komendy.takeLast();
            // For options belonging to commands ["a", "b", "c"], the message reads "a, b or c".
            blad = QStringLiteral("%1 belongs to the %2 command")
                       .arg(o.key(), komendy.isEmpty() ? ostatnia
                                                       : komendy.join(QStringLiteral(", ")) +
                                                             QStringLiteral(" or ") + ostatnia);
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
    // The command's check consumes the positional arguments it takes. Anything it leaves over is
    // reported as unexpected just below.
    if (komenda->sprawdz && !komenda->sprawdz(pozycyjne, z, blad)) {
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
