#include "czujniki.h"
#include "dekodery.h"
#include "link_raportu.h"
#include "obrazsvg.h"
#include "pasek_poziomu.h"
#include "pytanie.h"
#include "uWizardNew.h"
#include "wyglad.h"

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

using namespace Wyglad;

namespace {

// The hourglass for as long as it lives; a job's context, so the cursor comes back also when the window
// dies before the job's result.
class TKursorCzekania : public QObject {
  public:
    explicit TKursorCzekania(QObject* rodzic) : QObject(rodzic) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~TKursorCzekania() override { QApplication::restoreOverrideCursor(); }
};

// The platform's plain message box, captioned with the application title.
void PokazWiadomosc(QWidget* rodzic, const QString& tekst) {
    QMessageBox okno(QMessageBox::NoIcon, QApplication::applicationName(), tekst, QMessageBox::Ok, rodzic);
    okno.exec();
}

void PokazBladLacza(QWidget* rodzic, const QString& blad) {
    QMessageBox::critical(rodzic, QApplication::applicationName(), blad);
}

QStringList Linie(const QPlainTextEdit* memo) {
    const QString tekst = memo->toPlainText();
    return tekst.isEmpty() ? QStringList() : tekst.split(QLatin1Char('\n'));
}

// A tick's finds onto the search page: each listed once, numbered in the order found in this search.
void DopiszZnalezione(TFWizardNew& w, const QList<int32_t>& nowe) {
    for (int32_t nr : nowe) {
        if (w.FpokazaneCzujniki.contains(nr)) {
            continue;
        }
        w.FpokazaneCzujniki.append(nr);
        if (!w.FsparowaneWSesji.contains(nr)) {
            w.FsparowaneWSesji.append(nr);
        }
        w.memoCzujniki->appendPlainText(QString::number(w.FpokazaneCzujniki.size()) + QStringLiteral(". ") +
                                        QStringLiteral("Czujnik ") + QString::number(nr));
        if (Linie(w.memoCzujniki).size() > 10) {
            w.memoCzujniki->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        }
    }
    if (!Linie(w.memoCzujniki).isEmpty()) {
        w.LabelDalejSzukaj->setTag(1);
        w.LabelDalejSzukaj->UstawKolor(KolorLinku);
    }
}

} // namespace

void TFWizardNew::ZbudujEkranCzujniki(QWidget* s) {
    LabelRejCzujniki = NowyNaglowek(s, QStringLiteral("LabelRejCzujniki"));
    memczujniki = new TMemCzujniki(this);
    memczujniki->setObjectName(QStringLiteral("memczujniki"));
    JvDBGrid2 = new QTableView(s);
    JvDBGrid2->setObjectName(QStringLiteral("JvDBGrid2"));
    JvDBGrid2->setModel(memczujniki);
    UstawSiatke(JvDBGrid2, 29);
    // The style's minimum section height for this font is above the design's 29 pixels.
    JvDBGrid2->verticalHeader()->setMinimumSectionSize(1);
    JvDBGrid2->verticalHeader()->setDefaultSectionSize(29);
    JvDBGrid2->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // "Sygnał" fills its 61 pixels in the substitute font; the title's inner margin must give way.
    JvDBGrid2->setStyleSheet(JvDBGrid2->styleSheet() +
                             QStringLiteral(" QHeaderView::section { padding-left: 1px; }"));
    const int szerokosci[TMemCzujniki::LiczbaKolumn] = {112, 191, 92, 97, 96, 98, 61, 69};
    int razem = 2;
    for (int k = 0; k < TMemCzujniki::LiczbaKolumn; ++k) {
        JvDBGrid2->setColumnWidth(k, szerokosci[k]);
        razem += szerokosci[k];
    }
    JvDBGrid2->setGeometry((SzerokoscStrony - razem) / 2, 56, razem, 320);
    PodlaczPaskiPoziomu(JvDBGrid2);

    Labeltrwaodczyt =
        NowyTekst(s, QStringLiteral("Labeltrwaodczyt"),
                  QStringLiteral("Proszę czekać . Trwa komunikacja z rejestratorem...."), Margines, 388);
    Labeltrwaodczyt->hide();
    SpeedButton1 = NowyPrzycisk(s, QStringLiteral("SpeedButton1"), QStringLiteral("Usuń wybrany czujnik"),
                                JvDBGrid2->x(), 432);
    SpeedButton2 = NowyPrzycisk(s, QStringLiteral("SpeedButton2"), QStringLiteral("Dodaj czujniki"),
                                SpeedButton1->x() + SpeedButton1->width() + 16, 432);
    SpeedButton3 = NowyPrzycisk(s, QStringLiteral("SpeedButton3"), QStringLiteral("Odśwież"), 0, 432);
    SpeedButton3->move(JvDBGrid2->x() + JvDBGrid2->width() - SpeedButton3->width(), 432);

    NoweLinkiDolu(s, LabelwsteczCzujniki, QStringLiteral("LabelwsteczCzujniki"), QStringLiteral("< Wstecz"),
                  Label35, QStringLiteral("Label35"), QStringLiteral("Dalej >"));
    connect(LabelwsteczCzujniki, &TEtykietaLink::clicked, this, &TFWizardNew::LabelwsteczCzujnikiClick);
    connect(Label35, &TEtykietaLink::clicked, this, &TFWizardNew::Label35Click);
    DodajLinkRaportu(this, s, QStringLiteral("LabelRaportCzujniki"), [this] { return FsparowaneWSesji; });
    connect(SpeedButton1, &QPushButton::clicked, this, &TFWizardNew::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TFWizardNew::SpeedButton2Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &TFWizardNew::SpeedButton3Click);
}

