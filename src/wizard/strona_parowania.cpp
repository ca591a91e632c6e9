#include "strona_parowania.h"

#include "czujniki.h"
#include "etykieta_link.h"
#include "koniec_parowania.h"
#include "kontekst_kreatora.h"
#include "profil_czasu.h"
#include "rodzaje_czujnikow.h"
#include "wyglad.h"
#include "zapisy.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>

using namespace Wyglad;

namespace {

struct TTakt {
    QList<int32_t> nowe;
    QList<TWierszCzujnika> odczyty;
    bool odczytanoPamiec = false;
};

QString BrakKomunikacji() {
    return QCoreApplication::translate("TStronaParowania", "UWAGA! Brak komunkacji z centralką");
}

// The end of the search in the hub as one job (with `restart`, the restart after it); `gotowe` gets whether
// the hub got it all.
void ZlecKoniecSzukania(TKontekstKreatora& kontekst, QObject* wlasciciel, bool restart,
                        std::function<void(TWynikZlecenia<TWynikZapisu>)> gotowe,
                        // The end of a search is a write: it runs to its end even when its page is left.
                        TSposobZlecenia sposob = {
                            .klepsydra = true, .bladWOknie = true, .konczySieZeStrona = false}) {
    kontekst.Zlec(
        wlasciciel,
        [restart](TFkomunikacja& kom, const TWybranyHub& hub) {
            return ZakonczSzukanieCzujnikow(kom, hub.Adres(), hub.t, hub.DoSprawdzenia(), restart).Razem();
        },
        std::move(gotowe), sposob);
}

QStringList Linie(const QPlainTextEdit* memo) {
    const QString tekst = memo->toPlainText();
    return tekst.isEmpty() ? QStringList() : tekst.split(QLatin1Char('\n'));
}

} // namespace

