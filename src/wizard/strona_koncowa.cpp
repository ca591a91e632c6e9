/*
 * Sums up, in the operator's words, what this visit sent to the hub, and lays the page out so that
 * every part fits above the bundle link. PokazWizyte rebuilds the title and the bulleted list from
 * kontekst_.Wizyta() and then calls UlozStrone, which stacks the picture, title, list and restart
 * line from the top down. It runs at construction, on each entry (Wejdz) and whenever UstawPowrot
 * sets the restart line. That line is cleared when the page is really left, and whether it is
 * empty decides if LinieWizyty repeats the restart's outcome.
 */
#include "strona_koncowa.h"

#include "czujniki_model.h"
#include "etykieta_link.h"
#include "kontekst_kreatora.h"
#include "link_pakietu.h"
#include "link_raportu.h"
#include "obraz_svg.h"
#include "wizyta.h"
#include "wyglad.h"

#include <QHideEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

using namespace Wyglad;

namespace {

// Joins the serials with ", "; an empty list gives an empty string, but callers only pass
// non-empty lists.
QString Numery(const QList<int32_t>& numery) {
    QStringList t;
    for (const int32_t nr : numery) {
        t << QString::number(nr);
    }
    return t.join(QStringLiteral(", "));
}

// The static LinieWizyty has no tr(). The strings are only marked with QT_TRANSLATE_NOOP, and this
// looks them up at run time in the page's context.
QString Tr(const char* tekst) {
    return QCoreApplication::translate("TStronaKoncowa", tekst);
}

} // namespace

TStronaKoncowa::TStronaKoncowa(TKontekstKreatora& kontekst)
    : TStronaKreatora(kontekst, TStrona::EKRANKONCOWY) {
    obraz_ = new TObrazSvg(QStringLiteral(":/obrazy/wybrany.svg"), this);
    obraz_->setObjectName(QStringLiteral("ImageKoniec"));
    obraz_->setGeometry((SzerokoscStrony - RozmiarObrazu) / 2, GoraObrazu, RozmiarObrazu, RozmiarObrazu);
    Label105 =
        NowyTekst(this, QStringLiteral("Label105"), tr("Dane konfiguracyjne zostały wysłane do rejestratora"),
                  Margines, 224, SzerokoscStrony - 2 * Margines);
    Label105->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The list scrolls only when a visit did more than the page holds; otherwise it reads as plain text.
    przewijanie_ = new QScrollArea(this);
    przewijanie_->setObjectName(QStringLiteral("PrzewijanieWizyty"));
    przewijanie_->setAccessibleName(tr("Co zrobiono podczas wizyty"));
    przewijanie_->setFrameShape(QFrame::NoFrame);
    przewijanie_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    przewijanie_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    przewijanie_->setFocusPolicy(Qt::NoFocus);
    przewijanie_->viewport()->setAutoFillBackground(false);
    // The area starts with zero height; UlozStrone gives it its real height once the text is
    // known.
    przewijanie_->setGeometry(Margines + 60, 270, SzerokoscStrony - 2 * Margines - 120, 0);
    // The label is as wide as the area, and the horizontal bar is off, so long lines wrap instead
    // of scrolling sideways.
    LabelWizyta = NowyTekst(przewijanie_, QStringLiteral("LabelWizyta"), QString(), 0, 0,
                            SzerokoscStrony - 2 * Margines - 120, 17);
    LabelWizyta->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LabelWizyta->setTextFormat(Qt::PlainText);
    przewijanie_->setWidget(LabelWizyta);
    // The area paints its widget's background by default; the page's picture shows through instead.
    LabelWizyta->setAutoFillBackground(false);
    LabelPowrot = NowyTekst(this, QStringLiteral("LabelPowrot"), QString(), Margines, 400,
                            SzerokoscStrony - 2 * Margines, 19);
    LabelPowrot->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    NoweLinkiDolu(this, Label106, QStringLiteral("Label106"), tr("< Wstecz"), Label107,
                  QStringLiteral("Label107"), tr("Koniec "));
    connect(Label106, &TEtykietaLink::clicked, this, &TStronaKoncowa::Label106Click);
    UstawLinkKlawiszaEsc(Label106);
    connect(Label107, &TEtykietaLink::clicked, this, &TStronaKoncowa::Label107Click);
    UstawLinkKlawiszaEnter(Label107);
    DodajLinkRaportu(kontekst_, this, QStringLiteral("LabelRaportKoniec"));
    pakiet_ = DodajLinkPakietu(kontekst_, this, QStringLiteral("LabelPakietKoniec"));
    connect(&kontekst_, &TKontekstKreatora::PowrotPoRestarcie, this, &TStronaKoncowa::UstawPowrot);
    PokazWizyte();
}

