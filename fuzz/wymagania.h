#pragma once

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// A broken invariant aborts, so libFuzzer keeps the input and the replay test fails with the condition's
// text.
#define WYMAGAJ(warunek)                                                                                     \
    do {                                                                                                     \
        if (!(warunek)) {                                                                                    \
            std::fprintf(stderr, "%s:%d: invariant violated: %s\n", __FILE__, __LINE__, #warunek);           \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (0)

// Wraps the input without copying: the buffer ends exactly where the input ends, so ASan sees any overread.
inline QByteArray Wejscie(const uint8_t* dane, size_t ile) {
    return QByteArray::fromRawData(reinterpret_cast<const char*>(dane), static_cast<qsizetype>(ile));
}

// A CRC-16 (polynomial 0xA001 reflected, start 0xFFFF) computed by table, independent of the link's loop.
inline uint16_t CrcWzorcowe(const QByteArray& dane) {
    static const auto tablica = [] {
        struct {
            uint16_t w[256];
        } t{};
        for (int i = 0; i < 256; ++i) {
            uint16_t c = static_cast<uint16_t>(i);
            for (int b = 0; b < 8; ++b) {
                c = (c & 1) ? static_cast<uint16_t>((c >> 1) ^ 0xA001) : static_cast<uint16_t>(c >> 1);
            }
            t.w[i] = c;
        }
        return t;
    }();
    uint16_t crc = 0xFFFF;
    for (const char z : dane) {
        crc = static_cast<uint16_t>((crc >> 8) ^ tablica.w[(crc ^ static_cast<uint8_t>(z)) & 0xFF]);
    }
    return crc;
}
