#include "dekodery.h"
#include "ramka.h"
#include "wymagania.h"

// Input: a radio memory reply.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dane, size_t ile) {
    const QByteArray odp = Wejscie(dane, ile);
    const QList<uint16_t> numery = CzujnikiZPamieci(odp);
    if (odp.size() < DLUGOSC_ODP_PAMIEC) {
        WYMAGAJ(numery.isEmpty());
        return 0;
    }
    WYMAGAJ(numery.size() <= LICZBA_SLOTOW);
    // Each number is a used slot's, taken in slot order: walk the slots once and find them all.
    int slot = 0;
    for (const uint16_t nr : numery) {
        WYMAGAJ(nr != 0x0000 && nr != 0xFFFF);
        while (slot < LICZBA_SLOTOW && SlowoBE(odp, DLUGOSC_NAGLOWKA + 2 * slot) != nr) {
            ++slot;
        }
        WYMAGAJ(slot < LICZBA_SLOTOW);
        ++slot;
    }
    // No used slot is left out.
    qsizetype uzyte = 0;
    for (int k = 0; k < LICZBA_SLOTOW; ++k) {
        const uint16_t nr = SlowoBE(odp, DLUGOSC_NAGLOWKA + 2 * k);
        uzyte += (nr != 0x0000 && nr != 0xFFFF) ? 1 : 0;
    }
    WYMAGAJ(numery.size() == uzyte);
    return 0;
}
