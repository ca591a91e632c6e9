#pragma once

#include "strona.h"

#include <QWidget>

class QLabel;
class TEtykietaLink;

// EKRANKONCOWY: the configuration was sent; back to the functions, or the end of the wizard.
class TStronaKoncowa : public TStronaKreatora {
    Q_OBJECT

  public:
    explicit TStronaKoncowa(TKontekstKreatora& kontekst);

    // The line under the title: how the hub came back after the network page restarted it. Shown until
    // the page is left, so the page reached another way shows none.
    void UstawPowrot(const QString& tekst);

  protected:
    void hideEvent(QHideEvent* e) override;

  private:
    void Label106Click();
    void Label107Click();

    TEtykietaLink* Label106 = nullptr;
    TEtykietaLink* Label107 = nullptr;
    QLabel* LabelPowrot = nullptr;
};
