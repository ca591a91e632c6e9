// Writes starting inputs for every fuzz target, built from well-formed frames: nasiona <folder>
#include "dekodery.h"
#include "koperta.h"
#include "protokol.h"
#include "ramka.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {

// Output root from the single command-line argument; main sets it before any seed is written, and
// each target gets its own subfolder under it.
QString katalog;

// Each seed is named by the SHA-1 of its bytes, so equal seeds collapse into one file and a rerun
// rewrites the same names; failing to open or fully write a file ends the program with exit code
// 1.
void Zapisz(const char* cel, const QByteArray& bajty) {
    const QString folder = katalog + QLatin1Char('/') + QLatin1String(cel);
    QDir().mkpath(folder);
    QFile plik(folder + QLatin1String("/seed-") +
               QString::fromLatin1(QCryptographicHash::hash(bajty, QCryptographicHash::Sha1).toHex()));
    if (!plik.open(QIODevice::WriteOnly) || plik.write(bajty) != bajty.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(plik.fileName()));
        std::exit(1);
    }
}

// Each int becomes one byte through the char cast, so only its low eight bits survive.
QByteArray Bajty(std::initializer_list<int> b) {
    QByteArray w;
    for (const int x : b) {
        w.append(static_cast<char>(x));
    }
    return w;
}

// Least significant byte first: 0x03340102 gives the bytes 02 01 34 03.
QByteArray LE32(uint32_t v) {
    return Bajty({int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF), int(v >> 24)});
}

// A reply of exactly `dlugosc` bytes: `dane` zero-filled to fit.
QByteArray Odpowiedz(uint8_t funkcja, uint8_t rejestr, QByteArray dane, int dlugosc) {
    // Longer data is cut to fit as well, so the frame length depends only on dlugosc, which must
    // not be below DLUGOSC_MIN_RAMKI.
    dane.resize(dlugosc - DLUGOSC_MIN_RAMKI, '\0');
    return ZbudujRamke(1, funkcja, rejestr, dane);
}

// Flips bit 4 of one byte but keeps the CRC as built, so the frame's CRC no longer matches.
QByteArray Zepsuj(QByteArray r, int poz) {
    r[poz] = static_cast<char>(r[poz] ^ 0x10);
    return r;
}

void Odpowiedzi() {
    // Same lengths in the same order as the fuzz_odpowiedz table, so the leading byte i picks
    // dlugosci[i] there.
    const int dlugosci[] = {DLUGOSC_ODP_SOFT,         DLUGOSC_ODP_CZAS, DLUGOSC_ODP_PAMIEC,
                            DLUGOSC_ODP_ODCZYT,       DLUGOSC_ODP_USUN, DLUGOSC_ODP_STATUS,
                            DLUGOSC_ODP_WYSZUKIWANIE, DLUGOSC_ODP_TRYB, DLUGOSC_ODP_ETH};
    for (int i = 0; i < static_cast<int>(std::size(dlugosci)); ++i) {
        const QByteArray r = Odpowiedz(FUNKCJA_ODCZYT, REJESTR_ZEGAR, QByteArray(), dlugosci[i]);
        // Target header: length choice i, request address 1 (the reply's own), function and
        // register.
        const QByteArray naglowek = Bajty({i, 1, FUNKCJA_ODCZYT, REJESTR_ZEGAR});
        // Variants per length: a good reply, one with a flipped byte (bad CRC), one byte short,
        // and a request to address 2 (wrong address).
        Zapisz("odpowiedz", naglowek + r);
        Zapisz("odpowiedz", naglowek + Zepsuj(r, 2));
        Zapisz("odpowiedz", naglowek + r.left(r.size() - 1));
        Zapisz("odpowiedz", Bajty({i, 2, FUNKCJA_ODCZYT, REJESTR_ZEGAR}) + r);
    }
    // Header only, so the reply is empty.
    Zapisz("odpowiedz", Bajty({0, 1, FUNKCJA_SERWIS, 0}));
}

void Soft() {
    // Two zero bytes, then two little-endian words, in 17-byte replies.
    Zapisz("soft", Odpowiedz(FUNKCJA_SERWIS, REJESTR_TOZSAMOSC,
                             QByteArray(2, '\0') + LE32(12345) + LE32(0x03340102), 17));
    Zapisz("soft", Odpowiedz(FUNKCJA_SERWIS, REJESTR_SOFT,
                             QByteArray(2, '\0') + LE32(0xFFFFFFFF) + LE32(0x00010203), 17));
    // Sixteen bytes of 0x01, not built as a frame.
    Zapisz("soft", QByteArray(16, '\x01'));
}

