/*
 * Test helpers for building frames. Zmien patches bytes at the given offsets and then repairs the
 * CRC with NaprawCrc. BE16 and BE32 encode integers big-endian.
 */
#pragma once

#include "bajty.h"
#include "ramka.h"

#include <QByteArray>
#include <utility>
#include <vector>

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

// The value's two's-complement bits are split into two BE16 halves, so -70000 (0xFFFEEE90) becomes
// FF FE EE 90.
inline QByteArray BE32(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    return BE16(static_cast<int>(u >> 16)) + BE16(static_cast<int>(u & 0xFFFF));
}
