#include "obrazsvg.h"
#include "uWizardNew.h"
#include "wyglad.h"

#include <QLabel>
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
    LabelCzasKomputera = NowyTekst(s, QStringLiteral("LabelCzasKomputera"), QStringLiteral("---"), kolumna, 110, 300);
    NowyTekst(s, QStringLiteral("Label43"), QStringLiteral("Czas rejestratora:"), Margines, 170);
    LabelCzasRejestratora =
        NowyTekst(s, QStringLiteral("LabelCzasRejestratora"), QStringLiteral("---"), kolumna, 170, 300);
    SpeedButton4 = NowyPrzycisk(s, QStringLiteral("SpeedButton4"),
                                QStringLiteral("Ustaw czas w rejestratorze zgodny z komputerem"), Margines, 280);
    LabelCzekajCzas = NowyTekst(s, QStringLiteral("LabelCzekajCzas"), QStringLiteral("Proszę czekać trwa komunikacja ...."),
                                Margines, 350);
    LabelCzekajCzas->hide();
    TimerCzytajCzasZCentralki = new QTimer(this);
    TimerCzytajCzasZCentralki->setObjectName(QStringLiteral("TimerCzytajCzasZCentralki"));
    TimerCzytajCzasZCentralki->setInterval(300);
    TimerCzasRej = new QTimer(this);
    TimerCzasRej->setObjectName(QStringLiteral("TimerCzasRej"));
    TimerCzasRej->setInterval(1000);

    NoweLinkiDolu(s, LabelwsteczCzas, QStringLiteral("LabelwsteczCzas"), QStringLiteral("< Wstecz"), LabelDalejCzas,
                  QStringLiteral("LabelDalejCzas"), QStringLiteral("Dalej >"));
    connect(LabelwsteczCzas, &TEtykietaLink::clicked, this, &TFWizardNew::LabelwsteczCzujnikiClick);
    connect(LabelDalejCzas, &TEtykietaLink::clicked, this, &TFWizardNew::Label35Click);
}
