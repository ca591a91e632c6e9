#include "dekodery.h"
#include "koperta.h"
#include "ramka.h"
#include "wymagania.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

namespace {

// The first place a text occurs in the bytes, by a plain search; npos when absent.
size_t Szukaj(const QByteArray& b, std::string_view tekst) {
    return std::string_view(b.constData(), static_cast<size_t>(b.size())).find(tekst);
}

} // namespace

// Input: one datagram as the discovery socket receives it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dane, size_t ile) {
    const QByteArray odebrane = Wejscie(dane, ile);
    const QByteArray wyslany = DatagramOdkrywania();

    WYMAGAJ(!JestWlasnymEchem(odebrane, wyslany) || odebrane.startsWith(wyslany));
    WYMAGAJ(JestWlasnymEchem(wyslany + odebrane, wyslany));
    WYMAGAJ(KoniecOdkrywania(odebrane) == (Slowo32LE(odebrane, 0) == 0));

    THubLAN hub;
    hub.nrSeryjny = 0xDEADBEEF;
    hub.wersja = 0xBEEF;
    hub.rodzaj = 0xAA;
    hub.wariant = 0x55;
    const bool ok = DekodujOdkrycie(odebrane, hub);

    // Only the part that fits the receive buffer counts.
    const QByteArray bufor(odebrane.constData(),
                           std::min<qsizetype>(odebrane.size(), ROZMIAR_BUFORA_ODKRYWANIA));
    const bool powinien = bufor.size() >= DLUGOSC_ODP_ODKRYWANIA && Szukaj(bufor, "Ok") == 9 &&
                          Szukaj(bufor, "INVALID") == std::string_view::npos;
    WYMAGAJ(ok == powinien);
    if (!ok) {
        WYMAGAJ(hub.nrSeryjny == 0xDEADBEEF && hub.wersja == 0xBEEF && hub.rodzaj == 0xAA &&
                hub.wariant == 0x55);
        return 0;
    }
    static_assert(std::endian::native == std::endian::little);
    uint32_t nr = 0;
    uint16_t wersja = 0;
    // Identity and version are little-endian on the wire, as on this PC.
    std::memcpy(&nr, bufor.constData() + 11, sizeof nr);
    std::memcpy(&wersja, bufor.constData() + 15, sizeof wersja);
    WYMAGAJ(hub.nrSeryjny == nr && hub.wersja == wersja);
    WYMAGAJ(hub.rodzaj == Bajt(bufor, 17) && hub.wariant == Bajt(bufor, 18));
    return 0;
}
