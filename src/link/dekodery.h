#pragma once

#include "rekordy.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

// Pure decoders of hub replies. Every byte they read comes from outside: each one refuses a reply
// shorter than it needs and then leaves its outputs untouched.

// Reply lengths the commands expect.
inline constexpr int DLUGOSC_ODP_SOFT = 17;
inline constexpr int DLUGOSC_ODP_CZAS = 13;
inline constexpr int DLUGOSC_ODP_PAMIEC = 167;
inline constexpr int DLUGOSC_ODP_ODCZYT = 33;
inline constexpr int DLUGOSC_ODP_USUN = 9;
inline constexpr int DLUGOSC_ODP_RESTART = 9;
inline constexpr int DLUGOSC_ODP_STATUS = 13;
inline constexpr int DLUGOSC_ODP_WYSZUKIWANIE = 7;
inline constexpr int DLUGOSC_ODP_TRYB = 8;
inline constexpr int DLUGOSC_ODP_ETH = 227;

inline constexpr int LICZBA_SLOTOW = 64;
inline constexpr uint8_t RODZAJ_KLD = 0x34;
inline constexpr uint8_t RODZAJ_LICZNIK = 4;
inline constexpr uint8_t RODZAJ_SKALOWANY = 6;
inline constexpr uint8_t RODZAJ_DWUSTANOWY = 9;
inline constexpr int WIEK_ZGUBIONEGO_MIN = 1092;

// Soft-word reply: serial number and soft word, both little-endian. False when too short.
bool DekodujSoft(const QByteArray& odp, uint32_t& data, uint32_t& nrseryjny);

// Hub kind (bits 16..23) and model variant (bits 24..31) of a soft word.
inline uint8_t RodzajCentrali(uint32_t soft) {
    return static_cast<uint8_t>((soft >> 16) & 0xFF);
}
inline uint8_t WariantCentrali(uint32_t soft) {
    return static_cast<uint8_t>(soft >> 24);
}
// "VELTRA", or the KLD model name for kind 0x34.
QString NazwaModelu(uint8_t rodzaj, uint8_t wariant);

// Clock reply bytes 5..10 as a date-time. False when too short or not a valid date and time.
bool DekodujCzas(const QByteArray& odp, TDateTime& czas);
// The six data bytes of a clock write (year modulo 100 first); all zero for a value that is no date.
QByteArray DaneCzasu(TDateTime czas);

// Radio numbers of the used slots of a radio memory reply, in slot order, repeats kept.
// Empty when the reply is too short.
QList<uint16_t> CzujnikiZPamieci(const QByteArray& odp);

// A 33-byte sensor reading into `dane`, measured ages counted back from `teraz`. False when too short.
bool DekodujOdczyt(const QByteArray& odp, TDateTime teraz, TDanePAVO& dane);
// What the reading's retry wrapper does after its attempts ended with `wynik`.
void DokonczOdczyt(TDanePAVO& dane, int32_t wynik, TDateTime teraz);

// Network record reply into `dane`. False when too short.
bool DekodujETH(const QByteArray& odp, eth_config_t& dane);
QByteArray BajtyETH(const eth_config_t& dane);

// LAN discovery datagram of the PC and the hubs' answers to it.
inline constexpr int ROZMIAR_BUFORA_ODKRYWANIA = 100;
inline constexpr int DLUGOSC_ODP_ODKRYWANIA = 19;
QByteArray DatagramOdkrywania();

struct THubLAN {
    uint32_t nrSeryjny = 0;
    uint16_t wersja = 0;
    uint8_t rodzaj = 0;
    uint8_t wariant = 0;
};

// True when the identity bytes are all zero: nothing (more) to read on this candidate.
bool KoniecOdkrywania(const QByteArray& odebrane);
// A hub's answer: "Ok" first found at offset 9, no "INVALID" anywhere. False otherwise or when too short.
bool DekodujOdkrycie(const QByteArray& odebrane, THubLAN& hub);
