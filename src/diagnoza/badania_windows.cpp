/*
 * Provides the Windows versions of the doctor's checks, built from Windows and Qt calls instead of
 * sysfs and proc. ZbadajKazdyPort turns SprawdzPort's reason for each COM port into a result.
 * ZbadajAdapteryUSB judges only from the list of probed ports. Interfejsy lists interfaces through
 * QNetworkInterface, with kinds taken from their names and types. ZbadajPortUdp reads the IPv4 UDP
 * owner table for another process on the port, and ZbadajZapore answers Nieznany with a rule
 * command.
 */
#include "badania.h"
#include "porty.h"
#include "powod_portu.h"

#include <QCoreApplication>
#include <QDir>
#include <QHostAddress>
#include <QNetworkInterface>

#include <vector>

// winsock2 before windows.h, as the IP helper's headers want it.
#include <winsock2.h>

#include <ws2tcpip.h>

#include <iphlpapi.h>

#include <windows.h>

// The doctor's checks that mean something on Windows. Groups, device modes, ModemManager, brltty and nftables
// do not exist there; a COM port is either free, held by another program or gone, and Windows Firewall's
// rules are left to the operator, with the command that opens the port.

namespace {

// Builds a result with the texts moved in; the fix defaults to empty for results that need none.
TWynikBadania Wynik(const QString& badanie, TStanBadania stan, const QString& przedmiot, TTekst przyczyna,
                    TTekst naprawa = {}) {
    return {badanie, stan, przedmiot, std::move(przyczyna), std::move(naprawa)};
}

// The program's file name of process `pid`; empty when it cannot be asked.
QString NazwaProcesu(DWORD pid) {
    // Limited query access is enough to read the image name; when the process cannot be opened,
    // the name is empty and callers fall back to a generic word.
    const HANDLE proces = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!proces) {
        return {};
    }
    wchar_t sciezka[MAX_PATH];
    DWORD dlugosc = MAX_PATH;
    QString nazwa;
    // On success dlugosc holds the characters written, so the string is cut there; a path longer
    // than MAX_PATH makes the call fail and leaves the name empty. Separators become forward
    // slashes and the last section is kept: C:\Tools\term.exe gives term.exe.
    if (QueryFullProcessImageNameW(proces, 0, sciezka, &dlugosc)) {
        nazwa = QDir::fromNativeSeparators(QString::fromWCharArray(sciezka, static_cast<int>(dlugosc)))
                    .section(QLatin1Char('/'), -1);
    }
    // The handle is closed whether or not the query worked; the early return above runs only when
    // none was opened.
    CloseHandle(proces);
    return nazwa;
}

QString Rodzaj(const QNetworkInterface& i) {
    // Friendly and internal names are joined so a keyword in either matches, case-insensitively
    // and anywhere in the text. Virtual-machine keywords are tried before VPN ones, so a name with
    // both counts as Docker/VM.
    const QString nazwa = i.humanReadableName() + QLatin1Char(' ') + i.name();
    for (const char* vm : {"vEthernet", "VirtualBox", "VMware", "Hyper-V", "WSL", "Docker"}) {
        if (nazwa.contains(QLatin1String(vm), Qt::CaseInsensitive)) {
            return QStringLiteral("Docker/VM");
        }
    }
    for (const char* vpn : {"VPN", "TAP", "WireGuard", "Tailscale", "ZeroTier", "OpenVPN"}) {
        if (nazwa.contains(QLatin1String(vpn), Qt::CaseInsensitive)) {
            return QStringLiteral("VPN");
        }
    }
    // With no keyword, Qt's interface type decides: PPP links count as VPN, and any type other
    // than Ethernet or Wi-Fi counts as virtual.
    switch (i.type()) {
    case QNetworkInterface::Ethernet:
        return QStringLiteral("Ethernet");
    case QNetworkInterface::Wifi:
        return QStringLiteral("Wi-Fi");
    case QNetworkInterface::Ppp:
        return QStringLiteral("VPN");
    default:
        break;
    }
    return QStringLiteral("virtual");
}

} // namespace