void TFWizardNew::ZbudujWlaczCzujniki(QWidget* s) {
    LabelRejWlacz = NowyNaglowek(s, QStringLiteral("LabelRejWlacz"));
    NowyTekst(s, QStringLiteral("Label28"), QStringLiteral("Włącz czujniki systemu VELTRA "), Margines, 60);
    auto* obraz = new TObrazSvg(QStringLiteral(":/obrazy/czujniki.svg"), s);
    obraz->setObjectName(QStringLiteral("ImageWlacz"));
    obraz->setGeometry(Margines, 120, 170, 150);
    const int x = Margines + 200;
    NowyTekst(
        s, QStringLiteral("Label29"),
        QStringLiteral("Energicznym ruchem wyciągnij foliowy pasek zabezpieczający aby zasilić czujnik. Na "
                       "czujniku pojawi się napis OFF. Operację powtórz dla każdego czujnika z osobna."),
        x, 120, SzerokoscStrony - x - Margines);
    NowyTekst(s, QStringLiteral("Label32"), QStringLiteral("Dodaj czujniki WST(H)"), Margines, 330);
    CheckBoxCzujnikiWS = new QCheckBox(QStringLiteral("Dodaj czujniki WS"), s);
    CheckBoxCzujnikiWS->setObjectName(QStringLiteral("CheckBoxCzujnikiWS"));
    CheckBoxCzujnikiWS->setFont(CzcionkaZwykla(19));
    QPalette p = CheckBoxCzujnikiWS->palette();
    p.setColor(QPalette::WindowText, KolorLinku);
    CheckBoxCzujnikiWS->setPalette(p);
    CheckBoxCzujnikiWS->adjustSize();
    CheckBoxCzujnikiWS->move(Margines, 378);

    NoweLinkiDolu(s, Label30, QStringLiteral("Label30"), QStringLiteral("< Wstecz"), Label31,
                  QStringLiteral("Label31"), QStringLiteral("Dalej >"));
    connect(Label30, &TEtykietaLink::clicked, this, &TFWizardNew::Label30Click);
    connect(Label31, &TEtykietaLink::clicked, this, &TFWizardNew::Label31Click);
}

