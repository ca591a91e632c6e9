#pragma once

#include "protokol.h"

#include <QByteArray>
#include <cstdint>

// Frame: address, function, register, 2-byte big-endian total length, data, CRC (low byte first).
inline constexpr int DLUGOSC_NAGLOWKA = 5;
inline constexpr int DLUGOSC_MIN_RAMKI = 7;

// CRC-16 as Modbus RTU uses it over the first `ile` bytes (clamped to the data's size).
uint16_t LiczCRC16(const QByteArray& dane, int ile);

// A request frame with its length field and CRC filled in.
QByteArray ZbudujRamke(uint8_t adres, uint8_t funkcja, uint8_t rejestr, const QByteArray& dane = {});

// True when the last two bytes are the CRC of all the others; false for anything shorter than 3 bytes.
bool CrcPoprawne(const QByteArray& ramka);

// The checks every serial reply passes: length, CRC, address. Returns a result code (0 when all hold).
int32_t SprawdzOdpowiedz(const QByteArray& zadanie, const QByteArray& odpowiedz, int oczekiwanaDlugosc);
// The check the identity and radio memory reads add: the reply's function byte is `funkcja` (7 otherwise).
int32_t SprawdzFunkcje(const QByteArray& odpowiedz, uint8_t funkcja);
// True when the reply's function or register byte is not the request's. No command refuses a reply for it.
bool InnyNaglowek(const QByteArray& zadanie, const QByteArray& odpowiedz);

// Bounds-checked readers of outside bytes: they return 0 for any byte past the end.
uint8_t Bajt(const QByteArray& b, int poz);
uint16_t SlowoBE(const QByteArray& b, int poz);
int16_t SlowoBEzeZnakiem(const QByteArray& b, int poz);
uint32_t Slowo24BE(const QByteArray& b, int poz);
int32_t Slowo32BEzeZnakiem(const QByteArray& b, int poz);
uint32_t Slowo32LE(const QByteArray& b, int poz);
uint16_t Slowo16LE(const QByteArray& b, int poz);
