#pragma once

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
