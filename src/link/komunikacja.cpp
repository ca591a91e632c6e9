#include "komunikacja.h"
#include "czas.h"
#include "dekodery.h"
#include "ramka.h"

namespace {

constexpr int PAUZA_MS = 100;
constexpr int PAUZA_SOFT_MS = 20;
constexpr int PROBY = 3;
constexpr int PROBY_USUN = 2;
constexpr uint8_t TYP_SOFT_ROZSZERZONY = 14;

QByteArray NumerBE(int32_t nr) {
    QByteArray d(2, '\0');
    d[0] = static_cast<char>((nr >> 8) & 0xFF);
    d[1] = static_cast<char>(nr & 0xFF);
    return d;
}

// One request and its reply, the reply's function and register not yet checked.
int32_t WymienSurowo(TFkomunikacja& k, const QByteArray& zadanie, int dlugosc, const TParamTrans& trans,
                     QByteArray& odp, TPowodPortu* powod = nullptr) {
    return k.WymienRamke(zadanie, dlugosc, trans, odp, powod);
}

// One request and the reply to it; the reply is valid only on 0.
int32_t Wymien(TFkomunikacja& k, uint8_t adres, uint8_t funkcja, uint8_t rejestr, const QByteArray& dane,
               int dlugosc, const TParamTrans& trans, QByteArray& odp) {
    const QByteArray zadanie = ZbudujRamke(adres, funkcja, rejestr, dane);
    const int32_t wynik = WymienSurowo(k, zadanie, dlugosc, trans, odp);
    return wynik == KOD_OK ? SprawdzFunkcje(zadanie, odp) : wynik;
}

// Commands that decode nothing: a well-formed reply of the right length is the whole answer.
int32_t Polecenie(TFkomunikacja& k, uint8_t adres, uint8_t funkcja, uint8_t rejestr, const QByteArray& dane,
                  int dlugosc, const TParamTrans& trans) {
    QByteArray odp;
    return Wymien(k, adres, funkcja, rejestr, dane, dlugosc, trans, odp);
}

int32_t Soft(TFkomunikacja& k, uint32_t& data, uint32_t& nrseryjny, uint8_t adres, const TParamTrans& trans,
             int32_t typ, TPowodPortu* powod) {
    QByteArray odp;
    const uint8_t rejestr = typ == TYP_SOFT_ROZSZERZONY ? 0xAB : 0x00;
    const QByteArray zadanie = ZbudujRamke(adres, FUNKCJA_SERWIS, rejestr);
    const int32_t wynik = WymienSurowo(k, zadanie, DLUGOSC_ODP_SOFT, trans, odp, powod);
    if (wynik != KOD_OK) {
        return wynik;
    }
    if (!DekodujSoft(odp, data, nrseryjny)) {
        return KOD_ODPOWIEDZ_KROTKA;
    }
    // The outputs are written before the function check, as callers of the identity read expect.
    return SprawdzFunkcje(zadanie, odp);
}

} // namespace

int32_t TFkomunikacja::OdczytajSoftSentaro(uint32_t& data, uint32_t& nrseryjny, uint8_t adres,
                                           const TParamTrans& trans, int32_t typ) {
    return Soft(*this, data, nrseryjny, adres, trans, typ, nullptr);
}

int32_t TFkomunikacja::OdczytajCzasCentralkiRadiowej(TDateTime& czas, uint8_t adres,
                                                     const TParamTrans& trans) {
    QByteArray odp;
    const int32_t wynik = Wymien(*this, adres, FUNKCJA_ODCZYT, 0x04, {}, DLUGOSC_ODP_CZAS, trans, odp);
    if (wynik != KOD_OK) {
        return wynik;
    }
    if (odp.size() < DLUGOSC_ODP_CZAS) {
        return KOD_ODPOWIEDZ_KROTKA;
    }
    if (!DekodujCzas(odp, czas)) {
        czas = 0.0;
    }
    return KOD_OK;
}

int32_t TFkomunikacja::ZapiszCzasCentralkiSentaro(TDateTime& czas, uint8_t adres, const TParamTrans& trans) {
    QByteArray odp;
    const QByteArray wyslana = DaneCzasu(czas);
    const int32_t wynik = Wymien(*this, adres, FUNKCJA_ZAPIS, 0x04, wyslana, DLUGOSC_ODP_CZAS, trans, odp);
    if (wynik != KOD_OK) {
        return wynik;
    }
    if (odp.size() < DLUGOSC_ODP_CZAS) {
        return KOD_ODPOWIEDZ_KROTKA;
    }
    // Only an echo of the date sent shows that this write, and not another, was done.
    if (odp.mid(DLUGOSC_NAGLOWKA, wyslana.size()) != wyslana) {
        return KOD_ZLA_DATA;
    }
    return DekodujCzas(odp, czas) ? KOD_OK : KOD_ZLA_DATA;
}

