/*
 * Implements the hub commands of TFkomunikacja, each as one request frame and its reply. A command
 * builds the frame and passes it to WymienRamke, which opens the transport the path parameters
 * select and exchanges one frame. The command then checks the reply's length and decodes only the
 * fields it needs. Each retry wrapper sets the template's read constant by its timeout policy and
 * calls the plain command through Ponow. The last working local address and the per-hub address
 * map are shared between threads under mutexUDP_.
 */
#include "komunikacja.h"
#include "czas.h"
#include "dekodery.h"
#include "protokol.h"
#include "ramka.h"
#include "system.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

// Pause in ms after a failed attempt of most retry wrappers; the identity read pauses the shorter
// PAUZA_SOFT_MS.
constexpr int PAUZA_MS = 100;
constexpr int PAUZA_SOFT_MS = 20;
// Attempts per retry wrapper; deleting a sensor gets PROBY_USUN, two, instead of three.
constexpr int PROBY = 3;
constexpr int PROBY_USUN = 2;

// Takes the low 16 bits of `nr`, high byte first, and drops higher bits: 300 (0x012C) gives 0x01
// 0x2C, and 70000 gives the bytes of 4464.
QByteArray NumerBE(int32_t nr) {
    QByteArray d(2, '\0');
    d[0] = static_cast<char>((nr >> 8) & 0xFF);
    d[1] = static_cast<char>(nr & 0xFF);
    return d;
}

// One request and its reply, bytes 1 and 2 of the reply not looked at.
int32_t WymienSurowo(TFkomunikacja& k, const QByteArray& zadanie, int dlugosc, const TParamTrans& trans,
                     QByteArray& odp, TPowodPortu* powod = nullptr) {
    // Passes `powod` through so a caller can learn why the port did not open; Wymien leaves it
    // null.
    return k.WymienRamke(zadanie, dlugosc, trans, odp, powod);
}

// No real hub has been seen here: a reply that answers with another function or register is taken, as the
// protocol does not say it must not, and noted for whoever reads the log.
void ZanotujNaglowek(TFkomunikacja& k, const QByteArray& zadanie, const QByteArray& odp) {
    if (InnyNaglowek(zadanie, odp)) {
        // Both headers are logged as their first three bytes in hex, space-separated. The reply is
        // still returned unchanged.
        k.ZalogujUwage(QStringLiteral("reply %1 to request %2: another function or register, accepted")
                           .arg(QString::fromLatin1(odp.mid(0, 3).toHex(' ')),
                                QString::fromLatin1(zadanie.mid(0, 3).toHex(' '))));
    }
}

// One request and the reply to it; the reply is valid only on 0.
int32_t Wymien(TFkomunikacja& k, uint8_t adres, uint8_t funkcja, uint8_t rejestr, const QByteArray& dane,
               int dlugosc, const TParamTrans& trans, QByteArray& odp) {
    const QByteArray zadanie = ZbudujRamke(adres, funkcja, rejestr, dane);
    const int32_t wynik = WymienSurowo(k, zadanie, dlugosc, trans, odp);
    // The header is compared only on success, because `odp` is valid only on 0.
    if (wynik == KOD_OK) {
        ZanotujNaglowek(k, zadanie, odp);
    }
    return wynik;
}

// A read whose reply must carry the request's function byte (7 otherwise, after `zapisz` took the reply).
template <class Z>
int32_t WymienZFunkcja(TFkomunikacja& k, const QByteArray& zadanie, int dlugosc, const TParamTrans& trans,
                       TPowodPortu* powod, Z&& zapisz) {
    QByteArray odp;
    const int32_t wynik = WymienSurowo(k, zadanie, dlugosc, trans, odp, powod);
    if (wynik != KOD_OK) {
        return wynik;
    }
    // A reply shorter than `dlugosc`, or one `zapisz` rejects, counts as short (3). `zapisz` runs
    // before the function check, so the outputs may already be written when 7 is returned.
    if (odp.size() < dlugosc || !zapisz(odp)) {
        return KOD_ODPOWIEDZ_KROTKA;
    }
    // The function byte of the request frame is compared with the reply's, and SprawdzFunkcje's
    // code is returned as it is.
    const int32_t kod = SprawdzFunkcje(odp, Bajt(zadanie, 1));
    if (kod == KOD_OK) {
        ZanotujNaglowek(k, zadanie, odp);
    }
    return kod;
}

