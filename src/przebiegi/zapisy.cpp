/*
 * Runs each write to the hub as a fixed sequence: the identity check through Sprawdz, the command,
 * a read-back where the hub gives one, and in most flows PoZapisie repeating the check. Every flow
 * returns a TWynikZapisu whose etap names the step that stopped it, with wyslany set when the
 * command had already gone out. The network record write also reads the held record first,
 * requires it to match one the operator knew, and keeps a copy before writing. Hub commands go
 * through TFkomunikacja's retrying wrappers.
 */
#include "zapisy.h"

#include "czas.h"
#include "dekodery.h"
#include "protokol.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include <QDateTime>

namespace {

// A stop at `etap` with `kod`; every other field keeps its default: not sent, no serial number,
// clock 0, no copy.
TWynikZapisu Wynik(TEtapZapisu etap, int32_t kod) {
    TWynikZapisu w;
    w.etap = etap;
    w.kod = kod;
    return w;
}

// Nothing is sent to a hub that is not the chosen one.
std::optional<TWynikZapisu> Sprawdz(TFkomunikacja& k, const TParamTrans& t, TWybranyRejestrator wybrany) {
    // An empty `wybrany` skips the identity request entirely and the flow goes on as if confirmed.
    if (!wybrany) {
        return std::nullopt;
    }
    TWynikZapisu w = SprawdzRejestrator(k, t, *wybrany);
    if (w.potwierdzony()) {
        return std::nullopt;
    }
    return w;
}

// The identity check after a write: the chosen hub's answer confirms that the write and its read-back were
// its own.
TWynikZapisu PoZapisie(TFkomunikacja& k, const TParamTrans& t, TWybranyRejestrator wybrany, TWynikZapisu w) {
    // A failed check after the write keeps what the write produced (the clock read back, the
    // copy's path) and marks it sent, since the chosen hub may already hold it.
    if (auto inny = Sprawdz(k, t, wybrany)) {
        inny->wyslany = true;
        inny->czasRejestratora = w.czasRejestratora;
        inny->kopia = w.kopia;
        return *inny;
    }
    return w;
}

TWynikZapisu ZapiszIPotwierdz(TFkomunikacja& k, uint8_t adres, const TParamTrans& t,
                              const eth_config_t& rekord) {
    // A failed write returns here without a read-back; ZapiszRekord marks it sent.
    const int32_t kod = k.ZapiszETHVEltraPonow(rekord, adres, t);
    if (kod != KOD_OK) {
        return Wynik(TEtapZapisu::Zapis, kod);
    }
    eth_config_t odczytany{};
    const int32_t kodOdczytu = k.OdczytajETHVEltraPonow(odczytany, adres, t);
    if (kodOdczytu != KOD_OK) {
        return Wynik(TEtapZapisu::OdczytZwrotny, kodOdczytu);
    }
    // Compared byte for byte over the whole struct; kod stays KOD_OK because both commands
    // succeeded.
    if (std::memcmp(&odczytany, &rekord, sizeof rekord) != 0) {
        return Wynik(TEtapZapisu::Niezgodny, KOD_OK);
    }
    return {};
}

TWynikZapisu ZapiszRekord(TFkomunikacja& k, uint8_t adres, const TParamTrans& t,
                          const QList<eth_config_t>& znane, const eth_config_t& rekord,
                          TWybranyRejestrator wybrany, const QString& katalogKopii) {
    // Where every request names the hub (the LAN envelope) only it answers; on a serial port any hub on the
    // cable does.
    TWybranyRejestrator sprawdzany = wybrany;
    uint32_t numer = 0;
    // The envelope's number names the copy, and sprawdzany is cleared so no identity request is
    // made.
    if (const std::optional<uint32_t> adresowany = k.Transport(t)->NumerAdresowany()) {
        sprawdzany.reset();
        numer = *adresowany;
    } else if (!wybrany) {
        const int32_t kodNumeru = OdczytajNumerRejestratora(k, t, numer);
        if (kodNumeru != KOD_OK) {
            return Wynik(TEtapZapisu::BrakOdpowiedzi, kodNumeru);
        }
        sprawdzany = numer;
    } else {
        numer = *wybrany;
        if (auto inny = Sprawdz(k, t, sprawdzany)) {
            return *inny;
        }
    }
    eth_config_t przed{};
    // Read before the comparison with znane; a failed read stops the flow as Kopia, since no copy
    // can be made.
    const int32_t kodPrzed = k.OdczytajETHVEltraPonow(przed, adres, t);
    if (kodPrzed != KOD_OK) {
        TWynikZapisu w = Wynik(TEtapZapisu::Kopia, kodPrzed);
        w.kopia = QStringLiteral("reading the record to keep a copy");
        return w;
    }
    // Written over a change made meanwhile (another program, the hub itself), the operator's record would
    // undo what nobody showed them; a record read from a hub swapped in meanwhile differs too.
    const auto jakPrzed = [&przed](const eth_config_t& e) {
        return std::memcmp(&przed, &e, sizeof przed) == 0;
    };
    // An empty znane rejects every record as changed.
    if (std::none_of(znane.cbegin(), znane.cend(), jakPrzed)) {
        return Wynik(TEtapZapisu::Zmieniony, KOD_OK);
    }
    // The record just read and the write that follows must both be the chosen hub's.
    if (auto inny = Sprawdz(k, t, sprawdzany)) {
        return *inny;
    }
    QString bladKopii;
    // The copy is taken from przed, the record actually held, and filed under numer.
    const QString kopia =
        ZapiszKopieSieci(przed, numer, QDateTime::currentDateTime(), bladKopii, katalogKopii);
    // An empty path means the copy failed; bladKopii holds the reason and the write is never sent.
    if (kopia.isEmpty()) {
        TWynikZapisu w = Wynik(TEtapZapisu::Kopia, KOD_OK);
        w.kopia = bladKopii;
        return w;
    }
    TWynikZapisu w = ZapiszIPotwierdz(k, adres, t, rekord);
    // From here on the copy exists, so every result carries its path.
    w.kopia = kopia;
    // A failed write, read-back or mismatch counts as sent: the write may have landed.
    if (!w.potwierdzony()) {
        w.wyslany = true;
        return w;
    }
    return PoZapisie(k, t, sprawdzany, w);
}

} // namespace

