#pragma once

#include "diagnoza.h"

// The groups of checks Zbadaj runs; each reads only what `k` names.

// Per port: access for this login, ModemManager, a program holding it.
QList<TWynikBadania> ZbadajKazdyPort(const TKorzenie& k, const QStringList& porty);
// USB serial adapters on the bus without a port, and brltty taking them; `sondowane`: the ports the scan has.
QList<TWynikBadania> ZbadajAdapteryUSB(const TKorzenie& k, const QStringList& sondowane);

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
// `podsiec`: the hub's likely subnet, for the command that opens the port to it alone.
TWynikBadania ZbadajZapore(const TKorzenie& k, quint16 port, const QString& podsiec);
// The firewall check over an `nft -j list ruleset` output, for the tests of its rules.
TWynikBadania OcenRegulyNft(const QByteArray& json, quint16 port, const QString& podsiec,
                            const QString& zapora);
