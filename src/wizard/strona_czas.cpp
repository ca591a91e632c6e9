/*
 * Shows the PC's and the hub's clocks on the USTAWCZAS page and sets the hub's clock on request.
 * Pokaz resets the counters and starts two timers. The 300 ms timer queues a single clock read
 * through the context and is restarted only after a failed read. The 1 s timer moves the last hub
 * time read forward by one second and redraws both labels. FczytaCzas, shared by the read timer
 * and the read's completion, keeps reads from overlapping. The button queues the clock write, with
 * FustawiaCzas blocking a second click until the write finishes.
 */
#include "strona_czas.h"

#include "etykieta_link.h"
#include "kontekst_kreatora.h"
#include "obraz_svg.h"
#include "straz_klikniec.h"
#include "wyglad.h"
#include "zapisy.h"

#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTimer>

using namespace Wyglad;

TStronaCzasu::TStronaCzasu(TKontekstKreatora& kontekst) : TStronaKreatora(kontekst, TStrona::USTAWCZAS) {
    connect(&kontekst_, &TKontekstKreatora::HubWybrany, this, &TStronaCzasu::UstawNaglowek);
    LabelRejCzas = NowyNaglowek(this, QStringLiteral("LabelRejCzas"));
    auto* obraz = new TObrazSvg(QStringLiteral(":/obrazy/czas.svg"), this);
    obraz->setObjectName(QStringLiteral("ImageZegar"));
    // The 200 px image sits flush against the right margin, with x = SzerokoscStrony - Margines -
    // 200.
    obraz->setGeometry(SzerokoscStrony - Margines - 200, 90, 200, 170);
    const int kolumna = Margines + 240;
    QLabel* tytulKomputera = NowyTekst(this, QStringLiteral("Label42"), tr("Czas komputera:"), Margines, 110);
    LabelCzasKomputera =
        NowyTekst(this, QStringLiteral("LabelCzasKomputera"), QStringLiteral("---"), kolumna, 110, 300);
    QLabel* tytulRejestratora =
        NowyTekst(this, QStringLiteral("Label43"), tr("Czas rejestratora:"), Margines, 170);
    LabelCzasRejestratora =
        NowyTekst(this, QStringLiteral("LabelCzasRejestratora"), QStringLiteral("---"), kolumna, 170, 300);
    // The titles must fit before the value column: kolumna - Margines - 12 = 240 - 12 = 228 px.
    ZmiescWWierszu({tytulKomputera, tytulRejestratora}, kolumna - Margines - 12);
    SpeedButton4 = NowyPrzycisk(this, QStringLiteral("SpeedButton4"),
                                tr("Ustaw czas w rejestratorze zgodny z komputerem"), Margines, 280);
    LabelCzekajCzas = NowyTekst(this, QStringLiteral("LabelCzekajCzas"),
                                tr("Proszę czekać trwa komunikacja ...."), Margines, 350);
    // SpeedButton4Click shows this label and hides it again when the write's result arrives.
    LabelCzekajCzas->hide();
    TimerCzytajCzasZCentralki = new QTimer(this);
    TimerCzytajCzasZCentralki->setObjectName(QStringLiteral("TimerCzytajCzasZCentralki"));
    // The first read starts 300 ms after Pokaz; the handler stops the timer, so it fires once per
    // start rather than every 300 ms.
    TimerCzytajCzasZCentralki->setInterval(300);
    TimerCzasRej = new QTimer(this);
    TimerCzasRej->setObjectName(QStringLiteral("TimerCzasRej"));
    TimerCzasRej->setInterval(1000);
    connect(TimerCzytajCzasZCentralki, &QTimer::timeout, this, &TStronaCzasu::TimerCzytajCzasZCentralkiTimer);
    connect(TimerCzasRej, &QTimer::timeout, this, &TStronaCzasu::TimerCzasRejTimer);
    // Marked as a write control, so the click guard drops presses that come too soon after the
    // page opens.
    TStrazKlikniec::OznaczZapis(SpeedButton4);
    connect(SpeedButton4, &QPushButton::clicked, this, &TStronaCzasu::SpeedButton4Click);

    NoweLinkiDolu(this, LabelwsteczCzas, QStringLiteral("LabelwsteczCzas"), tr("< Wstecz"), LabelDalejCzas,
                  QStringLiteral("LabelDalejCzas"), tr("Dalej >"));
    connect(LabelwsteczCzas, &TEtykietaLink::clicked, this, &TStronaCzasu::LabelwsteczCzasClick);
    UstawLinkKlawiszaEsc(LabelwsteczCzas);
    connect(LabelDalejCzas, &TEtykietaLink::clicked, this, &TStronaCzasu::LabelDalejCzasClick);
    UstawLinkKlawiszaEnter(LabelDalejCzas);
}

void TStronaCzasu::UstawNaglowek(const QString& tekst) {
    LabelRejCzas->setText(tekst);
}

void TStronaCzasu::Pokaz() {
    // Zero means "not read yet", so the display timer will not carry a previous visit's hub time
    // forward.
    FczasCentr = 0.0;
    FnieudaneOdczyty = 0;
    // The 30 s read limit counts from this moment, which is each entry to the page.
    FodWejscia.start();
    kontekst_.Pokaz(TStrona::USTAWCZAS);
    TimerCzasRej->start();
    TimerCzytajCzasZCentralki->start();
}

void TStronaCzasu::Zatrzymaj() {
    TimerCzasRej->stop();
    TimerCzytajCzasZCentralki->stop();
}

bool TStronaCzasu::Widoczna() const {
    return kontekst_.Aktualna() == Strona();
}

