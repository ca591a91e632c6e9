/*
 * Lays out and shows a modal information box holding one message and an "OK" button. UlozKomunikat
 * computes the box width, client height and widget positions from the label and button sizes.
 * UstawTekst sizes the label to the text, stores that layout in uklad_ and applies it, and
 * showEvent fits and centres the box again from uklad_. Therefore UstawTekst must run before the
 * box is shown.
 */
#include "komunikat.h"

#include "wyglad_dialogu.h"

#include <QLabel>
#include <QPushButton>

TUkladKomunikatu UlozKomunikat(QSize etykieta, QSize przycisk) {
    TUkladKomunikatu u;
    u.szerokosc = etykieta.width() + 20;
    // A label narrower than the button widens the box to the button width plus 10.
    if (u.szerokosc < przycisk.width() + 10) {
        u.szerokosc = przycisk.width() + 10;
    }
    u.wysokoscKlienta = etykieta.height() + przycisk.height() + 30;
    u.przycisk.setX((u.szerokosc - przycisk.width()) / 2);
    u.etykieta.setX((u.szerokosc - etykieta.width()) / 2);
    u.przycisk.setY(u.wysokoscKlienta - przycisk.height() - 5);
    // Label 100x20 and button 75x25 give width 120, client height 75, button at (22,45), label at
    // (10,15).
    u.etykieta.setY((u.wysokoscKlienta - u.przycisk.y()) / 2);
    return u;
}

TMymessageDlg::TMymessageDlg(QWidget* rodzic)
    : QDialog(rodzic, FlagiOknaDialogu()), Label1(new QLabel(this)),
      Button1(new QPushButton(QStringLiteral("OK"), this)) {
    setObjectName(QStringLiteral("TMymessageDlg"));
    resize(286, 92);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(CzcionkaDialogu());
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setFont(CzcionkaDialogu());
    Button1->setFixedSize(75, 25);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

void TMymessageDlg::UstawTekst(const QString& tekst) {
    Label1->setText(tekst);
    Label1->adjustSize();
    uklad_ = UlozKomunikat(Label1->size(), Button1->size());
    // Creates the native window before the frame is fitted.
    winId();
    DopasujDoRamki(this, uklad_.szerokosc, uklad_.wysokoscKlienta);
    Button1->move(uklad_.przycisk);
    Label1->move(uklad_.etykieta);
}

void TMymessageDlg::showEvent(QShowEvent* e) {
    DopasujDoRamki(this, uklad_.szerokosc, uklad_.wysokoscKlienta);
    WysrodkujNaEkranie(this);
    QDialog::showEvent(e);
}

void PokazKomunikat(const QString& tekst) {
    TMymessageDlg okno;
    okno.setWindowTitle(QStringLiteral("Veltra soft"));
    okno.UstawTekst(tekst);
    okno.exec();
}
