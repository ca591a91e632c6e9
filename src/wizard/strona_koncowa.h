#pragma once

#include <QWidget>

class TEtykietaLink;
class TFWizardNew;

// EKRANKONCOWY: the configuration was sent; back to the functions, or the end of the wizard.
class TStronaKoncowa : public QWidget {
    Q_OBJECT

  public:
    explicit TStronaKoncowa(TFWizardNew& okno);

  private:
    void Label106Click();
    void Label107Click();

    TFWizardNew& okno_;
    TEtykietaLink* Label106 = nullptr;
    TEtykietaLink* Label107 = nullptr;
};
