#include "dekodery.h"
#include "kody.h"
#include "ramka.h"
#include "wymagania.h"

#include <iterator>

namespace {

// Every reply length a command waits for, and the shortest the transport accepts.
constexpr int DLUGOSCI[] = {
    DLUGOSC_ODP_SOFT,   DLUGOSC_ODP_CZAS,         DLUGOSC_ODP_PAMIEC, DLUGOSC_ODP_ODCZYT, DLUGOSC_ODP_USUN,
    DLUGOSC_ODP_STATUS, DLUGOSC_ODP_WYSZUKIWANIE, DLUGOSC_ODP_TRYB,   DLUGOSC_ODP_ETH,    4};

bool CrcZgodne(const QByteArray& r) {
    const int n = static_cast<int>(r.size());
    return n >= 3 && CrcWzorcowe(r.left(n - 2)) == (Bajt(r, n - 2) | (Bajt(r, n - 1) << 8));
}

// The code the checks must give, in the order the transport reports them.
int32_t Oczekiwany(uint8_t adres, const QByteArray& odp, int dlugosc) {
    if (odp.isEmpty()) {
        return KOD_BRAK_ODPOWIEDZI;
    }
    if (odp.size() < dlugosc) {
        return KOD_ODPOWIEDZ_KROTKA;
    }
    if (!CrcZgodne(odp)) {
        return KOD_ZLE_CRC;
    }
    return Bajt(odp, 0) == adres ? KOD_OK : KOD_ZLY_ADRES;
}

} // namespace

// Input: [length choice][request address][function][register][reply bytes...]
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dane, size_t ile) {
    if (ile < 4) {
        return 0;
    }
    const int dlugosc = DLUGOSCI[dane[0] % std::size(DLUGOSCI)];
    const uint8_t adres = dane[1];
    const QByteArray odp = Wejscie(dane + 4, ile - 4);
    const QByteArray zadanie = ZbudujRamke(adres, dane[2], dane[3]);

    WYMAGAJ(SprawdzOdpowiedz(zadanie, odp, dlugosc) == Oczekiwany(adres, odp, dlugosc));
    WYMAGAJ(CrcPoprawne(odp) == CrcZgodne(odp));
    // A frame followed by its own CRC leaves a zero remainder.
    WYMAGAJ(!CrcPoprawne(odp) || LiczCRC16(odp, static_cast<int>(odp.size())) == 0);

    if (CrcPoprawne(odp)) {
        // CRC-16 catches every single-bit error.
        QByteArray zepsuta(odp.constData(), odp.size());
        const size_t bit =
            (static_cast<size_t>(dane[2]) << 8 | dane[3]) % (8 * static_cast<size_t>(odp.size()));
        zepsuta[static_cast<qsizetype>(bit / 8)] =
            static_cast<char>(zepsuta[static_cast<qsizetype>(bit / 8)] ^ (1 << (bit % 8)));
        WYMAGAJ(!CrcPoprawne(zepsuta));
    }

    // The reply bytes as data of a frame we build: the checks take it whole, and its length field is its
    // size.
    const QByteArray ramka = ZbudujRamke(adres, dane[2], dane[3], odp);
    WYMAGAJ(ramka.size() == DLUGOSC_MIN_RAMKI + odp.size());
    WYMAGAJ(SlowoBE(ramka, 3) == (ramka.size() & 0xFFFF));
    WYMAGAJ(ramka.mid(DLUGOSC_NAGLOWKA, odp.size()) == odp);
    WYMAGAJ(SprawdzOdpowiedz(zadanie, ramka, static_cast<int>(ramka.size())) == KOD_OK);
    return 0;
}
