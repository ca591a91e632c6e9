/*
 * Gathers the PC's network interfaces and judges whether hub discovery can reach the local
 * network; on Linux it also finds which process holds a given UDP port. On Linux, Interfejsy walks
 * the net class under k.sys. It sorts each interface with Rodzaj, reads its up flag, and takes its
 * first IPv4 address from Qt. ZbadajInterfejsy turns that list into one result per interface, plus
 * a network-wide verdict when nothing local is up. ZbadajPortUdp searches the UDP tables under
 * k.proc for the port, then maps the socket's inode to a process holding it.
 */
#include "badania.h"
#include "system_plikow.h"

#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkInterface>

namespace {

#ifndef _WIN32
// Returns the file's text with surrounding whitespace trimmed, or an empty string when the file
// cannot be read, so an unreadable file looks the same as an empty one.
QString Przeczytaj(const QString& plik) {
    return QString::fromUtf8(CzytajMalyPlik(plik).value_or(QByteArray()).trimmed());
}

// Name prefixes are tested before any sysfs entry, so a name such as veth0 or tun0 decides the
// kind whatever its directory holds. Only then do tun_flags, wireless or phy80211, bridge and
// device pick VPN, Wi-Fi, bridge and Ethernet, in that order. Prefixes match only at the start:
// br0 misses br- and falls through to the bridge check, while any name beginning br- counts as
// Docker/VM.
QString Rodzaj(const QString& katalog, const QString& nazwa) {
    static const QStringList DOCKER_VM = {
        QStringLiteral("docker"),  QStringLiteral("br-"),   QStringLiteral("veth"),  QStringLiteral("virbr"),
        QStringLiteral("vboxnet"), QStringLiteral("vmnet"), QStringLiteral("lxcbr"), QStringLiteral("lxdbr")};
    static const QStringList VPN = {QStringLiteral("wg"),  QStringLiteral("tun"),       QStringLiteral("tap"),
                                    QStringLiteral("ppp"), QStringLiteral("tailscale"), QStringLiteral("zt")};
    for (const QString& p : DOCKER_VM) {
        if (nazwa.startsWith(p)) {
            return QStringLiteral("Docker/VM");
        }
    }
    for (const QString& p : VPN) {
        if (nazwa.startsWith(p)) {
            return QStringLiteral("VPN");
        }
    }
    // An interface whose directory has tun_flags counts as VPN even when its name matched neither
    // list.
    if (QFileInfo::exists(katalog + QStringLiteral("/tun_flags"))) {
        return QStringLiteral("VPN");
    }
    if (QFileInfo::exists(katalog + QStringLiteral("/wireless")) ||
        QFileInfo::exists(katalog + QStringLiteral("/phy80211"))) {
        return QStringLiteral("Wi-Fi");
    }
    if (QFileInfo::exists(katalog + QStringLiteral("/bridge"))) {
        return QStringLiteral("bridge");
    }
    // A real adapter has a device below it; veth, dummy and the like have none.
    if (QFileInfo::exists(katalog + QStringLiteral("/device"))) {
        return QStringLiteral("Ethernet");
    }
    return QStringLiteral("virtual");
}
#endif

// The command that shows the PC's IPv4 addresses.
#ifdef _WIN32
const QLatin1String POLECENIE_ADRESOW("ipconfig");
#else
const QLatin1String POLECENIE_ADRESOW("ip -4 addr");
#endif

// Ethernet, Wi-Fi and bridge are the kinds that can lead to the hub's local network; Docker/VM,
// VPN and virtual never satisfy the local-network check.
bool Lokalny(const QString& rodzaj) {
    return rodzaj == QLatin1String("Ethernet") || rodzaj == QLatin1String("Wi-Fi") ||
           rodzaj == QLatin1String("bridge");
}

} // namespace