QList<TWynikBadania> ZbadajKazdyPort(const TKorzenie&, const QStringList& porty) {
    QList<TWynikBadania> wyniki;
    for (const QString& port : porty) {
        // Each reason gives one result: Brak is good, Zajety is a busy port, Zniknal an absent
        // one, and BrakUprawnien shares Inny's Nieznany result with a driver check.
        switch (SprawdzPort(IndeksPortu(port))) {
        case TPowodPortu::Brak:
            wyniki.append(Wynik(QStringLiteral("port-busy"), TStanBadania::Dobrze, port,
                                {QStringLiteral("the port opens; no other program holds it"),
                                 QStringLiteral("port otwiera się; żaden inny program go nie zajmuje")}));
            break;
        case TPowodPortu::Zajety:
            wyniki.append(
                Wynik(QStringLiteral("port-busy"), TStanBadania::Problem, port,
                      {QStringLiteral("another program holds the port (Windows answers: access denied)"),
                       QStringLiteral("port zajmuje inny program (Windows odpowiada: odmowa dostępu)")},
                      {QStringLiteral("close the program that uses %1 (a terminal program, another copy of "
                                      "this one), then search again")
                           .arg(port),
                       QStringLiteral("zamknij program, który używa %1 (program terminala, druga kopia tego "
                                      "programu), i szukaj ponownie")
                           .arg(port)}));
            break;
        case TPowodPortu::Zniknal:
            wyniki.append(Wynik(QStringLiteral("port-access"), TStanBadania::Problem, port,
                                {QStringLiteral("the port does not exist (unplugged?)"),
                                 QStringLiteral("port nie istnieje (odłączony?)")},
                                {QStringLiteral("plug the hub's USB cable in again"),
                                 QStringLiteral("podłącz ponownie kabel USB rejestratora")}));
            break;
        case TPowodPortu::BrakUprawnien:
        case TPowodPortu::Inny:
            wyniki.append(
                Wynik(QStringLiteral("port-access"), TStanBadania::Nieznany, port,
                      {QStringLiteral("the port did not open, and Windows gave no reason this program knows"),
                       QStringLiteral("port nie otworzył się, a Windows nie podał znanej przyczyny")},
                      {QStringLiteral("Device Manager, Ports (COM & LPT): check the port's driver"),
                       QStringLiteral("Menedżer urządzeń, Porty (COM i LPT): sprawdź sterownik portu")}));
            break;
        }
    }
    return wyniki;
}

QList<TWynikBadania> ZbadajAdapteryUSB(const TKorzenie&, const QStringList& sondowane) {
    // Only the probed list is consulted: an empty one is a Problem, otherwise the subject names
    // every probed port, e.g. "COM3, COM5".
    if (sondowane.isEmpty()) {
        return {
            Wynik(QStringLiteral("usb-serial"), TStanBadania::Problem, {},
                  {QStringLiteral("Windows lists no USB serial port (HARDWARE\\DEVICEMAP\\SERIALCOMM): the "
                                  "hub is not plugged in, or no driver took it"),
                   QStringLiteral("Windows nie ma żadnego portu szeregowego USB (HARDWARE\\DEVICEMAP\\"
                                  "SERIALCOMM): rejestrator nie jest podłączony albo żaden sterownik go "
                                  "nie przejął")},
                  {QStringLiteral("plug the hub's USB cable in; Device Manager must show it under Ports "
                                  "(COM & LPT), not under Other devices"),
                   QStringLiteral("podłącz kabel USB rejestratora; Menedżer urządzeń musi go pokazać w "
                                  "Portach (COM i LPT), nie w Innych urządzeniach")})};
    }
    return {Wynik(QStringLiteral("usb-serial"), TStanBadania::Dobrze, sondowane.join(QStringLiteral(", ")),
                  {QStringLiteral("a USB serial driver gave the port"),
                   QStringLiteral("sterownik szeregowy USB utworzył port")})};
}

