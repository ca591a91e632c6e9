/*
 * Runs a live on-site reading of one sensor for the wizard's visit. Rozpocznij resets the page and
 * starts takt_, whose ticks call Odpytaj; each answer goes through PokazProbke, which adds the
 * sample to probki_ and refreshes the indicator, plot, labels and summary. The summary from
 * PodsumujPomiar over all samples enables saving once at least one sample is fresh. ZapiszWynik
 * then puts the result into the visit in place of an earlier one for that sensor. Zatrzymaj stops
 * the timer and cancels the pending read.
 */
#include "strona_pomiaru.h"

#include "etykieta_link.h"
#include "kontekst_kreatora.h"
#include "profil_czasu.h"
#include "rekordy.h"
#include "rodzaje_czujnikow.h"
#include "wyglad.h"
#include "wykres_sygnalu.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTimer>

using namespace Wyglad;

namespace {

// Below 120 s the age is given in seconds; from there on in whole minutes, rounded down. Example:
// 150 gives "2 min".
QString TekstWieku(int sekundy) {
    if (sekundy < 120) {
        return QCoreApplication::translate("TStronaPomiaru", "odczyt sprzed %1 s").arg(sekundy);
    }
    return QCoreApplication::translate("TStronaPomiaru", "odczyt sprzed %1 min").arg(sekundy / 60);
}

} // namespace

// The header follows the context's HubWybrany signal, so it is right whenever the page is shown.
TStronaPomiaru::TStronaPomiaru(TKontekstKreatora& kontekst) : TStronaKreatora(kontekst, TStrona::POMIAR) {
    connect(&kontekst_, &TKontekstKreatora::HubWybrany, this, &TStronaPomiaru::UstawNaglowek);
    naglowek_ = NowyNaglowek(this, QStringLiteral("LabelRejPomiar"));
    tytul_ = NowyTekst(this, QStringLiteral("LabelTytulPomiaru"), tr("Pomiar na miejscu"), Margines, 48);
    wskaznik_ = new TWskaznikSygnalu(this);
    wskaznik_->setObjectName(QStringLiteral("WskaznikSygnalu"));
    wskaznik_->setGeometry(Margines, 92, SzerokoscStrony - 2 * Margines, 64);
    wykres_ = new TWykresSygnalu(this);
    wykres_->setObjectName(QStringLiteral("WykresSygnalu"));
    wykres_->setGeometry(Margines, 166, 520, 200);
    const int prawa = Margines + 540;
    // Made with a line's height and the column's width: their texts come with each sample.
    const auto pole = [this, prawa](const QString& nazwa, int y, int wysokosc, int piksele) {
        QLabel* l = NowyTekst(this, nazwa, QString(), prawa, y, 0, piksele);
        l->setWordWrap(true);
        l->setFixedSize(SzerokoscStrony - Margines - prawa, wysokosc);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return l;
    };
    // Every value the hub gives, up to four: two lines, broken only between values.
    wartosci_ = pole(QStringLiteral("LabelWartosci"), 166, 54, 19);
    bateria_ = pole(QStringLiteral("LabelBateria"), 222, 26, 19);
    wiek_ = pole(QStringLiteral("LabelWiekOdczytu"), 250, 52, 19);
    podsumowanie_ = pole(QStringLiteral("LabelPodsumowanie"), 306, 74, 16);
    zapisz_ = NowyPrzycisk(this, QStringLiteral("ZapiszWynik"), tr("Zapisz wynik"), Margines, 384);
    zapisano_ = NowyTekst(this, QStringLiteral("LabelZapisano"), QString(),
                          zapisz_->x() + zapisz_->width() + 16, 388, 0, 16);
    NowyTekst(this, QStringLiteral("LabelObjasnienie"),
              tr("Odczyt starszy niż 2 min jest nieaktualny: nie liczy się do wyniku."), Margines, 430,
              SzerokoscStrony - 2 * Margines, 16);
    wstecz_ = NowyLink(this, QStringLiteral("LabelwsteczPomiar"), tr("< Wstecz"), Margines, WierszLinkow);
    connect(wstecz_, &TEtykietaLink::clicked, this, [this] { kontekst_.Pokaz(TStrona::EKRANCZUJNIKI); });
    // Going back only stops reading: Esc may do it.
    UstawLinkKlawiszaEsc(wstecz_);
    connect(zapisz_, &QPushButton::clicked, this, &TStronaPomiaru::ZapiszWynik);
    zapisz_->setEnabled(false);

    takt_ = new QTimer(this);
    takt_->setObjectName(QStringLiteral("TaktPomiaru"));
    connect(takt_, &QTimer::timeout, this, &TStronaPomiaru::Odpytaj);
}

void TStronaPomiaru::UstawNaglowek(const QString& tekst) {
    naglowek_->setText(tekst);
}

bool TStronaPomiaru::Odpytuje() const {
    return takt_->isActive();
}