void TFWizardNew::ZbudujDodajCzujniki(QWidget* s) {
    LabelRejDodaj = NowyNaglowek(s, QStringLiteral("LabelRejDodaj"));
    NowyTekst(s, QStringLiteral("Label33"), QStringLiteral("Dodaj czujniki do rejestratora VELTRA"), Margines,
              48);
    auto* instrukcja = NowyTekst(
        s, QStringLiteral("Label34"),
        QStringLiteral(
            "Aby dodać czujnik naciśnij przycisk dodawania kilka razy, do momentu, aż na wyświetlaczu "
            "czujnika pojawi się antena i poziom sygnału. Operacje powtórz dla każdego czujnika. Dodane "
            "czujniki pojawią się na liście wyszukanych czujników. "),
        Margines, 88, SzerokoscStrony - 2 * Margines, 19);
    auto* lista = NowyTekst(s, QStringLiteral("Label37"), QStringLiteral("Lista wyszukanych czujników"),
                            Margines, instrukcja->y() + instrukcja->height() + 14);
    memoCzujniki = new QPlainTextEdit(s);
    memoCzujniki->setObjectName(QStringLiteral("memoCzujniki"));
    memoCzujniki->setReadOnly(true);
    memoCzujniki->setFrameShape(QFrame::NoFrame);
    memoCzujniki->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memoCzujniki->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memoCzujniki->setFont(CzcionkaZwykla(15));
    memoCzujniki->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background: white; color: rgb(35,118,174); }"));
    const int gora = lista->y() + lista->height() + 8;
    memoCzujniki->setGeometry(Margines, gora, SzerokoscStrony - 2 * Margines, WierszLinkow - 12 - gora);
    TimerSzukanie = new QTimer(this);
    TimerSzukanie->setObjectName(QStringLiteral("TimerSzukanie"));
    TimerSzukanie->setInterval(2000);

    NoweLinkiDolu(s, Label36, QStringLiteral("Label36"), QStringLiteral("< Wstecz"), LabelDalejSzukaj,
                  QStringLiteral("LabelDalejSzukaj"), QStringLiteral("Dalej >"));
    LabelDalejSzukaj->UstawKolor(KolorNieaktywny);
    connect(Label36, &TEtykietaLink::clicked, this, &TFWizardNew::Label36Click);
    connect(LabelDalejSzukaj, &TEtykietaLink::clicked, this, &TFWizardNew::LabelDalejSzukajClick);
    connect(TimerSzukanie, &QTimer::timeout, this, &TFWizardNew::TimerSzukanieTimer);
}

void TFWizardNew::LabelwsteczCzujnikiClick() {
    PokazStrone(QStringLiteral("WYBORFUNKCJI"));
    TimerCzasRej->stop();
}

void TFWizardNew::PokazPostepListy(const TPostepListy& postep) {
    if (postep.indeks < 0) {
        FnumeryZPamieci = QSet<int32_t>(postep.wPamieci.begin(), postep.wPamieci.end());
        return;
    }
    const int ostatni = memczujniki->rowCount() - 1;
    const bool naOstatnim =
        !JvDBGrid2->currentIndex().isValid() || JvDBGrid2->currentIndex().row() == ostatni;
    const bool nowy = postep.indeks == memczujniki->rowCount();
    memczujniki->UstawWiersz(postep.indeks, postep.wiersz);
    if (nowy) {
        FpokazaneCzujniki.append(postep.wiersz.nr_seryjny);
        // The current row follows the rows as they come, unless the operator has picked another one.
        if (naOstatnim) {
            JvDBGrid2->setCurrentIndex(memczujniki->index(postep.indeks, 0));
        }
    }
}

void TFWizardNew::WypelnijListeCzujnikow(const TPrzebiegListy& przebieg) {
    const auto jakNaLiscie = [&przebieg, this] {
        const QList<TWierszCzujnika>& w = memczujniki->Wiersze();
        if (w.size() != przebieg.wiersze.size()) {
            return false;
        }
        for (qsizetype i = 0; i < w.size(); ++i) {
            if (w[i].nr_seryjny != przebieg.wiersze[i].nr_seryjny ||
                w[i].odczytany != przebieg.wiersze[i].odczytany) {
                return false;
            }
        }
        return true;
    };
    // Rows that came in as the pass read them stay, and so does the row the operator picked meanwhile.
    if (jakNaLiscie()) {
        return;
    }
    memczujniki->Wypelnij(przebieg.wiersze);
    FpokazaneCzujniki.clear();
    for (const TWierszCzujnika& w : przebieg.wiersze) {
        FpokazaneCzujniki.append(w.nr_seryjny);
    }
    if (memczujniki->rowCount() > 0) {
        JvDBGrid2->setCurrentIndex(memczujniki->index(memczujniki->rowCount() - 1, 0));
    }
}

