/*
 * Offers the chosen hub's three settings areas as tiles and opens the page of the selected one.
 * Each tile's click goes to ImagesiecClick, which hands the whole group and the single shared
 * marker to ZaznaczKafel. "Dalej >" then reads the tiles' tags to decide where to go. The header
 * follows the hub through the context's HubWybrany signal.
 */
#include "strona_funkcje.h"

#include "etykieta_link.h"
#include "kafel.h"
#include "kontekst_kreatora.h"
#include "obraz_svg.h"
#include "strona_czas.h"
#include "strona_siec.h"
#include "wyglad.h"

#include <QLabel>

using namespace Wyglad;

TStronaFunkcji::TStronaFunkcji(TKontekstKreatora& kontekst)
    : TStronaKreatora(kontekst, TStrona::WYBORFUNKCJI) {
    connect(&kontekst_, &TKontekstKreatora::HubWybrany, this, &TStronaFunkcji::UstawNaglowek);
    LabelRejFunkcje = NowyNaglowek(this, QStringLiteral("LabelRejFunkcje"));
    NowyTekst(this, QStringLiteral("Label41"), tr("Wybierz opcje do konfiguracji"), Margines, 60);
    const int odstep = 60;
    // This centres three tiles with two gaps. For example, a 900 px page with 200 px tiles would
    // give (900 − 600 − 120) / 2 = 90.
    const int lewy = (SzerokoscStrony - 3 * SzerokoscKafla - 2 * odstep) / 2;
    Imageczujniki = NowyKafel(this, QStringLiteral("Imageczujniki"), QStringLiteral(":/obrazy/czujniki.svg"),
                              tr("Czujniki"), lewy);
    Imageczas = NowyKafel(this, QStringLiteral("Imageczas"), QStringLiteral(":/obrazy/czas.svg"),
                          tr("Data i czas"), lewy + SzerokoscKafla + odstep);
    Imagesiec = NowyKafel(this, QStringLiteral("Imagesiec"), QStringLiteral(":/obrazy/siec.svg"),
                          tr("Sieć i radio"), lewy + 2 * (SzerokoscKafla + odstep));
    // One marker is shared by all three tiles. It is created as a child of the sensors tile.
    ImageWybranaFunkcja = NowyZnacznik(Imageczujniki, QStringLiteral("ImageWybranaFunkcja"));
    for (TKafel* k : {Imageczujniki, Imageczas, Imagesiec}) {
        // Capturing k makes each tile report itself, so one handler serves all three.
        connect(k, &TKafel::clicked, this, [this, k] { ImagesiecClick(k); });
    }
    NoweLinkiDolu(this, lbWsteczFunkcje, QStringLiteral("lbWsteczFunkcje"), tr("< Wstecz"), lbDalejFunkcje,
                  QStringLiteral("lbDalejFunkcje"), tr("Dalej >"));
    connect(lbWsteczFunkcje, &TEtykietaLink::clicked, this, &TStronaFunkcji::lbWsteczFunkcjeClick);
    UstawLinkKlawiszaEsc(lbWsteczFunkcje);
    connect(lbDalejFunkcje, &TEtykietaLink::clicked, this, &TStronaFunkcji::lbDalejFunkcjeClick);
    UstawLinkKlawiszaEnter(lbDalejFunkcje);
}

void TStronaFunkcji::UstawNaglowek(const QString& tekst) {
    LabelRejFunkcje->setText(tekst);
}

void TStronaFunkcji::ImagesiecClick(TKafel* kafel) {
    TKafel* const grupa[3] = {Imageczujniki, Imageczas, Imagesiec};
    ZaznaczKafel(kafel, grupa, ImageWybranaFunkcja);
}

void TStronaFunkcji::lbWsteczFunkcjeClick() {
    kontekst_.Pokaz(TStrona::PLUS_PODLACZENIA);
}

void TStronaFunkcji::lbDalejFunkcjeClick() {
    // The network tile is tested first, then the sensors tile. When neither has tag 1, the date
    // and time page opens, so that page is the fallback.
    if (Imagesiec->tag() == 1) {
        kontekst_.Otworz(TStrona::USTAWSIECLOUD);
    } else if (Imageczujniki->tag() == 1) {
        kontekst_.Otworz(TStrona::EKRANCZUJNIKI);
    } else {
        kontekst_.Otworz(TStrona::USTAWCZAS);
    }
}
