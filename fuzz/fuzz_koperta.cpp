#include "koperta.h"
#include "ramka.h"
#include "wymagania.h"

#include <algorithm>

namespace {

void SprawdzBufor(const QByteArray& datagram, const QByteArray& bufor) {
    WYMAGAJ(bufor.size() == ROZMIAR_BUFORA_UDP);
    const qsizetype n = std::min<qsizetype>(datagram.size(), ROZMIAR_BUFORA_UDP);
    WYMAGAJ(bufor.left(n) == datagram.left(n));
    WYMAGAJ(bufor.mid(n).count('\0') == ROZMIAR_BUFORA_UDP - n);
}

// Whatever frame is taken lies inside the buffer, behind the identity, and is whole.
void SprawdzRamke(const QByteArray& bufor, uint32_t zadany, const QByteArray& ramka) {
    if (ramka.isEmpty()) {
        return;
    }
    WYMAGAJ(JestCelem(zadany) && Slowo32LE(bufor, 0) == zadany);
    WYMAGAJ(ramka.size() >= DLUGOSC_MIN_RAMKI && 4 + ramka.size() <= ROZMIAR_BUFORA_UDP);
    WYMAGAJ(ramka == bufor.mid(4, ramka.size()));
    WYMAGAJ(SlowoBE(ramka, 3) == ramka.size());
    WYMAGAJ(CrcPoprawne(ramka));
}

} // namespace

// Input: [mode][address][function][register][received datagram...]
// Mode bit 0: ask every hub (never a target); bit 1: the hub asked for is not the one in the datagram.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dane, size_t ile) {
    if (ile < 4) {
        return 0;
    }
    const uint8_t tryb = dane[0];
    const QByteArray datagram = Wejscie(dane + 4, ile - 4);
    const uint32_t wDatagramie = Slowo32LE(datagram, 0);
    const uint32_t zadany = (tryb & 1) ? WSZYSTKIE_CENTRALE : wDatagramie ^ ((tryb & 2) ? 1u : 0u);
    const QByteArray wyslany = ZbudujDatagram(zadany, ZbudujRamke(dane[1], dane[2], dane[3]));

    const QByteArray bufor = DoBufora(datagram);
    SprawdzBufor(datagram, bufor);
    WYMAGAJ(!JestWlasnymEchem(bufor, wyslany) || bufor.startsWith(wyslany));
    // The own broadcast is recognised whatever the stack appends to it.
    WYMAGAJ(JestWlasnymEchem(DoBufora(wyslany + datagram), wyslany));
    SprawdzRamke(bufor, zadany, RamkaZBufora(bufor, zadany));

    // A well-made reply carrying the input as data is taken whole when it fits the buffer, and only then.
    const QByteArray ramka = ZbudujRamke(dane[1], dane[2], dane[3], datagram);
    const QByteArray odpowiedz = ZbudujDatagram(wDatagramie, ramka);
    const QByteArray przyjeta = RamkaZBufora(DoBufora(odpowiedz), zadany);
    SprawdzRamke(DoBufora(odpowiedz), zadany, przyjeta);
    const bool tenHub = JestCelem(zadany) && zadany == wDatagramie;
    const bool miesciSie = odpowiedz.size() <= ROZMIAR_BUFORA_UDP;
    WYMAGAJ(przyjeta == ((tenHub && miesciSie) ? ramka : QByteArray()));
    return 0;
}