int32_t TFkomunikacja::OdczytajPamiecRadioSentaro(QByteArray& data, uint8_t adres, const TParamTrans& trans) {
    QByteArray odp;
    const QByteArray zadanie = ZbudujRamke(adres, FUNKCJA_ODCZYT, 0x31);
    const int32_t wynik = WymienSurowo(*this, zadanie, DLUGOSC_ODP_PAMIEC, trans, odp);
    if (wynik != KOD_OK) {
        return wynik;
    }
    if (odp.size() < DLUGOSC_ODP_PAMIEC) {
        return KOD_ODPOWIEDZ_KROTKA;
    }
    data = odp;
    return SprawdzFunkcje(zadanie, odp);
}

int32_t TFkomunikacja::odczytRadioSentaro(QByteArray& r, TDanePAVO& dane, uint8_t adres,
                                          int32_t nr_w_centrali, const TParamTrans& trans, bool drugikanal) {
    // Only the first channel's layout is known; the second is asked for and decoded alike.
    Q_UNUSED(drugikanal);
    dane.flagaBledu = 0;
    QByteArray odp;
    const int32_t wynik =
        Wymien(*this, adres, FUNKCJA_ODCZYT, 0x30, NumerBE(nr_w_centrali), DLUGOSC_ODP_ODCZYT, trans, odp);
    if (wynik != KOD_OK) {
        return wynik;
    }
    if (!DekodujOdczyt(odp, Teraz(), dane)) {
        return KOD_ODPOWIEDZ_KROTKA;
    }
    r = odp;
    return KOD_OK;
}

int32_t TFkomunikacja::UsunCzujnikZCentraliRadioSentaro(int32_t nr_w_centr, uint8_t adres,
                                                        const TParamTrans& trans) {
    return Polecenie(*this, adres, FUNKCJA_ZAPIS, 0x30, NumerBE(nr_w_centr), DLUGOSC_ODP_USUN, trans);
}

int32_t TFkomunikacja::UruchomPonownieVELTRA(uint8_t adres, const TParamTrans& trans) {
    return Polecenie(*this, adres, FUNKCJA_SERWIS, 0x0A, {}, DLUGOSC_ODP_RESTART, trans);
}

int32_t TFkomunikacja::OdczytajStatusLANVeltra(int32_t& status, int32_t& typSMS, uint8_t adres,
                                               const TParamTrans& trans) {
    QByteArray odp;
    const int32_t wynik = Wymien(*this, adres, FUNKCJA_SERWIS, 0x42, {}, DLUGOSC_ODP_STATUS, trans, odp);
    if (wynik != KOD_OK) {
        return wynik;
    }
    if (odp.size() < DLUGOSC_ODP_STATUS) {
        return KOD_ODPOWIEDZ_KROTKA;
    }
    status = Bajt(odp, 5);
    typSMS = Bajt(odp, 6);
    return KOD_OK;
}

int32_t TFkomunikacja::UstawWyszukiwanieVEltra(uint8_t adres, const TParamTrans& trans) {
    return Polecenie(*this, adres, FUNKCJA_ZAPIS, 0xFB, {}, DLUGOSC_ODP_WYSZUKIWANIE, trans);
}

int32_t TFkomunikacja::TrybSzukaniaVELTRA(int32_t tryb, uint8_t adres, const TParamTrans& trans) {
    return Polecenie(*this, adres, FUNKCJA_ZAPIS, 0xF6, QByteArray(1, static_cast<char>(tryb & 0xFF)),
                     DLUGOSC_ODP_TRYB, trans);
}

int32_t TFkomunikacja::KoniecWyszukiwanieVEltra(uint8_t adres, const TParamTrans& trans) {
    return Polecenie(*this, adres, FUNKCJA_ZAPIS, 0xF9, {}, DLUGOSC_ODP_WYSZUKIWANIE, trans);
}

int32_t TFkomunikacja::OdczytajETHVEltra(eth_config_t& dane, uint8_t adres, const TParamTrans& trans) {
    QByteArray odp;
    const int32_t wynik = Wymien(*this, adres, FUNKCJA_SERWIS, 0x02, {}, DLUGOSC_ODP_ETH, trans, odp);
    if (wynik != KOD_OK) {
        return wynik;
    }
    return DekodujETH(odp, dane) ? KOD_OK : KOD_ODPOWIEDZ_KROTKA;
}

int32_t TFkomunikacja::ZapiszETHVEltra(const eth_config_t& dane, uint8_t adres, const TParamTrans& trans) {
    return Polecenie(*this, adres, FUNKCJA_SERWIS, 0x03, BajtyETH(dane), DLUGOSC_ODP_ETH, trans);
}

int32_t TFkomunikacja::OdczytajSoftSentaroPonow(uint32_t& data, uint32_t& nrseryjny, uint8_t adres,
                                                const TParamTrans& trans, int32_t typ, TPowodPortu* powod) {
    return Ponow(TPolitykaCzasu::Lacze, PROBY, PAUZA_SOFT_MS,
                 [&] { return Soft(*this, data, nrseryjny, adres, trans, typ, powod); });
}

