#include "strona_czujniki.h"

#include "czujniki_model.h"
#include "etykieta_link.h"
#include "kontekst_kreatora.h"
#include "link_raportu.h"
#include "odbior.h"
#include "pasek_poziomu.h"
#include "pasek_terenu.h"
#include "pytanie.h"
#include "straz_klikniec.h"
#include "wyglad.h"
#include "zapisy.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QTableView>
#include <QTimer>

using namespace Wyglad;

TStronaCzujnikow::TStronaCzujnikow(TKontekstKreatora& kontekst)
    : TStronaKreatora(kontekst, TStrona::EKRANCZUJNIKI) {
    connect(&kontekst_, &TKontekstKreatora::HubWybrany, this, &TStronaCzujnikow::UstawNaglowek);
    LabelRejCzujniki = NowyNaglowek(this, QStringLiteral("LabelRejCzujniki"));
    memczujniki = new TMemCzujniki(this);
    memczujniki->setObjectName(QStringLiteral("memczujniki"));
    // Sorting is the view's: the model keeps the hub's slot order, which removal and progress refer to.
    Fsortowanie = new QSortFilterProxyModel(this);
    Fsortowanie->setObjectName(QStringLiteral("sortowanieCzujnikow"));
    Fsortowanie->setSourceModel(memczujniki);
    Fsortowanie->setSortRole(TMemCzujniki::RolaSortowania);
    Fsortowanie->setSortLocaleAware(true);
    LabelLiczbaCzujnikow = NowyTekst(this, QStringLiteral("LabelLiczbaCzujnikow"), QString(), 0, 50, 0, 19);
    JvDBGrid2 = new QTableView(this);
    JvDBGrid2->setObjectName(QStringLiteral("JvDBGrid2"));
    JvDBGrid2->setModel(Fsortowanie);
    JvDBGrid2->setAccessibleName(tr("Czujniki"));
    UstawSiatkeCzujnikow(JvDBGrid2);
    JvDBGrid2->setGeometry(Margines, 76, SzerokoscStrony - 2 * Margines, 300);
    LabelLiczbaCzujnikow->move(JvDBGrid2->x(), 50);
    const auto policz = [this] { PokazLiczbe(); };
    connect(memczujniki, &QAbstractItemModel::modelReset, this, policz);
    connect(memczujniki, &QAbstractItemModel::rowsInserted, this, policz);
    connect(memczujniki, &QAbstractItemModel::rowsRemoved, this, policz);
    PokazLiczbe();
    // A name typed in the grid is kept on this PC at once; one that could not be kept goes back to the last.
    connect(
        memczujniki, &TMemCzujniki::NazwaZmieniona, this,
        [this](int32_t nr, const QString& tekst) {
            kontekst_.NazwijCzujnik(nr, tekst);
            memczujniki->UstawNazwy(kontekst_.NazwyCzujnikow());
        },
        Qt::QueuedConnection);
    PodlaczPaskiPoziomu(JvDBGrid2);

    Labeltrwaodczyt = NowyTekst(this, QStringLiteral("Labeltrwaodczyt"),
                                tr("Proszę czekać . Trwa komunikacja z rejestratorem...."), Margines, 388);
    Labeltrwaodczyt->hide();
    LabelCzasListy = NowyTekst(this, QStringLiteral("LabelCzasListy"), QString(), Margines, 392, 0, 19);
    LabelCzasListy->hide();
    TimerLimituListy = new QTimer(this);
    TimerLimituListy->setObjectName(QStringLiteral("TimerLimituListy"));
    TimerLimituListy->setSingleShot(true);
    TimerLimituListy->setInterval(LimitCzekaniaNaListeMs);
    connect(TimerLimituListy, &QTimer::timeout, this, [this] {
        if (CzekaNaListe()) {
            UtraconoLacze();
        }
    });
    SpeedButton1 =
        NowyPrzycisk(this, QStringLiteral("SpeedButton1"), tr("Usuń wybrany czujnik"), JvDBGrid2->x(), 432);
    SpeedButton2 = NowyPrzycisk(this, QStringLiteral("SpeedButton2"), tr("Dodaj czujniki"),
                                SpeedButton1->x() + SpeedButton1->width() + 16, 432);
    SpeedButton3 = NowyPrzycisk(this, QStringLiteral("SpeedButton3"), tr("Odśwież"), 0, 432);
    SpeedButton3->move(JvDBGrid2->x() + JvDBGrid2->width() - SpeedButton3->width(), 432);

    NoweLinkiDolu(this, LabelwsteczCzujniki, QStringLiteral("LabelwsteczCzujniki"), tr("< Wstecz"), Label35,
                  QStringLiteral("Label35"), tr("Dalej >"));
    // The clock page leaves by the same two steps.
    connect(LabelwsteczCzujniki, &TEtykietaLink::clicked, this,
            [this] { kontekst_.Pokaz(TStrona::WYBORFUNKCJI); });
    UstawLinkKlawiszaEsc(LabelwsteczCzujniki);
    connect(Label35, &TEtykietaLink::clicked, this, [this] { kontekst_.Pokaz(TStrona::EKRANKONCOWY); });
    UstawLinkKlawiszaEnter(Label35);
    DodajLinkRaportu(kontekst_, this, QStringLiteral("LabelRaportCzujniki"));
    auto* teren = new TPasekTerenu(
        kontekst_,
        [this] {
            // The view may be sorted: the row under the cursor is found in the model's own order.
            const int r = WierszBiezacy();
            return r >= 0 && r < memczujniki->Wiersze().size() ? memczujniki->Wiersze()[r].nr_seryjny : 0;
        },
        this);
    teren->setGeometry(JvDBGrid2->x(), 474, JvDBGrid2->width(), 24);
    // A double-click on the name edits the name; anywhere else in the row it opens the survey.
    connect(JvDBGrid2, &QTableView::doubleClicked, teren, [teren](const QModelIndex& i) {
        if (i.column() != TMemCzujniki::KolNazwa) {
            teren->Pomiar();
        }
    });
    TStrazKlikniec::OznaczZapis(SpeedButton1);
    connect(SpeedButton1, &QPushButton::clicked, this, &TStronaCzujnikow::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TStronaCzujnikow::SpeedButton2Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &TStronaCzujnikow::SpeedButton3Click);

    // A pairing search asks for what is known at each of its ticks: it gets what the grid holds then.
    const auto podajZnane = [this] { PodajZnane(); };
    connect(memczujniki, &QAbstractItemModel::modelReset, this, podajZnane);
    connect(memczujniki, &QAbstractItemModel::rowsInserted, this, podajZnane);
    connect(memczujniki, &QAbstractItemModel::rowsRemoved, this, podajZnane);
    connect(memczujniki, &QAbstractItemModel::dataChanged, this, podajZnane);

    PrzebiegListy = [](TFkomunikacja& kom, uint8_t adres, const TParamTrans& trans,
                       const std::atomic<bool>& przerwij,
                       const std::function<void(const TPostepListy&)>& postep) {
        return OdczytajListeCzujnikow(kom, adres, trans, &przerwij, postep);
    };
}