// Stops any earlier reading first, then takes the sensor from the context. The name is added to
// the title only when one is known.
void TStronaPomiaru::Rozpocznij() {
    kontekst_.Pokaz(TStrona::POMIAR);
    Zatrzymaj();
    czujnik_ = kontekst_.CzujnikPomiaru();
    probki_.clear();
    const QString nazwa = kontekst_.NazwyCzujnikow().value(czujnik_);
    tytul_->setText(nazwa.isEmpty() ? tr("Pomiar na miejscu: czujnik %1").arg(czujnik_)
                                    : tr("Pomiar na miejscu: czujnik %1 (%2)").arg(czujnik_).arg(nazwa));
    tytul_->adjustSize();
    wskaznik_->Wyczysc();
    wykres_->Ustaw({});
    wartosci_->clear();
    bateria_->clear();
    wiek_->setText(tr("Trwa odczyt..."));
    zapisano_->clear();
    PokazPodsumowanie();
    // The first read is made at once instead of after a full interval.
    takt_->start(ProfilCzasu().odstepPomiaruMs);
    Odpytaj();
}

// Clearing wToku_ lets the next Odpytaj start a new read.
void TStronaPomiaru::Zatrzymaj() {
    takt_->stop();
    odczyt_.Anuluj();
    wToku_ = false;
}

void TStronaPomiaru::Odpytaj() {
    // A slow answer is not overtaken: the next look waits for it, so the samples stay in order.
    if (wToku_) {
        return;
    }
    wToku_ = true;
    // The sensor number is copied by value into the job.
    const int32_t nr = czujnik_;
    odczyt_ = kontekst_.Zlec(
        this,
        [nr](TFkomunikacja& k, const TWybranyHub& hub) { return OdczytajProbke(k, hub.Adres(), hub.t, nr); },
        [this](TWynikZlecenia<TProbkaCzujnika> wynik) {
            // Cleared on failure too, so the next tick tries again.
            wToku_ = false;
            if (!wynik.udane()) {
                wiek_->setText(tr("Brak komunikacji z rejestratorem"));
                return;
            }
            PokazProbke(wynik.wartosc);
        },
        // The page itself says when a look fails; every 1.5 s a box or the hourglass would be in the way.
        TSposobZlecenia{false, false});
}

void TStronaPomiaru::PokazProbke(const TProbkaCzujnika& p) {
    probki_.append(p);
    // Only the plot's five minutes are kept on screen; the summary keeps every sample of the visit here.
    wykres_->Ustaw(probki_);
    // A negative age means the hub has no reading. The sample is still kept and plotted, but the
    // labels are cleared.
    if (p.wiekS < 0) {
        wskaznik_->Wyczysc();
        wartosci_->clear();
        bateria_->clear();
        wiek_->setText(tr("Brak odczytu"));
    } else {
        wskaznik_->Ustaw(p.wiersz.sygnal, p.swieza);
        wartosci_->setText(TekstWartosci(p.wiersz));
        bateria_->setText(tr("Bateria %1%").arg(p.wiersz.bateria));
        wiek_->setText(p.swieza ? TekstWieku(p.wiekS) : tr("%1 — nieaktualny").arg(TekstWieku(p.wiekS)));
    }
    // A stale reading's age is shown in the error colour; a fresh one goes back to the default
    // style.
    wiek_->setStyleSheet(p.swieza ? QString() : QStringLiteral("color: %1").arg(KolorBledu.name()));
    PokazPodsumowanie();
}

// The signal line is added only when there is a fresh sample. Saving is enabled under the same
// condition.
void TStronaPomiaru::PokazPodsumowanie() {
    const TPodsumowaniePomiaru s = PodsumujPomiar(probki_);
    QString tekst = tr("Próbek: %1, aktualnych: %2").arg(s.wszystkie).arg(s.swieze);
    if (s.swieze > 0) {
        tekst +=
            QLatin1Char('\n') +
            tr("Sygnał: min %1,\nmediana %2, max %3").arg(s.minSygnal).arg(s.medianaSygnalu).arg(s.maxSygnal);
    }
    podsumowanie_->setText(tekst);
    zapisz_->setEnabled(s.swieze > 0);
}

// Ignores the call when no fresh sample exists.
void TStronaPomiaru::ZapiszWynik() {
    const TPodsumowaniePomiaru s = PodsumujPomiar(probki_);
    if (s.swieze == 0) {
        return;
    }
    auto& pomiary = kontekst_.Wizyta().pomiary;
    const TPomiarNaMiejscu wynik = WynikPomiaru(czujnik_, QDateTime::currentDateTime(), s);
    // The last measurement of a sensor stands for its place: it was moved until it was good.
    for (qsizetype i = 0; i < pomiary.size(); ++i) {
        // Removes only the first earlier entry for this sensor before appending.
        if (pomiary[i].czujnik == czujnik_) {
            pomiary.removeAt(i);
            break;
        }
    }
    pomiary.append(wynik);
    zapisano_->setText(tr("Zapisano: %1 próbek, sygnał min %2, mediana %3, max %4")
                           .arg(wynik.liczba)
                           .arg(wynik.minSygnal)
                           .arg(wynik.medianaSygnalu)
                           .arg(wynik.maxSygnal));
    zapisano_->adjustSize();
}

// Each opening starts the reading afresh with the sensor the context names.
void TStronaPomiaru::Otworz() {
    Rozpocznij();
}
