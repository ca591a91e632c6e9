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
    ZbudujEkranCzujniki(NowaStrona(QStringLiteral("EKRANCZUJNIKI")));
    ZbudujWlaczCzujniki(NowaStrona(QStringLiteral("WLACZCZUJNIKI")));
    ZbudujDodajCzujniki(NowaStrona(QStringLiteral("DODAJCZUJNIKI")));
    Strony->addWidget(czas = new TStronaCzasu(*this));
    Strony->addWidget(wyborUSB = new TStronaWyboruCentrali(*this, false));

    new TStrazKlikniec(this, Strony);

    PrzebiegListy = [this](uint8_t adres, const TParamTrans& trans, const std::atomic<bool>& przerwij,
                           const std::function<void(const TPostepListy&)>& postep) {
        return OdczytajListeCzujnikow(Fkom, adres, trans, &przerwij, postep);
    };
}

TFWizardNew::~TFWizardNew() {
    PrzerwijListeCzujnikow();
    // The link thread may still be inside a job that reads this window's members.
    delete Flacze;
    Flacze = nullptr;
}

QWidget* TFWizardNew::NowaStrona(const QString& nazwa) {
    auto* s = new QWidget;
    s->setObjectName(nazwa);
    Strony->addWidget(s);
    return s;
}

void TFWizardNew::PokazStrone(const QString& nazwa) {
    for (int i = 0; i < Strony->count(); ++i) {
        if (Strony->widget(i)->objectName() == nazwa) {
            Strony->setCurrentIndex(i);
            break;
        }
    }
    if (FczekaNaListe && AktualnaStrona() != QLatin1String("EKRANCZUJNIKI")) {
        PrzerwijListeCzujnikow();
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
    PrzerwijListeCzujnikow();
    ZakonczParowaniePrzyZamknieciu();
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
    for (QLabel* l : {LabelRejCzujniki, LabelRejWlacz}) {
        l->setText(naglowek);
    }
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

void TFWizardNew::WrocDoPolaczeniaUSB() {
    czas->Zatrzymaj();
    wyborPolaczenia->PokazUSBiSzukaj();
}

void TFWizardNew::Label30Click() {
    PokazStrone(QStringLiteral("WYBORFUNKCJI"));
}

void TFWizardNew::Label35Click() {
    PokazStrone(QStringLiteral("EKRANKONCOWY"));
    czas->Zatrzymaj();
}

void TFWizardNew::PokazListeCzujnikow() {
    PokazStrone(QStringLiteral("EKRANCZUJNIKI"));
    // The grid starts empty and fills as the pass reads, so a row removed meanwhile never lingers; a pass
    // repeated after a failed one updates the rows in place.
    memczujniki->Wypelnij({});
    FpokazaneCzujniki.clear();
    Labeltrwaodczyt->show();
    if (!FczekaNaListe) {
        FczekaNaListe = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ZlecPrzebiegListy(NastepnePokolenieListy());
}

void TFWizardNew::ZlecPrzebiegListy(int pokolenie) {
    const uint8_t adres = hub.Adres();
    const TParamTrans trans = hub.t;
    TWatekLacza* lacze = Flacze;
    const auto postep = [this, lacze, pokolenie](const TPostepListy& p) {
        lacze->Przekaz(this, [this, pokolenie, p] {
            if (pokolenie == FpokolenieListy) {
                PokazPostepListy(p);
            }
        });
    };
    Flacze->Zlec([przebieg = PrzebiegListy, adres, trans, przerwij = FprzerwijPrzebieg,
                  postep] { return przebieg(adres, trans, *przerwij, postep); },
                 this,
                 [this, pokolenie](TWynikZlecenia<TPrzebiegListy> wynik) {
                     if (pokolenie != FpokolenieListy) {
                         return;
                     }
                     if (wynik.udane()) {
                         WypelnijListeCzujnikow(wynik.wartosc);
                     }
                     if (wynik.udane() && wynik.wartosc.udany) {
                         ZakonczCzekanieNaListe();
                     } else {
                         ZlecPrzebiegListy(pokolenie);
                     }
                 });
}

int TFWizardNew::NastepnePokolenieListy() {
    FprzerwijPrzebieg->store(true);
    FprzerwijPrzebieg = std::make_shared<std::atomic<bool>>(false);
    return ++FpokolenieListy;
}

void TFWizardNew::PrzerwijListeCzujnikow() {
    NastepnePokolenieListy();
    ZakonczCzekanieNaListe();
}

void TFWizardNew::ZakonczCzekanieNaListe() {
    if (Labeltrwaodczyt) {
        Labeltrwaodczyt->hide();
    }
    if (FczekaNaListe) {
        FczekaNaListe = false;
        QApplication::restoreOverrideCursor();
    }
}

int UruchomKreator(TFkomunikacja& kom) {
    TFWizardNew okno(kom);
    okno.wyborPolaczenia->PodajPorty();
    return okno.exec();
}
