#include "zapisy.h"

#include "czas.h"
#include "dekodery.h"

#include <chrono>
#include <cmath>
#include <cstring>

#include <QDateTime>

namespace {

constexpr uint8_t ADRES_IDENTYFIKACJI = 246;
constexpr int32_t TYP_IDENTYFIKACJI = 14;

TWynikZapisu Wynik(TEtapZapisu etap, int32_t kod) {
    TWynikZapisu w;
    w.etap = etap;
    w.kod = kod;
    return w;
}

// Nothing is sent to a hub that is not the chosen one.
std::optional<TWynikZapisu> Sprawdz(TFkomunikacja& k, const TParamTrans& t, TWybranyRejestrator wybrany) {
    if (!wybrany) {
        return std::nullopt;
    }
    TWynikZapisu w = SprawdzRejestrator(k, t, *wybrany);
    if (w.potwierdzony()) {
        return std::nullopt;
    }
    return w;
}

TWynikZapisu ZapiszIPotwierdz(TFkomunikacja& k, uint8_t adres, const TParamTrans& t,
                              const eth_config_t& rekord) {
    const int32_t kod = k.ZapiszETHVEltraPonow(rekord, adres, t);
    if (kod != KOD_OK) {
        return Wynik(TEtapZapisu::Zapis, kod);
    }
    eth_config_t odczytany{};
    const int32_t kodOdczytu = k.OdczytajETHVEltraPonow(odczytany, adres, t);
    if (kodOdczytu != KOD_OK) {
        return Wynik(TEtapZapisu::OdczytZwrotny, kodOdczytu);
    }
    if (std::memcmp(&odczytany, &rekord, sizeof rekord) != 0) {
        return Wynik(TEtapZapisu::Niezgodny, KOD_OK);
    }
    return {};
}

} // namespace

TWybranyRejestrator RejestratorDoSprawdzenia(const TParamTrans& t, uint32_t nr) {
    if (t.port == PORT_UDP) {
        return std::nullopt;
    }
    return nr;
}

TWynikZapisu SprawdzRejestrator(TFkomunikacja& k, const TParamTrans& t, uint32_t nr) {
    uint32_t data = 0, odczytany = 0;
    const int32_t kod =
        k.OdczytajSoftSentaroPonow(data, odczytany, ADRES_IDENTYFIKACJI, t, TYP_IDENTYFIKACJI);
    if (kod == KOD_OK && odczytany == nr) {
        return {};
    }
    TWynikZapisu w = Wynik(TEtapZapisu::InnyRejestrator, kod);
    if (kod == KOD_OK) {
        w.numerRejestratora = odczytany;
    }
    return w;
}

TWynikZapisu ZapiszRekordSieci(TFkomunikacja& k, uint8_t adres, const TParamTrans& t,
                               const eth_config_t& rekord, TWybranyRejestrator wybrany,
                               const QString& katalogKopii) {
    if (auto inny = Sprawdz(k, t, wybrany)) {
        return *inny;
    }
    std::optional<uint32_t> numer = wybrany;
    if (t.port == PORT_UDP) {
        numer = static_cast<uint32_t>(t.predkosc);
    } else if (!numer) {
        uint32_t data = 0, odczytany = 0;
        const int32_t kodNumeru =
            k.OdczytajSoftSentaroPonow(data, odczytany, ADRES_IDENTYFIKACJI, t, TYP_IDENTYFIKACJI);
        if (kodNumeru != KOD_OK) {
            TWynikZapisu w = Wynik(TEtapZapisu::Kopia, kodNumeru);
            w.kopia = QStringLiteral("reading the serial number for the copy's name");
            return w;
        }
        numer = odczytany;
    }
    eth_config_t przed{};
    const int32_t kodPrzed = k.OdczytajETHVEltraPonow(przed, adres, t);
    if (kodPrzed != KOD_OK) {
        TWynikZapisu w = Wynik(TEtapZapisu::Kopia, kodPrzed);
        w.kopia = QStringLiteral("reading the record to keep a copy");
        return w;
    }
    QString bladKopii;
    const QString kopia =
        ZapiszKopieSieci(przed, *numer, QDateTime::currentDateTime(), bladKopii, katalogKopii);
    if (kopia.isEmpty()) {
        TWynikZapisu w = Wynik(TEtapZapisu::Kopia, KOD_OK);
        w.kopia = bladKopii;
        return w;
    }
    TWynikZapisu w = ZapiszIPotwierdz(k, adres, t, rekord);
    w.kopia = kopia;
    return w;
}

