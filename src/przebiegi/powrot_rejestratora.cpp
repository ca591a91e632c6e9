#include "powrot_rejestratora.h"

#include <QDeadlineTimer>
#include <algorithm>

namespace {

// How often a pause between two looks asks whether to stop.
constexpr int KROK_PAUZY_MS = 50;

// One look for the hub; true when the wait is over (it answered, or two devices claim it).
bool Szukaj(TFkomunikacja& k, const TParamTrans& t, uint32_t nrSeryjny, TPowrotRejestratora& wynik) {
    const TOdnalezienie o = k.Transport(t)->Odszukaj(nrSeryjny);
    switch (o.stan) {
    case TOdnalezienie::TStan::Brak:
        return false;
    case TOdnalezienie::TStan::Dwie:
        wynik.dwaUrzadzenia = true;
        wynik.adresy = o.adresy;
        return true;
    case TOdnalezienie::TStan::NaMiejscu:
    case TOdnalezienie::TStan::Przeniesiona:
        wynik.wrocil = true;
        wynik.adres = o.adresy.front();
        wynik.adresy = o.adresy;
        return true;
    }
    return false;
}

} // namespace

TPowrotRejestratora CzekajNaPowrotRejestratora(TFkomunikacja& k, const TParamTrans& t, uint32_t nrSeryjny,
                                               const std::function<bool()>& przerwij, int odstepMs,
                                               int limitMs) {
    const auto stop = [&] { return przerwij && przerwij(); };
    TPowrotRejestratora wynik;
    const QDeadlineTimer koniec(std::max(0, limitMs));
    while (!stop()) {
        const QDeadlineTimer nastepny(std::max(0, odstepMs));
        if (Szukaj(k, t, nrSeryjny, wynik) || koniec.hasExpired()) {
            break;
        }
        // The next look starts at its interval after this one began, and never after the limit.
        while (!nastepny.hasExpired() && !koniec.hasExpired() && !stop()) {
            TFkomunikacja::Czekaj(static_cast<int>(
                std::min<qint64>({KROK_PAUZY_MS, nastepny.remainingTime(), koniec.remainingTime()})));
        }
        if (koniec.hasExpired()) {
            break;
        }
    }
    return wynik;
}