int32_t TFkomunikacja::OdczytajCzasCentralkiRadiowejPonow(TDateTime& czas, uint8_t adres,
                                                          const TParamTrans& trans) {
    return Ponow(TPolitykaCzasu::Ograniczona, PROBY, PAUZA_MS,
                 [&] { return OdczytajCzasCentralkiRadiowej(czas, adres, trans); });
}

int32_t TFkomunikacja::ZapiszCzasCentralkiSentaroPonow(TDateTime& czas, uint8_t adres,
                                                       const TParamTrans& trans) {
    return Ponow(
        TPolitykaCzasu::Ograniczona, PROBY, PAUZA_MS,
        [&] { return ZapiszCzasCentralkiSentaro(czas, adres, trans); }, TRodzajPolecenia::Zapis);
}

int32_t TFkomunikacja::OdczytajPamiecRadioSentaroPonow(QByteArray& data, uint8_t adres,
                                                       const TParamTrans& trans) {
    return Ponow(TPolitykaCzasu::Lacze, PROBY, PAUZA_MS,
                 [&] { return OdczytajPamiecRadioSentaro(data, adres, trans); });
}

int32_t TFkomunikacja::odczytRadioSentaroPonow(QByteArray& r, TDanePAVO& dane, uint8_t adres,
                                               int32_t nr_w_centrali, const TParamTrans& trans,
                                               bool drugikanal) {
    dane.sygnal_bateria = 0;
    const int32_t wynik = Ponow(TPolitykaCzasu::Stala, PROBY, PAUZA_MS, [&] {
        return odczytRadioSentaro(r, dane, adres, nr_w_centrali, trans, drugikanal);
    });
    DokonczOdczyt(dane, wynik, Teraz());
    return wynik;
}

int32_t TFkomunikacja::UsunCzujnikZCentraliRadioSentaroPonow(int32_t nr_w_centr, uint8_t adres,
                                                             const TParamTrans& trans) {
    return Ponow(
        TPolitykaCzasu::Lacze, PROBY_USUN, PAUZA_MS,
        [&] { return UsunCzujnikZCentraliRadioSentaro(nr_w_centr, adres, trans); }, TRodzajPolecenia::Zapis);
}

int32_t TFkomunikacja::UruchomPonownieVELTRAPonow(uint8_t adres, const TParamTrans& trans) {
    return Ponow(
        TPolitykaCzasu::Ograniczona, PROBY, PAUZA_MS, [&] { return UruchomPonownieVELTRA(adres, trans); },
        TRodzajPolecenia::Zapis);
}

int32_t TFkomunikacja::OdczytajStatusLANVeltraPonow(int32_t& status, int32_t& typSMS, uint8_t adres,
                                                    const TParamTrans& trans) {
    return Ponow(TPolitykaCzasu::Ograniczona, PROBY, PAUZA_MS,
                 [&] { return OdczytajStatusLANVeltra(status, typSMS, adres, trans); });
}

int32_t TFkomunikacja::UstawWyszukiwanieVEltraPonow(uint8_t adres, const TParamTrans& trans) {
    return Ponow(
        TPolitykaCzasu::Ograniczona, PROBY, PAUZA_MS, [&] { return UstawWyszukiwanieVEltra(adres, trans); },
        TRodzajPolecenia::Zapis);
}

int32_t TFkomunikacja::TrybSzukaniaVELTRAPonow(int32_t tryb, uint8_t adres, const TParamTrans& trans) {
    return Ponow(
        TPolitykaCzasu::Ograniczona, PROBY, PAUZA_MS, [&] { return TrybSzukaniaVELTRA(tryb, adres, trans); },
        TRodzajPolecenia::Zapis);
}

int32_t TFkomunikacja::KoniecWyszukiwanieVEltraPonow(uint8_t adres, const TParamTrans& trans) {
    return Ponow(
        TPolitykaCzasu::Ograniczona, PROBY, PAUZA_MS, [&] { return KoniecWyszukiwanieVEltra(adres, trans); },
        TRodzajPolecenia::Zapis);
}

int32_t TFkomunikacja::OdczytajETHVEltraPonow(eth_config_t& dane, uint8_t adres, const TParamTrans& trans) {
    return Ponow(TPolitykaCzasu::Ograniczona, PROBY, PAUZA_MS,
                 [&] { return OdczytajETHVEltra(dane, adres, trans); });
}

int32_t TFkomunikacja::ZapiszETHVEltraPonow(const eth_config_t& dane, uint8_t adres,
                                            const TParamTrans& trans) {
    return Ponow(
        TPolitykaCzasu::Ograniczona, PROBY, PAUZA_MS, [&] { return ZapiszETHVEltra(dane, adres, trans); },
        TRodzajPolecenia::Zapis);
}
