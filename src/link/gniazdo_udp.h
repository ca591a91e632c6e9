#pragma once

#include "blad_gniazda.h"
#include "komunikacja.h"

#include <QByteArray>
#include <QString>
#include <QUdpSocket>
#include <cstdint>

// The PC's end of the hub protocol on the LAN, shared by the exchange and the discovery.
// Every function throws TBladGniazda on a socket error.

// Binds to every address on `port`, which no other socket may share (a port in use is
// TRodzajBleduGniazda::PortZajety): a socket bound to a unicast address never sees broadcast replies
// on this stack.
void OtworzGniazdoUDP(QUdpSocket& gniazdo, uint16_t port);

// Sends `dane` as a limited broadcast to `port`, out of the interface that owns `adresLokalny`
// (the stack's choice when it is empty or no interface owns it).
void WyslijRozgloszenie(QUdpSocket& gniazdo, const QByteArray& dane, uint16_t port,
                        const QString& adresLokalny);

// The next datagram, cut to `rozmiar` bytes; empty when none came within `limitMs`.
// `nadawca`, when given, receives the sender's IPv4 address as text (empty when none came);
// `interfejs` the index of the interface it came in through (0 when unknown).
QByteArray OdbierzDatagram(QUdpSocket& gniazdo, int limitMs, int rozmiar, QString* nadawca = nullptr,
                           int* interfejs = nullptr);

// Runs `proba` through the local address that last reached a hub, when there is one, and returns what it
// returns (true: done). False without one, or when the PC no longer has that address (a send error, after
// which it is forgotten), so that the caller asks the PC's current addresses instead. Any other socket
// error is thrown.
template <class F> bool PrzezOstatniInterfejs(TFkomunikacja& k, F&& proba) {
    const QString ostatni = k.UDPInterface().trimmed();
    if (ostatni.isEmpty()) {
        return false;
    }
    try {
        return proba(ostatni);
    } catch (const TBladGniazda& e) {
        if (e.rodzaj() != TRodzajBleduGniazda::Wysylanie) {
            throw;
        }
        // DHCP, or another network, since it last worked.
        k.UstawUDPInterface(QString());
        return false;
    }
}