TStronaParowania::TStronaParowania(TKontekstKreatora& kontekst)
    : TStronaKreatora(kontekst, TStrona::DODAJCZUJNIKI) {
    connect(&kontekst_, &TKontekstKreatora::HubWybrany, this,
            [this](const QString& tekst) { LabelRejDodaj->setText(tekst); });
    LabelRejDodaj = NowyNaglowek(this, QStringLiteral("LabelRejDodaj"));
    NowyTekst(this, QStringLiteral("Label33"), tr("Dodaj czujniki do rejestratora VELTRA"), Margines, 48);
    auto* instrukcja = NowyTekst(
        this, QStringLiteral("Label34"),
        tr("Aby dodać czujnik naciśnij przycisk dodawania kilka razy, do momentu, aż na wyświetlaczu "
           "czujnika pojawi się antena i poziom sygnału. Operacje powtórz dla każdego czujnika. Dodane "
           "czujniki pojawią się na liście wyszukanych czujników. "),
        Margines, 88, SzerokoscStrony - 2 * Margines, 19);
    auto* lista = NowyTekst(this, QStringLiteral("Label37"), tr("Lista wyszukanych czujników"), Margines,
                            instrukcja->y() + instrukcja->height() + 14);
    memoCzujniki = new QPlainTextEdit(this);
    memoCzujniki->setObjectName(QStringLiteral("memoCzujniki"));
    memoCzujniki->setReadOnly(true);
    memoCzujniki->setAccessibleName(tr("Lista wyszukanych czujników"));
    memoCzujniki->setFrameShape(QFrame::NoFrame);
    memoCzujniki->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memoCzujniki->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memoCzujniki->setFont(CzcionkaZwykla(15));
    memoCzujniki->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background: white; color: %1; }").arg(KolorLinku.name()));
    // While nothing new has turned up "Dalej >" stays grey: the empty list says what ends the search.
    memoCzujniki->setPlaceholderText(
        tr("Nie znaleziono jeszcze nowych czujników. „< Wstecz” kończy szukanie."));
    QPalette podpowiedz = memoCzujniki->palette();
    podpowiedz.setColor(QPalette::PlaceholderText, KolorTekstu);
    memoCzujniki->setPalette(podpowiedz);
    // While the hub searches the page says so, with the time it has searched, so an empty list reads as
    // "nothing yet" rather than as a stalled page.
    LabelSzukanie = NowyTekst(this, QStringLiteral("LabelSzukanie"), QString(), 0, lista->y() + 4, 0, 19);
    TimerSekund = new QTimer(this);
    TimerSekund->setObjectName(QStringLiteral("TimerSekund"));
    TimerSekund->setInterval(1000);
    connect(TimerSekund, &QTimer::timeout, this, &TStronaParowania::PokazPostepSzukania);
    LabelSzukanie->hide();
    const int gora = lista->y() + lista->height() + 8;
    memoCzujniki->setGeometry(Margines, gora, SzerokoscStrony - 2 * Margines, WierszLinkow - 12 - gora);
    TimerSzukanie = new QTimer(this);
    TimerSzukanie->setObjectName(QStringLiteral("TimerSzukanie"));
    TimerSzukanie->setInterval(ProfilCzasu().odstepSzukaniaCzujnikowMs);

    NoweLinkiDolu(this, Label36, QStringLiteral("Label36"), tr("< Wstecz"), LabelDalejSzukaj,
                  QStringLiteral("LabelDalejSzukaj"), tr("Dalej >"));
    LabelDalejSzukaj->setEnabled(false);
    connect(Label36, &TEtykietaLink::clicked, this, &TStronaParowania::Label36Click);
    connect(LabelDalejSzukaj, &TEtykietaLink::clicked, this, &TStronaParowania::LabelDalejSzukajClick);
    connect(TimerSzukanie, &QTimer::timeout, this, &TStronaParowania::TimerSzukanieTimer);
    connect(&kontekst_, &TKontekstKreatora::ParowanieZadane, this,
            &TStronaParowania::RozpocznijWyszukiwanieCzujnikow);
    connect(&kontekst_, &TKontekstKreatora::KoniecParowania, this,
            &TStronaParowania::KoniecWyszukiwaniaCzujnikow);
}

void TStronaParowania::Wejdz() {
    LabelRejDodaj->setText(kontekst_.Hub().Naglowek());
}

void TStronaParowania::Label36Click() {
    KoniecWyszukiwaniaCzujnikow();
    kontekst_.Pokaz(TStrona::WLACZCZUJNIKI);
}

void TStronaParowania::LabelDalejSzukajClick() {
    if (LabelDalejSzukaj->tag() != 1) {
        return;
    }
    // Taken back while the end of the search is on the link, so a second press sends no second restart.
    LabelDalejSzukaj->setTag(0);
    koniecTrybuSzukania = true;
    TimerSzukanie->stop();
    ZatrzymajPostepSzukania();
    ZlecKoniecSzukania(kontekst_, this, true, [this](TWynikZlecenia<TWynikZapisu> wynik) {
        const auto zostan = [this] {
            // The hub got none of the end: the search stays on record as running, so "Dalej >" again,
            // "< Wstecz" or closing the window still ends it.
            LabelDalejSzukaj->setTag(1);
            koniecTrybuSzukania = false;
        };
        if (!wynik.udane()) {
            zostan();
            return;
        }
        if (wynik.wartosc.etap == TEtapZapisu::InnyRejestrator ||
            wynik.wartosc.etap == TEtapZapisu::BrakOdpowiedzi) {
            zostan();
            kontekst_.TozsamoscNiepotwierdzona(wynik.wartosc,
                                               [this] { kontekst_.Komunikat(BrakKomunikacji()); });
            return;
        }
        // The link thread takes jobs in order, so the pass starts after the restart.
        kontekst_.Otworz(TStrona::EKRANCZUJNIKI);
    });
}

