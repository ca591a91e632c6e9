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

using namespace Wyglad;

namespace {

QString Numery(const QList<int32_t>& numery) {
    QStringList t;
    for (const int32_t nr : numery) {
        t << QString::number(nr);
    }
    return t.join(QStringLiteral(", "));
}

QString Tr(const char* tekst) {
    return QCoreApplication::translate("TStronaKoncowa", tekst);
}

} // namespace

TStronaKoncowa::TStronaKoncowa(TKontekstKreatora& kontekst)
    : TStronaKreatora(kontekst, TStrona::EKRANKONCOWY) {
    auto* obraz = new TObrazSvg(QStringLiteral(":/obrazy/wybrany.svg"), this);
    obraz->setObjectName(QStringLiteral("ImageKoniec"));
    obraz->setGeometry((SzerokoscStrony - 110) / 2, 90, 110, 110);
    Label105 =
        NowyTekst(this, QStringLiteral("Label105"), tr("Dane konfiguracyjne zostały wysłane do rejestratora"),
                  Margines, 224, SzerokoscStrony - 2 * Margines);
    Label105->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    LabelWizyta = NowyTekst(this, QStringLiteral("LabelWizyta"), QString(), Margines + 60, 270,
                            SzerokoscStrony - 2 * Margines - 120, 17);
    LabelWizyta->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LabelWizyta->setTextFormat(Qt::PlainText);
    LabelPowrot = NowyTekst(this, QStringLiteral("LabelPowrot"), QString(), Margines, 400,
                            SzerokoscStrony - 2 * Margines, 19);
    LabelPowrot->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    NoweLinkiDolu(this, Label106, QStringLiteral("Label106"), tr("< Wstecz"), Label107,
                  QStringLiteral("Label107"), tr("Koniec "));
    connect(Label106, &TEtykietaLink::clicked, this, &TStronaKoncowa::Label106Click);
    UstawLinkKlawiszaEsc(Label106);
    connect(Label107, &TEtykietaLink::clicked, this, &TStronaKoncowa::Label107Click);
    DodajLinkRaportu(kontekst_, this, QStringLiteral("LabelRaportKoniec"));
    DodajLinkPakietu(kontekst_, this, QStringLiteral("LabelPakietKoniec"));
    connect(&kontekst_, &TKontekstKreatora::PowrotPoRestarcie, this, &TStronaKoncowa::UstawPowrot);
    PokazWizyte();
}

QStringList TStronaKoncowa::LinieWizyty(const TWizyta& w, bool zPowrotem) {
    QStringList linie;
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
    DopasujWysokosc(Label105);
    QStringList linie;
    for (const QString& l : LinieWizyty(w, LabelPowrot->text().isEmpty())) {
        linie << QStringLiteral("• ") + l;
    }
    LabelWizyta->setText(linie.join(QLatin1Char('\n')));
    DopasujWysokosc(LabelWizyta);
    LabelWizyta->move(LabelWizyta->x(), Label105->y() + Label105->height() + 12);
    LabelPowrot->move(LabelPowrot->x(), LabelWizyta->y() + LabelWizyta->height() + 10);
}

void TStronaKoncowa::UstawPowrot(const QString& tekst) {
    LabelPowrot->setText(tekst);
    DopasujWysokosc(LabelPowrot);
    PokazWizyte();
}

void TStronaKoncowa::hideEvent(QHideEvent* e) {
    // A minimised window hides its pages too; only leaving the page ends what the line says.
    if (!e->spontaneous()) {
        LabelPowrot->setText(QString());
    }
    QWidget::hideEvent(e);
}

void TStronaKoncowa::Label106Click() {
    kontekst_.Pokaz(TStrona::WYBORFUNKCJI);
}

void TStronaKoncowa::Label107Click() {
    kontekst_.Zamknij();
}
