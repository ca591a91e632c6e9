#include "szukanie_rejestratora.h"

#include "blad_gniazda.h"
#include "dekodery.h"
#include "kody.h"

#include <QThread>

#include <algorithm>
#include <memory>
#include <mutex>

namespace {

// The extended identity request, which carries the model bytes in the data word.
constexpr int32_t TYP_IDENTYFIKACJI = 14;

} // namespace

WatekWizard::WatekWizard(int tryb, int adres, const TParamTrans& t) : Ftryb(tryb), Fadresrs(adres), Ft(t) {}

void WatekWizard::Execute(TFkomunikacja& kom) {
    if (Ftryb == TRYB_LAN) {
        FhubyLAN = SzukajRejestratorowLAN(kom);
        return;
    }
    FWynik = 0;
    uint32_t data = 0;
    uint32_t nrseryjny = 0;
    if (kom.OdczytajSoftSentaroPonow(data, nrseryjny, static_cast<uint8_t>(Fadresrs), Ft, TYP_IDENTYFIKACJI,
                                     &Fpowod) != KOD_OK) {
        return;
    }
    FWynik = nrseryjny;
    Fsoft = data & 0xFFFFF;
    FtypCentr = NazwaModelu(RodzajCentrali(data), WariantCentrali(data));
}

void WatekWizard::ExecuteRazem(std::vector<WatekWizard>& watki, TFkomunikacja& kom, int naRaz) {
    const size_t grupa = naRaz > 0 ? static_cast<size_t>(naRaz) : std::max<size_t>(1, watki.size());
    for (size_t od = 0; od < watki.size(); od += grupa) {
        // Qt threads: the serial port waits through socket notifiers, which need one.
        // QThread::wait synchronises through locks ThreadSanitizer cannot see, so results cross under a
        // mutex.
        std::mutex wyniki;
        std::vector<std::unique_ptr<QThread>> biegnace;
        for (size_t i = od; i < std::min(watki.size(), od + grupa); ++i) {
            biegnace.emplace_back(QThread::create([&w = watki[i], &kom, &wyniki] {
                WatekWizard sonda = w;
                // An exception must not leave a thread; the worker then simply found nothing.
                try {
                    sonda.Execute(kom);
                } catch (const TBladGniazda& e) {
                    sonda.FhubyLAN.clear();
                    sonda.Fblad = QString::fromStdString(e.what());
                } catch (...) {
                    sonda.FWynik = 0;
                    sonda.FhubyLAN.clear();
                }
                std::lock_guard blokada(wyniki);
                w = std::move(sonda);
            }));
            biegnace.back()->start();
        }
        for (auto& b : biegnace) {
            b->wait();
        }
        std::lock_guard odbior(wyniki);
    }
}
