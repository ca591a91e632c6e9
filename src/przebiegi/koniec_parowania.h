#pragma once

#include "komunikacja.h"
#include "zapisy.h"

#include <optional>

// How ending a pairing search went: the end itself (end of search, mode 0, the identity check after them)
// and, when a restart was asked, the restart after it.
struct TKoniecParowania {
    TWynikZapisu koniec;
    // Sent whenever the chosen hub answered the check after the end, even when an end command failed: a
    // restart leaves no search running. None when not asked or the hub was not confirmed.
    std::optional<TWynikZapisu> restart;

    // One outcome for whoever only needs to know whether the hub got it all: the end's when it failed, else
    // the restart's (with `wyslany`, as the end went out before it).
    TWynikZapisu Razem() const;
};

// Ends the pairing search the hub is in; with `restart` restarts it afterwards, which the search's finds need
// before they measure. The identity is checked before the end and after it (a restarting hub cannot answer).
TKoniecParowania ZakonczSzukanieCzujnikow(TFkomunikacja& k, uint8_t adres, const TParamTrans& t,
                                          TWybranyRejestrator wybrany, bool restart);
