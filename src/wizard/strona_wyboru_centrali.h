#pragma once

#include "strona.h"

#include <QWidget>

class QTableView;
class TEtykietaLink;

// WYBORCENTRALIUSB and WYBORCENTRALILAN: the hubs one search found when there was more than one; the
// operator picks the row to configure. The rows are the search's, kept by the context.
class TStronaWyboruCentrali : public TStronaKreatora {
    Q_OBJECT

  public:
    // `strona` is WYBORCENTRALIUSB or WYBORCENTRALILAN.
    TStronaWyboruCentrali(TKontekstKreatora& kontekst, TStrona strona);
    void Otworz() override;

    // Shows the page with the grid in focus and the row "Dalej >" takes chosen.
    void Pokaz();

  private:
    void Label139Click();
    void Label54Click();
    void Label140Click();
    // The grid's current row, or the last one while none is current.
    int WybranyWiersz() const;

    QTableView* siatka_ = nullptr;
    TEtykietaLink* wstecz_ = nullptr;
    TEtykietaLink* dalej_ = nullptr;
};
