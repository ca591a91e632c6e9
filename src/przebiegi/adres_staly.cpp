/*
 * Checks a fixed IPv4 address, mask and gateway for combinations the hub cannot work with, and
 * names each problem in Polish or English. Each address is packed into a 32-bit number with the
 * first octet highest, so the network and host parts come from plain bit masks. The eth_config_t
 * overloads copy the record's four-byte fields into that form.
 */
#include "adres_staly.h"

#include <algorithm>
#include <cstring>

namespace {

uint32_t Liczba(const TAdresIPv4& a) {
    return (uint32_t(a[0]) << 24) | (uint32_t(a[1]) << 16) | (uint32_t(a[2]) << 8) | a[3];
}

struct TOpisProblemu {
    TProblemAdresu problem;
    const char* polski;
    const char* angielski;
};

const TOpisProblemu OPISY[] = {
    {TProblemAdresu::MaskaNieciagla, "Maska podsieci nie jest ciągła.",
     "the subnet mask's ones are not contiguous"},
    {TProblemAdresu::MaskaZbytSzeroka, "Maska podsieci jest zbyt szeroka (mniej niż 8 jedynek).",
     "the mask is too wide: the subnet mask has fewer than 8 ones"},
    {TProblemAdresu::IpAdresemSieci, "Adres IP jest adresem sieci tej podsieci.",
     "the IP address is the network address of its subnet"},
    {TProblemAdresu::IpRozgloszeniowy, "Adres IP jest adresem rozgłoszeniowym tej podsieci.",
     "the IP address is the broadcast address of its subnet"},
    {TProblemAdresu::BramaAdresemSieci, "Brama domyślna jest adresem sieci tej podsieci.",
     "the gateway is the network address of the subnet"},
    {TProblemAdresu::BramaRozgloszeniowa, "Brama domyślna jest adresem rozgłoszeniowym tej podsieci.",
     "the gateway is the broadcast address of the subnet"},
    {TProblemAdresu::BramaPozaPodsiecia, "Brama domyślna leży poza podsiecią adresu IP.",
     "the gateway is outside the IP address's subnet"},
    {TProblemAdresu::IpRownyBramie, "Adres IP jest taki sam jak brama domyślna.",
     "the IP address is the same as the gateway"},
};

const TOpisProblemu& Opis(TProblemAdresu problem) {
    for (const TOpisProblemu& o : OPISY) {
        if (o.problem == problem) {
            return o;
        }
    }
    // Each of the eight enumerators has a row above, so this fallback is only reached for a value
    // outside them.
    return OPISY[0];
}

} // namespace

QList<TProblemAdresu> SprawdzAdresStaly(const TAdresIPv4& ip, const TAdresIPv4& maska,
                                        const TAdresIPv4& brama) {
    const uint32_t m = Liczba(maska);
    const uint32_t odwrotna = ~m;
    if ((odwrotna & (odwrotna + 1)) != 0) {
        return {TProblemAdresu::MaskaNieciagla};
    }
    const uint32_t i = Liczba(ip), b = Liczba(brama);
    QList<TProblemAdresu> problemy;
    if (m < 0xFF000000u) {
        problemy << TProblemAdresu::MaskaZbytSzeroka;
    }
    // A /31 or /32 has no network or broadcast address of its own to avoid.
    const bool maAdresySpecjalne = odwrotna > 1;
    if (maAdresySpecjalne) {
        if ((i & odwrotna) == 0) {
            problemy << TProblemAdresu::IpAdresemSieci;
        } else if ((i & odwrotna) == odwrotna) {
            problemy << TProblemAdresu::IpRozgloszeniowy;
        }
    }
    // A gateway outside the subnet is named as such, and its host part is then not checked as
    // network or broadcast.
    if ((b & m) != (i & m)) {
        problemy << TProblemAdresu::BramaPozaPodsiecia;
    } else if (maAdresySpecjalne && (b & odwrotna) == 0) {
        problemy << TProblemAdresu::BramaAdresemSieci;
    } else if (maAdresySpecjalne && (b & odwrotna) == odwrotna) {
        problemy << TProblemAdresu::BramaRozgloszeniowa;
    }
    if (i == b) {
        problemy << TProblemAdresu::IpRownyBramie;
    }
    // Sorting puts the problems in enumeration order, as the header promises.
    std::sort(problemy.begin(), problemy.end());
    return problemy;
}

QString OpisProblemuAdresu(TProblemAdresu problem) {
    return QString::fromUtf8(Opis(problem).polski);
}

QString OpisProblemuAdresuAng(TProblemAdresu problem) {
    return QString::fromLatin1(Opis(problem).angielski);
}

bool NowyAdresStaly(const eth_config_t& odczytany, const eth_config_t& nowy) {
    return nowy.ip_from_dhcp == 0 &&
           (odczytany.ip_from_dhcp != 0 || std::memcmp(odczytany.ip, nowy.ip, 4) != 0 ||
            std::memcmp(odczytany.subnet, nowy.subnet, 4) != 0 ||
            std::memcmp(odczytany.gateway, nowy.gateway, 4) != 0);
}

QList<TProblemAdresu> SprawdzAdresStaly(const eth_config_t& nowy) {
    const auto a = [](const uint8_t* b) { return TAdresIPv4{b[0], b[1], b[2], b[3]}; };
    return SprawdzAdresStaly(a(nowy.ip), a(nowy.subnet), a(nowy.gateway));
}
