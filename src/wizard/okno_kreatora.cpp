#include "okno_kreatora.h"

#include "etykieta_link.h"
#include "kafel.h"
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
#include "szukanie_rejestratora.h"
#include "wyglad.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <utility>

// A static library's resources must be registered by name, outside any namespace.
static void ZaladujObrazy() {
    Q_INIT_RESOURCE(obrazy);
}

namespace {

// The focus drawn the same on every control of the window, links and tiles included: a 2 px ring in the
// page's blue just outside the control, above everything else in the window.
class TRamkaFokusu : public QWidget {
  public:
    explicit TRamkaFokusu(QWidget* okno) : QWidget(okno) {
        setObjectName(QStringLiteral("RamkaFokusu"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* nowy) { Sledz(nowy); });
    }

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            Dopasuj();
            break;
        default:
            break;
        }
        return QWidget::eventFilter(o, e);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(QPen(Wyglad::KolorLinku, 2));
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }

  private:
    void Sledz(QWidget* w) {
        if (sledzony_) {
            sledzony_->removeEventFilter(this);
        }
        sledzony_ = w && w != window() && w->window() == window() ? w : nullptr;
        if (sledzony_) {
            sledzony_->installEventFilter(this);
        }
        Dopasuj();
    }

    void Dopasuj() {
        if (!sledzony_ || !sledzony_->isVisible()) {
            hide();
            return;
        }
        const int odstep = 4;
        setGeometry(QRect(sledzony_->mapTo(parentWidget(), QPoint(0, 0)), sledzony_->size())
                        .adjusted(-odstep, -odstep, odstep, odstep));
        show();
        raise();
    }

    QPointer<QWidget> sledzony_;
};

// Tab goes through a page as it is read: row by row from the top, each row from the left. A row is the
// controls that stand beside the first one of it; a control inside another stop (a combo's edit) is no
// stop of its own, while a tile group is one (its unselected tiles take no focus).
void UlozKolejnoscTab(QWidget* strona) {
    QList<QWidget*> przystanki;
    for (QWidget* w : strona->findChildren<QWidget*>()) {
        if (!(w->focusPolicy() & Qt::TabFocus) && !qobject_cast<TKafel*>(w)) {
            continue;
        }
        bool wewnatrz = false;
        for (QWidget* p = w->parentWidget(); p && p != strona; p = p->parentWidget()) {
            wewnatrz = wewnatrz || (p->focusPolicy() & Qt::TabFocus) || p->focusProxy();
        }
        if (!wewnatrz) {
            przystanki.append(w);
        }
    }
    const auto miejsce = [strona](const QWidget* w) {
        return QRect(w->mapTo(strona, QPoint(0, 0)), w->size());
    };
    std::stable_sort(przystanki.begin(), przystanki.end(),
                     [&](const QWidget* a, const QWidget* b) { return miejsce(a).top() < miejsce(b).top(); });
    for (qsizetype poczatek = 0; poczatek < przystanki.size();) {
        const QRect pierwszy = miejsce(przystanki[poczatek]);
        qsizetype koniec = poczatek + 1;
        while (koniec < przystanki.size() && miejsce(przystanki[koniec]).center().y() <= pierwszy.bottom()) {
            ++koniec;
        }
        std::stable_sort(
            przystanki.begin() + poczatek, przystanki.begin() + koniec,
            [&](const QWidget* a, const QWidget* b) { return miejsce(a).left() < miejsce(b).left(); });
        poczatek = koniec;
    }
    for (qsizetype i = 1; i < przystanki.size(); ++i) {
        QWidget::setTabOrder(przystanki[i - 1], przystanki[i]);
    }
}

} // namespace

// The window's side of the context: navigation, closing and the parent of the boxes are the window's.
class TFWizardNew::TKontekstOkna : public TKontekstKreatora {
  public:
    TKontekstOkna(TFkomunikacja& kom, TFWizardNew& okno) : TKontekstKreatora(kom, &okno), okno_(okno) {}