QStringList TStronaKoncowa::LinieWizyty(const TWizyta& w, bool zPowrotem) {
    QStringList linie;
    // Each part of the visit adds a line only when it is set or non-empty. For example, removing
    // sensors 5 and 7 gives "Usunięte czujniki: 5, 7."
    if (w.zegarUstawiony) {
        linie << Tr(QT_TRANSLATE_NOOP("TStronaKoncowa", "Zegar rejestratora ustawiony na %1."))
                     .arg(TekstCzasuListy(*w.zegarUstawiony));
    }
    if (!w.usuniete.isEmpty()) {
        linie << Tr(QT_TRANSLATE_NOOP("TStronaKoncowa", "Usunięte czujniki: %1.")).arg(Numery(w.usuniete));
    }
    if (!w.sparowane.isEmpty()) {
        linie << Tr(QT_TRANSLATE_NOOP("TStronaKoncowa", "Dodane czujniki: %1.")).arg(Numery(w.sparowane));
    }
    if (w.siec) {
        linie << Tr(QT_TRANSLATE_NOOP("TStronaKoncowa", "Ustawienia sieci zapisane w rejestratorze."));
        if (!w.siec->kopia.isEmpty()) {
            linie << Tr(QT_TRANSLATE_NOOP("TStronaKoncowa", "Kopia poprzednich ustawień: %1"))
                         .arg(w.siec->kopia);
        }
        // When wrocil is unset, the restart is still pending and that is always said. When it is
        // set, the answer or the silence is reported only with zPowrotem.
        if (!w.siec->wrocil) {
            linie << Tr(QT_TRANSLATE_NOOP("TStronaKoncowa", "Rejestrator uruchamia się ponownie…"));
        } else if (zPowrotem && *w.siec->wrocil) {
            linie << Tr(QT_TRANSLATE_NOOP("TStronaKoncowa",
                                          "Rejestrator uruchomił się ponownie i odpowiada: %1."))
                         .arg(w.siec->nowyAdres);
        } else if (zPowrotem) {
            linie << Tr(QT_TRANSLATE_NOOP("TStronaKoncowa",
                                          "Rejestrator nie odpowiedział po ponownym uruchomieniu."));
        }
    }
    return linie;
}

void TStronaKoncowa::PokazWizyte() {
    const TWizyta& w = kontekst_.Wizyta();
    // Saying the settings were sent when nothing was would tell the installer a visit is done that is not.
    Label105->setText(w.CosZapisano() ? tr("Dane konfiguracyjne zostały wysłane do rejestratora")
                                      : tr("Do rejestratora nie wysłano żadnych zmian."));
    QStringList linie;
    // zPowrotem is true only while the restart line is empty, so the outcome is not said twice.
    for (const QString& l : LinieWizyty(w, LabelPowrot->text().isEmpty())) {
        linie << QStringLiteral("• ") + l;
    }
    LabelWizyta->setText(linie.join(QLatin1Char('\n')));
    UlozStrone();
}

