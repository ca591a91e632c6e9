#include "komunikat.h"
#include "pytanie_adresu.h"
#include "uWizardNew.h"
#include "wyglad.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include <array>

using namespace Wyglad;

namespace {
constexpr int SzerokoscOktetu = 58;
constexpr int OdstepOktetow = 12;

const QString BrakKomunikacji = QStringLiteral("UWAGA! Brak komunkacji z centralką");
const QString BrakKopii =
    QStringLiteral("UWAGA! Nie udało się zachować kopii ustawień sieci rejestratora, więc "
                   "nic nie zostało zapisane. Folder kopii: ");

void UstawKolorTekstu(QWidget* w, const QColor& kolor) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, kolor);
    p.setColor(QPalette::Text, kolor);
    w->setPalette(p);
}

// The octet edits of the address rows, first octet first.
struct TWierszeAdresu {
    std::array<TIntEdit*, 4> ip, maska, brama;
};

TWierszeAdresu WierszeAdresu(const TFWizardNew& w) {
    return {{w.IntEdit3, w.IntEdit5, w.IntEdit18, w.IntEdit19},
            {w.IntEdit20, w.IntEdit21, w.IntEdit22, w.IntEdit23},
            {w.IntEdit24, w.IntEdit25, w.IntEdit26, w.IntEdit27}};
}

// The record's byte as read unless the operator typed in its edit. wartosc() clamps: the links take no
// focus, so the edit being typed in has not clamped its text yet.
void ZapiszBajt(const TIntEdit* e, uint8_t& bajt) {
    if (e->Edytowana()) {
        bajt = static_cast<uint8_t>(e->wartosc());
    }
}

struct TStatusLAN {
    int32_t kod = 0;
    int32_t status = 0;
};
} // namespace