QList<TInterfejs> Interfejsy(const TKorzenie&) {
    QList<TInterfejs> wynik;
    for (const QNetworkInterface& n : QNetworkInterface::allInterfaces()) {
        // Loopback is skipped; up comes from Qt's IsUp flag, and the name shown is the
        // human-readable one rather than the internal name.
        if (n.flags().testFlag(QNetworkInterface::IsLoopBack)) {
            continue;
        }
        TInterfejs i;
        i.nazwa = n.humanReadableName();
        i.rodzaj = Rodzaj(n);
        i.wlaczony = n.flags().testFlag(QNetworkInterface::IsUp);
        for (const QNetworkAddressEntry& a : n.addressEntries()) {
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

TWynikBadania ZbadajPortUdp(const TKorzenie&, quint16 port) {
    const QString badanie = QStringLiteral("udp-port");
    const QString przedmiot = QStringLiteral("UDP %1").arg(port);
    ULONG rozmiar = 0;
    std::vector<char> bufor;
    DWORD wynik = ERROR_INSUFFICIENT_BUFFER;
    // When the buffer is too small, GetExtendedUdpTable stores the needed size in rozmiar, so the
    // next pass resizes to it and tries again. Four tries allow for the table growing between
    // calls, and the buffer is never smaller than the table structure.
    for (int proba = 0; proba < 4 && wynik == ERROR_INSUFFICIENT_BUFFER; ++proba) {
        bufor.resize(std::max<ULONG>(rozmiar, sizeof(MIB_UDPTABLE_OWNER_PID)));
        rozmiar = static_cast<ULONG>(bufor.size());
        // AF_INET limits the table to IPv4 sockets.
        wynik = GetExtendedUdpTable(bufor.data(), &rozmiar, FALSE, AF_INET, UDP_TABLE_OWNER_PID, 0);
    }
    // Any other error, or four too-small answers, leaves the owner unknown; the fix gives a
    // netstat command to look by hand.
    if (wynik != NO_ERROR) {
        return {badanie,
                TStanBadania::Nieznany,
                przedmiot,
                {QStringLiteral("Windows did not give its table of UDP ports (error %1)").arg(wynik),
                 QStringLiteral("Windows nie podał tabeli portów UDP (błąd %1)").arg(wynik)},
                {QStringLiteral("netstat -ano -p udp | findstr :%1").arg(port),
                 QStringLiteral("netstat -ano -p udp | findstr :%1").arg(port)}};
    }
    const auto* tabela = reinterpret_cast<const MIB_UDPTABLE_OWNER_PID*>(bufor.data());
    // This program's own socket on the port is skipped, so only other processes count.
    const DWORD ja = GetCurrentProcessId();
    for (DWORD i = 0; i < tabela->dwNumEntries; ++i) {
        const MIB_UDPROW_OWNER_PID& w = tabela->table[i];
        // dwLocalPort holds the port in network byte order in its low 16 bits; ntohs turns it
        // back, so 8080 stored as bytes 1F 90 compares equal to 8080.
        if (ntohs(static_cast<u_short>(w.dwLocalPort)) != port || w.dwOwningPid == ja) {
            continue;
        }
        // The first other owner found decides the result; when its name cannot be read, the text
        // says "a program".
        const QString nazwa = NazwaProcesu(w.dwOwningPid);
        const QString kto = nazwa.isEmpty() ? QStringLiteral("a program") : nazwa;
        const QString ktoPl = nazwa.isEmpty() ? QStringLiteral("program") : nazwa;
        return {badanie,
                TStanBadania::Problem,
                przedmiot,
                {QStringLiteral("%1 (pid %2) holds the port; the hub's answers go to it")
                     .arg(kto)
                     .arg(w.dwOwningPid),
                 QStringLiteral("%1 (pid %2) zajmuje port; odpowiedzi rejestratora trafiają do niego")
                     .arg(ktoPl)
                     .arg(w.dwOwningPid)},
                {QStringLiteral("close %1, or: taskkill /PID %2").arg(kto).arg(w.dwOwningPid),
                 QStringLiteral("zamknij %1 albo wpisz: taskkill /PID %2").arg(ktoPl).arg(w.dwOwningPid)}};
    }
    // No row of another process on the port means the port is free.
    return {badanie,
            TStanBadania::Dobrze,
            przedmiot,
            {QStringLiteral("no other program uses the port"),
             QStringLiteral("żaden inny program nie używa portu")},
            {}};
}

// The final argument is unnamed and unused, as is the TKorzenie.
TWynikBadania ZbadajZapore(const TKorzenie&, quint16 port, const QString& podsiec, const QString&) {
    // Windows Firewall's rules come in the system's language and from several places (group policy, other
    // security programs): they are not read here, and the check says so rather than guess.
    const QString skad = podsiec.isEmpty() ? QStringLiteral("localsubnet") : podsiec;
    const QString polecenie =
        QStringLiteral("netsh advfirewall firewall add rule name=\"Veltra hub UDP %1\" dir=in action=allow "
                       "protocol=UDP localport=%1 remoteip=%2")
            .arg(port)
            .arg(skad);
    // The result is always Nieznany, with the rule command, to run as administrator, as the fix.
    return {QStringLiteral("firewall"),
            TStanBadania::Nieznany,
            QStringLiteral("Windows Firewall"),
            {QStringLiteral("whether Windows Firewall lets UDP %1 in is not read by this program").arg(port),
             QStringLiteral("ten program nie odczytuje, czy Zapora systemu Windows przepuszcza UDP %1")
                 .arg(port)},
            {QStringLiteral("as administrator: %1").arg(polecenie),
             QStringLiteral("jako administrator: %1").arg(polecenie)}};
}
