#pragma once

#include "strona.h"

#include "klepsydra.h"
#include "odkrywanie_hubow.h"
#include "szukanie_rejestratora.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QStandardItemModel;
class QTimer;
class TEtykietaLink;
class TKafel;
class TObrazSvg;

// PLUS_PODLACZENIA: the choice of wire, and the hub search that follows it. The search runs for the USB or
// the LAN page (TStronaPolaczenia), repeats every second until a hub answers, fills the context's table of
// found hubs that the choice pages (TStronaWyboruCentrali) show, and sets the chosen hub.
class TStronaWyboruPolaczenia : public TStronaKreatora {
    Q_OBJECT

  public:
    explicit TStronaWyboruPolaczenia(TKontekstKreatora& kontekst);

    // Shows the USB page and starts its search, as "Dalej >" of the start page does.
    void PokazUSBiSzukaj();
    // Back to this page; a search that is still running ends without effect.
    void WrocDoWyboru();
    // Lists the machine's serial ports on the USB page.
    void PodajPorty();
    // True from the start of a search until its outcome (or its cancellation) is known.
    bool SzukaRejestratorow() const { return klepsydra_.Wlaczona(); }

    // Set when the operator left the search; its late results then change nothing.
    bool wyjdzzWyszukiwania = false;
    // Serial probes of a search that run at the same time; 0 = every listed port at once, 1 = one by one.
    int FsondyNaRaz = 0;

  private:
    void Image3Click(TKafel* kafel);
    void Label10Click();
    void Label11Click();
    void SzukajRejestratorow(bool usb);
    void TimerSzukajcentraliTimer();
    // `pokolenie` tells a superseded search's late results apart.
    void UruchomWatki(std::vector<WatekWizard> watki, int pokolenie,
                      std::function<void(const std::vector<WatekWizard>&)> dalej);
    void ThreadDone(const WatekWizard& watek);
    void PrzejmijWynikiUSB(const std::vector<WatekWizard>& watki);
    void PrzejmijWynikLAN(const WatekWizard& watek);
    void WynikSkanu(bool usb);
    void ZakonczSkan();

    TKafel* Image3 = nullptr;
    TKafel* Image4 = nullptr;
    TKafel* ImageWifi = nullptr;
    QLabel* LabelWifi = nullptr;
    TObrazSvg* ImageWybranePolaczenie = nullptr;
    TEtykietaLink* Label10 = nullptr;
    TEtykietaLink* Label11 = nullptr;
    QTimer* TimerSzukajcentrali = nullptr;
    QList<int> FportyDoSondowania;
    int nrportu = -1;
    uint32_t FwynikWatka = 0;
    bool FjestWatek = false;
    // The discovery's socket error last shown on this visit of the LAN page: retries do not repeat it.
    QString FpokazanyBladLAN;
    int FpokolenieSkanu = 0;
    std::optional<bool> FzadanySkan;
    TKlepsydra klepsydra_;
};
