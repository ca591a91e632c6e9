#pragma once

#include "blad_gniazda.h"
#include "komunikacja.h"
#include "rekordy.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

// Two hubs whose radio networks share a PAN ID can take each other's sensors. Before a PAN ID is written, the
// other hubs the PC can reach on the LAN are asked for theirs; nothing is ever written to them.

// Another hub found on the LAN, and the PAN ID its network record holds.
struct TInnyRejestratorPan {
    uint32_t numer = 0;
    QString adres;
    uint8_t pan = 0;
};

// A hub that answered the discovery but whose PAN ID is not known: every address that answered as its serial
// number.
struct TNieodczytanyRejestrator {
    uint32_t numer = 0;
    QStringList adresy;
};

struct TKolizjaPan {
    // The other hubs whose PAN ID is the one to be written.
    QList<TInnyRejestratorPan> kolizje;
    // Other hubs that answered the discovery but whose record could not be read in time, or not at all: two
    // devices claiming one serial number (the own hub's too) and a hub without a serial number are sent
    // nothing.
    QList<TNieodczytanyRejestrator> nieodczytane;
    // Why the network could not be searched: then nothing is known of the other hubs.
    std::optional<TBladGniazda> blad;

    // Whether some hub on the network may use the PAN ID unseen: the look did not cover it.
    bool Niepelna() const { return !nieodczytane.isEmpty() || blad.has_value(); }
};

// The clashing hubs' serial numbers, "12346" or "12346, 12347", as a question names them.
QString NumeryKolizji(const TKolizjaPan& kolizja);
// The hubs that could not be read, by serial number and address: "12346 (10.0.0.3), 12347 (10.0.0.4,
// 10.0.0.5)".
QString OpisNieodczytanych(const TKolizjaPan& kolizja);

// How long reading the other hubs' records may take after the discovery, whose own windows bound it.
inline constexpr int LIMIT_ODCZYTU_KOLIZJI_MS = 8000;

// Whether writing `nowy` over `t` in place of `odczytany` is checked: only a PAN ID that changes (a write
// that keeps it makes no new clash), and only where the PC can reach other hubs: the hub is on the LAN, or
// the PC has a network address.
bool SprawdzacKolizjePan(TFkomunikacja& k, const TParamTrans& t, const eth_config_t& odczytany,
                         const eth_config_t& nowy);

// One discovery, then a read of the network record of each other hub found (one hub `wlasny` is this one),
// within `limitMs`; the hubs whose PAN ID is `pan`. The link knows the own hub where it knew it before, even
// when this discovery did not hear it, and uses the local address it used. Never throws.
TKolizjaPan SzukajKolizjiPan(TFkomunikacja& k, uint32_t wlasny, uint8_t pan,
                             const std::function<bool()>& anulowane = {},
                             int limitMs = LIMIT_ODCZYTU_KOLIZJI_MS);
