#pragma once

#include "strona.h"

#include <QWidget>

class QLabel;
class TEtykietaLink;
class TKafel;
class TObrazSvg;

// PLUS_PODLACZENIA: the choice of wire. "Dalej >" starts the hub search (TSzukanieRejestratora) for the USB
// or the LAN page (TStronaPolaczenia).
class TStronaWyboruPolaczenia : public TStronaKreatora {
    Q_OBJECT

  public:
    explicit TStronaWyboruPolaczenia(TKontekstKreatora& kontekst);

    // Back to this page; a search that is still running ends without effect.
    void Otworz() override;
    // True from the start of a search until its outcome (or its cancellation) is known.
    bool SzukaRejestratorow() const;

  private:
    void Image3Click(TKafel* kafel);
    void Label10Click();
    void Label11Click();

    TKafel* Image3 = nullptr;
    TKafel* Image4 = nullptr;
    TKafel* ImageWifi = nullptr;
    QLabel* LabelWifi = nullptr;
    TObrazSvg* ImageWybranePolaczenie = nullptr;
    TEtykietaLink* Label10 = nullptr;
    TEtykietaLink* Label11 = nullptr;
};
