#include "obraz_svg.h"
#include "okno_kreatora.h"
#include "wyglad.h"

#include <QLabel>

using namespace Wyglad;

void TFWizardNew::ZbudujStartPlus(QWidget* s) {
    auto* obraz = new TObrazSvg(QStringLiteral(":/obrazy/rejestrator.svg"), s);
    obraz->setObjectName(QStringLiteral("ImageRejestrator"));
    obraz->setGeometry(Margines, 110, 260, 260);
    NowyTekst(s, QStringLiteral("Label1"), QStringLiteral("Witamy w konfiguratorze Veltra Config Tool"), 340,
              160, SzerokoscStrony - 340 - Margines);
    NowyTekst(s, QStringLiteral("Label2"), QStringLiteral("Przeprowadzimy Cię przez proces konfiguracji "),
              340, 230);
    NowyTekst(s, QStringLiteral("Label3"), QStringLiteral("rejestratora VELTRA"), 340, 264);
    NoweLinkiDolu(s, Label4, QStringLiteral("Label4"), QStringLiteral("Zamknij"), Label5,
                  QStringLiteral("Label5"), QStringLiteral("Dalej >"));
    connect(Label4, &TEtykietaLink::clicked, this, &TFWizardNew::Label4Click);
    connect(Label5, &TEtykietaLink::clicked, this, &TFWizardNew::Label5Click);
}

void TFWizardNew::ZbudujPlusPodlaczenia(QWidget* s) {
    NowyTekst(s, QStringLiteral("Label9"),
              QStringLiteral("Wybierz sposób podłączenia rejestratora VELTRA z komputerem"), Margines, 50);
    // The Wi-Fi tile is hidden, so the two shown tiles stand as a centred pair.
    const int odstep = 60;
    const int lewy = (SzerokoscStrony - 2 * SzerokoscKafla - odstep) / 2;
    Image3 = NowyKafel(s, QStringLiteral("Image3"), QStringLiteral(":/obrazy/usb.svg"),
                       QStringLiteral("Kabel USB"), lewy);
    Image4 = NowyKafel(s, QStringLiteral("Image4"), QStringLiteral(":/obrazy/lan.svg"),
                       QStringLiteral("Kabel LAN"), lewy + SzerokoscKafla + odstep);
    ImageWifi = NowyKafel(s, QStringLiteral("ImageWifi"), QStringLiteral(":/obrazy/wifi.svg"),
                          QStringLiteral("Sieć WIFI"), lewy + 2 * (SzerokoscKafla + odstep), &LabelWifi);
    ImageWifi->hide();
    LabelWifi->hide();
    ImageWybranePolaczenie = NowyZnacznik(Image3, QStringLiteral("ImageWybranePolaczenie"));
    for (TKafel* k : {Image3, Image4, ImageWifi}) {
        connect(k, &TKafel::clicked, this, [this, k] { Image3Click(k); });
    }
    NoweLinkiDolu(s, Label10, QStringLiteral("Label10"), QStringLiteral("Zamknij"), Label11,
                  QStringLiteral("Label11"), QStringLiteral("Dalej >"));
    connect(Label10, &TEtykietaLink::clicked, this, &TFWizardNew::Label10Click);
    connect(Label11, &TEtykietaLink::clicked, this, &TFWizardNew::Label11Click);
}

void TFWizardNew::Label4Click() {
    close();
}

void TFWizardNew::Label10Click() {
    close();
}
