#pragma once

#include "diagnoza.h"

// The groups of checks Zbadaj runs; each reads only what `k` names.

// Per port: access for this login, ModemManager, a program holding it.
QList<TWynikBadania> ZbadajKazdyPort(const TKorzenie& k, const QStringList& porty);
// USB serial adapters on the bus without a port, and brltty taking them; `sondowane`: the ports the scan has.
QList<TWynikBadania> ZbadajAdapteryUSB(const TKorzenie& k, const QStringList& sondowane);

// brltty's udev rules that take USB adapters (the first of `k.regulyUdev` that has them); empty without
// brltty.
QString RegulyBrltty(const TKorzenie& k);
// The fix for brltty taking an adapter: its USB rules `reguly` masked, brltty itself kept.
TTekst MaskowanieBrltty(const QString& reguly);

struct TInterfejs {
    QString nazwa;
    QString rodzaj; // "Ethernet", "Wi-Fi", "bridge", "Docker/VM", "VPN", "virtual"
    bool wlaczony = false;
    QString adres;   // "192.168.1.5/24", empty without IPv4
    QString podsiec; // "192.168.1.0/24"
};
QList<TInterfejs> Interfejsy(const TKorzenie& k);
QList<TWynikBadania> ZbadajInterfejsy(const QList<TInterfejs>& interfejsy);
TWynikBadania ZbadajPortUdp(const TKorzenie& k, quint16 port);
// `podsiec`: the hub's likely subnet, for the command that opens the port to it alone; with `interfejs`, the
// interface it is on, they are where the hub's answers are taken to come from when a rule asks.
TWynikBadania ZbadajZapore(const TKorzenie& k, quint16 port, const QString& podsiec,
                           const QString& interfejs = {});
// The firewall check over an `nft -j list ruleset` output, for the tests of its rules. Jumps and gotos are
// followed, named sets and verdict maps read; a drop that hangs on what it cannot know (another sender, a
// rate) or an expression it does not know makes the result unknown, never "ok".
TWynikBadania OcenRegulyNft(const QByteArray& json, quint16 port, const QString& podsiec,
                            const QString& zapora, const QString& interfejs = {});
