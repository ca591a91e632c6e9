#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// The UDP envelope: the hub's serial number (4 bytes, little-endian) in front of one frame.
inline constexpr int ROZMIAR_BUFORA_UDP = 1000;
inline constexpr uint32_t WSZYSTKIE_CENTRALE = 0xFFFFFFFFu;

QByteArray ZbudujDatagram(uint32_t nrSeryjny, const QByteArray& ramka);

// A received datagram as the receive buffer holds it: cut or zero-filled to the buffer's size.
QByteArray DoBufora(const QByteArray& datagram);

// True when the buffer holds the datagram this PC has just broadcast.
bool JestWlasnymEchem(const QByteArray& bufor, const QByteArray& wyslany);

// True for a serial number that names one hub: 0 (a blank hub) and 0xFFFFFFFF (every hub) never do.
bool JestCelem(uint32_t nrSeryjny);

// The frame a buffer carries for `nrSeryjny`; empty for another hub's identity, a serial number that
// names no single hub, a length field shorter than a frame or outside the buffer, or a bad CRC.
QByteArray RamkaZBufora(const QByteArray& bufor, uint32_t nrSeryjny);

// What one received datagram is to the exchange of `zadanie` with hub `nrSeryjny` at `adresCentrali`.
enum class TDatagramWymiany {
    Obcy,      // another host sent it (an echo, a reflector, an impostor): the exchange keeps waiting
    Odrzucony, // the hub's address sent it, but it is no answer to this request: the exchange fails
    Przyjety,  // the reply: the hub's identity, a whole frame with a good CRC, `dlugosc` bytes, and the
               // request's address, function and register
};
TDatagramWymiany OcenDatagram(const QByteArray& datagram, const QString& nadawca,
                              const QString& adresCentrali, uint32_t nrSeryjny, const QByteArray& zadanie,
                              int dlugosc, QByteArray& odpowiedz);
