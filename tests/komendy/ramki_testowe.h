#pragma once

#include "ramka.h"

#include <QByteArray>
#include <utility>
#include <vector>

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

// `ramka` with the bytes at each offset replaced and the CRC repaired.
inline QByteArray Zmien(QByteArray ramka, const std::vector<std::pair<int, QByteArray>>& zmiany) {
    for (const auto& [poz, bajty] : zmiany) {
        ramka.replace(poz, bajty.size(), bajty);
    }
    return NaprawCrc(ramka);
}

inline QByteArray BE16(int v) {
    QByteArray b(2, '\0');
    b[0] = static_cast<char>((v >> 8) & 0xFF);
    b[1] = static_cast<char>(v & 0xFF);
    return b;
}

inline QByteArray BE32(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    return BE16(static_cast<int>(u >> 16)) + BE16(static_cast<int>(u & 0xFFFF));
}
