#include "okno_kreatora.h"

#include "komunikat.h"
#include "obraz_svg.h"
#include "straz_klikniec.h"
#include "wyglad.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QStackedWidget>
#include <QSvgRenderer>
#include <QTimer>
#include <QWindow>

#include <utility>

// A static library's resources must be registered by name, outside any namespace.
static void ZaladujObrazy() {
    Q_INIT_RESOURCE(obrazy);
}

TFWizardNew::TFWizardNew(TFkomunikacja& kom, QWidget* rodzic)
    : QDialog(rodzic, Qt::Dialog | Qt::FramelessWindowHint), Fkom(kom), Flacze(new TWatekLacza(this)) {
    ZaladujObrazy();
    setWindowTitle(QStringLiteral("Veltra Config Tool v1.0"));
    setFixedSize(Wyglad::SzerokoscOkna, Wyglad::WysokoscOkna);
    QPalette p = palette();
    p.setColor(QPalette::Window, Wyglad::KolorOkna);
    setPalette(p);

    Ftlo = QPixmap(size());
    Ftlo.fill(Wyglad::KolorOkna);
    QPainter malarz(&Ftlo);
    QSvgRenderer(QStringLiteral(":/obrazy/tlo.svg")).render(&malarz, QRectF(Ftlo.rect()));
    malarz.end();

    LabelTytul = new QLabel(QStringLiteral("Veltra Config Tool v1.0"), this);
    LabelTytul->setObjectName(QStringLiteral("LabelTytul"));
    LabelTytul->setFont(Wyglad::CzcionkaLekka(19, true));
    QPalette pt = LabelTytul->palette();
    pt.setColor(QPalette::WindowText, Wyglad::Bialy);
    LabelTytul->setPalette(pt);
    LabelTytul->setAttribute(Qt::WA_TransparentForMouseEvents);
    LabelTytul->adjustSize();
    LabelTytul->move(20, (Wyglad::WysokoscTytulu - LabelTytul->height()) / 2);

    Strony = new QStackedWidget(this);
    Strony->setObjectName(QStringLiteral("Strony"));
    Strony->setGeometry(0, Wyglad::WysokoscTytulu, Wyglad::SzerokoscStrony, Wyglad::WysokoscStrony);

    Strony->addWidget(start = new TStronaStartu(*this));
    Strony->addWidget(wyborPolaczenia = new TStronaWyboruPolaczenia(*this));
    Strony->addWidget(usb = new TStronaPolaczenia(*this, QStringLiteral("USB")));
    Strony->addWidget(lan = new TStronaPolaczenia(*this, QStringLiteral("LAN")));
    Strony->addWidget(wifi = new TStronaPolaczenia(*this, QStringLiteral("WIFI")));
    Strony->addWidget(koncowa = new TStronaKoncowa(*this));
    Strony->addWidget(siec = new TStronaSieci(*this));
    Strony->addWidget(wyborLAN = new TStronaWyboruCentrali(*this, true));
    Strony->addWidget(funkcje = new TStronaFunkcji(*this));
    Strony->addWidget(czujniki = new TStronaCzujnikow(*this));
    Strony->addWidget(wlaczanie = new TStronaWlaczania(*this));
    Strony->addWidget(parowanie = new TStronaParowania(*this));
    Strony->addWidget(czas = new TStronaCzasu(*this));
    Strony->addWidget(wyborUSB = new TStronaWyboruCentrali(*this, false));

    new TStrazKlikniec(this, Strony);
}

TFWizardNew::~TFWizardNew() {
    czujniki->PrzerwijListe();
    siec->PrzerwijCzekanie();
    // The link thread may still be inside a job that reads this window's members.
    delete Flacze;
    Flacze = nullptr;
}

void TFWizardNew::PokazStrone(const QString& nazwa) {
    for (int i = 0; i < Strony->count(); ++i) {
        if (Strony->widget(i)->objectName() == nazwa) {
            Strony->setCurrentIndex(i);
            break;
        }
    }
    if (czujniki->CzekaNaListe() && AktualnaStrona() != QLatin1String("EKRANCZUJNIKI")) {
        czujniki->PrzerwijListe();
    }
}

QString TFWizardNew::AktualnaStrona() const {
    return Strony->currentWidget() ? Strony->currentWidget()->objectName() : QString();
}