void Czas() {
    // A plain date, a leap day, the hour local time skips and the one it repeats, and no date at all.
    const QByteArray daty[] = {Bajty({25, 6, 14, 12, 30, 5}), Bajty({24, 2, 29, 23, 59, 59}),
                               Bajty({25, 3, 30, 2, 30, 0}),  Bajty({25, 10, 26, 2, 30, 0}),
                               Bajty({25, 2, 30, 0, 0, 0}),   Bajty({255, 12, 31, 24, 0, 0})};
    for (const QByteArray& d : daty) {
        // Each date is year minus 2000, month, day, hour, minute, second, the order fuzz_czas
        // reads at bytes 5..10.
        Zapisz("czas", ZbudujRamke(1, FUNKCJA_ODCZYT, REJESTR_ZEGAR, d));
    }
}

void Pamiec() {
    QByteArray sloty;
    for (int k = 0; k < LICZBA_SLOTOW; ++k) {
        // Slots cycle through 0x0000, 0xFFFF and a used number 4700 + k, big-endian; k = 2 gives
        // 4702, so a third of the slots are used.
        const int nr = k % 3 == 0 ? 0 : (k % 3 == 1 ? 0xFFFF : 4700 + k);
        sloty += Bajty({nr >> 8, nr & 0xFF});
    }
    Zapisz("pamiec", Odpowiedz(FUNKCJA_ODCZYT, REJESTR_PAMIEC_RADIOWA, sloty, DLUGOSC_ODP_PAMIEC));
    // All-zero data: every slot empty, so no numbers are expected.
    Zapisz("pamiec", Odpowiedz(FUNKCJA_ODCZYT, REJESTR_PAMIEC_RADIOWA, {}, DLUGOSC_ODP_PAMIEC));
}

// Reading layout: 5 alarm, 6 error flag, 7..8 second value, 9..10 value, 11 humidity or decimals,
// 12..13 age in minutes, 16 signal, 17 battery, 18 flags, 19 kind, 23..26 counter, 28..30 log page.
QByteArray Odczyt(int rodzaj, int wartosc, int wiek, int b11) {
    QByteArray d(DLUGOSC_ODP_ODCZYT - DLUGOSC_MIN_RAMKI, '\0');
    // d holds only the data, so a reply position is shifted down by the header length.
    auto ustaw = [&](int poz, int v) { d[poz - DLUGOSC_NAGLOWKA] = static_cast<char>(v); };
    ustaw(5, 40);
    ustaw(9, wartosc >> 8);
    ustaw(10, wartosc & 0xFF);
    ustaw(11, b11);
    ustaw(12, wiek >> 8);
    ustaw(13, wiek & 0xFF);
    ustaw(16, 0xC5);
    ustaw(17, 0x90);
    ustaw(18, 0x07);
    ustaw(19, rodzaj);
    ustaw(26, 0x10);
    return ZbudujRamke(1, FUNKCJA_ODCZYT, REJESTR_CZUJNIK, d);
}

void Odczyty() {
    // -3000 & 0xFFFF is 0xF448, the 16-bit two's complement of -3000; ages run from 1 to 2000
    // minutes.
    const QByteArray odczyty[] = {Odczyt(0, 215, 3, 47),
                                  Odczyt(0, -3000 & 0xFFFF, 1100, 0),
                                  Odczyt(RODZAJ_LICZNIK, 0, 10, 0),
                                  Odczyt(RODZAJ_SKALOWANY, 1234, 5, 2),
                                  Odczyt(RODZAJ_DWUSTANOWY, 0, 1, 1),
                                  Odczyt(RODZAJ_DWUSTANOWY, 0, 2000, 127),
                                  Odczyt(RODZAJ_KLD, 100, 400, 200)};
    for (const QByteArray& o : odczyty) {
        Zapisz("odczyt", Bajty({0}) + o);
    }
    // Leading byte 1 makes fuzz_odczyt treat the attempts as failed with a CRC error.
    Zapisz("odczyt", Bajty({1}) + odczyty[0]);
    Zapisz("odczyt", Bajty({0}) + odczyty[0].left(32));
}

void Eth() {
    // Value-initialised, so every field not set below is zero.
    eth_config_t e{};
    const uint8_t ip[4] = {192, 168, 1, 50};
    std::memcpy(e.ip, ip, 4);
    std::memcpy(e.ftp_user, "logger", 6);
    std::memset(e.wifi_pass, 'x', sizeof e.wifi_pass);
    e.ip_from_dhcp = 1;
    e.adres_rs_centrali = 1;
    Zapisz("eth", ZbudujRamke(1, FUNKCJA_SERWIS, REJESTR_ODCZYT_SIECI, BajtyETH(e)));
    // One byte short of DLUGOSC_ODP_ETH, so DekodujETH must reject it.
    Zapisz("eth",
           ZbudujRamke(1, FUNKCJA_SERWIS, REJESTR_ODCZYT_SIECI, BajtyETH(e)).left(DLUGOSC_ODP_ETH - 1));
}

