#pragma once

#include "rekordy.h"

#include <QList>
#include <QString>
#include <array>
#include <cstdint>

// What makes a fixed address one the hub cannot work with; the operator may still choose to write it.
enum class TProblemAdresu {
    MaskaNieciagla,      // the mask's ones are not contiguous
    MaskaZbytSzeroka,    // fewer than 8 ones (0.0.0.0 too): every address would be taken as a neighbour
    IpAdresemSieci,      // the IP address is the subnet's network address
    IpRozgloszeniowy,    // the IP address is the subnet's broadcast address
    BramaAdresemSieci,   // the gateway is the subnet's network address
    BramaRozgloszeniowa, // the gateway is the subnet's broadcast address
    BramaPozaPodsiecia,  // the gateway is outside the subnet
    IpRownyBramie,       // the IP address is the gateway's
};

using TAdresIPv4 = std::array<uint8_t, 4>;

// Every problem of the fixed address `ip` with `maska` and `brama`, in the order of the enumeration; with a
// mask that is not contiguous only that, as the subnet it names is unknown.
QList<TProblemAdresu> SprawdzAdresStaly(const TAdresIPv4& ip, const TAdresIPv4& maska,
                                        const TAdresIPv4& brama);

// True when `nowy` sets a fixed address other than the one `odczytany` holds (or switches to it): the check
// is on the operator's change, so a hub already holding an odd address can have its other settings written.
bool NowyAdresStaly(const eth_config_t& odczytany, const eth_config_t& nowy);
// The problems of `nowy`'s fixed address (see SprawdzAdresStaly).
QList<TProblemAdresu> SprawdzAdresStaly(const eth_config_t& nowy);

// The problem as the wizard names it (Polish) and as the CLI does (English).
QString OpisProblemuAdresu(TProblemAdresu problem);
QString OpisProblemuAdresuAng(TProblemAdresu problem);
