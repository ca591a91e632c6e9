#include "pytanie.h"

#include "wyglad_dialogu.h"

#include <QLabel>
#include <QPushButton>

TUkladPytania UlozPytanie(QSize etykieta, QSize tak, QSize nie) {
    TUkladPytania u;
    int szerokosc = etykieta.width() + 20;
    if (szerokosc < 2 * tak.width() + 20) {
        szerokosc = 2 * tak.width() + 20;
    }
    u.wysokoscKlienta = etykieta.height() + tak.height() + 30;
    u.tak.setX((szerokosc - 2 * tak.width() - 5) / 2);
    u.nie.setX(u.tak.x() + nie.width() + 5);
    // The box is re-fitted so that the button pair stands in its middle.
    u.szerokosc = 2 * u.tak.x() + 2 * tak.width() + 6;
    u.etykieta.setX((u.szerokosc - etykieta.width()) / 2);
    u.tak.setY(u.wysokoscKlienta - tak.height() - 5);
    u.nie.setY(u.tak.y());
    u.etykieta.setY((u.wysokoscKlienta - u.tak.y()) / 2);
    return u;
}

TFMyMessageDLG::TFMyMessageDLG(QWidget* rodzic)
    : QDialog(rodzic, FlagiOknaDialogu()), Label1(new QLabel(this)),
      Button1(new QPushButton(tr("Tak"), this)), button2(new QPushButton(tr("Nie"), this)) {
    setObjectName(QStringLiteral("TFMyMessageDLG"));
    resize(394, 137);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(CzcionkaDialogu());
    Button1->setObjectName(QStringLiteral("Button1"));
    button2->setObjectName(QStringLiteral("button2"));
    for (QPushButton* b : {Button1, button2}) {
        b->setFont(CzcionkaDialogu());
        b->setFixedSize(75, 25);
        // A mouse press that slips off "Tak" must not leave it focused for Enter.
        b->setFocusPolicy(Qt::TabFocus);
    }
    // Every question leads to a write: Enter answers "Nie" unless the operator moved to "Tak" (Tab or an
    // arrow), which as an auto-default button then takes Enter while it has the focus.
    button2->setDefault(true);
    button2->setFocus();
    connect(Button1, &QPushButton::clicked, this, [this] {
        wynik = ODPOWIEDZ_TAK;
        accept();
    });
    connect(button2, &QPushButton::clicked, this, [this] {
        wynik = ODPOWIEDZ_NIE;
        reject();
    });
}

void TFMyMessageDLG::UstawTekst(const QString& tekst) {
    Label1->setText(tekst);
    Label1->adjustSize();
    uklad_ = UlozPytanie(Label1->size(), Button1->size(), button2->size());
    winId();
    DopasujDoRamki(this, uklad_.szerokosc, uklad_.wysokoscKlienta);
    Label1->move(uklad_.etykieta);
    Button1->move(uklad_.tak);
    button2->move(uklad_.nie);
}

void TFMyMessageDLG::showEvent(QShowEvent* e) {
    button2->setFocus();
    DopasujDoRamki(this, uklad_.szerokosc, uklad_.wysokoscKlienta);
    WysrodkujNaEkranie(this);
    QDialog::showEvent(e);
}

uint16_t ZadajPytanie(const QString& tekst, int, int, int) {
    TFMyMessageDLG okno;
    okno.setWindowTitle(QStringLiteral("VELTRA-SOFT"));
    okno.UstawTekst(tekst);
    okno.exec();
    return okno.wynik;
}
