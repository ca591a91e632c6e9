#pragma once

#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>

// The connection doctor: why the PC does not see a hub. Each check names what it looked at, what it found and
// the command that mends it, in English for the command line and in Polish for the wizard.

enum class TStanBadania {
    Dobrze,   // looked at and found nothing wrong
    Problem,  // found what keeps the hub away
    Nieznany, // could not look: never taken for "nothing wrong"
};

struct TTekst {
    QString en;
    QString pl;
};

struct TWynikBadania {
    QString badanie; // stable name of the check ("port-access", "firewall", ...)
    TStanBadania stan = TStanBadania::Nieznany;
    QString przedmiot; // the port, interface or program looked at; empty for the whole system
    TTekst przyczyna;
    TTekst naprawa; // a command to type, or what to do; empty when nothing needs doing
};

// Where the checks read the system. VELTRA_DOCTOR_ROOT replaces each folder that exists below it (tests fake
// there the part of the system they are about) and VELTRA_DOCTOR_NFT names the nft program to run.
struct TKorzenie {
    QString sys = QStringLiteral("/sys");
    QString udev = QStringLiteral("/run/udev/data");
    QString etc = QStringLiteral("/etc");
    QString proc = QStringLiteral("/proc");
    QStringList zamki = {QStringLiteral("/var/lock"), QStringLiteral("/run/lock")};
    QStringList regulyUdev = {QStringLiteral("/usr/lib/udev/rules.d"), QStringLiteral("/lib/udev/rules.d"),
                              QStringLiteral("/etc/udev/rules.d")};
    QString nft = QStringLiteral("nft");
};
TKorzenie KorzenieSystemu();

inline constexpr quint16 PORT_ODKRYWANIA = 9966;

// The checks of the serial ports `porty` (the ones the USB scan probes).
QList<TWynikBadania> ZbadajPorty(const TKorzenie& k, const QStringList& porty);
// The checks of the network: interfaces, the UDP port `portUdp`, the firewall.
QList<TWynikBadania> ZbadajSiec(const TKorzenie& k, quint16 portUdp = PORT_ODKRYWANIA);
// Every check, the ports being those the USB scan probes.
QList<TWynikBadania> Zbadaj(const TKorzenie& k = KorzenieSystemu());

// True when every result is Dobrze; an unknown one is never "all clear".
bool WszystkoDobrze(const QList<TWynikBadania>& wyniki);

QString NazwaStanu(TStanBadania stan); // "ok", "problem", "unknown"
// [{"check","status","subject","cause","fix"}] with the English texts.
QJsonArray WynikiJson(const QList<TWynikBadania>& wyniki);
// One block per result for a terminal, English.
QString WynikiTekstem(const QList<TWynikBadania>& wyniki);
