#include "dekodery.h"
#include "protokol.h"
#include "ramka.h"
#include "wymagania.h"

#include <cstring>

// Input: a network record reply.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dane, size_t ile) {
    const QByteArray odp = Wejscie(dane, ile);
    eth_config_t rekord;
    std::memset(&rekord, 0x5A, sizeof rekord);
    const eth_config_t przed = rekord;

    const bool ok = DekodujETH(odp, rekord);
    WYMAGAJ(ok == (odp.size() >= DLUGOSC_ODP_ETH));
    if (!ok) {
        WYMAGAJ(std::memcmp(&rekord, &przed, sizeof rekord) == 0);
        return 0;
    }
    // The record is the 220 data bytes, untouched.
    const QByteArray bajty = BajtyETH(rekord);
    WYMAGAJ(bajty.size() == static_cast<qsizetype>(sizeof(eth_config_t)));
    WYMAGAJ(bajty == odp.mid(DLUGOSC_NAGLOWKA, sizeof(eth_config_t)));

    // Writing it back and reading the hub's echo gives the same record.
    const QByteArray zapis = ZbudujRamke(1, FUNKCJA_SERWIS, REJESTR_ZAPIS_SIECI, bajty);
    WYMAGAJ(zapis.size() == DLUGOSC_ODP_ETH && CrcPoprawne(zapis));
    eth_config_t znow;
    WYMAGAJ(DekodujETH(zapis, znow));
    WYMAGAJ(std::memcmp(&znow, &rekord, sizeof rekord) == 0);
    return 0;
}