#ifndef _WIN32
// Windows lists its interfaces and UDP ports its own way (badania_windows.cpp).
QList<TInterfejs> Interfejsy(const TKorzenie& k) {
    QList<TInterfejs> wynik;
    // Each entry of class/net under k.sys is one interface; the loopback lo is skipped as it
    // cannot lead to a hub.
    const QDir siec(k.sys + QStringLiteral("/class/net"));
    for (const QString& nazwa : siec.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (nazwa == QLatin1String("lo")) {
            continue;
        }
        const QString katalog = siec.filePath(nazwa);
        TInterfejs i;
        i.nazwa = nazwa;
        i.rodzaj = Rodzaj(katalog, nazwa);
        bool liczba = false;
        // flags holds hexadecimal text; when it does not parse, liczba stays false and the
        // interface counts as down. Bit 0 is the up flag, so hex 1003 counts as up and 1002 as
        // down.
        const uint flagi = Przeczytaj(katalog + QStringLiteral("/flags")).toUInt(&liczba, 16);
        i.wlaczony = liczba && (flagi & 1);
        // Addresses come from Qt's interface of the same name; only the first IPv4 entry is kept,
        // and an interface without one leaves adres and podsiec empty.
        for (const QNetworkAddressEntry& a : QNetworkInterface::interfaceFromName(nazwa).addressEntries()) {
            if (a.ip().protocol() == QAbstractSocket::IPv4Protocol) {
                i.adres = QStringLiteral("%1/%2").arg(a.ip().toString()).arg(a.prefixLength());
                const quint32 maska = a.netmask().toIPv4Address();
                i.podsiec = QStringLiteral("%1/%2")
                                .arg(QHostAddress(a.ip().toIPv4Address() & maska).toString())
                                .arg(a.prefixLength());
                break;
            }
        }
        wynik.append(i);
    }
    return wynik;
}
#endif

QList<TWynikBadania> ZbadajInterfejsy(const QList<TInterfejs>& interfejsy) {
    QList<TWynikBadania> wyniki;
    // lokalna must be known before any per-interface verdict, because a VPN or VM interface is a
    // problem only when no local route exists. It becomes true for any up Ethernet, Wi-Fi or
    // bridge interface with an IPv4 address.
    bool lokalna = false;
    for (const TInterfejs& i : interfejsy) {
        lokalna = lokalna || (i.wlaczony && !i.adres.isEmpty() && Lokalny(i.rodzaj));
    }
    const QString badanie = QStringLiteral("interface");
    for (const TInterfejs& i : interfejsy) {
        // Down or addressless interfaces stay Dobrze whatever their kind; only an up interface
        // with an address can get a discovery note.
        const QString stan = !i.wlaczony         ? QStringLiteral("down")
                             : i.adres.isEmpty() ? QStringLiteral("up, no IPv4 address")
                                                 : QStringLiteral("up, %1").arg(i.adres);
        const QString stanPl = !i.wlaczony         ? QStringLiteral("wyłączony")
                               : i.adres.isEmpty() ? QStringLiteral("włączony, bez adresu IPv4")
                                                   : QStringLiteral("włączony, %1").arg(i.adres);
        TTekst przyczyna{QStringLiteral("%1, %2").arg(i.rodzaj, stan),
                         QStringLiteral("%1, %2").arg(i.rodzaj, stanPl)};
        TStanBadania wynik = TStanBadania::Dobrze;
        // A bridge counts as local, so it never becomes a Problem, but its note warns that it may
        // not lead to the hub.
        if (i.wlaczony && !i.adres.isEmpty() && i.rodzaj == QLatin1String("bridge")) {
            przyczyna.en +=
                QStringLiteral(": discovery through a bridge reaches the hub only when the bridge "
                               "joins the hub's network");
            przyczyna.pl +=
                QStringLiteral(": wyszukiwanie przez mostek znajdzie rejestrator tylko wtedy, gdy "
                               "mostek łączy się z siecią rejestratora");
        } else if (i.wlaczony && !i.adres.isEmpty() && !Lokalny(i.rodzaj)) {
            // Example: Wi-Fi up with an address plus tun0 up makes lokalna true, so tun0 stays
            // Dobrze with this note; with tun0 alone it becomes a Problem.
            przyczyna.en += QStringLiteral(": a %1 network; discovery through it never reaches a hub on the "
                                           "local network")
                                .arg(i.rodzaj);
            przyczyna.pl +=
                QStringLiteral(": sieć %1; wyszukiwanie przez nią nie dotrze do rejestratora w sieci "
                               "lokalnej")
                    .arg(i.rodzaj);
            // Only a problem when no other way to the local network is up.
            if (!lokalna) {
                wynik = TStanBadania::Problem;
            }
        }
        // The fix text is filled only for a Problem, so good results carry an empty TTekst.
        wyniki.append(
            {badanie, wynik, i.nazwa, przyczyna,
             wynik == TStanBadania::Problem
                 ? TTekst{QStringLiteral("connect the PC to the hub's network by cable or Wi-Fi"),
                          QStringLiteral("podłącz komputer do sieci rejestratora kablem lub przez Wi-Fi")}
                 : TTekst{}});
    }
    // One extra result with no subject is added when nothing local is up; its fix names the
    // platform's address command from POLECENIE_ADRESOW.
    if (!lokalna) {
        wyniki.append(
            {QStringLiteral("network"),
             TStanBadania::Problem,
             {},
             {QStringLiteral("no Ethernet or Wi-Fi interface is up with an IPv4 address"),
              QStringLiteral("żaden interfejs Ethernet ani Wi-Fi nie jest włączony z adresem IPv4")},
             {QStringLiteral("connect the PC to the hub's network, then check: %1").arg(POLECENIE_ADRESOW),
              QStringLiteral("podłącz komputer do sieci rejestratora, potem sprawdź: %1")
                  .arg(POLECENIE_ADRESOW)}});
    }
    return wyniki;
}