void TStronaParowania::ZakonczParowaniePrzyZamknieciu() {
    if (koniecTrybuSzukania) {
        return;
    }
    koniecTrybuSzukania = true;
    TimerSzukanie->stop();
    // A tick on the link ends after the sensor it is reading instead of reading every new one first.
    Fstart.Anuluj();
    Ftakt.Anuluj();
    // The window is going: the link thread drops what is still queued when it ends, so this waits for the
    // end of the search, bounded by its commands' own time-outs; the operator's input waits meanwhile.
    QEventLoop petla;
    ZlecKoniecSzukania(kontekst_, &petla, true, [&petla](TWynikZlecenia<TWynikZapisu>) { petla.quit(); },
                       {.klepsydra = true, .bladWOknie = false});
    petla.exec(QEventLoop::ExcludeUserInputEvents);
}

void TStronaParowania::RozpocznijWyszukiwanieCzujnikow(bool ws) {
    memoCzujniki->clear();
    FodStartu.start();
    TimerSekund->start();
    PokazPostepSzukania();
    LabelDalejSzukaj->setTag(0);
    LabelDalejSzukaj->setEnabled(false);
    UruchomSzukanieWCentrali(ws);
}

void TStronaParowania::UruchomSzukanieWCentrali(bool ws) {
    // A superseded search's start and tick change nothing.
    Fstart.Anuluj();
    Ftakt.Anuluj();
    FtaktyOdNowa = true;
    koniecTrybuSzukania = false;
    jestobsluga = false;
    Fznalezione.clear();
    Fstart = kontekst_.Zlec(
        this,
        [ws](TFkomunikacja& kom, const TWybranyHub& hub) {
            return RozpocznijParowanie(kom, hub.Adres(), hub.t, ws, hub.DoSprawdzenia());
        },
        [this](TWynikZlecenia<TWynikZapisu> wynik) {
            if (!wynik.udane()) {
                return;
            }
            // The search commands' own results are not examined; another hub gets no search at all.
            if (wynik.wartosc.etap == TEtapZapisu::InnyRejestrator ||
                wynik.wartosc.etap == TEtapZapisu::BrakOdpowiedzi) {
                koniecTrybuSzukania = true;
                ZatrzymajPostepSzukania();
                kontekst_.TozsamoscNiepotwierdzona(wynik.wartosc,
                                                   [this] { kontekst_.Komunikat(BrakKomunikacji()); });
                return;
            }
            // The operator may have ended the search while the hub was being switched.
            if (!koniecTrybuSzukania) {
                TimerSzukanie->start();
            }
        },
        {.klepsydra = true, .bladWOknie = true, .konczySieZeStrona = false});
}

void TStronaParowania::TimerSzukanieTimer() {
    if (koniecTrybuSzukania || jestobsluga) {
        return;
    }
    jestobsluga = true;
    TimerSzukanie->stop();
    TimerSzukanie->setInterval(ProfilCzasu().odstepSzukaniaCzujnikowMs);
    if (FtaktyOdNowa) {
        FtaktyOdNowa = false;
        FnieudaneTakty = 0;
        FodOdpowiedzi.start();
    }
    const QSet<int32_t> znane = kontekst_.ZnaneCzujniki();
    Ftakt = kontekst_.Zlec(
        this,
        [znane](TFkomunikacja& kom, const TWybranyHub& hub, const TPrzebiegZlecenia& z) {
            TTakt takt;
            takt.nowe = SprawdzNoweCzujniki(
                kom, hub.Adres(), hub.t, [&znane](int32_t nr) { return znane.contains(nr); }, &z.Anulowane(),
                {}, &takt.odczytanoPamiec, &takt.odczyty);
            return takt;
        },
        [this](TWynikZlecenia<TTakt> wynik) {
            if (!wynik.udane()) {
                jestobsluga = false;
                return;
            }
            DopiszZnalezione(wynik.wartosc.odczyty);
            if (wynik.wartosc.odczytanoPamiec) {
                FnieudaneTakty = 0;
                FodOdpowiedzi.restart();
            } else if (++FnieudaneTakty >= TaktowDoUtraty ||
                       FodOdpowiedzi.elapsed() >= LimitCzekaniaNaTaktMs) {
                // The ticks stop; the search stays on record as running, so "< Wstecz" and closing the
                // window still end it in the hub should it answer again.
                jestobsluga = false;
                ZatrzymajPostepSzukania();
                kontekst_.Wiadomosc(BrakKomunikacji());
                return;
            }
            if (!koniecTrybuSzukania) {
                TimerSzukanie->start();
            }
            jestobsluga = false;
        },
        // Sensors a tick found are paired in the hub and belong to the visit's record, page left or not.
        {.klepsydra = false, .bladWOknie = true, .konczySieZeStrona = false});
}

