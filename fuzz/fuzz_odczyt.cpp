#include "czas.h"
#include "dekodery.h"
#include "kody.h"
#include "ramka.h"
#include "wymagania.h"

#include <cmath>
#include <cstring>

namespace {

constexpr TDateTime TERAZ = 45678.5;

// What the caller owns and the link never writes.
void Poczatkowe(TDanePAVO& d) {
    // Zeroed padding too, so that a byte compare can tell an untouched record.
    std::memset(static_cast<void*>(&d), 0, sizeof d);
    std::memset(d.nazwa, 'n', sizeof d.nazwa - 1);
    d.typ_jednostki1 = 7;
    d.tryb = 3;
    d.alarmy = true;
    d.opoznienie = 42;
    d.dzielnik = 10;
    d.czteryPomiary = true;
    d.sygnal_bateria = 99;
}

bool PoleWlasneNietkniete(const TDanePAVO& d, const TDanePAVO& p) {
    return std::memcmp(d.nazwa, p.nazwa, sizeof d.nazwa) == 0 && d.typ_jednostki1 == p.typ_jednostki1 &&
           d.tryb == p.tryb && d.alarmy == p.alarmy && d.opoznienie == p.opoznienie &&
           d.dzielnik == p.dzielnik && d.czteryPomiary == p.czteryPomiary &&
           d.sygnal_bateria == p.sygnal_bateria;
}

bool WilgotnoscDozwolona(double w) {
    return (w >= 0.0 && w <= 100.0) || w == BRAK_WILGOTNOSCI;
}

void SprawdzOdczyt(const QByteArray& odp, const TDanePAVO& d) {
    WYMAGAJ(d.sygnal <= 127 && d.bateria <= 127);
    WYMAGAJ((d.AlarmVOLMA >= 0 && d.AlarmVOLMA <= 100) || d.AlarmVOLMA == BRAK_WILGOTNOSCI_INT);
    WYMAGAJ(WilgotnoscDozwolona(d.wilg));
    WYMAGAJ(std::isfinite(d.temperatura) && std::isfinite(d.pom3) && std::isfinite(d.czas_odczytu));
    // The age field is at most 65535 minutes; a reading is never in the future.
    WYMAGAJ(d.czas_odczytu <= TERAZ && d.czas_odczytu >= TERAZ - 65535 / MINUT_NA_DOBE);
    WYMAGAJ(d.temperatura != CZUJNIK_ZGUBIONY || d.czas_odczytu == TERAZ);
    WYMAGAJ(d.status == Bajt(odp, 19));
    WYMAGAJ(!d.Drzwi || d.status == RODZAJ_DWUSTANOWY);
    WYMAGAJ(!d.Drzwi2);
    WYMAGAJ(d.nadrzedny >= 0 && d.nadrzedny <= 0xFFFF);
    WYMAGAJ(d.strona_rej >= 0 && d.strona_rej <= 0xFFFFFF);
}

} // namespace

// Input: [outcome of the attempts: even = success][a sensor reading reply...]
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dane, size_t ile) {
    if (ile < 1) {
        return 0;
    }
    const int32_t wynik = (dane[0] & 1) ? KOD_ZLE_CRC : KOD_OK;
    const QByteArray odp = Wejscie(dane + 1, ile - 1);
    TDanePAVO przed;
    Poczatkowe(przed);
    TDanePAVO d;
    std::memcpy(static_cast<void*>(&d), &przed, sizeof d);

    const bool ok = DekodujOdczyt(odp, TERAZ, d);
    WYMAGAJ(ok == (odp.size() >= DLUGOSC_ODP_ODCZYT));
    if (ok) {
        SprawdzOdczyt(odp, d);
    } else {
        WYMAGAJ(std::memcmp(&d, &przed, sizeof d) == 0);
    }
    WYMAGAJ(PoleWlasneNietkniete(d, przed));

    // The retry wrapper finishes every outcome, a short reply included.
    DokonczOdczyt(d, ok ? wynik : KOD_ODPOWIEDZ_KROTKA, TERAZ);
    if (!ok || wynik != KOD_OK) {
        WYMAGAJ(d.temperatura == BRAK_ODCZYTU && d.wilg == BRAK_ODCZYTU && d.czas_odczytu == TERAZ);
    } else {
        WYMAGAJ(d.wilg != 0.0 && WilgotnoscDozwolona(d.wilg));
    }
    WYMAGAJ(PoleWlasneNietkniete(d, przed));
    return 0;
}