// Commands that decode nothing: a well-formed reply of the right length is the whole answer.
int32_t Polecenie(TFkomunikacja& k, uint8_t adres, uint8_t funkcja, uint8_t rejestr, const QByteArray& dane,
                  int dlugosc, const TParamTrans& trans) {
    QByteArray odp;
    return Wymien(k, adres, funkcja, rejestr, dane, dlugosc, trans, odp);
}

// The outputs are written before the function check, as callers of the identity read expect.
int32_t Soft(TFkomunikacja& k, uint32_t& data, uint32_t& nrseryjny, uint8_t adres, const TParamTrans& trans,
             int32_t typ, TPowodPortu* powod) {
    // The extended type reads the identity register instead of the software register and expects
    // the same reply length, DLUGOSC_ODP_SOFT.
    const uint8_t rejestr = typ == TYP_SOFT_ROZSZERZONY ? REJESTR_TOZSAMOSC : REJESTR_SOFT;
    return WymienZFunkcja(k, ZbudujRamke(adres, FUNKCJA_SERWIS, rejestr), DLUGOSC_ODP_SOFT, trans, powod,
                          [&](const QByteArray& odp) { return DekodujSoft(odp, data, nrseryjny); });
}

// Six clock bytes (year modulo 100 first) as text.
QString TekstCzasu(const QByteArray& b) {
    // Prints the century as a fixed 20 and each byte in at least two digits, so a year byte of 7
    // prints as 2007's last two digits, 07.
    return QString::asprintf("20%02d-%02d-%02d %02d:%02d:%02d", Bajt(b, 0), Bajt(b, 1), Bajt(b, 2),
                             Bajt(b, 3), Bajt(b, 4), Bajt(b, 5));
}

} // namespace

// timeoutStand starts at 0, so it gets 2000 ms here. That has to come before UstawParametry, which
// copies it into the template's read constant.
TFkomunikacja::TFkomunikacja() {
    if (timeoutStand.load() == 0) {
        timeoutStand = 2000;
    }
    // RTS switching is on for the NT family, or when TransmisjaNT is set before construction.
    szablon.RtsPrzelaczany = JestRodzinaNT() || TransmisjaNT.load();
    UstawParametry();
}

// Returns a copy taken under the lock, so the caller holds nothing that another thread's
// UstawUDPInterface can change.
QString TFkomunikacja::UDPInterface() const {
    std::lock_guard blokada(mutexUDP_);
    return UDPInterface_;
}

void TFkomunikacja::UstawUDPInterface(const QString& adres) {
    std::lock_guard blokada(mutexUDP_);
    UDPInterface_ = adres;
}

// find does not insert, so an unknown serial number gives an empty list and adds no entry.
QStringList TFkomunikacja::AdresyCentrali(uint32_t nrSeryjny) const {
    std::lock_guard blokada(mutexUDP_);
    const auto it = adresyCentral_.find(nrSeryjny);
    return it == adresyCentral_.end() ? QStringList() : it->second;
}

// The address is trimmed before the duplicate check, so a padded and an unpadded form of one
// address are stored once. operator[] creates the hub's entry on first use.
void TFkomunikacja::DodajAdresCentrali(uint32_t nrSeryjny, const QString& adres) {
    std::lock_guard blokada(mutexUDP_);
    QStringList& adresy = adresyCentral_[nrSeryjny];
    if (!adresy.contains(adres.trimmed())) {
        adresy.append(adres.trimmed());
    }
}

// An empty list erases the hub's entry, so AdresyCentrali then returns nothing for it. Any other
// list replaces the old one, trimmed, without duplicates and in the given order.
void TFkomunikacja::UstawAdresyCentrali(uint32_t nrSeryjny, const QStringList& adresy) {
    std::lock_guard blokada(mutexUDP_);
    if (adresy.isEmpty()) {
        adresyCentral_.erase(nrSeryjny);
        return;
    }
    QStringList& znane = adresyCentral_[nrSeryjny];
    znane.clear();
    for (const QString& adres : adresy) {
        if (!znane.contains(adres.trimmed())) {
            znane.append(adres.trimmed());
        }
    }
}

