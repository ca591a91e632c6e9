#include "koperta.h"
#include "ramka.h"
#include "wymagania.h"

#include <QString>
#include <algorithm>
#include <array>

namespace {

const QString CENTRALA = QStringLiteral("10.213.2.2");
const QString OBCY = QStringLiteral("10.213.2.3");

// Whatever is taken came from the hub's address, names the hub asked, and answers this very request.
void SprawdzPrzyjeta(TDatagramWymiany ocena, const QByteArray& datagram, const QString& nadawca,
                     const QString& centrala, uint32_t nr, const QByteArray& zadanie, int dlugosc,
                     const QByteArray& odpowiedz) {
    if (centrala.isEmpty() || nadawca != centrala) {
        WYMAGAJ(ocena == TDatagramWymiany::Obcy);
    }
    if (ocena != TDatagramWymiany::Przyjety) {
        WYMAGAJ(odpowiedz == "-");
        return;
    }
    WYMAGAJ(JestCelem(nr) && Slowo32LE(datagram, 0) == nr);
    WYMAGAJ(odpowiedz.size() == dlugosc && 4 + dlugosc <= ROZMIAR_BUFORA_UDP);
    WYMAGAJ(odpowiedz == datagram.mid(4, dlugosc));
    WYMAGAJ(SlowoBE(odpowiedz, 3) == dlugosc && CrcPoprawne(odpowiedz));
    WYMAGAJ(zadanie.size() > 2 && odpowiedz.left(3) == zadanie.left(3));
}

} // namespace

// Input: [mode][request length][expected length][request...][received datagram...]
// Mode bit 0: the datagram comes from another host; bit 1: the hub's address is unknown;
// bits 2-3: the serial asked for is the datagram's, 0xFFFFFFFF, 0, or the datagram's + 1.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dane, size_t ile) {
    if (ile < 3) {
        return 0;
    }
    const uint8_t tryb = dane[0];
    const size_t n = std::min<size_t>(dane[1], ile - 3);
    const int dlugosc = dane[2];
    const QByteArray zadanie = Wejscie(dane + 3, n);
    const QByteArray datagram = Wejscie(dane + 3 + n, ile - 3 - n);
    const uint32_t wDatagramie = Slowo32LE(datagram, 0);
    const uint32_t nr =
        std::array<uint32_t, 4>{wDatagramie, WSZYSTKIE_CENTRALE, 0, wDatagramie + 1}[(tryb >> 2) & 3];
    const QString nadawca = (tryb & 1) ? OBCY : CENTRALA;
    const QString centrala = (tryb & 2) ? QString() : CENTRALA;

    QByteArray odpowiedz = "-";
    TDatagramWymiany ocena = OcenDatagram(datagram, nadawca, centrala, nr, zadanie, dlugosc, odpowiedz);
    SprawdzPrzyjeta(ocena, datagram, nadawca, centrala, nr, zadanie, dlugosc, odpowiedz);

    // The hub's own well-made answer to the request, carrying the input as data, is taken exactly when it
    // comes from the hub's known address for a serial that names it and fits the buffer.
    if (zadanie.size() >= 3) {
        const QByteArray ramka = ZbudujRamke(Bajt(zadanie, 0), Bajt(zadanie, 1), Bajt(zadanie, 2), datagram);
        const QByteArray wlasna = ZbudujDatagram(nr, ramka);
        odpowiedz = "-";
        ocena =
            OcenDatagram(wlasna, nadawca, centrala, nr, zadanie, static_cast<int>(ramka.size()), odpowiedz);
        SprawdzPrzyjeta(ocena, wlasna, nadawca, centrala, nr, zadanie, static_cast<int>(ramka.size()),
                        odpowiedz);
        const bool powinna = !(tryb & 3) && JestCelem(nr) && wlasna.size() <= ROZMIAR_BUFORA_UDP;
        WYMAGAJ((ocena == TDatagramWymiany::Przyjety) == powinna);
        // A copy of the request is a reply only from the hub's address.
        odpowiedz = "-";
        const QByteArray kopia = ZbudujDatagram(nr, zadanie);
        ocena = OcenDatagram(kopia, OBCY, centrala, nr, zadanie, static_cast<int>(zadanie.size()), odpowiedz);
        WYMAGAJ(ocena == TDatagramWymiany::Obcy && odpowiedz == "-");
    }
    return 0;
}
