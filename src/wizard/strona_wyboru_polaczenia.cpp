/*
 * Builds the connection choice page: three tiles (USB, LAN and a hidden Wi-Fi one) that share one
 * selection marker, plus the close/next links. A clicked tile goes to ZaznaczKafel together with
 * its group. "Dalej >" reads the tiles' tags to start the shared hub search through the context.
 * Otworz abandons any running search before it shows the page again.
 */
#include "strona_wyboru_polaczenia.h"

#include "etykieta_link.h"
#include "kafel.h"
#include "kontekst_kreatora.h"
#include "szukanie_rejestratora.h"
#include "wyglad.h"

#include <QLabel>

using namespace Wyglad;

TStronaWyboruPolaczenia::TStronaWyboruPolaczenia(TKontekstKreatora& kontekst)
    : TStronaKreatora(kontekst, TStrona::PLUS_PODLACZENIA) {
    ZmiescWWierszu(NowyTekst(this, QStringLiteral("Label9"),
                             tr("Wybierz sposób podłączenia rejestratora VELTRA z komputerem"), Margines, 50),
                   SzerokoscStrony - 2 * Margines);
    // The Wi-Fi tile is hidden, so the two shown tiles stand as a centred pair.
    const int odstep = 60;
    // For example, a page 900 wide with tiles 200 wide gives (900 - 400 - 60) / 2 = 220, so Image4
    // starts at 220 + 200 + 60 = 480.
    const int lewy = (SzerokoscStrony - 2 * SzerokoscKafla - odstep) / 2;
    Image3 =
        NowyKafel(this, QStringLiteral("Image3"), QStringLiteral(":/obrazy/usb.svg"), tr("Kabel USB"), lewy);
    Image4 = NowyKafel(this, QStringLiteral("Image4"), QStringLiteral(":/obrazy/lan.svg"), tr("Kabel LAN"),
                       lewy + SzerokoscKafla + odstep);
    ImageWifi = NowyKafel(this, QStringLiteral("ImageWifi"), QStringLiteral(":/obrazy/wifi.svg"),
                          tr("Sieć WIFI"), lewy + 2 * (SzerokoscKafla + odstep), &LabelWifi);
    ImageWifi->hide();
    LabelWifi->hide();
    ImageWybranePolaczenie = NowyZnacznik(Image3, QStringLiteral("ImageWybranePolaczenie"));
    for (TKafel* k : {Image3, Image4, ImageWifi}) {
        // Each lambda captures its own tile, so the one handler learns which tile was clicked.
        connect(k, &TKafel::clicked, this, [this, k] { Image3Click(k); });
    }
    NoweLinkiDolu(this, Label10, QStringLiteral("Label10"), tr("Zamknij"), Label11, QStringLiteral("Label11"),
                  tr("Dalej >"));
    connect(Label10, &TEtykietaLink::clicked, this, &TStronaWyboruPolaczenia::Label10Click);
    connect(Label11, &TEtykietaLink::clicked, this, &TStronaWyboruPolaczenia::Label11Click);
    UstawLinkKlawiszaEnter(Label11);
}

void TStronaWyboruPolaczenia::Image3Click(TKafel* kafel) {
    TKafel* const grupa[3] = {Image3, Image4, ImageWifi};
    ZaznaczKafel(kafel, grupa, ImageWybranePolaczenie);
}

void TStronaWyboruPolaczenia::Label10Click() {
    kontekst_.Zamknij();
}

void TStronaWyboruPolaczenia::Otworz() {
    // Opusc sets the search's leave flag first. A pass still running then neither restarts the
    // retry timer nor counts as a find when its results arrive.
    kontekst_.Szukanie().Opusc();
    kontekst_.Pokaz(TStrona::PLUS_PODLACZENIA);
}

bool TStronaWyboruPolaczenia::SzukaRejestratorow() const {
    return kontekst_.Szukanie().Trwa();
}

void TStronaWyboruPolaczenia::Label11Click() {
    // With no tile chosen the search runs for no page, as it always has.
    const bool usb = Image3->tag() == 1;
    kontekst_.Szukanie().Rozpocznij(usb, usb || Image4->tag() == 1);
}
