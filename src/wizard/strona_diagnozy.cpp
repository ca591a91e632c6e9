/*
 * Runs the connection checks away from the page and shows what they found as one block of HTML.
 * Sprawdz starts a single run of Badaj through UruchomWTle, greys out "Sprawdź ponownie" while it
 * runs, and the completion lambda re-enables the link and hands the list to PokazWyniki.
 * PokazWyniki orders the results by state and picks the summary line from the counts of problems
 * and unchecked items. Otworz remembers the page it was opened from, so that "< Wstecz" returns
 * there, and the destructor waits for a run that is still going.
 */
#include "strona_diagnozy.h"

#include "etykieta_link.h"
#include "kontekst_kreatora.h"
#include "w_tle.h"
#include "wyglad.h"

#include <QLabel>
#include <QTextBrowser>

using namespace Wyglad;

// The context "TStronaDiagnozy" puts these words in the same translation group as the page's own
// tr() texts.
QString TekstStanuBadania(TStanBadania stan) {
    switch (stan) {
    case TStanBadania::Dobrze:
        return QCoreApplication::translate("TStronaDiagnozy", "w porządku");
    case TStanBadania::Problem:
        return QCoreApplication::translate("TStronaDiagnozy", "PROBLEM");
    case TStanBadania::Nieznany:
        return QCoreApplication::translate("TStronaDiagnozy", "nie sprawdzono");
    }
    // Reached only for a value outside the three listed states; the page then shows no state word.
    return QString();
}

TStronaDiagnozy::TStronaDiagnozy(TKontekstKreatora& kontekst) : TStronaKreatora(kontekst, TStrona::DIAGNOZA) {
    NowyTekst(this, QStringLiteral("LabelDiagnozaTytul"), tr("Dlaczego nie widać rejestratora?"), Margines,
              30);
    stan_ = NowyTekst(this, QStringLiteral("LabelDiagnozaStan"), QString(), Margines, 72,
                      SzerokoscStrony - 2 * Margines, 18);
    // Made empty, the label would keep no height for the texts it shows later.
    stan_->setFixedHeight(26);
    wyniki_ = new QTextBrowser(this);
    wyniki_->setObjectName(QStringLiteral("TekstDiagnozy"));
    wyniki_->setAccessibleName(tr("Wyniki sprawdzenia"));
    wyniki_->setOpenLinks(false);
    wyniki_->setFont(CzcionkaZwykla(14));
    wyniki_->setGeometry(Margines, 104, SzerokoscStrony - 2 * Margines, WierszLinkow - 104 - 16);
    NoweLinkiDolu(this, wstecz_, QStringLiteral("LabelWsteczDiagnoza"), tr("< Wstecz"), ponownie_,
                  QStringLiteral("LabelSprawdzPonownie"), tr("Sprawdź ponownie"));
    // powrot_ is set by Otworz, so this returns to the USB or LAN page that opened the diagnosis.
    connect(wstecz_, &TEtykietaLink::clicked, this, [this] { kontekst_.Pokaz(powrot_); });
    UstawLinkKlawiszaEsc(wstecz_);
    connect(ponownie_, &TEtykietaLink::clicked, this, &TStronaDiagnozy::Sprawdz);
}

TStronaDiagnozy::~TStronaDiagnozy() {
    // The doctor reads the system and asks the firewall's tool, with its own time-out: a bounded wait.
    if (watek_) {
        // A QThread must not be destroyed while it is still running, so the wait comes before the
        // delete.
        watek_->wait();
        delete watek_;
    }
}

void TStronaDiagnozy::Wejdz() {
    Sprawdz();
}

void TStronaDiagnozy::Sprawdz() {
    // A second click, or Wejdz while a run is held, does nothing: at most one run of the checks
    // goes at a time.
    if (watek_) {
        return;
    }
    stan_->setText(tr("Sprawdzam komputer..."));
    wyniki_->clear();
    ponownie_->setEnabled(false);
    ponownie_->UstawKolor(KolorNieaktywny);
    // The lambda receives the list that Badaj returned. Swapping Badaj changes what is checked
    // without touching this flow.
    watek_ = UruchomWTle(this, Badaj, [this](QList<TWynikBadania> wyniki) {
        ponownie_->setEnabled(true);
        ponownie_->UstawKolor(KolorLinku);
        PokazWyniki(wyniki);
    });
}

void TStronaDiagnozy::PokazWyniki(const QList<TWynikBadania>& wyniki) {
    int problemy = 0;
    int nieznane = 0;
    QString html;
    // Problems first, then what could not be looked at, then what is fine: the operator reads the top.
    for (TStanBadania stan : {TStanBadania::Problem, TStanBadania::Nieznany, TStanBadania::Dobrze}) {
        for (const TWynikBadania& w : wyniki) {
            if (w.stan != stan) {
                continue;
            }
            // The comparison adds 1 or 0. For example, two Problem results and one Nieznany give
            // problemy = 2 and nieznane = 1, and the summary names the two problems.
            problemy += stan == TStanBadania::Problem;
            nieznane += stan == TStanBadania::Nieznany;
            const QColor kolor = stan == TStanBadania::Dobrze    ? KolorPolaczenia
                                 : stan == TStanBadania::Problem ? KolorBledu
                                                                 : KolorTekstu;
            html +=
                QStringLiteral("<p><b style=\"color:%1\">%2</b>").arg(kolor.name(), TekstStanuBadania(stan));
            // The item and the cause are escaped, so a '<' in a path or a message shows as text
            // instead of being read as markup.
            if (!w.przedmiot.isEmpty()) {
                html += QStringLiteral(" &mdash; ") + w.przedmiot.toHtmlEscaped();
            }
            html += QStringLiteral("<br>") + w.przyczyna.pl.toHtmlEscaped();
            // The repair command appears only when the check supplied one, set in a code span so
            // that it can be copied as written.
            if (!w.naprawa.pl.isEmpty()) {
                html += QStringLiteral("<br>") + tr("Co zrobić:") + QStringLiteral(" <code>") +
                        w.naprawa.pl.toHtmlEscaped() + QStringLiteral("</code>");
            }
            html += QStringLiteral("</p>");
        }
    }
    wyniki_->setHtml(html);
    // Never "all clear" while a check could not run.
    if (problemy > 0) {
        stan_->setText(tr("Znalezione problemy: %1. Popraw je i wróć do wyszukiwania.").arg(problemy));
    } else if (nieznane > 0) {
        stan_->setText(
            tr("Nie wszystko dało się sprawdzić (%1). Nie znaleziono problemu w tym, co sprawdzono.")
                .arg(nieznane));
    } else {
        stan_->setText(
            tr("Nie znaleziono przeszkody w komputerze. Sprawdź zasilanie i przewód rejestratora."));
    }
}

void TStronaDiagnozy::Otworz() {
    const TStrona skad = kontekst_.Aktualna();
    // When this page opens over itself, powrot_ keeps the earlier page instead of pointing back at
    // the diagnosis.
    if (skad != Strona()) {
        powrot_ = skad;
    }
    kontekst_.Pokaz(Strona());
}
