#pragma once

#include "strona.h"

#include <QWidget>

class QLabel;
class TEtykietaLink;
class TKafel;
class TObrazSvg;

// WYBORFUNKCJI: the chosen hub's three functions as tiles; "Dalej >" opens the page of the selected one.
class TStronaFunkcji : public TStronaKreatora {
    Q_OBJECT

  public:
    explicit TStronaFunkcji(TKontekstKreatora& kontekst);

    void UstawNaglowek(const QString& tekst);

  private:
    void ImagesiecClick(TKafel* kafel);
    void lbWsteczFunkcjeClick();
    void lbDalejFunkcjeClick();

    QLabel* LabelRejFunkcje = nullptr;
    TKafel* Imageczujniki = nullptr;
    TKafel* Imageczas = nullptr;
    TKafel* Imagesiec = nullptr;
    TObrazSvg* ImageWybranaFunkcja = nullptr;
    TEtykietaLink* lbWsteczFunkcje = nullptr;
    TEtykietaLink* lbDalejFunkcje = nullptr;
};
