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

    ZbudujStartPlus(NowaStrona(QStringLiteral("START_PLUS")));
    ZbudujPlusPodlaczenia(NowaStrona(QStringLiteral("PLUS_PODLACZENIA")));
    ZbudujStronePolaczenia(NowaStrona(QStringLiteral("USB")), QStringLiteral("USB"), LabelStatusUSB,
                           ProgressBar2, LabelWsteczUSB, btnDalejUSB);
    ZbudujStronePolaczenia(NowaStrona(QStringLiteral("LAN")), QStringLiteral("LAN"), LabelStatusLAN,
                           ProgressBar1, LabelWsteczLAN, btnDalejLAN);
    ZbudujStronePolaczenia(NowaStrona(QStringLiteral("WIFI")), QStringLiteral("WIFI"), LabelStatusWIFI,
                           ProgressBar3, LabelWsteczWIFI, btnDalejWIFI);
    ZbudujEkranKoncowy(NowaStrona(QStringLiteral("EKRANKONCOWY")));
    ZbudujUstawSiecCloud(NowaStrona(QStringLiteral("USTAWSIECLOUD")));
    ZbudujWyborCentrali(NowaStrona(QStringLiteral("WYBORCENTRALILAN")), JvDBGrid1, true, Label139, Label140);
    ZbudujWyborFunkcji(NowaStrona(QStringLiteral("WYBORFUNKCJI")));
    czujniki = new TStronaCzujnikow(*this);
    Strony->addWidget(czujniki);
    wlaczanie = new TStronaWlaczania(*this);
    Strony->addWidget(wlaczanie);
    parowanie = new TStronaParowania(*this);
    Strony->addWidget(parowanie);
    ZbudujUstawCzas(NowaStrona(QStringLiteral("USTAWCZAS")));
    ZbudujWyborCentrali(NowaStrona(QStringLiteral("WYBORCENTRALIUSB")), JvDBGrid3, false, Label53, Label54);

    new TStrazKlikniec(this, Strony);
}

TFWizardNew::~TFWizardNew() {
    czujniki->PrzerwijListe();
    if (FczekaNaSiec) {
        QApplication::restoreOverrideCursor();
    }
    for (bool czeka : {FustawiaCzas, FpracaSieci}) {
        if (czeka) {
            QApplication::restoreOverrideCursor();
        }
    }
    ZakonczSkan();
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

void TFWizardNew::ZaznaczKafel(TKafel* kafel, TKafel* const (&grupa)[3], TObrazSvg* znacznik) {
    if (kafel->tag() == 1) {
        return;
    }
    for (TKafel* k : grupa) {
        k->setTag(0);
        k->UstawKolorPanelu(Wyglad::Bialy);
    }
    kafel->setTag(1);
    znacznik->setParent(kafel);
    znacznik->move(kafel->width() - znacznik->width() - 6, 6);
    znacznik->show();
    znacznik->raise();
    kafel->UstawKolorPanelu(Wyglad::KolorKafla);
}

void TFWizardNew::Image3Click(TKafel* kafel) {
    TKafel* const grupa[3] = {Image3, Image4, ImageWifi};
    ZaznaczKafel(kafel, grupa, ImageWybranePolaczenie);
}

void TFWizardNew::ImagesiecClick(TKafel* kafel) {
    TKafel* const grupa[3] = {Imageczujniki, Imageczas, Imagesiec};
    ZaznaczKafel(kafel, grupa, ImageWybranaFunkcja);
}

void TFWizardNew::EkranWyboruFunkcji() {
    // The field holds the serial number's 32 bits as an Integer; shown unsigned, as the choice lists show it.
    const QString naglowek = hub.Naglowek();
    for (QLabel* l : {Label166, LabelRejFunkcje, LabelRejCzas}) {
        l->setText(naglowek);
    }
    czujniki->UstawNaglowek(naglowek);
    wlaczanie->UstawNaglowek(naglowek);
    PokazStrone(QStringLiteral("WYBORFUNKCJI"));
}

void TFWizardNew::KoniecInstalacji() {
    close();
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
    TimerCzasRej->stop();
    TimerCzytajCzasZCentralki->stop();
    PokazUSBiSzukaj();
}

void TFWizardNew::Label17Click() {
    wyjdzzWyszukiwania = true;
    PokazStrone(QStringLiteral("PLUS_PODLACZENIA"));
}

void TFWizardNew::Label18Click() {
    PokazStrone(QStringLiteral("WYBORFUNKCJI"));
}

void TFWizardNew::Label35Click() {
    PokazStrone(QStringLiteral("EKRANKONCOWY"));
    TimerCzasRej->stop();
}

void TFWizardNew::LabelwsteczCzujnikiClick() {
    PokazStrone(QStringLiteral("WYBORFUNKCJI"));
    TimerCzasRej->stop();
}

void TFWizardNew::Label106Click() {
    PokazStrone(QStringLiteral("WYBORFUNKCJI"));
}

void TFWizardNew::Label107Click() {
    KoniecInstalacji();
}

void TFWizardNew::lbWsteczFunkcjeClick() {
    PokazStrone(QStringLiteral("PLUS_PODLACZENIA"));
}

void TFWizardNew::lbDalejFunkcjeClick() {
    if (Imagesiec->tag() == 1) {
        if (FczekaNaSiec) {
            return;
        }
        FczekaNaSiec = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        TFkomunikacja* kom = &Fkom;
        const eth_config_t dotychczasowe = FUstawieniaLAN;
        const uint8_t adres = hub.Adres();
        const TParamTrans trans = hub.t;
        Flacze->Zlec(
            [kom, dotychczasowe, adres, trans] {
                std::pair<int32_t, eth_config_t> odczyt{0, dotychczasowe};
                odczyt.first = kom->OdczytajETHVEltraPonow(odczyt.second, adres, trans);
                return odczyt;
            },
            this,
            [this](TWynikZlecenia<std::pair<int32_t, eth_config_t>> wynik) {
                FczekaNaSiec = false;
                QApplication::restoreOverrideCursor();
                if (!wynik.udane()) {
                    QMessageBox::critical(this, QApplication::applicationName(), wynik.blad);
                    return;
                }
                // The page's "Dalej >" writes the whole record back, so a record that was not read stays
                // away.
                if (wynik.wartosc.first != KOD_OK) {
                    PokazKomunikat(QStringLiteral("UWAGA! Brak komunkacji z centralką"));
                    return;
                }
                FUstawieniaLAN = wynik.wartosc.second;
                if (AktualnaStrona() == QLatin1String("WYBORFUNKCJI")) {
                    PokazStrone(QStringLiteral("USTAWSIECLOUD"));
                    UstawParametrySiecioweCloud();
                }
            });
    } else if (Imageczujniki->tag() == 1) {
        czujniki->PokazListe();
    } else {
        FczasCentr = 0.0;
        PokazStrone(QStringLiteral("USTAWCZAS"));
        TimerCzasRej->start();
        TimerCzytajCzasZCentralki->start();
    }
}

int UruchomKreator(TFkomunikacja& kom) {
    TFWizardNew okno(kom);
    okno.PodajPorty();
    return okno.exec();
}