// Forgets every hub's addresses; the last working local address is kept.
void TFkomunikacja::ZapomnijAdresyCentral() {
    std::lock_guard blokada(mutexUDP_);
    adresyCentral_.clear();
}

// Sets the read constant back to timeoutStand itself; the next Ponow changes it again by its
// policy.
void TFkomunikacja::UstawParametry() {
    szablon.ReadTotalTimeoutMultiplier = ReadTotalMultiplier.load();
    szablon.ReadTotalTimeoutConstant = timeoutStand.load();
    szablon.ReadIntervalTimeout = ReadInterval.load();
}

// Only the read constant changes here. With timeoutStand 2000 and LimitOdczytuMs 1500, Lacze sets
// 2000 and Ograniczona and Stala both set 1500. With timeoutStand 1000, Ograniczona keeps 1000
// while Stala still sets 1500.
void TFkomunikacja::UstawStalaOdczytu(TPolitykaCzasu polityka) {
    const int32_t stala = timeoutStand.load();
    const int32_t limit = LimitOdczytuMs.load();
    switch (polityka) {
    case TPolitykaCzasu::Lacze:
        szablon.ReadTotalTimeoutConstant = stala;
        break;
    case TPolitykaCzasu::Ograniczona:
        szablon.ReadTotalTimeoutConstant = stala > limit ? limit : stala;
        break;
    case TPolitykaCzasu::Stala:
        szablon.ReadTotalTimeoutConstant = limit;
        break;
    }
}

void TFkomunikacja::Czekaj(int ms) {
    // Sleeps rather than spins; sleep_until may wake early on some systems, hence the loop.
    const auto koniec = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, ms));
    // A zero or negative `ms` gives a deadline already reached, so the loop never runs.
    while (std::chrono::steady_clock::now() < koniec) {
        std::this_thread::sleep_until(koniec);
    }
}

int32_t TFkomunikacja::WymienRamke(const QByteArray& ramka, int dlugoscOdpowiedzi, const TParamTrans& trans,
                                   QByteArray& odpowiedz, TPowodPortu* powod) {
    // `powod` is set to Brak first, so a successful exchange leaves no reason from an earlier
    // call.
    if (powod) {
        *powod = TPowodPortu::Brak;
    }
    // The transport is owned here and destroyed when this call returns, so each exchange opens its
    // own. A failed open returns its code and sends nothing.
    const std::unique_ptr<TTransport> transport = Transport(trans);
    const int32_t kod = transport->Otworz(dlugoscOdpowiedzi, powod);
    if (kod != KOD_OK) {
        return kod;
    }
    return transport->Wymien(ramka, dlugoscOdpowiedzi, odpowiedz);
}

bool TFkomunikacja::OdnalezionaGdzieIndziej(const TParamTrans& trans) {
    // Builds a transport of its own for the path and asks it. Ponow calls this after every attempt
    // went unanswered on the LAN.
    return Transport(trans)->OdnalezionaGdzieIndziej();
}

int32_t TFkomunikacja::OdczytajSoftSentaro(uint32_t& data, uint32_t& nrseryjny, uint8_t adres,
                                           const TParamTrans& trans, int32_t typ) {
    return Soft(*this, data, nrseryjny, adres, trans, typ, nullptr);
}

int32_t TFkomunikacja::OdczytajCzasCentralkiRadiowej(TDateTime& czas, uint8_t adres,
                                                     const TParamTrans& trans) {
    QByteArray odp;
    const int32_t wynik =
        Wymien(*this, adres, FUNKCJA_ODCZYT, REJESTR_ZEGAR, {}, DLUGOSC_ODP_CZAS, trans, odp);
    if (wynik != KOD_OK) {
        return wynik;
    }
    if (odp.size() < DLUGOSC_ODP_CZAS) {
        return KOD_ODPOWIEDZ_KROTKA;
    }
    // A reply with no valid date still returns success, with `czas` set to 0.0, so the caller must
    // test the value. Only the clock write turns a bad date into 6.
    if (!DekodujCzas(odp, czas)) {
        czas = 0.0;
    }
    return KOD_OK;
}

