/*
 * Runs an installation acceptance: it reads the hub's sensors over and over for a chosen number of
 * seconds, then grades the gathered samples against the thresholds. Rozpocznij saves the
 * thresholds and locks the inputs. It then starts the 200 ms progress timer and the first pass,
 * which also checks that this is the expected hub. Each pass's result arms the single-shot takt_.
 * Dalej then orders another pass, or, once the time is up, ZlecKoniec checks the hub again and
 * Zakoncz grades the samples and stores the verdict in the visit. trwa_ stops double starts and
 * late timer ticks, and Przerwano clears the table and any stored verdict.
 */
#include "strona_odbioru.h"

#include "etykieta_link.h"
#include "kody.h"
#include "kolory_poziomu.h"
#include "profil_czasu.h"
#include "wyglad.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

#include <QTableWidget>
#include <QTimer>
#include <algorithm>

using namespace Wyglad;

namespace {

// The default run, in seconds, inside the 1..3600 range of the duration box.
constexpr int DOMYSLNY_CZAS_S = 120;

// The box is placed 8 px past the caption's own width, so it follows the caption at any translated
// length. setBuddy lets the caption's shortcut move focus into the box.
QSpinBox* NowePole(QWidget* rodzic, const QString& nazwa, const QString& opis, int min, int max, int wartosc,
                   int x, int y) {
    auto* etykieta = NowyTekst(rodzic, nazwa + QStringLiteral("Opis"), opis, x, y + 4, 0, 16);
    auto* pole = new QSpinBox(rodzic);
    pole->setObjectName(nazwa);
    pole->setRange(min, max);
    pole->setValue(wartosc);
    pole->setAccessibleName(opis);
    pole->setFont(CzcionkaZwykla(15));
    pole->setGeometry(x + etykieta->sizeHint().width() + 8, y, 72, 28);
    etykieta->setBuddy(pole);
    return pole;
}

// Leaving out Qt::ItemIsEditable makes the result cells selectable but read-only.
QTableWidgetItem* Komorka(const QString& tekst) {
    auto* k = new QTableWidgetItem(tekst);
    k->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return k;
}

// A negative value means no reading, shown as a dash. For example, Liczba(-1) gives "—" and
// Liczba(80, "%") gives "80%".
QString Liczba(int v, const QString& jednostka = {}) {
    return v < 0 ? QStringLiteral("—") : QString::number(v) + jednostka;
}

} // namespace

