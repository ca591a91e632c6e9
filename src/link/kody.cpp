/*
 * Turns each hub result code into a short name and a one-line description through one fixed table,
 * and lists every code in table order. NazwaKodu and OpisKodu share one linear search that returns
 * the first matching entry or null, and each falls back to a generic text when it gets null.
 */
#include "kody.h"
#include "kody_tabela.h"

#include <array>

namespace {

struct OpisWyniku {
    int32_t kod;
    const char* nazwa;
    const char* opis;
};

// Holds one entry for each of the eleven KodWyniku values. A code missing here reads as unknown,
// and this order is the order KodyWynikow returns.
constexpr std::array<OpisWyniku, 11> TABELA{{
    {KOD_OK, "ok", "success"},
    {KOD_BLAD_OTWARCIA, "open-failed", "the serial port could not be opened, or the exchange failed"},
    {KOD_ZAPIS_NIEPELNY, "short-write", "fewer bytes were written than the frame holds"},
    {KOD_ODPOWIEDZ_KROTKA, "short-reply", "the reply was shorter than expected"},
    {KOD_ZLE_CRC, "bad-crc", "the reply's CRC is wrong"},
    {KOD_ZLA_DLUGOSC_OCZEKIWANA, "bad-expected-length", "expected reply length below 4; nothing was sent"},
    {KOD_ZLA_DATA, "bad-date", "the clock reply holds no valid date and time"},
    {KOD_ZLA_FUNKCJA, "bad-function", "the reply's function byte is not the expected one"},
    {KOD_BRAK_ODPOWIEDZI, "no-reply",
     "no reply at all; check that the hub is powered and its cable is in, then run 'veltra-cli doctor'"},
    {KOD_ZLY_ADRES, "bad-address", "the reply came from another address"},
    {KOD_BRAK_UDP, "no-lan-reply",
     "no valid reply through any local network interface; check that the hub is powered and its network "
     "cable is in, then run 'veltra-cli doctor'"},
}};

// Returns a pointer into the static table, so it stays valid for the life of the program.
const OpisWyniku* Znajdz(int32_t kod) {
    for (const auto& w : TABELA) {
        if (w.kod == kod) {
            return &w;
        }
    }
    return nullptr;
}

} // namespace

QString NazwaKodu(int32_t kod) {
    const auto* w = Znajdz(kod);
    return w ? QString::fromLatin1(w->nazwa) : QStringLiteral("unknown");
}

QString OpisKodu(int32_t kod) {
    const auto* w = Znajdz(kod);
    // A code outside the table keeps its number in the text: 9 gives "unknown result code 9".
    return w ? QString::fromLatin1(w->opis) : QStringLiteral("unknown result code %1").arg(kod);
}

QList<int32_t> KodyWynikow() {
    QList<int32_t> kody;
    for (const auto& w : TABELA) {
        kody << w.kod;
    }
    return kody;
}
