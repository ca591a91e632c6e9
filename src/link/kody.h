#pragma once

#include <QString>
#include <cstdint>

// Result codes of every hub command; 0 is success.
enum KodWyniku : int32_t {
    KOD_OK = 0,
    KOD_BLAD_OTWARCIA = 1,
    KOD_ZAPIS_NIEPELNY = 2,
    KOD_ODPOWIEDZ_KROTKA = 3,
    KOD_ZLE_CRC = 4,
    KOD_ZLA_DLUGOSC_OCZEKIWANA = 5,
    KOD_ZLA_DATA = 6,
    KOD_ZLA_FUNKCJA = 7,
    KOD_BRAK_ODPOWIEDZI = 8,
    KOD_ZLY_ADRES = 10,
    KOD_BRAK_UDP = -200000,
};

// Short stable name of a code ("no-reply"); "unknown" for a code outside the table.
QString NazwaKodu(int32_t kod);
// One-line English description of a code; a generic text for a code outside the table.
QString OpisKodu(int32_t kod);
