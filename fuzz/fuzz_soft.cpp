/*
 * Feeds arbitrary bytes to DekodujSoft as a soft-word reply and requires success exactly when the
 * reply reaches DLUGOSC_ODP_SOFT bytes, with both outputs left alone on failure. On success it
 * inverts every byte outside 7..14 and expects the same two words back, then checks the model name
 * derived from the first word.
 */
#include "dekodery.h"
#include "wymagania.h"

namespace {
// Both outputs start at this pattern so a failed decode can be shown to have written neither.
constexpr uint32_t NIETKNIETE = 0xA5A5A5A5u;
}

// Input: a soft-word reply.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dane, size_t ile) {
    const QByteArray odp = Wejscie(dane, ile);
    uint32_t data = NIETKNIETE;
    uint32_t nr = NIETKNIETE;
    const bool ok = DekodujSoft(odp, data, nr);
    WYMAGAJ(ok == (odp.size() >= DLUGOSC_ODP_SOFT));
    if (!ok) {
        WYMAGAJ(data == NIETKNIETE && nr == NIETKNIETE);
        return 0;
    }

    // Only bytes 7..14 carry the answer: the rest of the frame may change freely.
    QByteArray inna(odp.constData(), odp.size());
    for (qsizetype i = 0; i < inna.size(); ++i) {
        if (i < 7 || i > 14) {
            // Inverting rather than zeroing changes every such byte, the CRC included, so a
            // decoder that checked it would fail here.
            inna[i] = static_cast<char>(~inna[i]);
        }
    }
    uint32_t data2 = 0;
    uint32_t nr2 = 0;
    WYMAGAJ(DekodujSoft(inna, data2, nr2) && data2 == data && nr2 == nr);

    const QString model = NazwaModelu(RodzajCentrali(data), WariantCentrali(data));
    WYMAGAJ(model == QLatin1String("VELTRA") || model.startsWith(QLatin1String("KLD-02-")));
    WYMAGAJ((model == QLatin1String("VELTRA")) == (RodzajCentrali(data) != RODZAJ_KLD));
    return 0;
}