void TFWizardNew::FormShow() {
    // A Wayland client cannot place its window: there the compositor does.
    const QScreen* ekran = screen();
    if (ekran && !QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        move(ekran->availableGeometry().center() - rect().center());
    }
    PokazStrone(QStringLiteral("START_PLUS"));
}

void TFWizardNew::FormCloseQuery(bool& CanClose) {
    CanClose = true;
}

void TFWizardNew::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!e->spontaneous()) {
        FormShow();
    }
}

void TFWizardNew::closeEvent(QCloseEvent* e) {
    bool CanClose = false;
    FormCloseQuery(CanClose);
    if (!CanClose) {
        e->ignore();
        return;
    }
    czujniki->PrzerwijListe();
    // Before the end of a search, which waits for its own job behind the wait for a restarted hub.
    siec->PrzerwijCzekanie();
    parowanie->ZakonczParowaniePrzyZamknieciu();
    QDialog::closeEvent(e);
}

// The wizard is a dialog, but no key closes it and no key presses a button the operator did not aim at.
void TFWizardNew::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Enter:
    case Qt::Key_Return:
        e->accept();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

void TFWizardNew::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, Ftlo);
}

void TFWizardNew::mousePressEvent(QMouseEvent* e) {
    const bool naPasku = e->button() == Qt::LeftButton && e->position().y() < Wyglad::WysokoscTytulu;
    // The window system's own move works on Wayland and X11; by hand only where it has none (offscreen).
    FprzeciaganieOkna = naPasku && !(windowHandle() && windowHandle()->startSystemMove());
    if (FprzeciaganieOkna) {
        FpunktChwytu = e->globalPosition().toPoint() - pos();
    }
    QDialog::mousePressEvent(e);
}

void TFWizardNew::mouseMoveEvent(QMouseEvent* e) {
    if (FprzeciaganieOkna && (e->buttons() & Qt::LeftButton)) {
        move(e->globalPosition().toPoint() - FpunktChwytu);
    }
    QDialog::mouseMoveEvent(e);
}

void TFWizardNew::mouseReleaseEvent(QMouseEvent* e) {
    FprzeciaganieOkna = false;
    QDialog::mouseReleaseEvent(e);
}

void TFWizardNew::EkranWyboruFunkcji() {
    // The field holds the serial number's 32 bits as an Integer; shown unsigned, as the choice lists show it.
    const QString naglowek = hub.Naglowek();
    siec->UstawNaglowek(naglowek);
    funkcje->UstawNaglowek(naglowek);
    czujniki->UstawNaglowek(naglowek);
    wlaczanie->UstawNaglowek(naglowek);
    czas->UstawNaglowek(naglowek);
    PokazStrone(QStringLiteral("WYBORFUNKCJI"));
}

TWybranyRejestrator TFWizardNew::WybranyRejestrator() const {
    return hub.DoSprawdzenia();
}

void TFWizardNew::InnyRejestrator() {
    PokazKomunikat(
        QStringLiteral("UWAGA! Podłączono inny rejestrator niż wybrany. Nic nie zostało zapisane."));
    WrocDoPolaczeniaUSB();
}

bool TFWizardNew::TozsamoscNiepotwierdzona(const TWynikZapisu& wynik,
                                           const std::function<void()>& pokazBrakLacza) {
    // A silent hub may be the chosen one, busy or unplugged for a moment: the operator may try again here.
    if (wynik.etap == TEtapZapisu::BrakOdpowiedzi) {
        pokazBrakLacza();
        return true;
    }
    if (wynik.etap != TEtapZapisu::InnyRejestrator) {
        return false;
    }
    if (wynik.wyslany) {
        pokazBrakLacza();
        WrocDoPolaczeniaUSB();
    } else {
        InnyRejestrator();
    }
    return true;
}

void TFWizardNew::WrocDoPolaczeniaUSB() {
    czas->Zatrzymaj();
    wyborPolaczenia->PokazUSBiSzukaj();
}

void TFWizardNew::Label35Click() {
    PokazStrone(QStringLiteral("EKRANKONCOWY"));
    czas->Zatrzymaj();
}

void TFWizardNew::LabelwsteczCzujnikiClick() {
    PokazStrone(QStringLiteral("WYBORFUNKCJI"));
    czas->Zatrzymaj();
}

int UruchomKreator(TFkomunikacja& kom) {
    TFWizardNew okno(kom);
    okno.wyborPolaczenia->PodajPorty();
    return okno.exec();
}
