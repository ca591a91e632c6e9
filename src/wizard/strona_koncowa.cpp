#include "strona_koncowa.h"

#include "etykieta_link.h"
#include "link_raportu.h"
#include "obraz_svg.h"
#include "okno_kreatora.h"
#include "wyglad.h"

#include <QLabel>

using namespace Wyglad;

TStronaKoncowa::TStronaKoncowa(TFWizardNew& okno) : okno_(okno) {
    setObjectName(QStringLiteral("EKRANKONCOWY"));
    auto* obraz = new TObrazSvg(QStringLiteral(":/obrazy/wybrany.svg"), this);
    obraz->setObjectName(QStringLiteral("ImageKoniec"));
    obraz->setGeometry((SzerokoscStrony - 110) / 2, 120, 110, 110);
    auto* l = NowyTekst(this, QStringLiteral("Label105"),
                        QStringLiteral("Dane konfiguracyjne zostały wysłane do rejestratora"), 0, 270);
    l->move((SzerokoscStrony - l->width()) / 2, l->y());
    NoweLinkiDolu(this, Label106, QStringLiteral("Label106"), QStringLiteral("< Wstecz"), Label107,
                  QStringLiteral("Label107"), QStringLiteral("Koniec "));
    connect(Label106, &TEtykietaLink::clicked, this, &TStronaKoncowa::Label106Click);
    connect(Label107, &TEtykietaLink::clicked, this, &TStronaKoncowa::Label107Click);
    DodajLinkRaportu(&okno, this, QStringLiteral("LabelRaportKoniec"),
                     [&okno] { return okno.parowanie->SparowaneWSesji(); });
}

void TStronaKoncowa::Label106Click() {
    okno_.PokazStrone(QStringLiteral("WYBORFUNKCJI"));
}

void TStronaKoncowa::Label107Click() {
    okno_.close();
}
