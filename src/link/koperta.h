#pragma once

#include <QByteArray>
#include <cstdint>

// The UDP envelope: the hub's serial number (4 bytes, little-endian) in front of one frame.
inline constexpr int ROZMIAR_BUFORA_UDP = 1000;
inline constexpr uint32_t WSZYSTKIE_CENTRALE = 0xFFFFFFFFu;

QByteArray ZbudujDatagram(uint32_t nrSeryjny, const QByteArray& ramka);

// A received datagram as the receive buffer holds it: cut or zero-filled to the buffer's size.
QByteArray DoBufora(const QByteArray& datagram);

// True when the buffer holds the datagram this PC has just broadcast.
bool JestWlasnymEchem(const QByteArray& bufor, const QByteArray& wyslany);

// The frame a buffer carries for `nrSeryjny`; empty for another hub's identity, a length field
// shorter than a frame or outside the buffer, or a bad CRC.
QByteArray RamkaZBufora(const QByteArray& bufor, uint32_t nrSeryjny);
