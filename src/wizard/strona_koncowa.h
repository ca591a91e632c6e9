#pragma once

#include "strona.h"

#include <QStringList>
#include <QWidget>

class QLabel;
class QScrollArea;
class TEtykietaLink;
class TObrazSvg;
struct TWizyta;

// EKRANKONCOWY: what this visit sent to the hub and the hub confirmed; back to the functions, or the end of
// the wizard.
class TStronaKoncowa : public TStronaKreatora {
    Q_OBJECT

  public:
    explicit TStronaKoncowa(TKontekstKreatora& kontekst);

    // The line under the list: how the hub came back after the network page restarted it. Shown until
    // the page is left, so the page reached another way shows none.
    void UstawPowrot(const QString& tekst);
    void Wejdz() override { PokazWizyte(); }

    // One line per thing the visit did, in the operator's words; empty when nothing was written. The
    // restart's outcome is left out when `zPowrotem` is false (another line already says it).
    static QStringList LinieWizyty(const TWizyta& wizyta, bool zPowrotem = true);

  protected:
    void hideEvent(QHideEvent* e) override;

  private:
    // The picture's place as designed, above the texts.
    static constexpr int GoraObrazu = 90;
    static constexpr int RozmiarObrazu = 110;

    void PokazWizyte();
    // Stacks the picture, the title, the list and the restart line from the top down to the bundle link,
    // so that none of them stands on another at any length of the visit.
    void UlozStrone();
    void Label106Click();
    void Label107Click();

    TEtykietaLink* Label106 = nullptr;
    TEtykietaLink* Label107 = nullptr;
    TObrazSvg* obraz_ = nullptr;
    TEtykietaLink* pakiet_ = nullptr;
    QLabel* Label105 = nullptr;
    QScrollArea* przewijanie_ = nullptr;
    QLabel* LabelWizyta = nullptr;
    QLabel* LabelPowrot = nullptr;
};
