/*
 * Builds the page that tells the operator how to power the new sensors: a heading that follows the
 * chosen hub, instructions beside a picture, a checkbox for WS sensors and the back/next links. "<
 * Wstecz" (also the Esc key's link) returns to WYBORFUNKCJI. "Dalej >" sends the checkbox state
 * through the context's ParowanieZadane signal and then shows DODAJCZUJNIKI.
 */
#include "strona_wlaczania.h"

#include "etykieta_link.h"
#include "kontekst_kreatora.h"
#include "obraz_svg.h"
#include "straz_klikniec.h"
#include "wyglad.h"

#include <QCheckBox>
#include <QLabel>

using namespace Wyglad;

TStronaWlaczania::TStronaWlaczania(TKontekstKreatora& kontekst)
    : TStronaKreatora(kontekst, TStrona::WLACZCZUJNIKI) {
    // The heading is not set here; it takes whatever text the context sends with HubWybrany, each
    // time that signal comes.
    connect(&kontekst_, &TKontekstKreatora::HubWybrany, this, &TStronaWlaczania::UstawNaglowek);
    LabelRejWlacz = NowyNaglowek(this, QStringLiteral("LabelRejWlacz"));
    NowyTekst(this, QStringLiteral("Label28"), tr("Włącz czujniki systemu VELTRA "), Margines, 60);
    auto* obraz = new TObrazSvg(QStringLiteral(":/obrazy/czujniki.svg"), this);
    obraz->setObjectName(QStringLiteral("ImageWlacz"));
    obraz->setGeometry(Margines, 120, 170, 150);
    const int x = Margines + 200;
    NowyTekst(this, QStringLiteral("Label29"),
              tr("Energicznym ruchem wyciągnij foliowy pasek zabezpieczający aby zasilić czujnik. Na "
                 "czujniku pojawi się napis OFF. Operację powtórz dla każdego czujnika z osobna."),
              x, 120, SzerokoscStrony - x - Margines);
    NowyTekst(this, QStringLiteral("Label32"), tr("Dodaj czujniki WST(H)"), Margines, 330);
    CheckBoxCzujnikiWS = new QCheckBox(tr("Dodaj czujniki WS"), this);
    CheckBoxCzujnikiWS->setObjectName(QStringLiteral("CheckBoxCzujnikiWS"));
    CheckBoxCzujnikiWS->setFont(CzcionkaZwykla(19));
    // Keyboard focus only: after a click Space would tick it back.
    CheckBoxCzujnikiWS->setFocusPolicy(Qt::TabFocus);
    // The caption is drawn in the link colour by overriding WindowText in a copy of the checkbox's
    // palette.
    QPalette p = CheckBoxCzujnikiWS->palette();
    p.setColor(QPalette::WindowText, KolorLinku);
    CheckBoxCzujnikiWS->setPalette(p);
    // The checkbox is sized to its caption in the font set above before it is placed, so the whole
    // caption stays clickable.
    CheckBoxCzujnikiWS->adjustSize();
    CheckBoxCzujnikiWS->move(Margines, 378);

    NoweLinkiDolu(this, Label30, QStringLiteral("Label30"), tr("< Wstecz"), Label31,
                  QStringLiteral("Label31"), tr("Dalej >"));
    connect(Label30, &TEtykietaLink::clicked, this, &TStronaWlaczania::Label30Click);
    UstawLinkKlawiszaEsc(Label30);
    // "Dalej >" puts the hub into its pairing search.
    TStrazKlikniec::OznaczZapis(Label31);
    connect(Label31, &TEtykietaLink::clicked, this, &TStronaWlaczania::Label31Click);
}

void TStronaWlaczania::UstawNaglowek(const QString& tekst) {
    LabelRejWlacz->setText(tekst);
}

void TStronaWlaczania::Label30Click() {
    kontekst_.Pokaz(TStrona::WYBORFUNKCJI);
}

void TStronaWlaczania::Label31Click() {
    // isChecked is read at the moment of the click, so only the state at that moment goes into
    // this request.
    emit kontekst_.ParowanieZadane(CheckBoxCzujnikiWS->isChecked());
    kontekst_.Pokaz(TStrona::DODAJCZUJNIKI);
}