void TFWizardNew::SpeedButton1Click() {
    if (CzujnikiZajete()) {
        return;
    }
    const QModelIndex biezacy = JvDBGrid2->currentIndex();
    const int32_t nr = biezacy.isValid() ? memczujniki->Wiersz(biezacy.row()).nr_seryjny : 0;
    if (nr == 0) {
        PokazWiadomosc(this, QStringLiteral("Brak czujnika"));
        return;
    }
    // Timers keep running under the modal question.
    FusuwaCzujnik = true;
    if (ZadajPytanie(QStringLiteral("Czy usunąć czujnik? ") + QString::number(nr)) != ODPOWIEDZ_TAK) {
        FusuwaCzujnik = false;
        return;
    }
    // A list pass in progress stops after the sensor it is reading; the removal follows it on the link.
    PrzerwijListeCzujnikow();
    Labeltrwaodczyt->show();
    auto* czekanie = new TKursorCzekania(this);
    const uint8_t adres = static_cast<uint8_t>(adresRS & 0xFF);
    const TParamTrans trans = t;
    const TWybranyRejestrator wybrany = WybranyRejestrator();
    Flacze->Zlec([this, nr, adres, trans,
                  wybrany] { return UsunCzujnikRejestratora(Fkom, adres, trans, nr, wybrany); },
                 czekanie,
                 [this, czekanie](TWynikZlecenia<TWynikZapisu> wynik) {
                     delete czekanie;
                     Labeltrwaodczyt->hide();
                     const bool usuniety = wynik.udane() && wynik.wartosc.potwierdzony();
                     if (!wynik.udane()) {
                         PokazBladLacza(this, wynik.blad);
                     } else if (wynik.wartosc.etap == TEtapZapisu::InnyRejestrator) {
                         FusuwaCzujnik = false;
                         InnyRejestrator();
                         return;
                     } else {
                         PokazWiadomosc(this, usuniety
                                                  ? QStringLiteral("Czujnik został usunięty")
                                                  : QStringLiteral("UWAGA! Brak komunkacji z centralką"));
                     }
                     FusuwaCzujnik = false;
                     // An operator who has left the page meanwhile is not pulled back to it.
                     if (usuniety && AktualnaStrona() == QLatin1String("EKRANCZUJNIKI")) {
                         PokazListeCzujnikow();
                     }
                 });
}

void TFWizardNew::SpeedButton2Click() {
    if (CzujnikiZajete()) {
        return;
    }
    PrzerwijListeCzujnikow();
    KoniecWyszukiwaniaCzujnikow();
    PokazStrone(QStringLiteral("WLACZCZUJNIKI"));
}

void TFWizardNew::SpeedButton3Click() {
    if (CzujnikiZajete()) {
        return;
    }
    PokazListeCzujnikow();
}

void TFWizardNew::Label31Click() {
    RozpocznijWyszukiwanieCzujnikow();
    PokazStrone(QStringLiteral("DODAJCZUJNIKI"));
}

void TFWizardNew::Label36Click() {
    KoniecWyszukiwaniaCzujnikow();
    PokazStrone(QStringLiteral("WLACZCZUJNIKI"));
}

void TFWizardNew::LabelDalejSzukajClick() {
    if (LabelDalejSzukaj->tag() != 1) {
        return;
    }
    koniecTrybuSzukania = true;
    TimerSzukanie->stop();
    auto* czekanie = new TKursorCzekania(this);
    const uint8_t adres = static_cast<uint8_t>(adresRS & 0xFF);
    const TParamTrans trans = t;
    const TWybranyRejestrator wybrany = WybranyRejestrator();
    Flacze->Zlec(
        [this, adres, trans, wybrany] { return ZakonczParowanie(Fkom, adres, trans, true, wybrany); },
        czekanie,
        [this, czekanie](TWynikZlecenia<TWynikZapisu> wynik) {
            delete czekanie;
            if (!wynik.udane()) {
                PokazBladLacza(this, wynik.blad);
            } else if (wynik.wartosc.etap == TEtapZapisu::InnyRejestrator) {
                InnyRejestrator();
            }
        });
    // The link thread takes jobs in order, so the pass starts after the restart.
    PokazListeCzujnikow();
}

void TFWizardNew::ZakonczParowaniePrzyZamknieciu() {
    if (koniecTrybuSzukania) {
        return;
    }
    koniecTrybuSzukania = true;
    TimerSzukanie->stop();
    ++FpokolenieSzukania;
    // A tick on the link ends after the sensor it is reading instead of reading every new one first.
    FprzerwijTik->store(true);
    FprzerwijTik = std::make_shared<std::atomic<bool>>(false);
    const uint8_t adres = static_cast<uint8_t>(adresRS & 0xFF);
    const TParamTrans trans = t;
    const TWybranyRejestrator wybrany = WybranyRejestrator();
    // The window is going: the link thread drops what is still queued when it ends, so this waits for the
    // end of the search, bounded by its commands' own time-outs; the operator's input waits meanwhile.
    QEventLoop petla;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Flacze->Zlec(
        [this, adres, trans, wybrany] { return ZakonczParowanie(Fkom, adres, trans, true, wybrany); }, &petla,
        [&petla](TWynikZlecenia<TWynikZapisu>) { petla.quit(); });
    petla.exec(QEventLoop::ExcludeUserInputEvents);
    QApplication::restoreOverrideCursor();
}

