#pragma once

#include <QWidget>

class QTableView;
class TEtykietaLink;
class TFWizardNew;

// WYBORCENTRALIUSB and WYBORCENTRALILAN: the hubs one search found when there was more than one; the
// operator picks the row to configure. The rows are TStronaWyboruPolaczenia's.
class TStronaWyboruCentrali : public QWidget {
    Q_OBJECT

  public:
    TStronaWyboruCentrali(TFWizardNew& okno, bool lan);

    // Shows the page with the grid in focus and the row "Dalej >" takes chosen.
    void Pokaz();

  private:
    void Label139Click();
    void Label54Click();
    void Label140Click();
    // The grid's current row, or the last one while none is current.
    int WybranyWiersz() const;

    TFWizardNew& okno_;
    QTableView* siatka_ = nullptr;
    TEtykietaLink* wstecz_ = nullptr;
    TEtykietaLink* dalej_ = nullptr;
};
