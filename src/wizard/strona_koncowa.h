#pragma once

#include "strona.h"

#include <QStringList>
#include <QWidget>

class QLabel;
class TEtykietaLink;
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
    void PokazWizyte();
    void Label106Click();
    void Label107Click();

    TEtykietaLink* Label106 = nullptr;
    TEtykietaLink* Label107 = nullptr;
    QLabel* Label105 = nullptr;
    QLabel* LabelWizyta = nullptr;
    QLabel* LabelPowrot = nullptr;
};
