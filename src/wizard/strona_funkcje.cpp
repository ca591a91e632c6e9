#include "link_raportu.h"
#include "obrazsvg.h"
#include "uWizardNew.h"
#include "wyglad.h"

#include <QLabel>

using namespace Wyglad;

void TFWizardNew::ZbudujWyborFunkcji(QWidget* s) {
    LabelRejFunkcje = NowyNaglowek(s, QStringLiteral("LabelRejFunkcje"));
    NowyTekst(s, QStringLiteral("Label41"), QStringLiteral("Wybierz opcje do konfiguracji"), Margines, 60);
    const int odstep = 60;
    const int lewy = (SzerokoscStrony - 3 * SzerokoscKafla - 2 * odstep) / 2;
    Imageczujniki = NowyKafel(s, QStringLiteral("Imageczujniki"), QStringLiteral(":/obrazy/czujniki.svg"),
                              QStringLiteral("Czujniki"), lewy);
    Imageczas = NowyKafel(s, QStringLiteral("Imageczas"), QStringLiteral(":/obrazy/czas.svg"),
                          QStringLiteral("Data i czas"), lewy + SzerokoscKafla + odstep);
    Imagesiec = NowyKafel(s, QStringLiteral("Imagesiec"), QStringLiteral(":/obrazy/siec.svg"),
                          QStringLiteral("Sieć i radio"), lewy + 2 * (SzerokoscKafla + odstep));
    ImageWybranaFunkcja = NowyZnacznik(Imageczujniki, QStringLiteral("ImageWybranaFunkcja"));
    for (TKafel* k : {Imageczujniki, Imageczas, Imagesiec}) {
        connect(k, &TKafel::clicked, this, [this, k] { ImagesiecClick(k); });
    }
    NoweLinkiDolu(s, lbWsteczFunkcje, QStringLiteral("lbWsteczFunkcje"), QStringLiteral("< Wstecz"),
                  lbDalejFunkcje, QStringLiteral("lbDalejFunkcje"), QStringLiteral("Dalej >"));
    connect(lbWsteczFunkcje, &TEtykietaLink::clicked, this, &TFWizardNew::lbWsteczFunkcjeClick);
    connect(lbDalejFunkcje, &TEtykietaLink::clicked, this, &TFWizardNew::lbDalejFunkcjeClick);
}

void TFWizardNew::ZbudujEkranKoncowy(QWidget* s) {
    auto* obraz = new TObrazSvg(QStringLiteral(":/obrazy/wybrany.svg"), s);
    obraz->setObjectName(QStringLiteral("ImageKoniec"));
    obraz->setGeometry((SzerokoscStrony - 110) / 2, 120, 110, 110);
    auto* l = NowyTekst(s, QStringLiteral("Label105"),
                        QStringLiteral("Dane konfiguracyjne zostały wysłane do rejestratora"), 0, 270);
    l->move((SzerokoscStrony - l->width()) / 2, l->y());
    NoweLinkiDolu(s, Label106, QStringLiteral("Label106"), QStringLiteral("< Wstecz"), Label107,
                  QStringLiteral("Label107"), QStringLiteral("Koniec "));
    connect(Label106, &TEtykietaLink::clicked, this, &TFWizardNew::Label106Click);
    connect(Label107, &TEtykietaLink::clicked, this, &TFWizardNew::Label107Click);
    DodajLinkRaportu(this, s, QStringLiteral("LabelRaportKoniec"), [this] { return FsparowaneWSesji; });
}