int32_t TFkomunikacja::ZapiszCzasCentralkiSentaro(TDateTime& czas, uint8_t adres, const TParamTrans& trans) {
    QByteArray odp;
    // The exact bytes sent are kept so that the echo can be compared with them below.
    const QByteArray wyslana = DaneCzasu(czas);
    const int32_t wynik =
        Wymien(*this, adres, FUNKCJA_ZAPIS, REJESTR_ZEGAR, wyslana, DLUGOSC_ODP_CZAS, trans, odp);
    if (wynik != KOD_OK) {
        return wynik;
    }
    if (odp.size() < DLUGOSC_ODP_CZAS) {
        return KOD_ODPOWIEDZ_KROTKA;
    }
    TDateTime echo = 0.0;
    // A reply holding no valid date returns 6, which Ponow returns at once without sending the
    // write again.
    if (!DekodujCzas(odp, echo)) {
        return KOD_ZLA_DATA;
    }
    // A hub may echo its running clock rather than the date sent; the read-back is the write's proof.
    const QByteArray echoBajty = odp.mid(DLUGOSC_NAGLOWKA, wyslana.size());
    // Compares the reply from byte DLUGOSC_NAGLOWKA, over as many bytes as were sent. A mismatch
    // is only logged, and `czas` takes the hub's echoed time rather than the time sent.
    if (echoBajty != wyslana) {
        ZalogujUwage(QStringLiteral("clock write echoed %1, not the %2 sent, accepted")
                         .arg(TekstCzasu(echoBajty), TekstCzasu(wyslana)));
    }
    czas = echo;
    return KOD_OK;
}

int32_t TFkomunikacja::OdczytajPamiecRadioSentaro(QByteArray& data, uint8_t adres, const TParamTrans& trans) {
    // Hands out the whole reply, header included, once it is long enough.
    return WymienZFunkcja(*this, ZbudujRamke(adres, FUNKCJA_ODCZYT, REJESTR_PAMIEC_RADIOWA),
                          DLUGOSC_ODP_PAMIEC, trans, nullptr, [&](const QByteArray& odp) {
                              data = odp;
                              return true;
                          });
}

int32_t TFkomunikacja::odczytRadioSentaro(QByteArray& r, TDanePAVO& dane, uint8_t adres,
                                          int32_t nr_w_centrali, const TParamTrans& trans, bool drugikanal) {
    // Only the first channel's layout is known; the second is asked for and decoded alike.
    Q_UNUSED(drugikanal);
    // Cleared before the exchange, so the flag is 0 even when the exchange then fails.
    dane.flagaBledu = 0;
    QByteArray odp;
    const int32_t wynik = Wymien(*this, adres, FUNKCJA_ODCZYT, REJESTR_CZUJNIK, NumerBE(nr_w_centrali),
                                 DLUGOSC_ODP_ODCZYT, trans, odp);
    if (wynik != KOD_OK) {
        return wynik;
    }
    // The decoder also gets the current time. A reply it cannot decode counts as short, and `r` is
    // written only on success.
    if (!DekodujOdczyt(odp, Teraz(), dane)) {
        return KOD_ODPOWIEDZ_KROTKA;
    }
    r = odp;
    return KOD_OK;
}

int32_t TFkomunikacja::UsunCzujnikZCentraliRadioSentaro(int32_t nr_w_centr, uint8_t adres,
                                                        const TParamTrans& trans) {
    // Sends the sensor's number as two bytes to the sensor register with the write function, while
    // the read sends them with the read function.
    return Polecenie(*this, adres, FUNKCJA_ZAPIS, REJESTR_CZUJNIK, NumerBE(nr_w_centr), DLUGOSC_ODP_USUN,
                     trans);
}

int32_t TFkomunikacja::UruchomPonownieVELTRA(uint8_t adres, const TParamTrans& trans) {
    return Polecenie(*this, adres, FUNKCJA_SERWIS, REJESTR_RESTART, {}, DLUGOSC_ODP_RESTART, trans);
}

int32_t TFkomunikacja::OdczytajStatusLANVeltra(int32_t& status, int32_t& typSMS, uint8_t adres,
                                               const TParamTrans& trans) {
    QByteArray odp;
    const int32_t wynik =
        Wymien(*this, adres, FUNKCJA_SERWIS, REJESTR_STATUS_SIECI, {}, DLUGOSC_ODP_STATUS, trans, odp);
    if (wynik != KOD_OK) {
        return wynik;
    }
    if (odp.size() < DLUGOSC_ODP_STATUS) {
        return KOD_ODPOWIEDZ_KROTKA;
    }
    // Status and SMS type are taken from reply bytes 5 and 6.
    status = Bajt(odp, 5);
    typSMS = Bajt(odp, 6);
    return KOD_OK;
}

