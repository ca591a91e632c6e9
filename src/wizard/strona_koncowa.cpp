#include "strona_koncowa.h"

#include "etykieta_link.h"
#include "kontekst_kreatora.h"
#include "link_pakietu.h"
#include "link_raportu.h"
#include "obraz_svg.h"
#include "wyglad.h"

#include <QHideEvent>
#include <QLabel>

using namespace Wyglad;

TStronaKoncowa::TStronaKoncowa(TKontekstKreatora& kontekst)
    : TStronaKreatora(kontekst, TStrona::EKRANKONCOWY) {
    auto* obraz = new TObrazSvg(QStringLiteral(":/obrazy/wybrany.svg"), this);
    obraz->setObjectName(QStringLiteral("ImageKoniec"));
    obraz->setGeometry((SzerokoscStrony - 110) / 2, 120, 110, 110);
    auto* l = NowyTekst(this, QStringLiteral("Label105"),
                        tr("Dane konfiguracyjne zostały wysłane do rejestratora"), 0, 270);
    l->move((SzerokoscStrony - l->width()) / 2, l->y());
    LabelPowrot = NowyTekst(this, QStringLiteral("LabelPowrot"), QString(), Margines,
                            l->y() + l->height() + 16, SzerokoscStrony - 2 * Margines, 19);
    LabelPowrot->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    NoweLinkiDolu(this, Label106, QStringLiteral("Label106"), tr("< Wstecz"), Label107,
                  QStringLiteral("Label107"), tr("Koniec "));
    connect(Label106, &TEtykietaLink::clicked, this, &TStronaKoncowa::Label106Click);
    UstawLinkKlawiszaEsc(Label106);
    connect(Label107, &TEtykietaLink::clicked, this, &TStronaKoncowa::Label107Click);
    DodajLinkRaportu(kontekst_, this, QStringLiteral("LabelRaportKoniec"));
    DodajLinkPakietu(kontekst_, this, QStringLiteral("LabelPakietKoniec"));
    connect(&kontekst_, &TKontekstKreatora::PowrotPoRestarcie, this, &TStronaKoncowa::UstawPowrot);
}

void TStronaKoncowa::UstawPowrot(const QString& tekst) {
    LabelPowrot->setText(tekst);
    LabelPowrot->setFixedHeight(LabelPowrot->heightForWidth(LabelPowrot->width()));
}

void TStronaKoncowa::hideEvent(QHideEvent* e) {
    // A minimised window hides its pages too; only leaving the page ends what the line says.
    if (!e->spontaneous()) {
        UstawPowrot(QString());
    }
    QWidget::hideEvent(e);
}

void TStronaKoncowa::Label106Click() {
    kontekst_.Pokaz(TStrona::WYBORFUNKCJI);
}

void TStronaKoncowa::Label107Click() {
    kontekst_.Zamknij();
}
