#pragma once

#include <QList>
#include <QString>
#include <array>
#include <cstdint>

// What makes a fixed address one the hub cannot work with; the operator may still choose to write it.
enum class TProblemAdresu {
    MaskaNieciagla,      // the mask's ones are not contiguous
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

// The problem as the wizard names it (Polish) and as the CLI does (English).
QString OpisProblemuAdresu(TProblemAdresu problem);
QString OpisProblemuAdresuAng(TProblemAdresu problem);