TStronaOdbioru::TStronaOdbioru(TKontekstKreatora& kontekst) : TStronaKreatora(kontekst, TStrona::ODBIOR) {
    connect(&kontekst_, &TKontekstKreatora::HubWybrany, this, &TStronaOdbioru::UstawNaglowek);
    naglowek_ = NowyNaglowek(this, QStringLiteral("LabelRejOdbior"));
    NowyTekst(this, QStringLiteral("LabelTytulOdbioru"), tr("Odbiór instalacji"), Margines, 48);
    // The three threshold boxes start from the stored thresholds; the duration always starts at
    // DOMYSLNY_CZAS_S.
    const TProgiOdbioru p = WczytajProgiOdbioru();
    minSygnal_ =
        NowePole(this, QStringLiteral("MinSygnal"), tr("Min. sygnał"), 0, 100, p.minSygnal, Margines, 92);
    minBateria_ =
        NowePole(this, QStringLiteral("MinBateria"), tr("Min. bateria [%]"), 0, 100, p.minBateria, 250, 92);
    maxWiek_ = NowePole(this, QStringLiteral("MaxWiek"), tr("Maks. wiek odczytu [min]"), 1,
                        MAX_WIEK_ODBIORU_MIN, p.maxWiekMin, 490, 92);
    czas_ = NowePole(this, QStringLiteral("CzasOdbioru"), tr("Czas odbioru [s]"), 1, 3600, DOMYSLNY_CZAS_S,
                     Margines, 130);
    // Beside the duration's box, however long its caption is in the language shown.
    lista_ = NowyTekst(this, QStringLiteral("LabelListaOczekiwanych"), QString(),
                       std::max(250, czas_->geometry().right() + 16), 134, 0, 16);
    start_ = NowyPrzycisk(this, QStringLiteral("RozpocznijOdbior"), tr("Rozpocznij"), 0, 128);
    // The button is moved after it is made, because only then is its width known to right-align
    // it.
    start_->move(SzerokoscStrony - Margines - start_->width(), 128);
    pasek_ = new QProgressBar(this);
    pasek_->setObjectName(QStringLiteral("PasekOdbioru"));
    pasek_->setAccessibleName(tr("Postęp odbioru"));
    pasek_->setGeometry(Margines, 170, SzerokoscStrony - 2 * Margines, 18);
    pasek_->setTextVisible(false);
    stan_ = NowyTekst(this, QStringLiteral("LabelStanOdbioru"), QString(), Margines, 192, 0, 16);
    tabela_ = new QTableWidget(0, 6, this);
    tabela_->setObjectName(QStringLiteral("TabelaOdbioru"));
    tabela_->setAccessibleName(tr("Wynik odbioru"));
    // One Tab stop: the arrows move inside the table, Tab goes on down the page.
    tabela_->setTabKeyNavigation(false);
    tabela_->setHorizontalHeaderLabels(
        {tr("Czujnik"), tr("Wynik"), tr("Min. sygnał"), tr("Bateria"), tr("Wiek odczytu"), tr("Powody")});
    UstawSiatke(tabela_, 26);
    tabela_->setFont(CzcionkaZwykla(15));
    // Lowering the minimum section size lets rows use the 22 px default height.
    tabela_->verticalHeader()->setMinimumSectionSize(1);
    tabela_->verticalHeader()->setDefaultSectionSize(22);
    tabela_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Five columns get fixed widths; the sixth, the reasons, stretches to fill the rest.
    const int szerokosci[] = {76, 64, 90, 66, 100};
    for (int k = 0; k < 5; ++k) {
        tabela_->setColumnWidth(k, szerokosci[k]);
    }
    // The verdict words in bold, whatever their length in the language shown.
    QFont pogrubiona = tabela_->font();
    pogrubiona.setBold(true);
    const QFontMetrics miary(pogrubiona);
    for (const QString& slowo : {tr("ZALICZONY"), tr("NIEZALICZONY"), tr("BRAK")}) {
        // Column 1 ends up as wide as the widest bold verdict word plus 12 px, and never narrower
        // than 64 px.
        tabela_->setColumnWidth(1, std::max(tabela_->columnWidth(1), miary.horizontalAdvance(slowo) + 12));
    }
    tabela_->horizontalHeader()->setStretchLastSection(true);
    tabela_->setGeometry(Margines, 214, SzerokoscStrony - 2 * Margines, 274);
    wstecz_ = NowyLink(this, QStringLiteral("LabelwsteczOdbior"), tr("< Wstecz"), Margines, WierszLinkow);
    connect(wstecz_, &TEtykietaLink::clicked, this, [this] { kontekst_.Pokaz(TStrona::EKRANCZUJNIKI); });
    // Going back only stops reading: Esc may do it.
    UstawLinkKlawiszaEsc(wstecz_);
    connect(start_, &QPushButton::clicked, this, &TStronaOdbioru::Rozpocznij);

    zegar_ = new QTimer(this);
    zegar_->setInterval(200);
    connect(zegar_, &QTimer::timeout, this, &TStronaOdbioru::Postep);
    takt_ = new QTimer(this);
    takt_->setSingleShot(true);
    // A coarse timer may fire early, and a pass begun a moment before the end would outlast the run.
    takt_->setTimerType(Qt::PreciseTimer);
    connect(takt_, &QTimer::timeout, this, &TStronaOdbioru::Dalej);
}

void TStronaOdbioru::UstawNaglowek(const QString& tekst) {
    naglowek_->setText(tekst);
}

void TStronaOdbioru::Wejdz() {
    const auto& lista = kontekst_.ListaOczekiwanych();
    // Without an expected list, the grading has nothing to call missing, and the label says so.
    lista_->setText(lista ? tr("Lista czujników: %1").arg(lista->size()) : tr("Bez listy czujników"));
    lista_->adjustSize();
}

TProgiOdbioru TStronaOdbioru::Progi() const {
    return {minSygnal_->value(), minBateria_->value(), maxWiek_->value()};
}

void TStronaOdbioru::Rozpocznij() {
    // While a run is going, a second start is ignored.
    if (trwa_) {
        return;
    }
    progi_ = Progi();
    // The thresholds are saved at the start, so they come back next time even if the run is later
    // interrupted.
    ZapiszProgiOdbioru(progi_);
    sekundy_ = czas_->value();
    probki_.clear();
    znane_.clear();
    przebiegi_ = 0;
    tabela_->setRowCount(0);
    trwa_ = true;
    for (QWidget* w : std::initializer_list<QWidget*>{start_, minSygnal_, minBateria_, maxWiek_, czas_}) {
        w->setEnabled(false);
    }
    // The bar counts milliseconds. For example, 120 s gives a range of 0..120000.
    pasek_->setRange(0, sekundy_ * 1000);
    pasek_->setValue(0);
    odStartu_.start();
    zegar_->start();
    // Calling Postep at once fills the state line before the first timer tick.
    Postep();
    ZlecPrzebieg(true);
}