void TStronaKoncowa::UlozStrone() {
    // The page may be shown smaller than designed; the bottom row, never moved, tells by how much.
    const double skala = double(Label107->y()) / WierszLinkow;
    const auto s = [skala](int piksele) { return int(piksele * skala); };
    const int odstep = s(12);
    // Nothing reaches the bundle link, which stands above the bottom row.
    const int dol = pakiet_->y() - odstep;

    DopasujWysokosc(Label105);
    const int szerokoscListy = przewijanie_->width();
    LabelWizyta->setFixedWidth(szerokoscListy);
    DopasujWysokosc(LabelWizyta);
    DopasujWysokosc(LabelPowrot);
    // An empty list counts as zero height, so neither the area nor its gap takes room below.
    const int lista = LabelWizyta->text().isEmpty() ? 0 : LabelWizyta->height();
    const int powrot = LabelPowrot->text().isEmpty() ? 0 : odstep + LabelPowrot->height();
    const int teksty = Label105->height() + (lista > 0 ? odstep + lista : 0) + powrot;

    // A long visit takes the picture's room first: smaller, then none at all.
    int gora = s(GoraObrazu);
    // Worked at scale 1 with dol 430, odstep 12 and 250 px of text: 430 − 90 − 24 − 250 = 66. That
    // is at least 55, half the 110 size, so the picture stays at 66 px. At 50 px it would be
    // hidden.
    const int obraz = std::min(s(RozmiarObrazu), dol - gora - 2 * odstep - teksty);
    obraz_->setVisible(obraz >= s(RozmiarObrazu) / 2);
    if (obraz_->isVisibleTo(this)) {
        // The picture shrinks around its current centre, so it stays horizontally where it was
        // placed.
        const int srodek = obraz_->x() + obraz_->width() / 2;
        obraz_->setGeometry(srodek - obraz / 2, gora, obraz, obraz);
        gora += obraz + 2 * odstep;
    }
    Label105->move(Label105->x(), gora);
    gora += Label105->height();

    // Then the list scrolls within what is left.
    przewijanie_->setVisible(lista > 0);
    if (lista > 0) {
        gora += odstep;
        const int miejsce = std::max(0, dol - gora - powrot);
        // When the list is taller than the space, the label is narrowed by the scroll bar's width
        // and measured again, so the bar does not cover the text. Tab focus is then allowed, so
        // the keyboard can scroll the list.
        const bool przewija = lista > miejsce;
        if (przewija) {
            LabelWizyta->setFixedWidth(szerokoscListy -
                                       przewijanie_->verticalScrollBar()->sizeHint().width());
            DopasujWysokosc(LabelWizyta);
        }
        przewijanie_->setFocusPolicy(przewija ? Qt::TabFocus : Qt::NoFocus);
        // The area is never taller than the text, and never taller than the space left above the
        // restart line.
        przewijanie_->setGeometry(przewijanie_->x(), gora, szerokoscListy, std::min(lista, miejsce));
        gora += przewijanie_->height();
    }
    // An emptied label keeps a line's height: it goes instead of standing over the bundle link.
    LabelPowrot->setVisible(powrot > 0);
    // With no restart line, the label sits straight under the list and stays hidden.
    LabelPowrot->move(LabelPowrot->x(), gora + (powrot > 0 ? odstep : 0));
}

void TStronaKoncowa::UstawPowrot(const QString& tekst) {
    LabelPowrot->setText(tekst);
    // PokazWizyte runs after the text changes, so the list drops the outcome line that this line
    // now gives.
    DopasujWysokosc(LabelPowrot);
    PokazWizyte();
}

void TStronaKoncowa::hideEvent(QHideEvent* e) {
    // A minimised window hides its pages too; only leaving the page ends what the line says.
    if (!e->spontaneous()) {
        LabelPowrot->setText(QString());
    }
    // The base handler still runs, whether or not the line was cleared.
    QWidget::hideEvent(e);
}

void TStronaKoncowa::Label106Click() {
    kontekst_.Pokaz(TStrona::WYBORFUNKCJI);
}

void TStronaKoncowa::Label107Click() {
    // "Koniec" closes the wizard; Enter does the same through UstawLinkKlawiszaEnter.
    kontekst_.Zamknij();
}
