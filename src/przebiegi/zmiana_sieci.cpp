/*
 * Takes a network-record change through the fixed-address check, then the PAN ID collision check,
 * then the write, and stops at the first check that finds something. TDecyzjaSieci keeps whatever
 * the steps that ran produced, and its Wynik turns that into one result.
 */
#include "zmiana_sieci.h"

TWynik TDecyzjaSieci::Wynik() const {
    // The write outcome decides first. The write only runs when both checks passed or were
    // skipped, so a present `zapis` means no check stopped the change.
    if (zapis) {
        return WynikZapisu(*zapis);
    }
    if (!problemyAdresu.isEmpty()) {
        return TWynik::ZlyAdresStaly;
    }
    if (!kolizja.kolizje.isEmpty()) {
        return TWynik::KolizjaPan;
    }
    // No hub uses the PAN ID, but the look did not cover the network. The change was still held
    // back, so this reports the PAN ID as unchecked rather than Ok.
    return kolizja.Niepelna() ? TWynik::PanNiesprawdzony : TWynik::Ok;
}

QList<TProblemAdresu> ProblemyNowegoAdresu(const eth_config_t& odczytany, const eth_config_t& nowy) {
    // A fixed address that is kept, or not set anew, is not examined: an empty list means step 1
    // has nothing against the change.
    return NowyAdresStaly(odczytany, nowy) ? SprawdzAdresStaly(nowy) : QList<TProblemAdresu>{};
}

TKolizjaPan KolizjaNowegoPan(TFkomunikacja& k, const TParamTrans& t, uint32_t numer,
                             const eth_config_t& odczytany, const eth_config_t& nowy,
                             const std::function<bool()>& anulowane) {
    return SprawdzacKolizjePan(k, t, odczytany, nowy)
               ? SzukajKolizjiPan(k, numer, nowy.pan_id_radio, anulowane)
               : TKolizjaPan{};
}

bool KolizjaZatrzymuje(const TKolizjaPan& kolizja) {
    return !kolizja.kolizje.isEmpty() || kolizja.Niepelna();
}

TDecyzjaSieci ZmienUstawieniaSieci(TFkomunikacja& k, uint8_t adres, const TParamTrans& t, uint32_t numer,
                                   const QList<eth_config_t>& znane, const eth_config_t& nowy,
                                   TWybranyRejestrator wybrany, bool wymus) {
    TDecyzjaSieci d;
    // `znane` must not be empty. Its first entry is the record the operator started from, and both
    // checks compare against it.
    const eth_config_t& odczytany = znane.first();
    if (!wymus) {
        d.problemyAdresu = ProblemyNowegoAdresu(odczytany, nowy);
        if (!d.problemyAdresu.isEmpty()) {
            return d;
        }
        // No cancel callback is passed here, so the look gets the header's empty default.
        d.kolizja = KolizjaNowegoPan(k, t, numer, odczytany, nowy);
        if (KolizjaZatrzymuje(d.kolizja)) {
            return d;
        }
    }
    // With `wymus` the change comes straight here. `problemyAdresu` and `kolizja` stay default, so
    // Wynik goes by the write alone.
    d.zapis = ZapiszRekordSieci(k, adres, t, znane, nowy, wybrany);
    return d;
}