void TStronaOdbioru::Odblokuj() {
    zegar_->stop();
    // Stopping takt_ too keeps a pending pass from being ordered; Dalej also checks trwa_ for a
    // tick already queued.
    takt_->stop();
    trwa_ = false;
    for (QWidget* w : std::initializer_list<QWidget*>{start_, minSygnal_, minBateria_, maxWiek_, czas_}) {
        w->setEnabled(true);
    }
}

void TStronaOdbioru::Przerwij() {
    if (!trwa_) {
        return;
    }
    // The request is cancelled before the inputs are unlocked; the results of passes already done
    // stay in probki_.
    zlecenie_.Anuluj();
    Odblokuj();
    stan_->setText(tr("Odbiór przerwany"));
    stan_->adjustSize();
}

void TStronaOdbioru::Przerwano(const TStanOdbioru& stan) {
    Odblokuj();
    tabela_->setRowCount(0);
    // A verdict kept from an earlier run would be printed as this hub's, which may be gone or another.
    kontekst_.Wizyta().odbior.reset();
    stan_->setText(stan.przerwanie == TPrzerwanieOdbioru::InnyRejestrator
                       ? tr("Przerwano: inny rejestrator")
                       : tr("Przerwano: brak komunikacji"));
    stan_->adjustSize();
}

void TStronaOdbioru::ZlecPrzebieg(bool pierwszy) {
    odPrzebiegu_.start();
    // The age threshold goes from minutes to seconds. For example, 5 min gives 300 s.
    const int maxWiekS = progi_.maxWiekMin * 60;
    // The work gets its own copy of the serials known so far, fixed when the pass is ordered;
    // znane_ itself is only updated in the result lambda.
    const QList<int32_t> znane = znane_;
    zlecenie_ = kontekst_.Zlec(
        this,
        [maxWiekS, pierwszy, znane](TFkomunikacja& k, const TWybranyHub& hub, const TPrzebiegZlecenia& z) {
            // Only the first pass checks the hub's identity first. A mismatch or silence returns a
            // pass with no samples, and its state carries the reason.
            if (pierwszy) {
                TPrzebiegOdbioru w;
                w.stan = SprawdzRejestratorOdbioru(k, hub.t, hub.NumerSeryjny());
                if (w.stan.przerwanie != TPrzerwanieOdbioru::Brak) {
                    return w;
                }
            }
            return PrzebiegOdbioru(k, hub.Adres(), hub.t, hub.NumerSeryjny(), maxWiekS, znane,
                                   &z.Anulowane());
        },
        [this](TWynikZlecenia<TPrzebiegOdbioru> wynik) {
            if (!wynik.udane()) {
                // The link itself failed (a socket error): no pass, no hub to name.
                Przerwano({TPrzerwanieOdbioru::BrakKomunikacji, KOD_BRAK_ODPOWIEDZI, 0});
                return;
            }
            if (wynik.wartosc.stan.przerwanie != TPrzerwanieOdbioru::Brak) {
                Przerwano(wynik.wartosc.stan);
                return;
            }
            probki_ += wynik.wartosc.probki;
            DopiszZnaneCzujniki(znane_, wynik.wartosc.probki);
            // Only passes whose memory read returned KOD_OK are counted. With none counted,
            // Zakoncz reports that there was no communication.
            przebiegi_ += wynik.wartosc.kodPamieci == KOD_OK ? 1 : 0;
            // For example, were the interval 10000 ms and this pass 3000 ms, doTaktu would be
            // 7000. With 5000 ms of the run left, takt_ waits 5000. Negative values wait 0.
            const qint64 doTaktu = ProfilCzasu().odstepPrzebiegowOdbioruMs - odPrzebiegu_.elapsed();
            const qint64 doKonca = qint64(sekundy_) * 1000 - odStartu_.elapsed();
            takt_->start(int(std::max<qint64>(0, std::min(doTaktu, doKonca))));
        },
        TSposobZlecenia{false, false});
}

void TStronaOdbioru::Dalej() {
    if (!trwa_) {
        return;
    }
    // Once the time is up, no further pass is ordered; ZlecKoniec closes the run.
    if (odStartu_.elapsed() >= qint64(sekundy_) * 1000) {
        ZlecKoniec();
    } else {
        ZlecPrzebieg(false);
    }
}

void TStronaOdbioru::ZlecKoniec() {
    // With no counted pass there is nothing to grade, so the closing identity check is skipped.
    if (przebiegi_ == 0) {
        Zakoncz();
        return;
    }
    zlecenie_ = kontekst_.Zlec(
        this,
        [](TFkomunikacja& k, const TWybranyHub& hub) {
            // The closing check confirms that the same hub still answers before its samples are
            // graded as this hub's.
            return SprawdzRejestratorOdbioru(k, hub.t, hub.NumerSeryjny());
        },
        [this](TWynikZlecenia<TStanOdbioru> wynik) {
            if (!wynik.udane()) {
                Przerwano({TPrzerwanieOdbioru::BrakKomunikacji, KOD_BRAK_ODPOWIEDZI, 0});
            } else if (wynik.wartosc.przerwanie != TPrzerwanieOdbioru::Brak) {
                Przerwano(wynik.wartosc);
            } else {
                Zakoncz();
            }
        },
        TSposobZlecenia{false, false});
}

