#pragma once

#include "ramka.h"

#include <QByteArray>

// Any byte container (the simulator's frames, the link's records) as a QByteArray, for comparing and
// printing.
template <class C> QByteArray Bajty(const C& b) {
    return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
}

// Frames for tests, written as hex text ("F6 46 04 ..."; spaces ignored).
inline QByteArray Hex(const char* tekst) {
    return QByteArray::fromHex(QByteArray(tekst).replace(' ', ""));
}

// Recomputes the last two bytes, so that a deliberately changed frame fails only the check under test.
inline QByteArray NaprawCrc(QByteArray ramka) {
    if (ramka.size() >= 3) {
        const uint16_t crc = LiczCRC16(ramka, static_cast<int>(ramka.size()) - 2);
        ramka[ramka.size() - 2] = static_cast<char>(crc & 0xFF);
        ramka[ramka.size() - 1] = static_cast<char>(crc >> 8);
    }
    return ramka;
}