void TStronaCzujnikow::UstawSiatkeCzujnikow(QTableView* siatka) {
    UstawSiatke(siatka, 29);
    // Eight columns, the kind's name and every value among them, fit the page only in a smaller face than the
    // design's grid of eight short columns had, and on two lines a row.
    siatka->setFont(CzcionkaZwykla(14));
    siatka->horizontalHeader()->setFont(CzcionkaZwykla(15));
    siatka->verticalHeader()->setMinimumSectionSize(1);
    siatka->verticalHeader()->setDefaultSectionSize(WysokoscWiersza(siatka->font()));
    siatka->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A full hub has 64 sensors: the rows that do not fit are reached by scrolling.
    siatka->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Only the name is editable; a typed key or a second click on it starts the edit.
    siatka->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::SelectedClicked);
    // Unsorted until the operator clicks a title: the rows stand in the hub's order.
    siatka->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    siatka->setSortingEnabled(true);
    siatka->horizontalHeader()->setSortIndicatorShown(true);
    // "Sygnał" fills its 61 pixels in the substitute font; the title's inner margin must give way.
    siatka->setStyleSheet(siatka->styleSheet() +
                          QStringLiteral(" QHeaderView::section { padding-left: 1px; }"));
    siatka->setWordWrap(true);
    siatka->setTextElideMode(Qt::ElideRight);
    for (int k = 0; k < TMemCzujniki::LiczbaKolumn; ++k) {
        siatka->setColumnWidth(k, SzerokosciKolumn[k]);
    }
}