int32_t TFkomunikacja::UstawWyszukiwanieVEltra(uint8_t adres, const TParamTrans& trans) {
    return Polecenie(*this, adres, FUNKCJA_ZAPIS, REJESTR_START_SZUKANIA, {}, DLUGOSC_ODP_WYSZUKIWANIE,
                     trans);
}

int32_t TFkomunikacja::TrybSzukaniaVELTRA(int32_t tryb, uint8_t adres, const TParamTrans& trans) {
    // Sends only the low byte of `tryb`, so 257 goes out as 1.
    return Polecenie(*this, adres, FUNKCJA_ZAPIS, REJESTR_TRYB_SZUKANIA,
                     QByteArray(1, static_cast<char>(tryb & 0xFF)), DLUGOSC_ODP_TRYB, trans);
}

int32_t TFkomunikacja::KoniecWyszukiwanieVEltra(uint8_t adres, const TParamTrans& trans) {
    return Polecenie(*this, adres, FUNKCJA_ZAPIS, REJESTR_KONIEC_SZUKANIA, {}, DLUGOSC_ODP_WYSZUKIWANIE,
                     trans);
}

int32_t TFkomunikacja::OdczytajETHVEltra(eth_config_t& dane, uint8_t adres, const TParamTrans& trans) {
    QByteArray odp;
    const int32_t wynik =
        Wymien(*this, adres, FUNKCJA_SERWIS, REJESTR_ODCZYT_SIECI, {}, DLUGOSC_ODP_ETH, trans, odp);
    if (wynik != KOD_OK) {
        return wynik;
    }
    // A reply DekodujETH cannot decode is reported as short (3).
    return DekodujETH(odp, dane) ? KOD_OK : KOD_ODPOWIEDZ_KROTKA;
}

int32_t TFkomunikacja::ZapiszETHVEltra(const eth_config_t& dane, uint8_t adres, const TParamTrans& trans) {
    // The write waits for a reply of the same length as the read, DLUGOSC_ODP_ETH.
    return Polecenie(*this, adres, FUNKCJA_SERWIS, REJESTR_ZAPIS_SIECI, BajtyETH(dane), DLUGOSC_ODP_ETH,
                     trans);
}

int32_t TFkomunikacja::OdczytajSoftSentaroPonow(uint32_t& data, uint32_t& nrseryjny, uint8_t adres,
                                                const TParamTrans& trans, int32_t typ, TPowodPortu* powod) {
    // The identity read keeps the link's own read constant and pauses only PAUZA_SOFT_MS between
    // attempts.
    return Ponow(trans, TPolitykaCzasu::Lacze, PROBY, PAUZA_SOFT_MS,
                 [&] { return Soft(*this, data, nrseryjny, adres, trans, typ, powod); });
}

int32_t TFkomunikacja::OdczytajCzasCentralkiRadiowejPonow(TDateTime& czas, uint8_t adres,
                                                          const TParamTrans& trans) {
    return Ponow(trans, TPolitykaCzasu::Ograniczona, PROBY, PAUZA_MS,
                 [&] { return OdczytajCzasCentralkiRadiowej(czas, adres, trans); });
}

int32_t TFkomunikacja::ZapiszCzasCentralkiSentaroPonow(TDateTime& czas, uint8_t adres,
                                                       const TParamTrans& trans) {
    return Ponow(trans, TPolitykaCzasu::Ograniczona, PROBY, PAUZA_MS,
                 [&] { return ZapiszCzasCentralkiSentaro(czas, adres, trans); });
}

int32_t TFkomunikacja::ZapiszCzasCentralkiSentaroPonow(const std::function<TDateTime()>& zegar,
                                                       TDateTime& wyslany, uint8_t adres,
                                                       const TParamTrans& trans) {
    // The clock is read at the start of each attempt and the write gets a copy. `wyslany` keeps
    // the time last sent, and the hub's echo is thrown away.
    return Ponow(trans, TPolitykaCzasu::Ograniczona, PROBY, PAUZA_MS, [&] {
        wyslany = zegar();
        TDateTime echo = wyslany;
        return ZapiszCzasCentralkiSentaro(echo, adres, trans);
    });
}