void Koperty() {
    const QByteArray ramka = ZbudujRamke(1, FUNKCJA_ODCZYT, REJESTR_ZEGAR, Bajty({25, 6, 14, 12, 30, 5}));
    for (int tryb = 0; tryb < 3; ++tryb) {
        // Mode 0 asks the hub in the datagram, 1 asks every hub, 2 asks a different serial.
        Zapisz("koperta", Bajty({tryb, 1, FUNKCJA_ODCZYT, REJESTR_ZEGAR}) + ZbudujDatagram(12345, ramka));
    }
    // The own request coming back, a length field past the buffer, and a frame filling the buffer.
    Zapisz("koperta", Bajty({0, 1, FUNKCJA_ODCZYT, REJESTR_ZEGAR}) +
                          ZbudujDatagram(12345, ZbudujRamke(1, FUNKCJA_ODCZYT, 4)));
    // Header with length field 0x03E6 (998) but no data or CRC behind it.
    Zapisz("koperta", Bajty({0, 1, FUNKCJA_ODCZYT, REJESTR_ZEGAR}) + LE32(12345) +
                          Bajty({1, FUNKCJA_ODCZYT, 4, 0x03, 0xE6}));
    Zapisz("koperta", Bajty({0, 1, FUNKCJA_SERWIS, REJESTR_ODCZYT_SIECI}) +
                          ZbudujDatagram(12345, ZbudujRamke(1, FUNKCJA_SERWIS, REJESTR_ODCZYT_SIECI,
                                                            QByteArray(989, 'e'))));
}

void Wymiany() {
    const QByteArray zadanie = ZbudujRamke(0x39, FUNKCJA_ODCZYT, REJESTR_ZEGAR);
    const QByteArray odpowiedz =
        ZbudujRamke(0x39, FUNKCJA_ODCZYT, REJESTR_ZEGAR, Bajty({25, 6, 14, 12, 30, 5}));
    const QByteArray zapis = ZbudujRamke(0x39, FUNKCJA_ZAPIS, REJESTR_CZUJNIK, Bajty({0x12, 0x67}));
    // From the hub and from another host, known and unknown hub address, every kind of serial asked.
    for (int tryb = 0; tryb < 16; ++tryb) {
        // Layout: mode, request length, expected reply length, request, then the datagram with
        // serial 12345.
        Zapisz("wymiana", Bajty({tryb, int(zadanie.size()), int(odpowiedz.size())}) + zadanie +
                              ZbudujDatagram(12345, odpowiedz));
    }
    // A write's echo is byte-identical to the request; a reply to another register; a reply of another
    // length.
    Zapisz("wymiana",
           Bajty({0, int(zapis.size()), int(zapis.size())}) + zapis + ZbudujDatagram(12345, zapis));
    // Mode 1: the same echo arriving from another host.
    Zapisz("wymiana",
           Bajty({1, int(zapis.size()), int(zapis.size())}) + zapis + ZbudujDatagram(12345, zapis));
    Zapisz("wymiana",
           Bajty({0, int(zadanie.size()), int(odpowiedz.size())}) + zadanie +
               ZbudujDatagram(12345, ZbudujRamke(0x39, FUNKCJA_ODCZYT, 0x42, QByteArray(6, '\0'))));
    Zapisz("wymiana", Bajty({0, int(zadanie.size()), 17}) + zadanie + ZbudujDatagram(12345, odpowiedz));
}

void Odkrywanie() {
    const QByteArray odp =
        ZbudujDatagram(12345, ZbudujRamke(1, FUNKCJA_SERWIS, REJESTR_TOZSAMOSC,
                                          QByteArray("Ok") + LE32(12345) + Bajty({2, 1, 0x34, 3})));
    // The data starts with "Ok", then the serial and four bytes that fuzz_odkrywanie reads as
    // version, kind and variant.
    Zapisz("odkrywanie", odp);
    // Appending INVALID must make the decoder reject an otherwise good reply.
    Zapisz("odkrywanie", odp + "INVALID");
    Zapisz("odkrywanie", DatagramOdkrywania());
    // Eleven zero bytes: the first word is zero, which KoniecOdkrywania treats as the end marker.
    Zapisz("odkrywanie", QByteArray(11, '\0'));
}

} // namespace

int main(int argc, char** argv) {
    // Exit code 2 for wrong usage; each seed function writes its own subfolders, so the call order
    // below does not matter.
    if (argc != 2) {
        std::fprintf(stderr, "usage: nasiona <folder>\n");
        return 2;
    }
    katalog = QString::fromLocal8Bit(argv[1]);
    Odpowiedzi();
    Wymiany();
    Soft();
    Czas();
    Pamiec();
    Odczyty();
    Eth();
    Koperty();
    Odkrywanie();
    return 0;
}