void TStronaCzasu::LabelwsteczCzasClick() {
    kontekst_.Pokaz(TStrona::WYBORFUNKCJI);
}

void TStronaCzasu::LabelDalejCzasClick() {
    kontekst_.Pokaz(TStrona::EKRANKONCOWY);
}

namespace {
// The long time format without its time-zone name: the hub's clock carries no zone, and the system's
// default date-time text shows none.
QString FormatCzasuDlugi(const QLocale& l) {
    // Unquoted 't' letters (the time zone) are dropped, while quoted literal text and the quotes
    // themselves are kept; for example, "HH:mm:ss t" becomes "HH:mm:ss " and simplified trims the
    // trailing space.
    const QString wzor = l.timeFormat(QLocale::LongFormat);
    QString wynik;
    bool wCudzyslowie = false;
    for (const QChar z : wzor) {
        if (z == QLatin1Char('\'')) {
            wCudzyslowie = !wCudzyslowie;
        }
        if (wCudzyslowie || z != QLatin1Char('t')) {
            wynik += z;
        }
    }
    return wynik.simplified();
}

// The system's regional short date followed by its long time.
QString CzasNaTekst(TDateTime wartosc) {
    const QLocale l = QLocale::system();
    const QDateTime dt = DataCzasDoQt(wartosc);
    return l.toString(dt.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           l.toString(dt.time(), FormatCzasuDlugi(l));
}

struct TOdczytCzasu {
    int32_t kod = 0;
    TDateTime czas = 0.0;
};
} // namespace

void TStronaCzasu::TimerCzytajCzasZCentralkiTimer() {
    // The timer is stopped on every tick; only a failed read restarts it.
    TimerCzytajCzasZCentralki->stop();
    // Leaving the page ends the retries; a read still on the link will restart the timer if it fails here.
    if (FczytaCzas || !Widoczna()) {
        return;
    }
    FczytaCzas = true;
    kontekst_.Zlec(
        this,
        [](TFkomunikacja& kom, const TWybranyHub& hub) {
            TOdczytCzasu odczyt;
            odczyt.kod = kom.OdczytajCzasCentralkiRadiowejPonow(odczyt.czas, hub.Adres(), hub.t);
            return odczyt;
        },
        [this](TWynikZlecenia<TOdczytCzasu> wynik) {
            FczytaCzas = false;
            // A read counts as good only when the job ran and the hub answered KOD_OK.
            if (wynik.udane() && wynik.wartosc.kod == KOD_OK) {
                FczasCentr = wynik.wartosc.czas;
                FnieudaneOdczyty = 0;
                return;
            }
            // A read that fails after the page is left neither retries nor reports anything.
            if (!Widoczna()) {
                return;
            }
            // Each read has already had its own attempts: a hub that misses a few in a row is gone, and
            // reading on would only keep the link busy.
            if (++FnieudaneOdczyty < OdczytowDoUtraty && FodWejscia.elapsed() < LimitCzekaniaNaCzasMs) {
                TimerCzytajCzasZCentralki->start();
                return;
            }
            kontekst_.Wiadomosc(tr("Brak komunikacji z rejestratorem"));
        },
        // Its end clears FczytaCzas, which the next visit's reads wait for: it runs out even when the page is
        // left.
        {.klepsydra = false, .bladWOknie = false, .konczySieZeStrona = false});
}

void TStronaCzasu::TimerCzasRejTimer() {
    // Hub time is counted in days, so one second is 1/SEKUND_NA_DOBE. While FczasCentr is 0, the
    // hub label keeps its "---".
    if (FczasCentr > 0) {
        FczasCentr += 1.0 / SEKUND_NA_DOBE;
        if (Widoczna()) {
            LabelCzasRejestratora->setText(CzasNaTekst(FczasCentr));
        }
    }
    LabelCzasKomputera->setText(CzasNaTekst(Teraz()));
}

void TStronaCzasu::SpeedButton4Click() {
    // A click while a write is still under way is ignored.
    if (FustawiaCzas.Wlaczona()) {
        return;
    }
    FustawiaCzas.Wlacz();
    LabelCzekajCzas->show();
    // The flow takes the PC's time itself, after the identity check and right before each attempt.
    kontekst_.Zlec(
        this,
        [](TFkomunikacja& kom, const TWybranyHub& hub) {
            return UstawZegarRejestratora(kom, hub.Adres(), hub.t, hub.DoSprawdzenia());
        },
        [this](TWynikZlecenia<TWynikZapisu> wynik) {
            // The busy state is cleared before any outcome is checked, so a failed job still
            // leaves the button usable.
            FustawiaCzas.Wylacz();
            LabelCzekajCzas->hide();
            const auto brakLacza = [this] { kontekst_.Wiadomosc(tr("Brak komunikacji z rejestratorem")); };
            if (!wynik.udane()) {
                return;
            }
            // The identity check is handed brakLacza; when it returns true, nothing more is done
            // here.
            if (kontekst_.TozsamoscNiepotwierdzona(wynik.wartosc, brakLacza)) {
                return;
            } else if (!wynik.wartosc.potwierdzony()) {
                brakLacza();
            } else {
                // After a confirmed write, the display starts again from the PC's time, and the
                // visit records the hub's time as the write reported it.
                FczasCentr = Teraz();
                kontekst_.Wizyta().zegarUstawiony = DataCzasDoQt(wynik.wartosc.czasRejestratora);
            }
        },
        {.klepsydra = true, .bladWOknie = true, .konczySieZeStrona = false});
}

void TStronaCzasu::Otworz() {
    // Opening the page by its own way in is the same as showing it.
    Pokaz();
}