TWybranyRejestrator RejestratorDoSprawdzenia(const TParamTrans& t, uint32_t nr) {
    if (t.PrzezSiec()) {
        return std::nullopt;
    }
    return nr;
}

int32_t OdczytajNumerRejestratora(TFkomunikacja& k, const TParamTrans& t, uint32_t& nr) {
    uint32_t data = 0;
    // The serial number comes back in `nr`; the other output, `data`, is discarded.
    return k.OdczytajSoftSentaroPonow(data, nr, ADRES_IDENTYFIKACJI, t, TYP_SOFT_ROZSZERZONY);
}

TWynikZapisu SprawdzRejestrator(TFkomunikacja& k, const TParamTrans& t, uint32_t nr) {
    uint32_t odczytany = 0;
    const int32_t kod = OdczytajNumerRejestratora(k, t, odczytany);
    if (kod == KOD_OK && odczytany == nr) {
        return {};
    }
    // A failed request is reported before any comparison; a wrong number goes into
    // numerRejestratora with kod KOD_OK.
    if (kod != KOD_OK) {
        return Wynik(TEtapZapisu::BrakOdpowiedzi, kod);
    }
    TWynikZapisu w = Wynik(TEtapZapisu::InnyRejestrator, kod);
    w.numerRejestratora = odczytany;
    return w;
}

TWynikZapisu ZapiszRekordSieci(TFkomunikacja& k, uint8_t adres, const TParamTrans& t,
                               const eth_config_t& odczytany, const eth_config_t& rekord,
                               TWybranyRejestrator wybrany, const QString& katalogKopii) {
    return ZapiszRekordSieci(k, adres, t, QList<eth_config_t>{odczytany}, rekord, wybrany, katalogKopii);
}

TWynikZapisu ZapiszRekordSieci(TFkomunikacja& k, uint8_t adres, const TParamTrans& t,
                               const QList<eth_config_t>& znane, const eth_config_t& rekord,
                               TWybranyRejestrator wybrany, const QString& katalogKopii) {
    return ZapiszRekord(k, adres, t, znane, rekord, wybrany, katalogKopii);
}

TWynikZapisu UstawZegarRejestratora(TFkomunikacja& k, uint8_t adres, const TParamTrans& t,
                                    TWybranyRejestrator wybrany, const TZegarPC& zegar) {
    if (auto inny = Sprawdz(k, t, wybrany)) {
        return *inny;
    }
    // Each attempt sends the PC's time as it is then.
    TDateTime wyslany = 0.0;
    const int32_t kod = k.ZapiszCzasCentralkiSentaroPonow(zegar, wyslany, adres, t);
    // The wrapper returns as soon as an attempt succeeds.
    const auto poZapisie = std::chrono::steady_clock::now();
    // Marked sent: an attempt may have reached the hub before its answer was lost.
    if (kod != KOD_OK) {
        TWynikZapisu w = Wynik(TEtapZapisu::Zapis, kod);
        w.wyslany = true;
        return w;
    }
    TDateTime odczytany = 0.0;
    const int32_t kodOdczytu = k.OdczytajCzasCentralkiRadiowejPonow(odczytany, adres, t);
    if (kodOdczytu != KOD_OK) {
        TWynikZapisu w = Wynik(TEtapZapisu::OdczytZwrotny, kodOdczytu);
        w.wyslany = true;
        return w;
    }
    // The hub's clock ran on while the read-back was retried; an unreadable date reads as 0.
    const double uplynelo =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - poZapisie).count();
    // The day difference times SEKUND_NA_DOBE gives seconds; e.g. clocks 3 s apart with 2.5 s
    // elapsed give |3 − 2.5| = 0.5 ≤ 2, confirmed, while 5 s apart with 0.5 s elapsed give 4.5,
    // Niezgodny.
    const double odchylka = std::abs((odczytany - wyslany) * SEKUND_NA_DOBE - uplynelo);
    // An odczytany of 0 fails even when the deviation alone would pass.
    TWynikZapisu w = Wynik(odczytany > 0.0 && odchylka <= ODCHYLKA_ZEGARA_S ? TEtapZapisu::Potwierdzony
                                                                            : TEtapZapisu::Niezgodny,
                           KOD_OK);
    w.czasRejestratora = odczytany;
    if (!w.potwierdzony()) {
        w.wyslany = true;
        return w;
    }
    return PoZapisie(k, t, wybrany, w);
}

