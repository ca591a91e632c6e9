#pragma once

#include <cstdint>

// The hub protocol's codes by name: the function byte and the register byte of every request, and the
// bus addresses and kinds that mean something of their own. A request is known by its pair (function,
// register); the same register under another function is another request.

// Function byte: reads, writes, and the service requests (identity, restart, LAN).
inline constexpr uint8_t FUNKCJA_ODCZYT = 0x46;
inline constexpr uint8_t FUNKCJA_ZAPIS = 0x47;
inline constexpr uint8_t FUNKCJA_SERWIS = 0x4A;

// Under FUNKCJA_SERWIS.
inline constexpr uint8_t REJESTR_SOFT = 0x00;         // soft word and serial number
inline constexpr uint8_t REJESTR_TOZSAMOSC = 0xAB;    // the same for the extended kind; LAN discovery
inline constexpr uint8_t REJESTR_ODCZYT_SIECI = 0x02; // the network record, read
inline constexpr uint8_t REJESTR_ZAPIS_SIECI = 0x03;  // the network record, written
inline constexpr uint8_t REJESTR_RESTART = 0x0A;      // the hub restarts
inline constexpr uint8_t REJESTR_STATUS_SIECI = 0x42; // LAN status and SMS kind

// Under FUNKCJA_ODCZYT and FUNKCJA_ZAPIS.
inline constexpr uint8_t REJESTR_ZEGAR = 0x04;           // the clock: read, or set
inline constexpr uint8_t REJESTR_CZUJNIK = 0x30;         // one sensor: its reading, or its removal
inline constexpr uint8_t REJESTR_PAMIEC_RADIOWA = 0x31;  // the 64 radio slots (read)
inline constexpr uint8_t REJESTR_START_SZUKANIA = 0xFB;  // sensor search starts (write)
inline constexpr uint8_t REJESTR_TRYB_SZUKANIA = 0xF6;   // search mode byte (write)
inline constexpr uint8_t REJESTR_KONIEC_SZUKANIA = 0xF9; // sensor search ends (write)

// The identity kind that asks REJESTR_TOZSAMOSC rather than REJESTR_SOFT.
inline constexpr int32_t TYP_SOFT_ROZSZERZONY = 14;

// Bus address of the identity request that finds a hub on a serial port before its own address is known.
inline constexpr uint8_t ADRES_IDENTYFIKACJI = 246;
// Bus address of the hub that discovery's request names.
inline constexpr uint8_t ADRES_ODKRYWANIA = 1;
