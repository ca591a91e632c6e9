#pragma once

#include "komunikacja.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// Where the chosen hub was after its restart.
struct TPowrotRejestratora {
    // The hub answered as the chosen serial number.
    bool wrocil = false;
    // Where it answered: its IPv4 address on the LAN, the port's name on a serial port.
    QString adres;
    // LAN only: two or more devices claim the serial number (`adresy`); the link sends it nothing.
    bool dwaUrzadzenia = false;
    QStringList adresy;
};

inline constexpr int ODSTEP_POWROTU_MS = 2000;
inline constexpr int LIMIT_POWROTU_MS = 60000;

// Looks for hub `nrSeryjny` every `odstepMs` until it answers, for at most `limitMs`: on a serial port by
// the identity request at address 246, on the LAN by one discovery, whose answer also becomes the link's
// known address of the hub. `przerwij` (may be empty) returning true ends the wait before the next look.
// Takes at most the limit plus one look. Not back: `wrocil` false. Throws TBladGniazda on a socket error.
TPowrotRejestratora CzekajNaPowrotRejestratora(TFkomunikacja& k, const TParamTrans& t, uint32_t nrSeryjny,
                                               const std::function<bool()>& przerwij = {},
                                               int odstepMs = ODSTEP_POWROTU_MS,
                                               int limitMs = LIMIT_POWROTU_MS);