int TStronaCzujnikow::WysokoscWiersza(const QFont& czcionka) {
    return 2 * QFontMetrics(czcionka).lineSpacing() + 6;
}

void TStronaCzujnikow::PokazLiczbe() {
    LabelLiczbaCzujnikow->setText(tr("Czujniki (%1)").arg(memczujniki->rowCount()));
    LabelLiczbaCzujnikow->adjustSize();
}

int TStronaCzujnikow::WierszBiezacy() const {
    const QModelIndex biezacy = Fsortowanie->mapToSource(JvDBGrid2->currentIndex());
    return biezacy.isValid() ? biezacy.row() : -1;
}

void TStronaCzujnikow::UstawNaglowek(const QString& tekst) {
    LabelRejCzujniki->setText(tekst);
}

void TStronaCzujnikow::PodajZnane() {
    kontekst_.UstawZnaneCzujniki(ZnaneNumery());
}

QSet<int32_t> TStronaCzujnikow::ZnaneNumery() const {
    // A pass stopped early shows part of the list; what the hub listed then is not new either.
    return memczujniki->NumerySeryjne() | FnumeryZPamieci;
}

void TStronaCzujnikow::PokazListe() {
    kontekst_.Pokaz(TStrona::EKRANCZUJNIKI);
    // The grid starts empty and fills as the pass reads, so a row removed meanwhile never lingers; a pass
    // repeated after a failed one updates the rows in place.
    memczujniki->Wypelnij({});
    memczujniki->UstawNazwy(kontekst_.NazwyCzujnikow());
    // A reading counts as old past the acceptance run's limit, as the installer last set it.
    memczujniki->UstawMaxWiekMin(WczytajProgiOdbioru().maxWiekMin);
    JvDBGrid2->setEnabled(true);
    LabelCzasListy->hide();
    Labeltrwaodczyt->show();
    czekanieNaListe.Wlacz();
    FnieudanePrzebiegi = 0;
    TimerLimituListy->start();
    Fprzebieg.Anuluj();
    ZlecPrzebiegListy();
}

bool TStronaCzujnikow::ListaNieaktualna() const {
    return !JvDBGrid2->isEnabled();
}

void TStronaCzujnikow::ZapamietajListe() {
    FostatniaLista = memczujniki->Wiersze();
    FczasListy = QDateTime::currentDateTime();
}

void TStronaCzujnikow::UtraconoLacze() {
    // A pass still on the link ends after its current sensor and changes nothing.
    Fprzebieg.Anuluj();
    ZakonczCzekanieNaListe();
    if (FczasListy.isValid()) {
        memczujniki->Wypelnij(FostatniaLista);
        NaPoczatek();
        LabelCzasListy->setText(tr("Czas odczytu listy: ") + TekstCzasuListy(FczasListy));
        LabelCzasListy->adjustSize();
        LabelCzasListy->show();
    }
    JvDBGrid2->setEnabled(false);
    kontekst_.Wiadomosc(tr("UWAGA! Brak komunkacji z centralką"));
}

void TStronaCzujnikow::ZlecPrzebiegListy() {
    Fprzebieg = kontekst_.Zlec(
        this,
        [this, przebieg = PrzebiegListy](TFkomunikacja& kom, const TWybranyHub& hub,
                                         const TPrzebiegZlecenia& z) {
            return przebieg(kom, hub.Adres(), hub.t, z.Anulowane(), [this, &z](const TPostepListy& p) {
                z.Przekaz([this, p] { PokazPostepListy(p); });
            });
        },
        [this](TWynikZlecenia<TPrzebiegListy> wynik) {
            if (wynik.udane()) {
                WypelnijListe(wynik.wartosc);
            }
            if (wynik.udane() && wynik.wartosc.udany) {
                FnieudanePrzebiegi = 0;
                ZapamietajListe();
                ZakonczCzekanieNaListe();
                return;
            }
            if (++FnieudanePrzebiegi < PrzebiegowDoUtraty) {
                ZlecPrzebiegListy();
                return;
            }
            // A pass with rows had the hub's radio memory: the hub answers, only the last sensor asked did
            // not. Its row stays without values and the list stands as read.
            if (wynik.udane() && !wynik.wartosc.wiersze.isEmpty()) {
                ZapamietajListe();
                ZakonczCzekanieNaListe();
            } else {
                UtraconoLacze();
            }
        },
        {.klepsydra = false, .bladWOknie = false});
}