void TFWizardNew::RozpocznijWyszukiwanieCzujnikow() {
    FpokazaneCzujniki.clear();
    memoCzujniki->clear();
    LabelDalejSzukaj->setTag(0);
    LabelDalejSzukaj->UstawKolor(KolorNieaktywny);
    UruchomSzukanieWCentrali();
}

void TFWizardNew::UruchomSzukanieWCentrali() {
    const bool ws = CheckBoxCzujnikiWS->isChecked();
    const int pokolenie = ++FpokolenieSzukania;
    koniecTrybuSzukania = false;
    jestobsluga = false;
    FpokazaneCzujniki.clear();
    auto* czekanie = new TKursorCzekania(this);
    const uint8_t adres = static_cast<uint8_t>(adresRS & 0xFF);
    const TParamTrans trans = t;
    const TWybranyRejestrator wybrany = WybranyRejestrator();
    Flacze->Zlec(
        [this, ws, adres, trans, wybrany] { return RozpocznijParowanie(Fkom, adres, trans, ws, wybrany); },
        czekanie,
        [this, czekanie, pokolenie](TWynikZlecenia<TWynikZapisu> wynik) {
            delete czekanie;
            if (!wynik.udane()) {
                PokazBladLacza(this, wynik.blad);
                return;
            }
            // The search commands' own results are not examined; another hub gets no search at all.
            if (wynik.wartosc.etap == TEtapZapisu::InnyRejestrator) {
                if (pokolenie == FpokolenieSzukania) {
                    koniecTrybuSzukania = true;
                    InnyRejestrator();
                }
                return;
            }
            // The operator may have ended the search while the hub was being switched.
            if (pokolenie == FpokolenieSzukania && !koniecTrybuSzukania) {
                TimerSzukanie->start();
            }
        });
}

void TFWizardNew::TimerSzukanieTimer() {
    if (koniecTrybuSzukania || jestobsluga) {
        return;
    }
    jestobsluga = true;
    TimerSzukanie->stop();
    TimerSzukanie->setInterval(2000);
    const int pokolenie = FpokolenieSzukania;
    // A pass stopped early shows part of the list; what the hub listed then is not new either.
    const QSet<int32_t> znane = memczujniki->NumerySeryjne() | FnumeryZPamieci;
    const uint8_t adres = static_cast<uint8_t>(adresRS & 0xFF);
    const TParamTrans trans = t;
    Flacze->Zlec(
        [this, adres, trans, znane, przerwij = FprzerwijTik] {
            return SprawdzNoweCzujniki(
                Fkom, adres, trans, [&znane](int32_t nr) { return znane.contains(nr); }, przerwij.get());
        },
        this,
        [this, pokolenie](TWynikZlecenia<QList<int32_t>> wynik) {
            if (pokolenie != FpokolenieSzukania) {
                return;
            }
            if (!wynik.udane()) {
                jestobsluga = false;
                PokazBladLacza(this, wynik.blad);
                return;
            }
            DopiszZnalezione(*this, wynik.wartosc);
            if (!koniecTrybuSzukania) {
                TimerSzukanie->start();
            }
            jestobsluga = false;
        });
}

void TFWizardNew::KoniecWyszukiwaniaCzujnikow() {
    koniecTrybuSzukania = true;
    TimerSzukanie->stop();
    auto* czekanie = new TKursorCzekania(this);
    const uint8_t adres = static_cast<uint8_t>(adresRS & 0xFF);
    const TParamTrans trans = t;
    Flacze->Zlec(
        [this, adres, trans] {
            Fkom.KoniecWyszukiwanieVEltraPonow(adres, trans);
            return Fkom.TrybSzukaniaVELTRAPonow(0, adres, trans);
        },
        czekanie,
        [this, czekanie](TWynikZlecenia<int32_t> wynik) {
            delete czekanie;
            if (!wynik.udane()) {
                PokazBladLacza(this, wynik.blad);
            }
        });
}