TWynikZapisu UsunCzujnikRejestratora(TFkomunikacja& k, uint8_t adres, const TParamTrans& t,
                                     int32_t nrCzujnika, TWybranyRejestrator wybrany) {
    if (auto inny = Sprawdz(k, t, wybrany)) {
        return *inny;
    }
    // The removal's code is kept but not tested; the memory read decides.
    const int32_t kod = k.UsunCzujnikZCentraliRadioSentaroPonow(nrCzujnika, adres, t);
    QByteArray pamiec;
    const int32_t kodOdczytu = k.OdczytajPamiecRadioSentaroPonow(pamiec, adres, t);
    // A default w is Potwierdzony; only a failed read or a sensor still listed changes it.
    TWynikZapisu w;
    if (kodOdczytu != KOD_OK) {
        w = Wynik(TEtapZapisu::OdczytZwrotny, kodOdczytu);
    } else if (CzujnikiZPamieci(pamiec).contains(static_cast<uint16_t>(nrCzujnika))) {
        w = Wynik(TEtapZapisu::Niezgodny, kod);
    }
    if (!w.potwierdzony()) {
        w.wyslany = true;
        return w;
    }
    // A memory without the sensor proves the removal only when it was the chosen hub's.
    return PoZapisie(k, t, wybrany, w);
}

TWynikZapisu RozpocznijParowanie(TFkomunikacja& k, uint8_t adres, const TParamTrans& t, bool ws,
                                 TWybranyRejestrator wybrany) {
    if (auto inny = Sprawdz(k, t, wybrany)) {
        return *inny;
    }
    // Mode 1 needs no start command; mode 0 also sends the start, whose code counts only when the
    // mode command succeeded.
    int32_t kod = k.TrybSzukaniaVELTRAPonow(ws ? 1 : 0, adres, t);
    if (!ws) {
        const int32_t kodStartu = k.UstawWyszukiwanieVEltraPonow(adres, t);
        kod = kod != KOD_OK ? kod : kodStartu;
    }
    if (kod != KOD_OK) {
        TWynikZapisu w = Wynik(TEtapZapisu::Zapis, kod);
        w.wyslany = true;
        return w;
    }
    return PoZapisie(k, t, wybrany, {});
}

TWynikZapisu ZakonczParowanie(TFkomunikacja& k, uint8_t adres, const TParamTrans& t, bool restart,
                              TWybranyRejestrator wybrany) {
    if (auto inny = Sprawdz(k, t, wybrany)) {
        return *inny;
    }
    int32_t kod = k.KoniecWyszukiwanieVEltraPonow(adres, t);
    const int32_t kodTrybu = k.TrybSzukaniaVELTRAPonow(0, adres, t);
    kod = kod != KOD_OK ? kod : kodTrybu;
    // A hub that restarts cannot answer the check after it, so the check before the restart is the last.
    TWynikZapisu po = PoZapisie(k, t, wybrany, {});
    // A different or silent hub is reported even when a command failed, and the restart is then
    // not sent.
    if (!po.potwierdzony()) {
        return po;
    }
    if (restart) {
        const int32_t kodRestartu = k.UruchomPonownieVELTRAPonow(adres, t);
        kod = kod != KOD_OK ? kod : kodRestartu;
    }
    if (kod != KOD_OK) {
        TWynikZapisu w = Wynik(TEtapZapisu::Zapis, kod);
        w.wyslany = true;
        return w;
    }
    return {};
}

TWynikZapisu UruchomPonownieRejestrator(TFkomunikacja& k, uint8_t adres, const TParamTrans& t,
                                        TWybranyRejestrator wybrany) {
    if (auto inny = Sprawdz(k, t, wybrany)) {
        return *inny;
    }
    const int32_t kod = k.UruchomPonownieVELTRAPonow(adres, t);
    // A failed restart is not marked sent, unlike the other flows.
    return kod == KOD_OK ? TWynikZapisu{} : Wynik(TEtapZapisu::Zapis, kod);
}