int32_t TFkomunikacja::OdczytajPamiecRadioSentaroPonow(QByteArray& data, uint8_t adres,
                                                       const TParamTrans& trans) {
    return Ponow(trans, TPolitykaCzasu::Lacze, PROBY, PAUZA_MS,
                 [&] { return OdczytajPamiecRadioSentaro(data, adres, trans); });
}

int32_t TFkomunikacja::odczytRadioSentaroPonow(QByteArray& r, TDanePAVO& dane, uint8_t adres,
                                               int32_t nr_w_centrali, const TParamTrans& trans,
                                               bool drugikanal) {
    // Cleared before the attempts. DokonczOdczyt then completes `dane` from the final code, even
    // when every attempt failed.
    dane.sygnal_bateria = 0;
    // The fixed policy gives each sensor read LimitOdczytuMs, whatever timeoutStand is.
    const int32_t wynik = Ponow(trans, TPolitykaCzasu::Stala, PROBY, PAUZA_MS, [&] {
        return odczytRadioSentaro(r, dane, adres, nr_w_centrali, trans, drugikanal);
    });
    DokonczOdczyt(dane, wynik, Teraz());
    return wynik;
}

int32_t TFkomunikacja::UsunCzujnikZCentraliRadioSentaroPonow(int32_t nr_w_centr, uint8_t adres,
                                                             const TParamTrans& trans) {
    // Deleting a sensor is tried only twice, with the link's own read constant.
    return Ponow(trans, TPolitykaCzasu::Lacze, PROBY_USUN, PAUZA_MS,
                 [&] { return UsunCzujnikZCentraliRadioSentaro(nr_w_centr, adres, trans); });
}

int32_t TFkomunikacja::UruchomPonownieVELTRAPonow(uint8_t adres, const TParamTrans& trans) {
    // Restart and the other service and search commands use the capped constant: timeoutStand, but
    // never more than LimitOdczytuMs.
    return Ponow(trans, TPolitykaCzasu::Ograniczona, PROBY, PAUZA_MS,
                 [&] { return UruchomPonownieVELTRA(adres, trans); });
}

int32_t TFkomunikacja::OdczytajStatusLANVeltraPonow(int32_t& status, int32_t& typSMS, uint8_t adres,
                                                    const TParamTrans& trans) {
    return Ponow(trans, TPolitykaCzasu::Ograniczona, PROBY, PAUZA_MS,
                 [&] { return OdczytajStatusLANVeltra(status, typSMS, adres, trans); });
}

int32_t TFkomunikacja::UstawWyszukiwanieVEltraPonow(uint8_t adres, const TParamTrans& trans) {
    return Ponow(trans, TPolitykaCzasu::Ograniczona, PROBY, PAUZA_MS,
                 [&] { return UstawWyszukiwanieVEltra(adres, trans); });
}

int32_t TFkomunikacja::TrybSzukaniaVELTRAPonow(int32_t tryb, uint8_t adres, const TParamTrans& trans) {
    return Ponow(trans, TPolitykaCzasu::Ograniczona, PROBY, PAUZA_MS,
                 [&] { return TrybSzukaniaVELTRA(tryb, adres, trans); });
}

int32_t TFkomunikacja::KoniecWyszukiwanieVEltraPonow(uint8_t adres, const TParamTrans& trans) {
    return Ponow(trans, TPolitykaCzasu::Ograniczona, PROBY, PAUZA_MS,
                 [&] { return KoniecWyszukiwanieVEltra(adres, trans); });
}

int32_t TFkomunikacja::OdczytajETHVEltraPonow(eth_config_t& dane, uint8_t adres, const TParamTrans& trans) {
    return Ponow(trans, TPolitykaCzasu::Ograniczona, PROBY, PAUZA_MS,
                 [&] { return OdczytajETHVEltra(dane, adres, trans); });
}

int32_t TFkomunikacja::ZapiszETHVEltraPonow(const eth_config_t& dane, uint8_t adres,
                                            const TParamTrans& trans) {
    return Ponow(trans, TPolitykaCzasu::Ograniczona, PROBY, PAUZA_MS,
                 [&] { return ZapiszETHVEltra(dane, adres, trans); });
}
