/*
 * Turns hub replies into values and records, and builds the data of a clock write and the
 * discovery datagram. Each decoder first checks a minimum reply length, then reads fixed offsets
 * with the byte and word helpers. A sensor reading goes through DekodujOdczyt, which calls
 * DekodujPierwszaWartosc for the kind-specific value and marks a lost sensor; DokonczOdczyt then
 * applies the result of the retries. For discovery, DatagramOdkrywania is what gets sent, and
 * KoniecOdkrywania and DekodujOdkrycie judge each answer.
 */
#include "dekodery.h"

#include "czas.h"
#include "ramka.h"

#include <cstring>

bool DekodujSoft(const QByteArray& odp, uint32_t& data, uint32_t& nrseryjny) {
    if (odp.size() < DLUGOSC_ODP_SOFT) {
        return false;
    }
    // Serial number at bytes 7..10, then the soft word at 11..14, both little-endian, which is why
    // 17 bytes are needed.
    nrseryjny = Slowo32LE(odp, 7);
    data = Slowo32LE(odp, 11);
    return true;
}

// Any kind other than RODZAJ_KLD is "VELTRA" whatever the variant; KLD variants other than 2 and 3
// fall to the ECO name.
QString NazwaModelu(uint8_t rodzaj, uint8_t wariant) {
    if (rodzaj != RODZAJ_KLD) {
        return QStringLiteral("VELTRA");
    }
    switch (wariant) {
    case 2:
        return QStringLiteral("KLD-02-HD-GSM");
    case 3:
        return QStringLiteral("KLD-02-HD");
    default:
        return QStringLiteral("KLD-02-ECO");
    }
}

bool DekodujCzas(const QByteArray& odp, TDateTime& czas) {
    if (odp.size() < DLUGOSC_ODP_CZAS) {
        return false;
    }
    // The year byte is an offset from 2000 (0..255 gives 2000..2255). An impossible date such as
    // month 13 makes ZlozDataCzas return false and leaves `czas` untouched.
    return ZlozDataCzas(2000 + Bajt(odp, 5), Bajt(odp, 6), Bajt(odp, 7), Bajt(odp, 8), Bajt(odp, 9),
                        Bajt(odp, 10), czas);
}

QByteArray DaneCzasu(TDateTime czas) {
    QByteArray dane(6, '\0');
    const QDateTime dt = DataCzasDoQt(czas);
    // A time inside the hour local time skips is an invalid QDateTime, yet its date and time are the value.
    if (!dt.date().isValid()) {
        return dane;
    }
    const QDate d = dt.date();
    const QTime t = dt.time();
    // The double modulo keeps the byte in 0..99 even for a negative year: 2024 gives 24, and -5
    // gives (-5 + 100) % 100 = 95.
    dane[0] = static_cast<char>(((d.year() % 100) + 100) % 100);
    dane[1] = static_cast<char>(d.month());
    dane[2] = static_cast<char>(d.day());
    dane[3] = static_cast<char>(t.hour());
    dane[4] = static_cast<char>(t.minute());
    dane[5] = static_cast<char>(t.second());
    return dane;
}

QList<uint16_t> CzujnikiZPamieci(const QByteArray& odp) {
    QList<uint16_t> numery;
    if (odp.size() < DLUGOSC_ODP_PAMIEC) {
        return numery;
    }
    for (int k = 0; k < LICZBA_SLOTOW; ++k) {
        // Slot k is a big-endian word right after the header; 0x0000 and 0xFFFF both mark an empty
        // slot.
        const uint16_t nr = SlowoBE(odp, DLUGOSC_NAGLOWKA + 2 * k);
        if (nr != 0x0000 && nr != 0xFFFF) {
            numery.append(nr);
        }
    }
    return numery;
}

namespace {

// The first value by sensor kind; also sets what that kind alone decides.
void DekodujPierwszaWartosc(const QByteArray& odp, TDanePAVO& dane) {
    // Byte 11 serves as the decimal count for scaled sensors and as the state of two-state ones.
    const int16_t v = SlowoBEzeZnakiem(odp, 9);
    const int16_t w = SlowoBEzeZnakiem(odp, 7);
    const uint8_t b = Bajt(odp, 11);
    switch (Bajt(odp, 19)) {
    case RODZAJ_LICZNIK: {
        const int32_t licznik = Slowo32BEzeZnakiem(odp, 23);
        // A counter of exactly 10000 is the sensor's error mark.
        dane.temperatura = licznik == 10000 ? BLAD_CZUJNIKA : licznik;
        break;
    }
    case RODZAJ_SKALOWANY:
        dane.temperatura = v;
        if (v == -3000) {
            dane.temperatura = BLAD_CZUJNIKA;
        } else {
            // Divides by ten b times, so v = 1234 with b = 2 gives 12.34. Humidity is then zeroed,
            // which DokonczOdczyt later turns into BRAK_WILGOTNOSCI.
            for (int i = 0; i < b; ++i) {
                dane.temperatura /= 10.0;
            }
        }
        dane.typ_jednostki2 = 2;
        dane.wilg = 0.0;
        break;
    case RODZAJ_DWUSTANOWY:
        dane.temperatura = b;
        break;
    default:
        // Values are in tenths, so 215 gives 21.5, and -3000 marks an error in either word.
        dane.temperatura = v == -3000 ? BLAD_CZUJNIKA : v / 10.0;
        dane.typ_jednostki2 = 2;
        dane.pom3 = w == -3000 ? BLAD_CZUJNIKA : w / 10.0;
        break;
    }
}

} // namespace