void TStronaOdbioru::Postep() {
    // Clamped so that a late tick cannot push the bar past its maximum.
    const qint64 uplynelo = std::min<qint64>(odStartu_.elapsed(), qint64(sekundy_) * 1000);
    pasek_->setValue(int(uplynelo));
    stan_->setText(
        tr("Przebiegów: %1, zostało %2 s").arg(przebiegi_).arg((sekundy_ * 1000 - uplynelo + 999) / 1000));
    stan_->adjustSize();
}

void TStronaOdbioru::Zakoncz() {
    Odblokuj();
    pasek_->setValue(pasek_->maximum());
    if (przebiegi_ == 0) {
        kontekst_.Wizyta().odbior.reset();
        stan_->setText(tr("Brak komunikacji z rejestratorem"));
        stan_->adjustSize();
        return;
    }
    // The samples are graded against progi_, the thresholds taken at the start, not the boxes'
    // current values.
    TWynikOdbioru wynik = OcenOdbior(probki_, progi_, kontekst_.ListaOczekiwanych());
    wynik.kiedy = QDateTime::currentDateTime();
    wynik.sekundy = sekundy_;
    kontekst_.Wizyta().odbior = wynik;
    PokazWynik(wynik);
}

void TStronaOdbioru::PokazWynik(const TWynikOdbioru& wynik) {
    const QHash<int32_t, QString> nazwy = kontekst_.NazwyCzujnikow();
    // The serial, with the installer's name for the sensor where there is one.
    const auto czujnik = [&nazwy](int32_t nr) {
        const QString nazwa = nazwy.value(nr);
        return nazwa.isEmpty() ? QString::number(nr) : QStringLiteral("%1 (%2)").arg(nr).arg(nazwa);
    };
    // The graded sensors come first, then the expected serials the hub lacked, each in its own
    // row.
    const int wierszy = int(wynik.czujniki.size() + wynik.brakujace.size());
    tabela_->setRowCount(wierszy);
    int zaliczone = 0;
    // The verdict cell is bold white on the level colour: good for a pass, low for a failure or a
    // missing sensor.
    const auto werdykt = [this](int r, bool dobry, const QString& tekst) {
        auto* k = Komorka(tekst);
        k->setBackground(KolorPoziomu(dobry ? TPoziom::Dobry : TPoziom::Niski));
        k->setForeground(Bialy);
        QFont f = k->font();
        f.setBold(true);
        k->setFont(f);
        k->setTextAlignment(Qt::AlignCenter);
        tabela_->setItem(r, 1, k);
    };
    int r = 0;
    for (const TWerdyktCzujnika& c : wynik.czujniki) {
        zaliczone += c.zaliczony ? 1 : 0;
        tabela_->setItem(r, 0, Komorka(czujnik(c.czujnik)));
        werdykt(r, c.zaliczony, c.zaliczony ? tr("ZALICZONY") : tr("NIEZALICZONY"));
        tabela_->setItem(r, 2, Komorka(Liczba(c.minSygnal)));
        tabela_->setItem(r, 3, Komorka(Liczba(c.bateria, QStringLiteral("%"))));
        // The age goes from seconds to whole minutes, truncated. For example, 150 s shows "2 min".
        tabela_->setItem(r, 4, Komorka(c.wiekS < 0 ? QStringLiteral("—") : tr("%1 min").arg(c.wiekS / 60)));
        auto* powody = Komorka(c.powody.join(QStringLiteral("; ")));
        // The cell shows the reasons on one line, joined with "; "; the tooltip lists them one per
        // line.
        powody->setToolTip(c.powody.join(QLatin1Char('\n')));
        tabela_->setItem(r, 5, powody);
        ++r;
    }
    for (int32_t nr : wynik.brakujace) {
        tabela_->setItem(r, 0, Komorka(czujnik(nr)));
        werdykt(r, false, tr("BRAK"));
        for (int k = 2; k < 5; ++k) {
            tabela_->setItem(r, k, Komorka(QStringLiteral("—")));
        }
        tabela_->setItem(r, 5, Komorka(tr("Na liście czujników, brak w rejestratorze")));
        ++r;
    }
    // The total counts every row, so missing sensors count as not passed.
    stan_->setText(tr("Zaliczone: %1 z %2, przebiegów: %3").arg(zaliczone).arg(wierszy).arg(przebiegi_));
    stan_->adjustSize();
}

void TStronaOdbioru::Otworz() {
    kontekst_.Pokaz(Strona());
}