void TStronaCzujnikow::PrzerwijListe() {
    Fprzebieg.Anuluj();
    ZakonczCzekanieNaListe();
}

void TStronaCzujnikow::ZakonczCzekanieNaListe() {
    TimerLimituListy->stop();
    Labeltrwaodczyt->hide();
    czekanieNaListe.Wylacz();
}

void TStronaCzujnikow::PokazPostepListy(const TPostepListy& postep) {
    if (postep.indeks < 0) {
        FnumeryZPamieci = QSet<int32_t>(postep.wPamieci.begin(), postep.wPamieci.end());
        PodajZnane();
        return;
    }
    memczujniki->UstawWiersz(postep.indeks, postep.wiersz);
    // The list opens at its top with the first row current; rows that come later leave the operator's place.
    if (WierszBiezacy() < 0) {
        NaPoczatek();
    }
}

void TStronaCzujnikow::NaPoczatek() {
    if (memczujniki->rowCount() > 0) {
        JvDBGrid2->setCurrentIndex(JvDBGrid2->model()->index(0, 0));
    }
    JvDBGrid2->scrollToTop();
}

void TStronaCzujnikow::WypelnijListe(const TPrzebiegListy& przebieg) {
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
    NaPoczatek();
}

void TStronaCzujnikow::SpeedButton1Click() {
    if (FusuwaCzujnik) {
        return;
    }
    // The row the operator sees chosen, whatever the sort order: the model's row behind it.
    const int biezacy = WierszBiezacy();
    const int32_t nr = biezacy >= 0 ? memczujniki->Wiersz(biezacy).nr_seryjny : 0;
    if (nr == 0) {
        kontekst_.Wiadomosc(tr("Brak czujnika"));
        return;
    }
    // Timers keep running under the modal question.
    FusuwaCzujnik = true;
    if (ZadajPytanie(tr("Czy usunąć czujnik? ") + QString::number(nr)) != ODPOWIEDZ_TAK) {
        FusuwaCzujnik = false;
        return;
    }
    // A list pass in progress stops after the sensor it is reading; the removal follows it on the link.
    PrzerwijListe();
    Labeltrwaodczyt->show();
    kontekst_.Zlec(
        this,
        [nr](TFkomunikacja& kom, const TWybranyHub& hub) {
            return UsunCzujnikRejestratora(kom, hub.Adres(), hub.t, nr, hub.DoSprawdzenia());
        },
        [this, nr](TWynikZlecenia<TWynikZapisu> wynik) {
            Labeltrwaodczyt->hide();
            const bool usuniety = wynik.udane() && wynik.wartosc.potwierdzony();
            // The hub's list no longer holds it: the visit's record may say it was removed.
            if (usuniety && !kontekst_.Wizyta().usuniete.contains(nr)) {
                kontekst_.Wizyta().usuniete.append(nr);
            }
            const auto brakLacza = [this] { kontekst_.Wiadomosc(tr("UWAGA! Brak komunkacji z centralką")); };
            if (!wynik.udane() || kontekst_.TozsamoscNiepotwierdzona(wynik.wartosc, brakLacza)) {
                FusuwaCzujnik = false;
                return;
            }
            kontekst_.Wiadomosc(usuniety ? tr("Czujnik został usunięty")
                                         : tr("UWAGA! Brak komunkacji z centralką"));
            FusuwaCzujnik = false;
            // An operator who has left the page meanwhile is not pulled back to it.
            if (usuniety && kontekst_.Aktualna() == TStrona::EKRANCZUJNIKI) {
                PokazListe();
            }
        },
        {.klepsydra = true, .bladWOknie = true, .konczySieZeStrona = false});
}

void TStronaCzujnikow::SpeedButton2Click() {
    if (FusuwaCzujnik) {
        return;
    }
    PrzerwijListe();
    emit kontekst_.KoniecParowania();
    kontekst_.Pokaz(TStrona::WLACZCZUJNIKI);
}

void TStronaCzujnikow::SpeedButton3Click() {
    if (FusuwaCzujnik) {
        return;
    }
    PokazListe();
}

void TStronaCzujnikow::Otworz() {
    PokazListe();
}