TWynikZapisu UstawZegarRejestratora(TFkomunikacja& k, uint8_t adres, const TParamTrans& t, TDateTime czas,
                                    TWybranyRejestrator wybrany) {
    if (auto inny = Sprawdz(k, t, wybrany)) {
        return *inny;
    }
    TDateTime wyslany = czas;
    const int32_t kod = k.ZapiszCzasCentralkiSentaroPonow(wyslany, adres, t);
    if (kod != KOD_OK) {
        return Wynik(TEtapZapisu::Zapis, kod);
    }
    const auto poZapisie = std::chrono::steady_clock::now();
    TDateTime odczytany = 0.0;
    const int32_t kodOdczytu = k.OdczytajCzasCentralkiRadiowejPonow(odczytany, adres, t);
    if (kodOdczytu != KOD_OK) {
        return Wynik(TEtapZapisu::OdczytZwrotny, kodOdczytu);
    }
    // The hub's clock ran on while the read-back was retried; an unreadable date reads as 0.
    const double uplynelo =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - poZapisie).count();
    const double odchylka = std::abs((odczytany - czas) * SEKUND_NA_DOBE - uplynelo);
    TWynikZapisu w = Wynik(odczytany > 0.0 && odchylka <= ODCHYLKA_ZEGARA_S ? TEtapZapisu::Potwierdzony
                                                                            : TEtapZapisu::Niezgodny,
                           KOD_OK);
    w.czasRejestratora = odczytany;
    return w;
}

TWynikZapisu UsunCzujnikRejestratora(TFkomunikacja& k, uint8_t adres, const TParamTrans& t,
                                     int32_t nrCzujnika, TWybranyRejestrator wybrany) {
    if (auto inny = Sprawdz(k, t, wybrany)) {
        return *inny;
    }
    const int32_t kod = k.UsunCzujnikZCentraliRadioSentaroPonow(nrCzujnika, adres, t);
    QByteArray pamiec;
    const int32_t kodOdczytu = k.OdczytajPamiecRadioSentaroPonow(pamiec, adres, t);
    if (kodOdczytu != KOD_OK) {
        return Wynik(TEtapZapisu::OdczytZwrotny, kodOdczytu);
    }
    if (CzujnikiZPamieci(pamiec).contains(static_cast<uint16_t>(nrCzujnika))) {
        return Wynik(TEtapZapisu::Niezgodny, kod);
    }
    return {};
}

TWynikZapisu RozpocznijParowanie(TFkomunikacja& k, uint8_t adres, const TParamTrans& t, bool ws,
                                 TWybranyRejestrator wybrany) {
    if (auto inny = Sprawdz(k, t, wybrany)) {
        return *inny;
    }
    int32_t kod = k.TrybSzukaniaVELTRAPonow(ws ? 1 : 0, adres, t);
    if (!ws) {
        const int32_t kodStartu = k.UstawWyszukiwanieVEltraPonow(adres, t);
        kod = kod != KOD_OK ? kod : kodStartu;
    }
    return kod == KOD_OK ? TWynikZapisu{} : Wynik(TEtapZapisu::Zapis, kod);
}

TWynikZapisu ZakonczParowanie(TFkomunikacja& k, uint8_t adres, const TParamTrans& t, bool restart,
                              TWybranyRejestrator wybrany) {
    if (auto inny = Sprawdz(k, t, wybrany)) {
        return *inny;
    }
    int32_t kod = k.KoniecWyszukiwanieVEltraPonow(adres, t);
    const int32_t kodTrybu = k.TrybSzukaniaVELTRAPonow(0, adres, t);
    kod = kod != KOD_OK ? kod : kodTrybu;
    if (restart) {
        const int32_t kodRestartu = k.UruchomPonownieVELTRAPonow(adres, t);
        kod = kod != KOD_OK ? kod : kodRestartu;
    }
    return kod == KOD_OK ? TWynikZapisu{} : Wynik(TEtapZapisu::Zapis, kod);
}

TWynikZapisu UruchomPonownieRejestrator(TFkomunikacja& k, uint8_t adres, const TParamTrans& t,
                                        TWybranyRejestrator wybrany) {
    if (auto inny = Sprawdz(k, t, wybrany)) {
        return *inny;
    }
    const int32_t kod = k.UruchomPonownieVELTRAPonow(adres, t);
    return kod == KOD_OK ? TWynikZapisu{} : Wynik(TEtapZapisu::Zapis, kod);
}
