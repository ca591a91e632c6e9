#pragma once

#include "adres_staly.h"
#include "katalog_wynikow.h"
#include "kolizja_pan.h"
#include "komunikacja.h"
#include "rekordy.h"
#include "zapisy.h"

#include <QList>
#include <functional>
#include <optional>

// A change of the hub's network record is checked before it is written, in this order:
//  1. a fixed address set anew that cannot work (no hub traffic);
//  2. a PAN ID set anew that another hub on the network already uses, or whose use could not be checked;
//  3. the write step (ZapiszRekordSieci: the identity checks, the copy, the write and its read-back).
// A check that finds something stops the change until the operator has looked: the wizard asks between the
// steps, the command line stops unless --force, which skips both checks.

struct TDecyzjaSieci {
    // Step 1's findings; empty when the fixed address is not set anew or can work.
    QList<TProblemAdresu> problemyAdresu;
    // Step 2's findings; empty when the PAN ID is kept or no other hub is within reach.
    TKolizjaPan kolizja;
    // Step 3's outcome; none when a check stopped the change before it.
    std::optional<TWynikZapisu> zapis;

    // Ok when written and read back; ZlyAdresStaly, KolizjaPan or PanNiesprawdzony when a check stopped it;
    // else what the write's outcome means.
    TWynik Wynik() const;
};

// Step 1: `odczytany` is the record the operator started from, `nowy` the one to be written.
QList<TProblemAdresu> ProblemyNowegoAdresu(const eth_config_t& odczytany, const eth_config_t& nowy);

// Step 2 over `t` for the hub with serial number `numer`; sends nothing to any hub and only looks when the
// PAN ID changes where other hubs can be reached (SprawdzacKolizjePan).
TKolizjaPan KolizjaNowegoPan(TFkomunikacja& k, const TParamTrans& t, uint32_t numer,
                             const eth_config_t& odczytany, const eth_config_t& nowy,
                             const std::function<bool()>& anulowane = {});

// Whether step 2's findings stop the write until the operator has looked: a hub using the PAN ID, or a look
// that did not cover the network.
bool KolizjaZatrzymuje(const TKolizjaPan& kolizja);

// The three steps in order on the calling thread, stopping at the first check that finds something; with
// `wymus` neither check runs. `znane` starts with the record read (see ZapiszRekordSieci).
TDecyzjaSieci ZmienUstawieniaSieci(TFkomunikacja& k, uint8_t adres, const TParamTrans& t, uint32_t numer,
                                   const QList<eth_config_t>& znane, const eth_config_t& nowy,
                                   TWybranyRejestrator wybrany, bool wymus);
