#pragma once

#include <QWidget>

class TEtykietaLink;
class TFWizardNew;

// START_PLUS: the welcome page. "Dalej >" goes to the choice of connection, or straight to the USB search
// on the one system version that has no LAN.
class TStronaStartu : public QWidget {
    Q_OBJECT

  public:
    explicit TStronaStartu(TFWizardNew& okno);

  private:
    void Label4Click();
    void Label5Click();

    TFWizardNew& okno_;
    TEtykietaLink* Label4 = nullptr;
    TEtykietaLink* Label5 = nullptr;
};