// A row of four octet edits in the address group, after its caption.
static void NowyWierszAdresu(QGroupBox* g, QLabel*& opis, const QString& nazwaOpisu, const QString& tekst,
                             int y, TIntEdit* (&edycje)[4], const QString (&nazwy)[4]) {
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
    NowyTekst(s, QStringLiteral("Label157"), QStringLiteral("Ustaw parametry radia i sieci Ethernet"),
              Margines, 46);

    RadioButton1 = new QRadioButton(s);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(s);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    // Both can be clear (a record with an unknown mode), which an exclusive pair would not allow.
    RadioButton1->setAutoExclusive(false);
    RadioButton2->setAutoExclusive(false);
    Label158 = NowyLink(s, QStringLiteral("Label158"), QStringLiteral("Uzyskaj adres IP automatycznie"),
                        Margines + 30, 96);
    Label159 = NowyLink(s, QStringLiteral("Label159"), QStringLiteral("Użyj następującego adresu IP"),
                        Margines + 30, 134);
    for (auto [przycisk, etykieta] : {std::pair{RadioButton1, Label158}, std::pair{RadioButton2, Label159}}) {
        etykieta->UstawKolor(KolorTekstu);
        przycisk->setGeometry(Margines, etykieta->y() + (etykieta->height() - 20) / 2, 22, 20);
    }

    GroupBox2 = new QGroupBox(s);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setGeometry(Margines, 176, 516, 160);
    GroupBox2->setStyleSheet(QStringLiteral("QGroupBox { border: 1px solid rgb(200,208,218); }"));
    TIntEdit* ip[4];
    TIntEdit* maska[4];
    TIntEdit* brama[4];
    NowyWierszAdresu(GroupBox2, Label160, QStringLiteral("Label160"), QStringLiteral("Adres IP:"), 14, ip,
                     {QStringLiteral("IntEdit3"), QStringLiteral("IntEdit5"), QStringLiteral("IntEdit18"),
                      QStringLiteral("IntEdit19")});
    NowyWierszAdresu(GroupBox2, Label161, QStringLiteral("Label161"), QStringLiteral("Maska podsieci:"), 62,
                     maska,
                     {QStringLiteral("IntEdit20"), QStringLiteral("IntEdit21"), QStringLiteral("IntEdit22"),
                      QStringLiteral("IntEdit23")});
    NowyWierszAdresu(GroupBox2, Label162, QStringLiteral("Label162"), QStringLiteral("Brama domyślna:"), 110,
                     brama,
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

    SpeedButton5 = NowyPrzycisk(s, QStringLiteral("SpeedButton5"),
                                QStringLiteral("Sprawdź połączenie sieciowe"), 0, 176);
    SpeedButton5->move(SzerokoscStrony - Margines - SpeedButton5->width(), 176);
    NowyTekst(s, QStringLiteral("Label164"),
              QStringLiteral("* UWAGA! Powyższe dane należy uzyskać od administratora sieci lokalnej"),
              Margines, 420, 0, 17, KolorBledu);

    NoweLinkiDolu(s, Label18, QStringLiteral("Label18"), QStringLiteral("< Wstecz"), Label165,
                  QStringLiteral("Label165"), QStringLiteral("Dalej >"));
    connect(Label18, &TEtykietaLink::clicked, this, &TFWizardNew::Label18Click);
    connect(Label165, &TEtykietaLink::clicked, this, &TFWizardNew::Label165Click);
    connect(Label158, &TEtykietaLink::clicked, this, &TFWizardNew::Label158Click);
    connect(Label159, &TEtykietaLink::clicked, this, &TFWizardNew::Label159Click);
    connect(RadioButton1, &QRadioButton::clicked, this, &TFWizardNew::RadioButton1Click);
    connect(RadioButton2, &QRadioButton::clicked, this, &TFWizardNew::RadioButton2Click);
    connect(SpeedButton5, &QPushButton::clicked, this, &TFWizardNew::SpeedButton5Click);
}

void TFWizardNew::UstawParametrySiecioweCloud() {
    const eth_config_t& r = FUstawieniaLAN;
    const TWierszeAdresu e = WierszeAdresu(*this);
    for (int i = 0; i < 4; ++i) {
        e.ip[i]->UstawOdczytana(r.ip[i]);
        e.maska[i]->UstawOdczytana(r.subnet[i]);
        e.brama[i]->UstawOdczytana(r.gateway[i]);
    }
    // A PAN ID outside 1..16 is shown as the hub holds it: clamped, it would move the hub off its sensors.
    IntEditPanId->UstawOdczytana(r.pan_id_radio);
    RadioButton1->setChecked(r.ip_from_dhcp == 1);
    RadioButton2->setChecked(r.ip_from_dhcp == 0);
    UstawWidocznoscLANCLOUD();
}

void TFWizardNew::UstawWidocznoscLANCLOUD() {
    const bool automatyczny = RadioButton1->isChecked();
    GroupBox2->setEnabled(!automatyczny);
    const QColor kolor = automatyczny ? KolorSrebrny : KolorLinku;
    for (QLabel* l : {Label160, Label161, Label162}) {
        UstawKolorTekstu(l, kolor);
    }
    for (TIntEdit* e : GroupBox2->findChildren<TIntEdit*>()) {
        UstawKolorTekstu(e, kolor);
    }
    if (!automatyczny) {
        IntEdit3->setFocus();
        IntEdit3->selectAll();
    }
}

void TFWizardNew::Label158Click() {
    RadioButton1->setChecked(!RadioButton1->isChecked());
    RadioButton2->setChecked(!RadioButton1->isChecked());
    UstawWidocznoscLANCLOUD();
}

void TFWizardNew::Label159Click() {
    RadioButton2->setChecked(!RadioButton2->isChecked());
    RadioButton1->setChecked(!RadioButton2->isChecked());
    UstawWidocznoscLANCLOUD();
}

// A click on a radio button always leaves it checked, as a radio button does; the pair is not exclusive only
// so that both can start clear.
void TFWizardNew::RadioButton1Click() {
    RadioButton1->setChecked(true);
    RadioButton2->setChecked(!RadioButton1->isChecked());
    UstawWidocznoscLANCLOUD();
}

void TFWizardNew::RadioButton2Click() {
    RadioButton2->setChecked(true);
    RadioButton1->setChecked(!RadioButton2->isChecked());
    UstawWidocznoscLANCLOUD();
}

void TFWizardNew::ZapiszUstawieniaSieciowe(std::function<void(TWynikZlecenia<TWynikZapisu>)> gotowe) {
    eth_config_t& r = FUstawieniaLAN;
    // A mode the page does not know leaves both buttons clear; it stays as read until the operator picks one.
    if (RadioButton1->isChecked() || RadioButton2->isChecked()) {
        r.ip_from_dhcp = RadioButton1->isChecked() ? 1 : 0;
    }
    const TWierszeAdresu e = WierszeAdresu(*this);
    for (int i = 0; i < 4; ++i) {
        ZapiszBajt(e.ip[i], r.ip[i]);
        ZapiszBajt(e.maska[i], r.subnet[i]);
        ZapiszBajt(e.brama[i], r.gateway[i]);
    }
    ZapiszBajt(IntEditPanId, r.pan_id_radio);
    TFkomunikacja* kom = &Fkom;
    const eth_config_t rekord = r;
    const uint8_t adres = static_cast<uint8_t>(adresRS & 0xFF);
    const TParamTrans trans = t;
    const TWybranyRejestrator wybrany = WybranyRejestrator();
    Flacze->Zlec([kom, rekord, adres, trans,
                  wybrany] { return ZapiszRekordSieci(*kom, adres, trans, rekord, wybrany); },
                 this, std::move(gotowe));
}

void TFWizardNew::Label165Click() {
    if (FpracaSieci || !ZgodaNaAdresStaly(this, FUstawieniaLAN)) {
        return;
    }
    FpracaSieci = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ZapiszUstawieniaSieciowe([this](TWynikZlecenia<TWynikZapisu> wynik) {
        FpracaSieci = false;
        QApplication::restoreOverrideCursor();
        if (!wynik.udane()) {
            QMessageBox::critical(this, QApplication::applicationName(), wynik.blad);
            return;
        }
        if (wynik.wartosc.etap == TEtapZapisu::InnyRejestrator) {
            InnyRejestrator();
            return;
        }
        if (wynik.wartosc.etap == TEtapZapisu::Kopia && wynik.wartosc.kod == KOD_OK) {
            PokazKomunikat(BrakKopii + KatalogKopiiSieci());
            return;
        }
        // A hub that does not read back the record sent must not be told to restart as if it had taken it.
        if (!wynik.wartosc.potwierdzony()) {
            PokazKomunikat(BrakKomunikacji);
            return;
        }
        if (AktualnaStrona() == QLatin1String("USTAWSIECLOUD")) {
            PokazStrone(QStringLiteral("EKRANKONCOWY"));
        }
        TFkomunikacja* kom = &Fkom;
        const uint8_t adres = static_cast<uint8_t>(adresRS & 0xFF);
        const TParamTrans trans = t;
        const TWybranyRejestrator wybrany = WybranyRejestrator();
        Flacze->Zlec(
            [kom, adres, trans, wybrany] { return UruchomPonownieRejestrator(*kom, adres, trans, wybrany); },
            this,
            [this](TWynikZlecenia<TWynikZapisu> restart) {
                if (restart.udane() && restart.wartosc.etap == TEtapZapisu::InnyRejestrator) {
                    InnyRejestrator();
                }
            });
    });
}

void TFWizardNew::SpeedButton5Click() {
    if (FpracaSieci) {
        return;
    }
    FpracaSieci = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TFkomunikacja* kom = &Fkom;
    const uint8_t adres = static_cast<uint8_t>(adresRS & 0xFF);
    const TParamTrans trans = t;
    Flacze->Zlec(
        [kom, adres, trans] {
            TStatusLAN s;
            int32_t typSMS = 0;
            s.kod = kom->OdczytajStatusLANVeltraPonow(s.status, typSMS, adres, trans);
            return s;
        },
        this,
        [this](TWynikZlecenia<TStatusLAN> wynik) {
            FpracaSieci = false;
            QApplication::restoreOverrideCursor();
            if (!wynik.udane()) {
                QMessageBox::critical(this, QApplication::applicationName(), wynik.blad);
            } else if (wynik.wartosc.kod != KOD_OK) {
                PokazKomunikat(BrakKomunikacji);
            } else if (wynik.wartosc.status == 0) {
                PokazKomunikat(QStringLiteral("UWAGA! Brak połączenia z internetem!"));
            } else if (wynik.wartosc.status == 1) {
                PokazKomunikat(QStringLiteral("Połączenie rejestratora z internetem poprawne"));
            }
        });
}