    void Pokaz(TStrona strona) override { okno_.Pokaz(strona); }
    void Otworz(TStrona strona) override {
        if (TStronaKreatora* s = okno_.Strona<TStronaKreatora>(strona)) {
            s->Otworz();
        }
    }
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

    for (int i = 0; i < Strony->count(); ++i) {
        UlozKolejnoscTab(StronaNr(i));
    }

    // Keyboard users minimise through the window system; a Space meant for the page must not do it here.
    BtnMinimalizuj = new QPushButton(QStringLiteral("\u2013"), this);
    BtnMinimalizuj->setObjectName(QStringLiteral("BtnMinimalizuj"));
    BtnMinimalizuj->setAccessibleName(tr("Minimalizuj"));
    BtnMinimalizuj->setToolTip(tr("Minimalizuj"));
    BtnMinimalizuj->setFocusPolicy(Qt::NoFocus);
    BtnMinimalizuj->setAutoDefault(false);
    BtnMinimalizuj->setCursor(Qt::PointingHandCursor);
    BtnMinimalizuj->setFont(Wyglad::CzcionkaZwykla(24));
    BtnMinimalizuj->setStyleSheet(
        QStringLiteral("QPushButton { color: white; background: transparent; border: none; }"
                       " QPushButton:hover { background: rgba(255,255,255,50); }"));
    // At the right end of the strip, clear of the radio waves drawn on it.
    BtnMinimalizuj->setGeometry(Wyglad::SzerokoscOkna - 4 - 30, (Wyglad::WysokoscTytulu - 36) / 2, 30, 36);
    connect(BtnMinimalizuj, &QPushButton::clicked, this, &QWidget::showMinimized);

    new TRamkaFokusu(this);
    new TStrazKlikniec(this, Strony);
    DopasujDoEkranu();
}

void TFWizardNew::DopasujDoEkranu() {
    FwysokoscTytulu = Wyglad::WysokoscTytulu;
    const QScreen* ekran = screen();
    Fskala = ekran ? Wyglad::SkalaDla(ekran->availableGeometry().size()) : 1.0;
    if (Fskala < 1.0) {
        Wyglad::Przeskaluj(this, Fskala);
        FwysokoscTytulu = int(Wyglad::WysokoscTytulu * Fskala);
        setFixedSize(int(Wyglad::SzerokoscOkna * Fskala), int(Wyglad::WysokoscOkna * Fskala));
    }
    NarysujTlo();
}

void TFWizardNew::NarysujTlo() {
    Ftlo = QPixmap(size());
    Ftlo.fill(Wyglad::KolorOkna);
    QPainter malarz(&Ftlo);
    RysujObraz(malarz, QStringLiteral(":/obrazy/tlo.svg"), QRectF(Ftlo.rect()));
}

TWybranyHub& TFWizardNew::Hub() {
    return kontekst_->hub_;
}

TFkomunikacja& TFWizardNew::Komunikacja() {
    return kontekst_->kom_;
}

void TFWizardNew::Porzuc() {
    for (int i = 0; i < Strony->count(); ++i) {
        StronaNr(i)->Porzuc();
        kontekst_->AnulujZleceniaStrony(StronaNr(i));
    }
}

TFWizardNew::~TFWizardNew() {
    Porzuc();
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
            kontekst_->AnulujZleceniaStrony(dotychczasowa);
        }
        // Before the page's own entry, which may move the focus to where its work starts (a grid to choose
        // from).
        UstawFokusStrony(nowa);
        nowa->Wejdz();
        return;
    }
}

TEtykietaLink* TFWizardNew::LinkEnter(const TStronaKreatora* strona) {
    TEtykietaLink* link = strona->LinkKlawiszaEnter();
    return link && link->isVisibleTo(strona) && link->isEnabled() && !TStrazKlikniec::JestZapisem(link)
               ? link
               : nullptr;
}

