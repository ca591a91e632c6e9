#include "czas.h"
#include "obraz_svg.h"
#include "okno_kreatora.h"
#include "wyglad.h"

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

using namespace Wyglad;

void TFWizardNew::ZbudujUstawCzas(QWidget* s) {
    LabelRejCzas = NowyNaglowek(s, QStringLiteral("LabelRejCzas"));
    auto* obraz = new TObrazSvg(QStringLiteral(":/obrazy/czas.svg"), s);
    obraz->setObjectName(QStringLiteral("ImageZegar"));
    obraz->setGeometry(SzerokoscStrony - Margines - 200, 90, 200, 170);
    const int kolumna = Margines + 240;
    NowyTekst(s, QStringLiteral("Label42"), QStringLiteral("Czas komputera:"), Margines, 110);
    LabelCzasKomputera =
        NowyTekst(s, QStringLiteral("LabelCzasKomputera"), QStringLiteral("---"), kolumna, 110, 300);
    NowyTekst(s, QStringLiteral("Label43"), QStringLiteral("Czas rejestratora:"), Margines, 170);
    LabelCzasRejestratora =
        NowyTekst(s, QStringLiteral("LabelCzasRejestratora"), QStringLiteral("---"), kolumna, 170, 300);
    SpeedButton4 =
        NowyPrzycisk(s, QStringLiteral("SpeedButton4"),
                     QStringLiteral("Ustaw czas w rejestratorze zgodny z komputerem"), Margines, 280);
    LabelCzekajCzas = NowyTekst(s, QStringLiteral("LabelCzekajCzas"),
                                QStringLiteral("Proszę czekać trwa komunikacja ...."), Margines, 350);
    LabelCzekajCzas->hide();
    TimerCzytajCzasZCentralki = new QTimer(this);
    TimerCzytajCzasZCentralki->setObjectName(QStringLiteral("TimerCzytajCzasZCentralki"));
    TimerCzytajCzasZCentralki->setInterval(300);
    TimerCzasRej = new QTimer(this);
    TimerCzasRej->setObjectName(QStringLiteral("TimerCzasRej"));
    TimerCzasRej->setInterval(1000);
    connect(TimerCzytajCzasZCentralki, &QTimer::timeout, this, &TFWizardNew::TimerCzytajCzasZCentralkiTimer);
    connect(TimerCzasRej, &QTimer::timeout, this, &TFWizardNew::TimerCzasRejTimer);
    connect(SpeedButton4, &QPushButton::clicked, this, &TFWizardNew::SpeedButton4Click);

    NoweLinkiDolu(s, LabelwsteczCzas, QStringLiteral("LabelwsteczCzas"), QStringLiteral("< Wstecz"),
                  LabelDalejCzas, QStringLiteral("LabelDalejCzas"), QStringLiteral("Dalej >"));
    connect(LabelwsteczCzas, &TEtykietaLink::clicked, this, &TFWizardNew::LabelwsteczCzujnikiClick);
    connect(LabelDalejCzas, &TEtykietaLink::clicked, this, &TFWizardNew::Label35Click);
}

namespace {
// The long time format without its time-zone name: the hub's clock carries no zone, and the system's
// default date-time text shows none.
QString FormatCzasuDlugi(const QLocale& l) {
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

void TFWizardNew::TimerCzytajCzasZCentralkiTimer() {
    TimerCzytajCzasZCentralki->stop();
    // Leaving the page ends the retries; a read still on the link will restart the timer if it fails here.
    if (FczytaCzas || AktualnaStrona() != QLatin1String("USTAWCZAS")) {
        return;
    }
    FczytaCzas = true;
    TFkomunikacja* kom = &Fkom;
    const uint8_t adres = hub.Adres();
    const TParamTrans trans = hub.t;
    Flacze->Zlec(
        [kom, adres, trans] {
            TOdczytCzasu odczyt;
            odczyt.kod = kom->OdczytajCzasCentralkiRadiowejPonow(odczyt.czas, adres, trans);
            return odczyt;
        },
        this,
        [this](TWynikZlecenia<TOdczytCzasu> wynik) {
            FczytaCzas = false;
            if (wynik.udane() && wynik.wartosc.kod == KOD_OK) {
                FczasCentr = wynik.wartosc.czas;
            } else if (AktualnaStrona() == QLatin1String("USTAWCZAS")) {
                TimerCzytajCzasZCentralki->start();
            }
        });
}

void TFWizardNew::TimerCzasRejTimer() {
    if (FczasCentr > 0) {
        FczasCentr += 1.0 / SEKUND_NA_DOBE;
        if (AktualnaStrona() == QLatin1String("USTAWCZAS")) {
            LabelCzasRejestratora->setText(CzasNaTekst(FczasCentr));
        }
    }
    LabelCzasKomputera->setText(CzasNaTekst(Teraz()));
}

void TFWizardNew::SpeedButton4Click() {
    if (FustawiaCzas) {
        return;
    }
    FustawiaCzas = true;
    LabelCzekajCzas->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TFkomunikacja* kom = &Fkom;
    const uint8_t adres = hub.Adres();
    const TParamTrans trans = hub.t;
    const TWybranyRejestrator wybrany = WybranyRejestrator();
    Flacze->Zlec(
        [kom, adres, trans, wybrany] { return UstawZegarRejestratora(*kom, adres, trans, Teraz(), wybrany); },
        this,
        [this](TWynikZlecenia<TWynikZapisu> wynik) {
            FustawiaCzas = false;
            QApplication::restoreOverrideCursor();
            LabelCzekajCzas->hide();
            if (!wynik.udane()) {
                QMessageBox::critical(this, QApplication::applicationName(), wynik.blad);
            } else if (wynik.wartosc.etap == TEtapZapisu::InnyRejestrator) {
                InnyRejestrator();
            } else if (!wynik.wartosc.potwierdzony()) {
                QMessageBox(QMessageBox::NoIcon, QApplication::applicationName(),
                            QStringLiteral("Brak komunikacji z rejestratorem"), QMessageBox::Ok, this)
                    .exec();
            } else {
                FczasCentr = Teraz();
            }
        });
}
