/*
 * Builds the welcome page: an image on the left, a welcome text over three labels and the bottom
 * link pair. "Zamknij" closes the wizard through the shared context, and "Dalej >" (also the Enter
 * key's link) picks the next page by the system's major version.
 */
#include "strona_start.h"

#include "etykieta_link.h"
#include "kontekst_kreatora.h"
#include "obraz_svg.h"
#include "strona_wyboru_polaczenia.h"
#include "system.h"
#include "wyglad.h"

#include <QLabel>

#include <algorithm>

using namespace Wyglad;

TStronaStartu::TStronaStartu(TKontekstKreatora& kontekst) : TStronaKreatora(kontekst, TStrona::START_PLUS) {
    auto* obraz = new TObrazSvg(QStringLiteral(":/obrazy/rejestrator.svg"), this);
    obraz->setObjectName(QStringLiteral("ImageRejestrator"));
    obraz->setGeometry(Margines, 110, 260, 260);
    NowyTekst(this, QStringLiteral("Label1"), tr("Witamy w konfiguratorze Veltra Config Tool"), 340, 160,
              SzerokoscStrony - 340 - Margines);
    // The sentence runs on over two labels; a longer translation wraps and pushes its second half down.
    const int szerokosc = SzerokoscStrony - 340 - Margines;
    QLabel* poczatek = NowyTekst(this, QStringLiteral("Label2"),
                                 tr("Przeprowadzimy Cię przez proces konfiguracji "), 340, 230, szerokosc);
    // Label3 sits at least 2 below Label2's bottom and never above 264. For example, a Label2 at
    // 230 that is 30 high ends at 260, so max(264, 262) = 264; if it wraps to 60 high, Label3 goes
    // to 292.
    NowyTekst(this, QStringLiteral("Label3"), tr("rejestratora VELTRA"), 340,
              std::max(264, poczatek->y() + poczatek->height() + 2), szerokosc);
    NoweLinkiDolu(this, Label4, QStringLiteral("Label4"), tr("Zamknij"), Label5, QStringLiteral("Label5"),
                  tr("Dalej >"));
    connect(Label4, &TEtykietaLink::clicked, this, &TStronaStartu::Label4Click);
    connect(Label5, &TEtykietaLink::clicked, this, &TStronaStartu::Label5Click);
    UstawLinkKlawiszaEnter(Label5);
}

void TStronaStartu::Label4Click() {
    kontekst_.Zamknij();
}

void TStronaStartu::Label5Click() {
    // Every major version but 5 shows the connection choice; 5 opens the USB page directly.
    if (WersjaGlownaSystemu() != 5) {
        kontekst_.Pokaz(TStrona::PLUS_PODLACZENIA);
        return;
    }
    kontekst_.Otworz(TStrona::USB);
}