void TFWizardNew::UstawFokusStrony(TStronaKreatora* strona) {
    // The stack has given the focus to the page's first control, which may be "Zamknij", "< Wstecz" or a
    // write: it goes to the page's "Next", or to no control at all.
    if (TEtykietaLink* dalej = LinkEnter(strona)) {
        dalej->setFocus(Qt::OtherFocusReason);
    } else {
        setFocus(Qt::OtherFocusReason);
        // A "Next" still grey (a search that has found nothing yet) takes the focus once it can act.
        if (TEtykietaLink* szary = strona->LinkKlawiszaEnter()) {
            szary->installEventFilter(this);
        }
    }
}

bool TFWizardNew::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::EnabledChange && Strony) {
        auto* strona = static_cast<TStronaKreatora*>(Strony->currentWidget());
        TEtykietaLink* dalej = strona ? LinkEnter(strona) : nullptr;
        // Only while no control holds the focus: the operator's own Tab is never undone.
        if (dalej == o && (QApplication::focusWidget() == this || !QApplication::focusWidget())) {
            dalej->setFocus(Qt::OtherFocusReason);
        }
    }
    return QDialog::eventFilter(o, e);
}

TStrona TFWizardNew::Aktualna() const {
    return static_cast<const TStronaKreatora*>(Strony->currentWidget())->Strona();
}

QString TFWizardNew::AktualnaStrona() const {
    return NazwaStrony(Aktualna());
}

void TFWizardNew::FormShow() {
    // A Wayland client cannot place its window: there the compositor does. Elsewhere the whole window stands
    // on the screen's free area, its title strip (the only handle to move it by) included.
    const QScreen* ekran = screen();
    if (ekran && !QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        const QRect wolne = ekran->availableGeometry();
        const QPoint srodek = wolne.center() - rect().center();
        const auto wPoprzek = [](int srodek, int od, int dlugosc, int miejsce) {
            return dlugosc <= miejsce ? std::clamp(srodek, od, od + miejsce - dlugosc) : srodek;
        };
        move(wPoprzek(srodek.x(), wolne.left(), width(), wolne.width()),
             wPoprzek(srodek.y(), wolne.top(), height(), wolne.height()));
    }
    Pokaz(TStrona::START_PLUS);
    UstawFokusStrony(StronaNr(Strony->currentIndex()));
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
    Porzuc();
    for (int i = 0; i < Strony->count(); ++i) {
        StronaNr(i)->PrzyZamknieciu();
    }
    QDialog::closeEvent(e);
}

// The wizard is a dialog, but no key closes it and no key presses a button the operator did not aim at. Esc
// goes back where the page's back link only moves between pages, Enter goes on where its "Next" does; neither
// ever writes.
void TFWizardNew::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Escape: {
        e->accept();
        TEtykietaLink* wstecz = static_cast<TStronaKreatora*>(Strony->currentWidget())->LinkKlawiszaEsc();
        if (wstecz && wstecz->isVisible() && wstecz->isEnabled() && !TStrazKlikniec::JestZapisem(wstecz)) {
            wstecz->Nacisnij();
        }
        return;
    }
    case Qt::Key_Enter:
    case Qt::Key_Return: {
        e->accept();
        // A held key goes no further than its first press: it must not run through the pages.
        if (e->isAutoRepeat() || (e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
            return;
        }
        // A button that is no default one passes Enter on; pressed while it has the focus, it is aimed at.
        // The guard of write controls has seen the press on its way to the button.
        auto* przycisk = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        if (przycisk && przycisk->window() == this) {
            if (przycisk->isEnabled()) {
                przycisk->click();
            }
            return;
        }
        // From no control, an edit or a grid that passed it on, Enter is the page's "Next" where that only
        // moves on (links take their own Enter).
        if (TEtykietaLink* dalej = LinkEnter(static_cast<TStronaKreatora*>(Strony->currentWidget()))) {
            dalej->Nacisnij();
        }
        return;
    }
    default:
        QDialog::keyPressEvent(e);
    }
}

void TFWizardNew::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, Ftlo);
}

void TFWizardNew::mousePressEvent(QMouseEvent* e) {
    const bool naPasku = e->button() == Qt::LeftButton && e->position().y() < FwysokoscTytulu;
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
    okno.Kontekst().Szukanie().PodajPorty();
    return okno.exec();
}
