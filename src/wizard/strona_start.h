#pragma once

#include "strona.h"

#include <QWidget>

class TEtykietaLink;

// START_PLUS: the welcome page. "Dalej >" goes to the choice of connection, or straight to the USB search
// on the one system version that has no LAN.
class TStronaStartu : public TStronaKreatora {
    Q_OBJECT

  public:
    explicit TStronaStartu(TKontekstKreatora& kontekst);

  private:
    void Label4Click();
    void Label5Click();

    TEtykietaLink* Label4 = nullptr;
    TEtykietaLink* Label5 = nullptr;
};