bool DekodujOdczyt(const QByteArray& odp, TDateTime teraz, TDanePAVO& dane) {
    if (odp.size() < DLUGOSC_ODP_ODCZYT) {
        return false;
    }
    const uint8_t rodzaj = Bajt(odp, 19);
    dane.flagaBledu = Bajt(odp, 6);
    dane.wilg = Bajt(odp, 11);
    dane.AlarmVOLMA = Bajt(odp, 5);
    // Runs after humidity is taken from byte 11, because the scaled kind overwrites it.
    DekodujPierwszaWartosc(odp, dane);

    const uint16_t wiek = SlowoBE(odp, 12);
    const bool bezWartosci =
        dane.temperatura == BLAD_CZUJNIKA || (dane.temperatura == 127.0 && rodzaj == RODZAJ_DWUSTANOWY);
    if (bezWartosci && wiek >= WIEK_ZGUBIONEGO_MIN) {
        dane.czas_odczytu = teraz;
        dane.temperatura = CZUJNIK_ZGUBIONY;
    } else {
        // The age is in minutes, so 60 minutes goes back 60 / 1440 ≈ 0.0417 day. A reading with no
        // value that is at least 1092 minutes old is marked lost and stamped now instead.
        dane.czas_odczytu = teraz - wiek / MINUT_NA_DOBE;
    }

    // Past 300 minutes of age the signal reads 0; the top bit of signal and battery is masked off.
    dane.sygnal = wiek > 300 ? 0 : (Bajt(odp, 16) & 0x7F);
    dane.bateria = Bajt(odp, 17) & 0x7F;
    const uint8_t flagi = Bajt(odp, 18);
    dane.jestWrej = (flagi & 0x01) != 0;
    dane.wilgotnosc1 = (flagi & 0x02) != 0;
    dane.wilgotnosc2 = (flagi & 0x04) != 0;

    if (dane.wilg > 100.0) {
        dane.wilg = BRAK_WILGOTNOSCI;
    }
    if (dane.AlarmVOLMA > 100) {
        dane.AlarmVOLMA = BRAK_WILGOTNOSCI_INT;
    }
    dane.status = rodzaj;
    dane.Drzwi = rodzaj == RODZAJ_DWUSTANOWY && dane.temperatura == 1.0;
    dane.Drzwi2 = false;
    dane.nadrzedny = SlowoBE(odp, 7);
    // The 24-bit page number sits in bytes 28..30.
    dane.strona_rej = static_cast<int32_t>(Slowo24BE(odp, 28));
    return true;
}

void DokonczOdczyt(TDanePAVO& dane, int32_t wynik, TDateTime teraz) {
    // Any non-zero result discards the decoded values and stamps the present time.
    if (wynik != 0) {
        dane.temperatura = BRAK_ODCZYTU;
        dane.wilg = BRAK_ODCZYTU;
        dane.czas_odczytu = teraz;
    }
    if (dane.wilg == 0.0) {
        dane.wilg = BRAK_WILGOTNOSCI;
    }
}

bool DekodujETH(const QByteArray& odp, eth_config_t& dane) {
    if (odp.size() < DLUGOSC_ODP_ETH) {
        return false;
    }
    // Copies the record's bytes as they lie after the header, so the struct's layout is the wire
    // layout; BajtyETH gives the same bytes back.
    std::memcpy(&dane, odp.constData() + DLUGOSC_NAGLOWKA, sizeof(eth_config_t));
    return true;
}

QByteArray BajtyETH(const eth_config_t& dane) {
    return QByteArray(reinterpret_cast<const char*>(&dane), sizeof(eth_config_t));
}

QByteArray DatagramOdkrywania() {
    // Four 0xFF bytes take the place a datagram gives the hub's serial number, ahead of the frame.
    return QByteArray::fromHex("ffffffff") + ZbudujRamke(ADRES_ODKRYWANIA, FUNKCJA_SERWIS, REJESTR_TOZSAMOSC);
}

bool KoniecOdkrywania(const QByteArray& odebrane) {
    return Slowo32LE(odebrane, 0) == 0;
}

bool DekodujOdkrycie(const QByteArray& odebrane, THubLAN& hub) {
    const QByteArray tekst = odebrane.left(ROZMIAR_BUFORA_ODKRYWANIA);
    // Only the first 100 bytes count: "Ok" must first appear at offset 9, and "INVALID" anywhere
    // among them rejects the answer.
    if (tekst.size() < DLUGOSC_ODP_ODKRYWANIA || tekst.indexOf("Ok") != 9 || tekst.contains("INVALID")) {
        return false;
    }
    // Serial number at 11..14 and version at 15..16, both little-endian, then kind and variant,
    // which fits the 19-byte minimum.
    hub.nrSeryjny = Slowo32LE(tekst, 11);
    hub.wersja = Slowo16LE(tekst, 15);
    hub.rodzaj = Bajt(tekst, 17);
    hub.wariant = Bajt(tekst, 18);
    return true;
}
