#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class TEtykietaLink;
class TFWizardNew;

// WLACZCZUJNIKI: how to power the new sensors, and which kind of pairing search follows.
class TStronaWlaczania : public QWidget {
    Q_OBJECT

  public:
    explicit TStronaWlaczania(TFWizardNew& okno);

    void UstawNaglowek(const QString& tekst);

  private:
    void Label30Click();
    void Label31Click();

    TFWizardNew& okno;
    QLabel* LabelRejWlacz = nullptr;
    QCheckBox* CheckBoxCzujnikiWS = nullptr;
    TEtykietaLink* Label30 = nullptr;
    TEtykietaLink* Label31 = nullptr;
};
