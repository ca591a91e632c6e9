#include "koniec_parowania.h"

TWynikZapisu TKoniecParowania::Razem() const {
    if (!koniec.potwierdzony() || !restart || restart->potwierdzony()) {
        return koniec;
    }
    TWynikZapisu w = *restart;
    w.wyslany = true;
    return w;
}

TKoniecParowania ZakonczSzukanieCzujnikow(TFkomunikacja& k, uint8_t adres, const TParamTrans& t,
                                          TWybranyRejestrator wybrany, bool restart) {
    TKoniecParowania w;
    w.koniec = ZakonczParowanie(k, adres, t, false, wybrany);
    // Zapis: a command of the end failed, but the chosen hub answered the check after them.
    const bool hubPotwierdzony = w.koniec.potwierdzony() || w.koniec.etap == TEtapZapisu::Zapis;
    if (restart && hubPotwierdzony) {
        // The hub was checked just now, after the end.
        w.restart = UruchomPonownieRejestrator(k, adres, t, std::nullopt);
    }
    return w;
}
