/*
 * Wraps a hub frame in the UDP envelope and checks received datagrams against it. ZbudujDatagram
 * puts the serial number in front of the frame, DoBufora shapes a datagram to the fixed receive
 * buffer, and RamkaZBufora checks identity, length field and CRC before handing out the frame.
 * OcenDatagram checks the sender's address first, then runs DoBufora and RamkaZBufora and matches
 * the frame to the request.
 */
#include "koperta.h"

#include "ramka.h"

#include <QHostAddress>
#include <algorithm>

QByteArray ZbudujDatagram(uint32_t nrSeryjny, const QByteArray& ramka) {
    QByteArray datagram;
    datagram.reserve(4 + ramka.size());
    // Least significant byte first: serial 0x12345678 goes out as 78 56 34 12.
    for (int i = 0; i < 4; ++i) {
        datagram.append(static_cast<char>((nrSeryjny >> (8 * i)) & 0xFF));
    }
    datagram.append(ramka);
    return datagram;
}

QByteArray DoBufora(const QByteArray& datagram) {
    QByteArray bufor(ROZMIAR_BUFORA_UDP, '\0');
    std::copy_n(datagram.constBegin(), std::min<qsizetype>(datagram.size(), ROZMIAR_BUFORA_UDP),
                bufor.begin());
    return bufor;
}

bool JestWlasnymEchem(const QByteArray& bufor, const QByteArray& wyslany) {
    // Offset 7 is the frame's length field: 4 envelope bytes, then address, function and register.
    const int l = SlowoBE(bufor, 7);
    return l + 4 == wyslany.size() && bufor.left(l + 4) == wyslany;
}

bool JestCelem(uint32_t nrSeryjny) {
    return nrSeryjny != 0 && nrSeryjny != WSZYSTKIE_CENTRALE;
}

QByteArray RamkaZBufora(const QByteArray& bufor, uint32_t nrSeryjny) {
    if (!JestCelem(nrSeryjny) || Slowo32LE(bufor, 0) != nrSeryjny) {
        return {};
    }
    // A frame with length field 10 needs at least 14 buffer bytes: 4 envelope bytes plus the
    // frame.
    const int l = SlowoBE(bufor, 7);
    // Shorter than header and CRC, the frame would not even hold its own length field.
    if (l < DLUGOSC_MIN_RAMKI || l + 4 > std::min<qsizetype>(bufor.size(), ROZMIAR_BUFORA_UDP)) {
        return {};
    }
    const QByteArray ramka = bufor.mid(4, l);
    return CrcPoprawne(ramka) ? ramka : QByteArray();
}

TDatagramWymiany OcenDatagram(const QByteArray& datagram, const QString& nadawca,
                              const QString& adresCentrali, uint32_t nrSeryjny, const QByteArray& zadanie,
                              int dlugosc, QByteArray& odpowiedz) {
    const QHostAddress centrala(adresCentrali.trimmed());
    // Without the hub's address, or from any other one, nothing tells a reply from a copy or a forgery.
    if (centrala.isNull() ||
        !QHostAddress(nadawca.trimmed()).isEqual(centrala, QHostAddress::ConvertV4MappedToIPv4)) {
        return TDatagramWymiany::Obcy;
    }
    const QByteArray ramka = RamkaZBufora(DoBufora(datagram), nrSeryjny);
    // The size checks make the comparison cover all three bytes (address, function, register); an
    // empty frame from RamkaZBufora fails them.
    const bool pasuje =
        ramka.size() == dlugosc && ramka.size() > 2 && zadanie.size() > 2 && ramka.left(3) == zadanie.left(3);
    if (!pasuje) {
        return TDatagramWymiany::Odrzucony;
    }
    odpowiedz = ramka;
    return TDatagramWymiany::Przyjety;
}
