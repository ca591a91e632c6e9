#include "kolizja_pan.h"

#include "blad_gniazda.h"
#include "kody.h"
#include "odkrywanie_hubow.h"

#include <QDeadlineTimer>

namespace {

// A lost datagram must not hide a clash: a second attempt, while there is time.
constexpr int PROBY_ODCZYTU = 2;

// The link's knowledge of the own hub as it was before the discovery, which forgets every hub it did not
// hear: a hub reached at an address given by hand, or one that missed this broadcast, stays reachable.
struct TPamiecLacza {
    TFkomunikacja& k;
    uint32_t wlasny;
    QString interfejs = k.UDPInterface();
    QStringList adresy = k.AdresyCentrali(wlasny);

    ~TPamiecLacza() {
        if (k.AdresyCentrali(wlasny).isEmpty() && !adresy.isEmpty()) {
            k.UstawAdresyCentrali(wlasny, adresy);
        }
        k.UstawUDPInterface(interfejs);
    }
};

} // namespace

QString NumeryKolizji(const TKolizjaPan& kolizja) {
    QStringList numery;
    for (const TInnyRejestratorPan& r : kolizja.kolizje) {
        numery << QString::number(r.numer);
    }
    return numery.join(QStringLiteral(", "));
}

QString OpisNieodczytanych(const TKolizjaPan& kolizja) {
    QStringList opisy;
    for (const TNieodczytanyRejestrator& r : kolizja.nieodczytane) {
        opisy << QStringLiteral("%1 (%2)").arg(r.numer).arg(r.adresy.join(QStringLiteral(", ")));
    }
    return opisy.join(QStringLiteral(", "));
}

bool SprawdzacKolizjePan(TFkomunikacja& k, const TParamTrans& t, const eth_config_t& odczytany,
                         const eth_config_t& nowy) {
    if (nowy.pan_id_radio == odczytany.pan_id_radio) {
        return false;
    }
    if (t.PrzezSiec()) {
        return true;
    }
    QStringList lokalne;
    k.PodajAdresyLokalne(lokalne);
    return !lokalne.isEmpty();
}

TKolizjaPan SzukajKolizjiPan(TFkomunikacja& k, uint32_t wlasny, uint8_t pan,
                             const std::function<bool()>& anulowane, int limitMs) {
    TKolizjaPan wynik;
    QList<TRejestratorLAN> huby;
    TPamiecLacza pamiec{k, wlasny};
    try {
        huby = SzukajRejestratorowLAN(k);
    } catch (const TBladGniazda& e) {
        wynik.blad = e;
        return wynik;
    }
    const QDeadlineTimer koniec(limitMs);
    QList<uint32_t> zapytane;
    for (const TRejestratorLAN& hub : huby) {
        // A hub that answered twice is asked once.
        if (zapytane.contains(hub.nrSeryjny)) {
            continue;
        }
        zapytane.append(hub.nrSeryjny);
        const TNieodczytanyRejestrator nieodczytany{
            hub.nrSeryjny, hub.adresyNumeru.isEmpty() ? QStringList{hub.adres} : hub.adresyNumeru};
        // The own hub answering from one address is this hub; from two, one of them is another device that
        // claims its serial number.
        if (hub.nrSeryjny == wlasny && !hub.zdublowany()) {
            continue;
        }
        // A blank serial number would reach every hub, one claimed twice more than one: neither is asked.
        if (!hub.maNumer() || hub.zdublowany() || koniec.hasExpired() || (anulowane && anulowane())) {
            wynik.nieodczytane.append(nieodczytany);
            continue;
        }
        const TParamTrans t = TParamTrans::DoSieci(hub.nrSeryjny);
        eth_config_t rekord{};
        int32_t kod = KOD_BRAK_ODPOWIEDZI;
        try {
            for (int i = 0; i < PROBY_ODCZYTU && kod != KOD_OK && !koniec.hasExpired(); ++i) {
                kod = k.OdczytajETHVEltra(rekord, static_cast<uint8_t>(hub.nrSeryjny & 0xFF), t);
            }
        } catch (const TBladGniazda&) {
            kod = KOD_BRAK_UDP;
        }
        if (kod != KOD_OK) {
            wynik.nieodczytane.append(nieodczytany);
        } else if (rekord.pan_id_radio == pan) {
            wynik.kolizje.append({hub.nrSeryjny, hub.adres, rekord.pan_id_radio});
        }
    }
    return wynik;
}