// With an expected list loaded, where a find stands on it: ticked off with how many of the list the hub now
// holds (those it held before the search and those found in it), or said to be off the list.
QString TStronaParowania::NaLiscie(int32_t nr) const {
    const auto& lista = kontekst_.ListaOczekiwanych();
    if (!lista) {
        return {};
    }
    if (!lista->contains(nr)) {
        return tr(" — spoza listy");
    }
    const QSet<int32_t> oczekiwane(lista->cbegin(), lista->cend());
    QSet<int32_t> sa = kontekst_.ZnaneCzujniki();
    sa.unite(QSet<int32_t>(Fznalezione.cbegin(), Fznalezione.cend()));
    return tr(" — z listy ✓ (%1 z %2)")
        .arg(QSet<int32_t>(oczekiwane).intersect(sa).size())
        .arg(oczekiwane.size());
}

// A tick's finds onto the page: each listed once, numbered in the order found in this search.
void TStronaParowania::DopiszZnalezione(const QList<TWierszCzujnika>& nowe) {
    for (const TWierszCzujnika& w : nowe) {
        const int32_t nr = w.nr_seryjny;
        if (Fznalezione.contains(nr)) {
            continue;
        }
        Fznalezione.append(nr);
        kontekst_.DodajSparowany(nr);
        memoCzujniki->appendPlainText(QString::number(Fznalezione.size()) + QStringLiteral(". ") +
                                      tr("Czujnik ") + QString::number(nr) +
                                      tr(" (%1, sygnał %2)").arg(NazwaRodzaju(w.rodzaj)).arg(w.sygnal) +
                                      NaLiscie(nr));
        if (Linie(memoCzujniki).size() > 10) {
            memoCzujniki->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        }
    }
    if (!Linie(memoCzujniki).isEmpty()) {
        LabelDalejSzukaj->setTag(1);
        LabelDalejSzukaj->setEnabled(true);
    }
}

void TStronaParowania::PokazPostepSzukania() {
    const qint64 s = FodStartu.isValid() ? FodStartu.elapsed() / 1000 : 0;
    LabelSzukanie->setText(tr("Szukam czujników… %1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0')));
    LabelSzukanie->adjustSize();
    LabelSzukanie->move(SzerokoscStrony - Margines - LabelSzukanie->width(), LabelSzukanie->y());
    LabelSzukanie->show();
}

void TStronaParowania::ZatrzymajPostepSzukania() {
    TimerSekund->stop();
    LabelSzukanie->hide();
}

void TStronaParowania::KoniecWyszukiwaniaCzujnikow() {
    koniecTrybuSzukania = true;
    TimerSzukanie->stop();
    ZatrzymajPostepSzukania();
    // Sent also when no search runs, so the hub on the port must be the chosen one first.
    ZlecKoniecSzukania(kontekst_, this, false, [this](TWynikZlecenia<TWynikZapisu> wynik) {
        // The commands' own results are not examined.
        if (wynik.udane()) {
            kontekst_.TozsamoscNiepotwierdzona(wynik.wartosc,
                                               [this] { kontekst_.Komunikat(BrakKomunikacji()); });
        }
    });
}
