#include "strona_koncowa.h"

#include "etykieta_link.h"
#include "link_raportu.h"
#include "obraz_svg.h"
#include "okno_kreatora.h"
#include "wyglad.h"

#include <QHideEvent>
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
    LabelPowrot = NowyTekst(this, QStringLiteral("LabelPowrot"), QString(), Margines,
                            l->y() + l->height() + 16, SzerokoscStrony - 2 * Margines, 19);
    LabelPowrot->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    NoweLinkiDolu(this, Label106, QStringLiteral("Label106"), QStringLiteral("< Wstecz"), Label107,
                  QStringLiteral("Label107"), QStringLiteral("Koniec "));
    connect(Label106, &TEtykietaLink::clicked, this, &TStronaKoncowa::Label106Click);
    connect(Label107, &TEtykietaLink::clicked, this, &TStronaKoncowa::Label107Click);
    DodajLinkRaportu(&okno, this, QStringLiteral("LabelRaportKoniec"),
                     [&okno] { return okno.parowanie->SparowaneWSesji(); });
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
    okno_.PokazStrone(QStringLiteral("WYBORFUNKCJI"));
}

void TStronaKoncowa::Label107Click() {
    okno_.close();
}
