#include "czas.h"
#include "dekodery.h"
#include "protokol.h"
#include "ramka.h"
#include "wymagania.h"

namespace {

// Writing a date and reading it back gives the same value (the hub keeps the year modulo 100).
void SprawdzZapisIOdczyt(const QByteArray& b) {
    const int rok = 2000 + Bajt(b, 5) % 100;
    TDateTime czas = 0.0;
    if (!ZlozDataCzas(rok, Bajt(b, 6), Bajt(b, 7), Bajt(b, 8), Bajt(b, 9), Bajt(b, 10), czas)) {
        return;
    }
    const QByteArray zapis = DaneCzasu(czas);
    WYMAGAJ(zapis.size() == 6);
    WYMAGAJ(Bajt(zapis, 0) == rok % 100);
    const QByteArray odp = ZbudujRamke(1, FUNKCJA_ZAPIS, REJESTR_ZEGAR, zapis);
    WYMAGAJ(odp.size() == DLUGOSC_ODP_CZAS);
    TDateTime odczytany = -1.0;
    WYMAGAJ(DekodujCzas(odp, odczytany));
    WYMAGAJ(odczytany == czas);
}

} // namespace

// Input: a clock reply; its bytes 5..10 also seed a date for the write-and-read round trip.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dane, size_t ile) {
    const QByteArray odp = Wejscie(dane, ile);
    constexpr TDateTime NIETKNIETE = -12345.0;
    TDateTime czas = NIETKNIETE;
    const bool ok = DekodujCzas(odp, czas);
    WYMAGAJ(ok || czas == NIETKNIETE);
    WYMAGAJ(!ok || odp.size() >= DLUGOSC_ODP_CZAS);
    if (ok) {
        // The value names exactly the date and time on the wire, even where local time skips an hour.
        const QDateTime dt = DataCzasDoQt(czas);
        WYMAGAJ(dt.date() == QDate(2000 + Bajt(odp, 5), Bajt(odp, 6), Bajt(odp, 7)));
        WYMAGAJ(dt.time() == QTime(Bajt(odp, 8), Bajt(odp, 9), Bajt(odp, 10)));
    } else if (odp.size() >= DLUGOSC_ODP_CZAS) {
        WYMAGAJ(!QDate::isValid(2000 + Bajt(odp, 5), Bajt(odp, 6), Bajt(odp, 7)) ||
                !QTime::isValid(Bajt(odp, 8), Bajt(odp, 9), Bajt(odp, 10)));
    }
    if (odp.size() > 10) {
        SprawdzZapisIOdczyt(odp);
    }
    return 0;
}
