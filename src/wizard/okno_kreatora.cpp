#include "okno_kreatora.h"

#include "kontekst_kreatora.h"
#include "obraz_svg.h"
#include "straz_klikniec.h"
#include "strona_czas.h"
#include "strona_czujniki.h"
#include "strona_diagnozy.h"
#include "strona_funkcje.h"
#include "strona_koncowa.h"
#include "strona_odbioru.h"
#include "strona_parowania.h"
#include "strona_polaczenia.h"
#include "strona_pomiaru.h"
#include "strona_siec.h"
#include "strona_start.h"
#include "strona_wlaczania.h"
#include "strona_wyboru_centrali.h"
#include "strona_wyboru_polaczenia.h"
#include "wyglad.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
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

// The window's side of the context: navigation, closing and the parent of the boxes are the window's.
class TFWizardNew::TKontekstOkna : public TKontekstKreatora {
  public:
    TKontekstOkna(TFkomunikacja& kom, TFWizardNew& okno) : TKontekstKreatora(kom, &okno), okno_(okno) {}

    void Pokaz(TStrona strona) override { okno_.Pokaz(strona); }
    TStrona Aktualna() const override { return okno_.Aktualna(); }
    void Zamknij() override { okno_.close(); }
    QWidget* Okno() override { return &okno_; }

  private:
    TFWizardNew& okno_;
};

TFWizardNew::TFWizardNew(TFkomunikacja& kom, QWidget* rodzic)
    : QDialog(rodzic, Qt::Dialog | Qt::FramelessWindowHint), kontekst_(new TKontekstOkna(kom, *this)) {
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

    // The closing hooks run in this order: the pairing page, which waits for the hub, comes after the pages
    // whose jobs it would wait behind.
    TKontekstKreatora& k = *kontekst_;
    Strony->addWidget(new TStronaStartu(k));
    Strony->addWidget(new TStronaWyboruPolaczenia(k));
    Strony->addWidget(new TStronaPolaczenia(k, TStrona::USB));
    Strony->addWidget(new TStronaPolaczenia(k, TStrona::LAN));
    Strony->addWidget(new TStronaPolaczenia(k, TStrona::WIFI));
    Strony->addWidget(new TStronaKoncowa(k));
    Strony->addWidget(new TStronaSieci(k));
    Strony->addWidget(new TStronaWyboruCentrali(k, TStrona::WYBORCENTRALILAN));
    Strony->addWidget(new TStronaFunkcji(k));
    Strony->addWidget(new TStronaCzujnikow(k));
    Strony->addWidget(new TStronaWlaczania(k));
    Strony->addWidget(new TStronaParowania(k));
    Strony->addWidget(new TStronaCzasu(k));
    Strony->addWidget(new TStronaWyboruCentrali(k, TStrona::WYBORCENTRALIUSB));
    Strony->addWidget(new TStronaPomiaru(k));
    Strony->addWidget(new TStronaOdbioru(k));
    Strony->addWidget(new TStronaDiagnozy(k));

    new TStrazKlikniec(this, Strony);
}

TFWizardNew::~TFWizardNew() {
    for (int i = 0; i < Strony->count(); ++i) {
        StronaNr(i)->Porzuc();
    }
    // The link thread may still be inside a job; it ends before the pages go.
    delete kontekst_;
    kontekst_ = nullptr;
}

TStronaKreatora* TFWizardNew::StronaNr(int i) const {
    return static_cast<TStronaKreatora*>(Strony->widget(i));
}

void TFWizardNew::Pokaz(TStrona strona) {
    for (int i = 0; i < Strony->count(); ++i) {
        TStronaKreatora* nowa = StronaNr(i);
        if (nowa->Strona() != strona) {
            continue;
        }
        auto* dotychczasowa = static_cast<TStronaKreatora*>(Strony->currentWidget());
        if (dotychczasowa == nowa) {
            return;
        }
        Strony->setCurrentIndex(i);
        if (dotychczasowa) {
            dotychczasowa->Wyjdz();
        }
        nowa->Wejdz();
        return;
    }
}

TStrona TFWizardNew::Aktualna() const {
    return static_cast<const TStronaKreatora*>(Strony->currentWidget())->Strona();
}

QString TFWizardNew::AktualnaStrona() const {
    return NazwaStrony(Aktualna());
}

void TFWizardNew::FormShow() {
    // A Wayland client cannot place its window: there the compositor does.
    const QScreen* ekran = screen();
    if (ekran && !QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        move(ekran->availableGeometry().center() - rect().center());
    }
    Pokaz(TStrona::START_PLUS);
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
    for (int i = 0; i < Strony->count(); ++i) {
        StronaNr(i)->Porzuc();
    }
    for (int i = 0; i < Strony->count(); ++i) {
        StronaNr(i)->PrzyZamknieciu();
    }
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

int UruchomKreator(TFkomunikacja& kom) {
    TFWizardNew okno(kom);
    emit okno.Kontekst().PortyPotrzebne();
    return okno.exec();
}
