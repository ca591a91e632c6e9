/*
 * Identifies one hub. Over LAN it only runs the link's UDP search into memowyniki. Otherwise it
 * reads the addressed hub's identity word and serial number, and from them derives the firmware
 * and the model name.
 */
#include "uwatekwizard.h"

#include "dekodery.h"
#include "kody.h"

namespace {

// The extended identity request, which carries the model bytes in the data word.
constexpr int32_t TYP_IDENTYFIKACJI = 14;

} // namespace

WatekWizard::WatekWizard(int tryb, int adres, const TParamTrans& t) : Ftryb(tryb), Fadresrs(adres), Ft(t) {}

void WatekWizard::Execute(TFkomunikacja& kom) {
    if (Ftryb == TRYB_LAN) {
        kom.SzukajUDPVeltra2(memowyniki);
        return;
    }
    // Stays zero when the read fails, which is the only early return after this.
    FWynik = 0;
    uint32_t data = 0;
    uint32_t nrseryjny = 0;
    if (kom.OdczytajSoftSentaroPonow(data, nrseryjny, static_cast<uint8_t>(Fadresrs), Ft, TYP_IDENTYFIKACJI) !=
        KOD_OK) {
        return;
    }
    FWynik = nrseryjny;
    Fsoft = data & 0xFFFFF;
    FtypCentr = NazwaModelu(RodzajCentrali(data), WariantCentrali(data));
}
