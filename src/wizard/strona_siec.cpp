#include "uWizardNew.h"
#include "wyglad.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace Wyglad;

namespace {
constexpr int SzerokoscOktetu = 58;
constexpr int OdstepOktetow = 12;
} // namespace

// A row of four octet edits in the address group, after its caption.
static void NowyWierszAdresu(QGroupBox* g, QLabel*& opis, const QString& nazwaOpisu, const QString& tekst, int y,
                             TIntEdit* (&edycje)[4], const QString (&nazwy)[4]) {
    opis = NowyTekst(g, nazwaOpisu, tekst, 16, y, 0, 24, KolorLinku);
    for (int i = 0; i < 4; ++i) {
        edycje[i] = new TIntEdit(0, 255, 1, g);
        edycje[i]->setObjectName(nazwy[i]);
        edycje[i]->setFont(CzcionkaZwykla(19));
        edycje[i]->setAlignment(Qt::AlignCenter);
        edycje[i]->setGeometry(230 + i * (SzerokoscOktetu + OdstepOktetow), y, SzerokoscOktetu, 32);
    }
}

void TFWizardNew::ZbudujUstawSiecCloud(QWidget* s) {
    Label166 = NowyNaglowek(s, QStringLiteral("Label166"));
    NowyTekst(s, QStringLiteral("Label157"), QStringLiteral("Ustaw parametry radia i sieci Ethernet"), Margines, 46);

    RadioButton1 = new QRadioButton(s);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(s);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    // Both can be clear (a record with an unknown mode), which an exclusive pair would not allow.
    RadioButton1->setAutoExclusive(false);
    RadioButton2->setAutoExclusive(false);
    Label158 = NowyLink(s, QStringLiteral("Label158"), QStringLiteral("Uzyskaj adres IP automatycznie"), Margines + 30, 96);
    Label159 = NowyLink(s, QStringLiteral("Label159"), QStringLiteral("Użyj następującego adresu IP"), Margines + 30, 134);
    for (auto [przycisk, etykieta] : {std::pair{RadioButton1, Label158}, std::pair{RadioButton2, Label159}}) {
        etykieta->UstawKolor(KolorTekstu);
        przycisk->setGeometry(Margines, etykieta->y() + (etykieta->height() - 20) / 2, 22, 20);
    }

    GroupBox2 = new QGroupBox(s);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setGeometry(Margines, 176, 540, 160);
    GroupBox2->setStyleSheet(QStringLiteral("QGroupBox { border: 1px solid rgb(200,208,218); }"));
    TIntEdit* ip[4];
    TIntEdit* maska[4];
    TIntEdit* brama[4];
    NowyWierszAdresu(GroupBox2, Label160, QStringLiteral("Label160"), QStringLiteral("Adres IP:"), 14, ip,
                     {QStringLiteral("IntEdit3"), QStringLiteral("IntEdit5"), QStringLiteral("IntEdit18"),
                      QStringLiteral("IntEdit19")});
    NowyWierszAdresu(GroupBox2, Label161, QStringLiteral("Label161"), QStringLiteral("Maska podsieci:"), 62, maska,
                     {QStringLiteral("IntEdit20"), QStringLiteral("IntEdit21"), QStringLiteral("IntEdit22"),
                      QStringLiteral("IntEdit23")});
    NowyWierszAdresu(GroupBox2, Label162, QStringLiteral("Label162"), QStringLiteral("Brama domyślna:"), 110, brama,
                     {QStringLiteral("IntEdit24"), QStringLiteral("IntEdit25"), QStringLiteral("IntEdit26"),
                      QStringLiteral("IntEdit27")});
    IntEdit3 = ip[0], IntEdit5 = ip[1], IntEdit18 = ip[2], IntEdit19 = ip[3];
    IntEdit20 = maska[0], IntEdit21 = maska[1], IntEdit22 = maska[2], IntEdit23 = maska[3];
    IntEdit24 = brama[0], IntEdit25 = brama[1], IntEdit26 = brama[2], IntEdit27 = brama[3];

    auto* pan = NowyTekst(s, QStringLiteral("Label163"), QStringLiteral("Radio PAN ID:"), Margines + 16, 352);
    IntEditPanId = new TIntEdit(1, 16, 1, s);
    IntEditPanId->setObjectName(QStringLiteral("IntEditPanId"));
    IntEditPanId->setFont(CzcionkaZwykla(19));
    IntEditPanId->setAlignment(Qt::AlignCenter);
    IntEditPanId->setGeometry(Margines + 230, pan->y() + (pan->height() - 32) / 2, SzerokoscOktetu, 32);

    SpeedButton5 = NowyPrzycisk(s, QStringLiteral("SpeedButton5"), QStringLiteral("Sprawdź połączenie sieciowe"), 0, 176);
    SpeedButton5->move(SzerokoscStrony - Margines - SpeedButton5->width(), 176);
    NowyTekst(s, QStringLiteral("Label164"),
              QStringLiteral("* UWAGA! Powyższe dane należy uzyskać od administratora sieci lokalnej"), Margines, 420,
              0, 17, KolorBledu);

    NoweLinkiDolu(s, Label18, QStringLiteral("Label18"), QStringLiteral("< Wstecz"), Label165, QStringLiteral("Label165"),
                  QStringLiteral("Dalej >"));
    connect(Label18, &TEtykietaLink::clicked, this, &TFWizardNew::Label18Click);
}

void TFWizardNew::UstawParametrySiecioweCloud() {
    // Filling the page from FUstawieniaLAN comes with the network settings work.
}
