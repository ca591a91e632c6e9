#pragma once

#include "strona.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class TEtykietaLink;

// WLACZCZUJNIKI: how to power the new sensors, and which kind of pairing search follows.
class TStronaWlaczania : public TStronaKreatora {
    Q_OBJECT

  public:
    explicit TStronaWlaczania(TKontekstKreatora& kontekst);

    void UstawNaglowek(const QString& tekst);

  private:
    void Label30Click();
    void Label31Click();

    QLabel* LabelRejWlacz = nullptr;
    QCheckBox* CheckBoxCzujnikiWS = nullptr;
    TEtykietaLink* Label30 = nullptr;
    TEtykietaLink* Label31 = nullptr;
};