#ifndef _WIN32
// Both the IPv4 and IPv6 tables are searched; the check is Nieznany only when neither can be read,
// and a match in udp6 replaces one from udp.
TWynikBadania ZbadajPortUdp(const TKorzenie& k, quint16 port) {
    const QString badanie = QStringLiteral("udp-port");
    const QString przedmiot = QStringLiteral("UDP %1").arg(port);
    QString inode;
    bool odczytano = false;
    for (const QString& plik : {QStringLiteral("/net/udp"), QStringLiteral("/net/udp6")}) {
        const auto tabela = CzytajMalyPlik(k.proc + plik);
        if (!tabela) {
            continue;
        }
        odczytano = true;
        // The first line is the column header. Field 1 is the local address as hex IP, colon, hex
        // port, and field 9 is the socket inode; lines with fewer than ten fields are skipped.
        // Example: 0100007F:1F90 gives port 0x1F90, which is 8080.
        for (const QByteArray& linia : tabela->split('\n').mid(1)) {
            const QList<QByteArray> pola = linia.simplified().split(' ');
            if (pola.size() < 10) {
                continue;
            }
            bool liczba = false;
            const uint lokalny = pola[1].mid(pola[1].lastIndexOf(':') + 1).toUInt(&liczba, 16);
            if (liczba && lokalny == port) {
                inode = QString::fromLatin1(pola[9]);
                break;
            }
        }
    }
    if (!odczytano) {
        return {badanie,
                TStanBadania::Nieznany,
                przedmiot,
                {QStringLiteral("%1/net/udp cannot be read").arg(k.proc),
                 QStringLiteral("nie można odczytać %1/net/udp").arg(k.proc)},
                {}};
    }
    // No socket bound to the port means the port is free.
    if (inode.isEmpty()) {
        return {badanie,
                TStanBadania::Dobrze,
                przedmiot,
                {QStringLiteral("no other program uses the port"),
                 QStringLiteral("żaden inny program nie używa portu")},
                {}};
    }
    // A process holding the socket has a descriptor linking to socket:[inode], and
    // ProcesyZUchwytem looks for these under k.proc. An empty list is reported as a program of
    // another user, and only the first process found is named.
    const QList<TProces> kto = ProcesyZUchwytem(k.proc, QStringLiteral("socket:[%1]").arg(inode));
    if (kto.isEmpty()) {
        return {badanie,
                TStanBadania::Problem,
                przedmiot,
                {QStringLiteral("a program of another user holds the port"),
                 QStringLiteral("port zajmuje program innego użytkownika")},
                {QStringLiteral("sudo veltra-cli doctor (names the program)"),
                 QStringLiteral("sudo veltra-cli doctor (poda nazwę programu)")}};
    }
    const TProces& p = kto.front();
    return {badanie,
            TStanBadania::Problem,
            przedmiot,
            {QStringLiteral("%1 (pid %2) holds the port; the hub's answers go to it").arg(p.nazwa).arg(p.pid),
             QStringLiteral("%1 (pid %2) zajmuje port; odpowiedzi rejestratora trafiają do niego")
                 .arg(p.nazwa)
                 .arg(p.pid)},
            {QStringLiteral("close %1, or: kill %2").arg(p.nazwa).arg(p.pid),
             QStringLiteral("zamknij %1 albo wpisz: kill %2").arg(p.nazwa).arg(p.pid)}};
}
#endif
