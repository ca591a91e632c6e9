/*
 * Builds hub frames, checks them and reads fields from them without going past the end.
 * ZbudujRamke writes the header with the total length and appends the CRC from LiczCRC16.
 * CrcPoprawne recomputes that CRC over all but the last two bytes. SprawdzOdpowiedz checks length,
 * then CRC, then address, and returns the first code that fails. The Bajt-based readers give 0 for
 * any byte past the end, so short input yields a partial value.
 */
#include "ramka.h"

#include "kody.h"

uint16_t LiczCRC16(const QByteArray& dane, int ile) {
    if (ile > dane.size()) {
        ile = static_cast<int>(dane.size());
    }
    uint16_t crc = 0xFFFF;
    for (int i = 0; i < ile; ++i) {
        crc ^= static_cast<uint8_t>(dane[i]);
        for (int bit = 0; bit < 8; ++bit) {
            // Reflected form: start 0xFFFF, shift right, and XOR 0xA001 whenever the bit shifted
            // out is 1.
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
        }
    }
    return crc;
}

QByteArray ZbudujRamke(uint8_t adres, uint8_t funkcja, uint8_t rejestr, const QByteArray& dane) {
    // Header plus CRC plus data: 3 data bytes give 10, written as 00 0A.
    const int dlugosc = DLUGOSC_MIN_RAMKI + static_cast<int>(dane.size());
    QByteArray r;
    r.reserve(dlugosc);
    r.append(static_cast<char>(adres));
    r.append(static_cast<char>(funkcja));
    r.append(static_cast<char>(rejestr));
    r.append(static_cast<char>((dlugosc >> 8) & 0xFF));
    r.append(static_cast<char>(dlugosc & 0xFF));
    r.append(dane);
    const uint16_t crc = LiczCRC16(r, static_cast<int>(r.size()));
    // The low byte of the CRC goes first on the wire.
    r.append(static_cast<char>(crc & 0xFF));
    r.append(static_cast<char>(crc >> 8));
    return r;
}

bool CrcPoprawne(const QByteArray& ramka) {
    const int n = static_cast<int>(ramka.size());
    if (n < 3) {
        return false;
    }
    const uint16_t crc = LiczCRC16(ramka, n - 2);
    return Bajt(ramka, n - 2) == (crc & 0xFF) && Bajt(ramka, n - 1) == (crc >> 8);
}

int32_t SprawdzOdpowiedz(const QByteArray& zadanie, const QByteArray& odpowiedz, int oczekiwanaDlugosc) {
    // Length comes first, so an empty reply reports no answer rather than a bad CRC.
    if (odpowiedz.size() < oczekiwanaDlugosc) {
        return odpowiedz.isEmpty() ? KOD_BRAK_ODPOWIEDZI : KOD_ODPOWIEDZ_KROTKA;
    }
    if (!CrcPoprawne(odpowiedz)) {
        return KOD_ZLE_CRC;
    }
    // Only the address byte is compared here; SprawdzFunkcje checks the function byte separately.
    if (zadanie.isEmpty() || odpowiedz[0] != zadanie[0]) {
        return KOD_ZLY_ADRES;
    }
    return KOD_OK;
}

int32_t SprawdzFunkcje(const QByteArray& odpowiedz, uint8_t funkcja) {
    return odpowiedz.size() > 1 && Bajt(odpowiedz, 1) == funkcja ? KOD_OK : KOD_ZLA_FUNKCJA;
}

bool InnyNaglowek(const QByteArray& zadanie, const QByteArray& odpowiedz) {
    // Missing bytes read as 0, so a short reply compares as if padded with zeros.
    return Bajt(odpowiedz, 1) != Bajt(zadanie, 1) || Bajt(odpowiedz, 2) != Bajt(zadanie, 2);
}

uint8_t Bajt(const QByteArray& b, int poz) {
    return (poz >= 0 && poz < b.size()) ? static_cast<uint8_t>(b[poz]) : 0;
}

uint16_t SlowoBE(const QByteArray& b, int poz) {
    return static_cast<uint16_t>((Bajt(b, poz) << 8) | Bajt(b, poz + 1));
}

int16_t SlowoBEzeZnakiem(const QByteArray& b, int poz) {
    return static_cast<int16_t>(SlowoBE(b, poz));
}

uint32_t Slowo24BE(const QByteArray& b, int poz) {
    return (uint32_t(Bajt(b, poz)) << 16) | (uint32_t(Bajt(b, poz + 1)) << 8) | Bajt(b, poz + 2);
}

int32_t Slowo32BEzeZnakiem(const QByteArray& b, int poz) {
    // The top byte lands in bit 31, so a first byte of 0x80 or above gives a negative value.
    return static_cast<int32_t>((uint32_t(Bajt(b, poz)) << 24) | Slowo24BE(b, poz + 1));
}

uint32_t Slowo32LE(const QByteArray& b, int poz) {
    return uint32_t(Bajt(b, poz)) | (uint32_t(Bajt(b, poz + 1)) << 8) | (uint32_t(Bajt(b, poz + 2)) << 16) |
           (uint32_t(Bajt(b, poz + 3)) << 24);
}

uint16_t Slowo16LE(const QByteArray& b, int poz) {
    return static_cast<uint16_t>(Bajt(b, poz) | (Bajt(b, poz + 1) << 8));
}
