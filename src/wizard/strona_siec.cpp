#include "strona_siec.h"

#include "etykieta_link.h"
#include "katalog_wynikow.h"
#include "kolizja_pan.h"
#include "kontekst_kreatora.h"
#include "pole_adresu.h"
#include "pole_liczby.h"
#include "profil_czasu.h"
#include "pytanie.h"
#include "pytanie_adresu.h"
#include "straz_klikniec.h"
#include "wyglad.h"
#include "zmiana_sieci.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <cstring>

using namespace Wyglad;

namespace {
constexpr int SzerokoscOktetu = 58;
constexpr int OdstepOktetow = 12;

QString BrakKomunikacji() {
    return QCoreApplication::translate("TStronaSieci", "UWAGA! Brak komunkacji z centralką");
}

// The restart after a write and how the hub came back from it.
struct TPoRestarcie {
    TWynikZapisu restart;
    TPowrotRejestratora powrot;
};

// The end page's line on the restart: a LAN hub is named by its address, one on a serial port by the port.
QString TekstPowrotu(const TPoRestarcie& w, bool lan, int limitMs) {
    const TPowrotRejestratora& p = w.powrot;
    if (!w.restart.potwierdzony()) {
        return QCoreApplication::translate("TStronaSieci",
                                           "Nie potwierdzono ponownego uruchomienia rejestratora.");
    }
    if (p.dwaUrzadzenia) {
        return QCoreApplication::translate(
                   "TStronaSieci",
                   "Dwa urządzenia odpowiadają jako ten rejestrator (%1); kreator nic do niego nie "
                   "wyśle.")
            .arg(p.adresy.join(QStringLiteral(", ")));
    }
    if (p.wrocil) {
        return (lan ? QCoreApplication::translate(
                          "TStronaSieci", "Rejestrator uruchomił się ponownie i odpowiada pod adresem %1.")
                    : QCoreApplication::translate(
                          "TStronaSieci", "Rejestrator uruchomił się ponownie i odpowiada na porcie %1."))
            .arg(p.adres);
    }
    return QCoreApplication::translate("TStronaSieci",
                                       "Rejestrator nie odpowiedział w ciągu %1 s od ponownego uruchomienia.")
        .arg((limitMs + 999) / 1000);
}

void UstawKolorTekstu(QWidget* w, const QColor& kolor) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, kolor);
    p.setColor(QPalette::Text, kolor);
    w->setPalette(p);
}

// The record's byte as read unless the operator typed in its edit. "Dalej >" gets here only when every
// typed value is in its range (PolaPoprawne), so wartosc() has nothing to clamp.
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
                             int y, std::array<TIntEdit*, 4>& edycje, const QString (&nazwy)[4]) {
    opis = NowyTekst(g, nazwaOpisu, tekst, 16, y, 0, 24, KolorLinku);
    for (int i = 0; i < 4; ++i) {
        edycje[i] = new TIntEdit(0, 255, 1, g);
        edycje[i]->setObjectName(nazwy[i]);
        edycje[i]->setFont(CzcionkaZwykla(19));
        edycje[i]->setAlignment(Qt::AlignCenter);
        edycje[i]->setGeometry(230 + i * (SzerokoscOktetu + OdstepOktetow), y, SzerokoscOktetu, 32);
    }
}

TStronaSieci::TStronaSieci(TKontekstKreatora& kontekst) : TStronaKreatora(kontekst, TStrona::USTAWSIECLOUD) {
    connect(&kontekst_, &TKontekstKreatora::HubWybrany, this, &TStronaSieci::UstawNaglowek);
    Label166 = NowyNaglowek(this, QStringLiteral("Label166"));
    NowyTekst(this, QStringLiteral("Label157"), tr("Ustaw parametry radia i sieci Ethernet"), Margines, 46);

    RadioButton1 = new QRadioButton(this);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(this);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    // Both can be clear (a record with an unknown mode), which an exclusive pair would not allow.
    RadioButton1->setAutoExclusive(false);
    RadioButton2->setAutoExclusive(false);
    // Keyboard focus only, as the page buttons: a mouse click leaves nothing for Space to press again.
    RadioButton1->setFocusPolicy(Qt::TabFocus);
    RadioButton2->setFocusPolicy(Qt::TabFocus);
    Label158 =
        NowyLink(this, QStringLiteral("Label158"), tr("Uzyskaj adres IP automatycznie"), Margines + 30, 96);
    Label159 =
        NowyLink(this, QStringLiteral("Label159"), tr("Użyj następującego adresu IP"), Margines + 30, 134);
    RadioButton1->setAccessibleName(Label158->text());
    RadioButton2->setAccessibleName(Label159->text());
    for (auto [przycisk, etykieta] : {std::pair{RadioButton1, Label158}, std::pair{RadioButton2, Label159}}) {
        etykieta->UstawKolor(KolorTekstu);
        etykieta->OpiszKontrolke(przycisk);
        przycisk->setGeometry(Margines, etykieta->y() + (etykieta->height() - 20) / 2, 22, 20);
    }

    GroupBox2 = new QGroupBox(this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setGeometry(Margines, 176, 516, 160);
    GroupBox2->setStyleSheet(QStringLiteral("QGroupBox { border: 1px solid rgb(200,208,218); }"));
    NowyWierszAdresu(GroupBox2, Label160, QStringLiteral("Label160"), tr("Adres IP:"), 14, ip,
                     {QStringLiteral("IntEdit3"), QStringLiteral("IntEdit5"), QStringLiteral("IntEdit18"),
                      QStringLiteral("IntEdit19")});
    NowyWierszAdresu(GroupBox2, Label161, QStringLiteral("Label161"), tr("Maska podsieci:"), 62, maska,
                     {QStringLiteral("IntEdit20"), QStringLiteral("IntEdit21"), QStringLiteral("IntEdit22"),
                      QStringLiteral("IntEdit23")});
    NowyWierszAdresu(GroupBox2, Label162, QStringLiteral("Label162"), tr("Brama domyślna:"), 110, brama,
                     {QStringLiteral("IntEdit24"), QStringLiteral("IntEdit25"), QStringLiteral("IntEdit26"),
                      QStringLiteral("IntEdit27")});

    auto* wierszMaski = new TWierszAdresu(maska, nullptr, this);
    new TWierszAdresu(ip, wierszMaski, this);
    new TWierszAdresu(brama, nullptr, this);

    auto* pan = NowyTekst(this, QStringLiteral("Label163"), tr("Radio PAN ID:"), Margines + 16, 352);
    IntEditPanId = new TIntEdit(1, 16, 1, this);
    IntEditPanId->setObjectName(QStringLiteral("IntEditPanId"));
    IntEditPanId->setFont(CzcionkaZwykla(19));
    IntEditPanId->setAlignment(Qt::AlignCenter);
    IntEditPanId->setGeometry(Margines + 230, pan->y() + (pan->height() - 32) / 2, SzerokoscOktetu, 32);

    // Why the first wrong box cannot be written, while one is; "Dalej >" says it again and writes nothing.
    LabelBladPola = NowyTekst(this, QStringLiteral("LabelBladPola"), QStringLiteral(" "), Margines + 16, 392,
                              SzerokoscStrony - 2 * Margines - 16, 17, KolorBledu);
    // Made one line high with a blank, which an empty text would not give it.
    LabelBladPola->clear();
    for (TIntEdit* e : Pola()) {
        connect(e, &QLineEdit::textChanged, this, &TStronaSieci::PokazBladPola);
        // Thirteen boxes without captions of their own: a screen reader names each as the error line does.
        e->setAccessibleName(NazwaPola(e));
    }

    SpeedButton5 =
        NowyPrzycisk(this, QStringLiteral("SpeedButton5"), tr("Sprawdź połączenie sieciowe"), 0, 176);
    SpeedButton5->move(SzerokoscStrony - Margines - SpeedButton5->width(), 176);
    UlozKolumneLiczb(pan);
    NowyTekst(this, QStringLiteral("Label164"),
              tr("* UWAGA! Powyższe dane należy uzyskać od administratora sieci lokalnej"), Margines, 420, 0,
              17, KolorBledu);

    NoweLinkiDolu(this, Label18, QStringLiteral("Label18"), tr("< Wstecz"), Label165,
                  QStringLiteral("Label165"), tr("Dalej >"));
    // What the page waits for is set as it starts waiting: the look at other hubs, or the restart.
    LabelCzekaj = NowyTekst(this, QStringLiteral("LabelCzekaj"), QString(), Margines, 456, 0, 19, KolorLinku);
    LabelCzekaj->hide();
    TStrazKlikniec::OznaczZapis(Label165);
    connect(Label18, &TEtykietaLink::clicked, this, &TStronaSieci::Label18Click);
    UstawLinkKlawiszaEsc(Label18);
    connect(Label165, &TEtykietaLink::clicked, this, &TStronaSieci::Label165Click);
    connect(Label158, &TEtykietaLink::clicked, this, &TStronaSieci::Label158Click);
    connect(Label159, &TEtykietaLink::clicked, this, &TStronaSieci::Label159Click);
    connect(RadioButton1, &QRadioButton::clicked, this, &TStronaSieci::RadioButton1Click);
    connect(RadioButton2, &QRadioButton::clicked, this, &TStronaSieci::RadioButton2Click);
    connect(SpeedButton5, &QPushButton::clicked, this, &TStronaSieci::SpeedButton5Click);
}

void TStronaSieci::UstawNaglowek(const QString& tekst) {
    Label166->setText(tekst);
}

void TStronaSieci::OdczytajIPokaz() {
    if (FczekaNaSiec.Wlaczona()) {
        return;
    }
    FczekaNaSiec.Wlacz();
    const eth_config_t dotychczasowe = FUstawieniaLAN;
    kontekst_.Zlec(
        this,
        [dotychczasowe](TFkomunikacja& kom, const TWybranyHub& hub) {
            std::pair<int32_t, eth_config_t> odczyt{0, dotychczasowe};
            odczyt.first = kom.OdczytajETHVEltraPonow(odczyt.second, hub.Adres(), hub.t);
            return odczyt;
        },
        [this](TWynikZlecenia<std::pair<int32_t, eth_config_t>> wynik) {
            FczekaNaSiec.Wylacz();
            if (!wynik.udane()) {
                return;
            }
            // The page's "Dalej >" writes the whole record back, so a record that was not read stays away.
            if (wynik.wartosc.first != KOD_OK) {
                kontekst_.Komunikat(BrakKomunikacji());
                return;
            }
            FUstawieniaLAN = wynik.wartosc.second;
            FOdczytanyLAN = wynik.wartosc.second;
            FWyslaneLAN.clear();
            if (kontekst_.Aktualna() == TStrona::WYBORFUNKCJI) {
                kontekst_.Pokaz(TStrona::USTAWSIECLOUD);
                UstawParametrySiecioweCloud();
            }
        });
}

void TStronaSieci::Label18Click() {
    // Leaving while the hub restarts would let the operator start another page's work behind the wait.
    if (FpracaSieci.Wlaczona()) {
        return;
    }
    kontekst_.Pokaz(TStrona::WYBORFUNKCJI);
}

void TStronaSieci::UstawParametrySiecioweCloud() {
    const eth_config_t& r = FUstawieniaLAN;
    for (int i = 0; i < 4; ++i) {
        ip[i]->UstawOdczytana(r.ip[i]);
        maska[i]->UstawOdczytana(r.subnet[i]);
        brama[i]->UstawOdczytana(r.gateway[i]);
    }
    // A PAN ID outside 1..16 is shown as the hub holds it: clamped, it would move the hub off its sensors.
    IntEditPanId->UstawOdczytana(r.pan_id_radio);
    RadioButton1->setChecked(r.ip_from_dhcp == 1);
    RadioButton2->setChecked(r.ip_from_dhcp == 0);
    UstawWidocznoscLANCLOUD();
}

void TStronaSieci::UstawWidocznoscLANCLOUD() {
    const bool automatyczny = RadioButton1->isChecked();
    GroupBox2->setEnabled(!automatyczny);
    const QColor kolor = automatyczny ? KolorSrebrny : KolorLinku;
    for (QLabel* l : {Label160, Label161, Label162}) {
        UstawKolorTekstu(l, kolor);
    }
    for (TIntEdit* e : GroupBox2->findChildren<TIntEdit*>()) {
        e->UstawKolor(kolor);
    }
    if (!automatyczny) {
        ip[0]->setFocus();
        ip[0]->selectAll();
    }
}

void TStronaSieci::Label158Click() {
    RadioButton1->setChecked(!RadioButton1->isChecked());
    RadioButton2->setChecked(!RadioButton1->isChecked());
    UstawWidocznoscLANCLOUD();
}

void TStronaSieci::Label159Click() {
    RadioButton2->setChecked(!RadioButton2->isChecked());
    RadioButton1->setChecked(!RadioButton2->isChecked());
    UstawWidocznoscLANCLOUD();
}

// A click on a radio button always leaves it checked, as a radio button does; the pair is not exclusive only
// so that both can start clear.
void TStronaSieci::RadioButton1Click() {
    RadioButton1->setChecked(true);
    RadioButton2->setChecked(!RadioButton1->isChecked());
    UstawWidocznoscLANCLOUD();
}

void TStronaSieci::RadioButton2Click() {
    RadioButton2->setChecked(true);
    RadioButton1->setChecked(!RadioButton2->isChecked());
    UstawWidocznoscLANCLOUD();
}

void TStronaSieci::UlozKolumneLiczb(const QLabel* pan) {
    // A longer caption (another language) moves the edits' column right instead of running under them.
    int prawyBrzeg = pan->geometry().right() - GroupBox2->x();
    for (const QLabel* l : {Label160, Label161, Label162}) {
        prawyBrzeg = std::max(prawyBrzeg, l->geometry().right());
    }
    const int przesuniecie = std::max(0, prawyBrzeg + OdstepOktetow - 230);
    if (przesuniecie == 0) {
        return;
    }
    for (TIntEdit* e : Pola()) {
        e->move(e->x() + przesuniecie, e->y());
    }
    GroupBox2->resize(GroupBox2->width() + przesuniecie, GroupBox2->height());
    // The button moves down beside the PAN ID when the group reaches it.
    if (GroupBox2->geometry().right() + OdstepOktetow > SpeedButton5->x()) {
        SpeedButton5->move(SpeedButton5->x(),
                           IntEditPanId->y() + (IntEditPanId->height() - SpeedButton5->height()) / 2);
    }
}

std::array<TIntEdit*, 13> TStronaSieci::Pola() const {
    return {ip[0],    ip[1],    ip[2],    ip[3],    maska[0], maska[1],    maska[2],
            maska[3], brama[0], brama[1], brama[2], brama[3], IntEditPanId};
}

QString TStronaSieci::NazwaPola(const TIntEdit* e) const {
    for (int i = 0; i < 4; ++i) {
        if (e == ip[size_t(i)]) {
            return tr("Adres IP, pole %1").arg(i + 1);
        }
        if (e == maska[size_t(i)]) {
            return tr("Maska podsieci, pole %1").arg(i + 1);
        }
        if (e == brama[size_t(i)]) {
            return tr("Brama domyślna, pole %1").arg(i + 1);
        }
    }
    return tr("Radio PAN ID");
}

TIntEdit* TStronaSieci::PierwszeZlePole() const {
    for (TIntEdit* e : Pola()) {
        if (!e->Blad().isEmpty()) {
            return e;
        }
    }
    return nullptr;
}

void TStronaSieci::PokazBladPola() {
    const TIntEdit* e = PierwszeZlePole();
    LabelBladPola->setText(e ? NazwaPola(e) + QStringLiteral(": ") + e->Blad() : QString());
}

bool TStronaSieci::PolaPoprawne() {
    TIntEdit* e = PierwszeZlePole();
    if (!e) {
        return true;
    }
    kontekst_.Komunikat(tr("%1: %2 Nic nie zostało zapisane.").arg(NazwaPola(e), e->Blad()));
    e->setFocus(Qt::OtherFocusReason);
    e->selectAll();
    return false;
}

eth_config_t TStronaSieci::RekordDoZapisu() const {
    eth_config_t r = FUstawieniaLAN;
    // A mode the page does not know leaves both buttons clear; it stays as read until the operator picks one.
    if (RadioButton1->isChecked() || RadioButton2->isChecked()) {
        r.ip_from_dhcp = RadioButton1->isChecked() ? 1 : 0;
    }
    for (int i = 0; i < 4; ++i) {
        ZapiszBajt(ip[i], r.ip[i]);
        ZapiszBajt(maska[i], r.subnet[i]);
        ZapiszBajt(brama[i], r.gateway[i]);
    }
    ZapiszBajt(IntEditPanId, r.pan_id_radio);
    return r;
}

void TStronaSieci::ZapiszUstawieniaSieciowe(std::function<void(TWynikZlecenia<TWynikZapisu>)> gotowe) {
    FUstawieniaLAN = RekordDoZapisu();
    const eth_config_t rekord = FUstawieniaLAN;
    const QList<eth_config_t> znane = QList<eth_config_t>{FOdczytanyLAN} + FWyslaneLAN;
    kontekst_.Zlec(this,
                   [znane, rekord](TFkomunikacja& kom, const TWybranyHub& hub) {
                       return ZapiszRekordSieci(kom, hub.Adres(), hub.t, znane, rekord, hub.DoSprawdzenia());
                   },
                   std::move(gotowe), {.klepsydra = true, .bladWOknie = true, .konczySieZeStrona = false});
}

void TStronaSieci::Label165Click() {
    if (FpracaSieci.Wlaczona() || !PolaPoprawne() || !ZgodaNaAdresStaly(FOdczytanyLAN, RekordDoZapisu())) {
        return;
    }
    FpracaSieci.Wlacz();
    // The look at the other hubs takes a discovery window or two: the page says what it waits for.
    if (RekordDoZapisu().pan_id_radio != FOdczytanyLAN.pan_id_radio) {
        LabelCzekaj->setText(tr("Sprawdzam, czy inny rejestrator w sieci nie używa PAN ID %1...")
                                 .arg(RekordDoZapisu().pan_id_radio));
        LabelCzekaj->adjustSize();
        LabelCzekaj->show();
    }
    // Another hub on the same PAN ID could take this hub's sensors: the operator decides before the write.
    kontekst_.Zlec(
        this,
        [odczytany = FOdczytanyLAN, rekord = RekordDoZapisu()](TFkomunikacja& kom, const TWybranyHub& hub,
                                                               const TPrzebiegZlecenia& z) {
            return KolizjaNowegoPan(kom, hub.t, hub.NumerSeryjny(), odczytany, rekord,
                                    [&z] { return z.Anulowane().load(); });
        },
        [this, sprawdzony = RekordDoZapisu()](TWynikZlecenia<TKolizjaPan> wynik) {
            LabelCzekaj->hide();
            const eth_config_t rekord = RekordDoZapisu();
            // Typed during the look: what is written must be what was looked at, so the new values are.
            if (wynik.udane() && std::memcmp(&rekord, &sprawdzony, sizeof rekord) != 0) {
                FpracaSieci.Wylacz();
                Label165Click();
                return;
            }
            const QString pytanie =
                wynik.udane() ? PytanieOKolizji(wynik.wartosc, rekord.pan_id_radio) : QString();
            if (!wynik.udane() || (!pytanie.isEmpty() && ZadajPytanie(pytanie) != ODPOWIEDZ_TAK)) {
                FpracaSieci.Wylacz();
                return;
            }
            ZapiszIUruchomPonownie();
        });
}

QString TStronaSieci::PytanieOKolizji(const TKolizjaPan& kolizja, uint8_t pan) const {
    if (!KolizjaZatrzymuje(kolizja)) {
        return QString();
    }
    if (!kolizja.Niepelna()) {
        return tr("Rejestrator %1 w tej sieci używa już PAN ID %2. Czujniki mogą łączyć się z "
                  "niewłaściwym rejestratorem. Czy mimo to zapisać?")
            .arg(NumeryKolizji(kolizja))
            .arg(pan);
    }
    QStringList zdania;
    if (!kolizja.kolizje.isEmpty()) {
        zdania << tr("Rejestrator %1 w tej sieci używa już PAN ID %2.").arg(NumeryKolizji(kolizja)).arg(pan);
    }
    if (kolizja.blad) {
        QString powod;
        switch (kolizja.blad->rodzaj()) {
        case TRodzajBleduGniazda::PortZajety:
            powod = tr("port UDP %1 jest zajęty przez inny program").arg(kolizja.blad->port());
            break;
        case TRodzajBleduGniazda::Otwarcie:
            powod = tr("nie można otworzyć portu UDP %1").arg(kolizja.blad->port());
            break;
        case TRodzajBleduGniazda::Wysylanie:
            powod = tr("nie można wysłać zapytania przez sieć LAN");
            break;
        case TRodzajBleduGniazda::Odbior:
            powod = tr("nie można odebrać odpowiedzi przez sieć LAN");
            break;
        case TRodzajBleduGniazda::Inny:
            powod = tr("błąd komunikacji przez sieć LAN");
            break;
        }
        if (!kolizja.blad->szczegoly().isEmpty()) {
            powod += QStringLiteral(" (%1)").arg(kolizja.blad->szczegoly());
        }
        zdania
            << tr("Nie udało się przeszukać sieci: %1. Inny rejestrator w tej sieci może używać PAN ID %2.")
                   .arg(powod)
                   .arg(pan);
    }
    if (!kolizja.nieodczytane.isEmpty()) {
        zdania << tr("Nie udało się odczytać PAN ID rejestratora %1; może on używać PAN ID %2.")
                      .arg(OpisNieodczytanych(kolizja))
                      .arg(pan);
    }
    zdania << tr(
        "Sprawdź to przed zapisem: czujniki mogą łączyć się z niewłaściwym rejestratorem. Czy mimo to "
        "zapisać?");
    return zdania.join(QLatin1Char(' '));
}

void TStronaSieci::ZapiszIUruchomPonownie() {
    ZapiszUstawieniaSieciowe([this, wyslany = RekordDoZapisu()](TWynikZlecenia<TWynikZapisu> wynik) {
        FpracaSieci.Wylacz();
        if (wynik.udane() && wynik.wartosc.wyslany) {
            FWyslaneLAN.append(wyslany);
        }
        if (!wynik.udane()) {
            return;
        }
        if (kontekst_.TozsamoscNiepotwierdzona(wynik.wartosc,
                                               [this] { kontekst_.Komunikat(BrakKomunikacji()); })) {
            return;
        }
        switch (const TWynik w = WynikZapisu(wynik.wartosc)) {
        case TWynik::Ok:
            break;
        case TWynik::Zmieniony:
            kontekst_.Komunikat(TekstWyniku(w));
            return;
        case TWynik::BrakKopii: {
            // Without HOME there is no folder to name.
            const QString katalog = KatalogKopiiSieci();
            kontekst_.Komunikat(katalog.isEmpty() ? TekstWyniku(w)
                                                  : TekstWyniku(w) + tr(" Folder kopii: ") + katalog);
            return;
        }
        default:
            // A hub that does not read back the record sent must not be told to restart as if it had taken
            // it.
            kontekst_.Komunikat(BrakKomunikacji());
            return;
        }
        kontekst_.Wizyta().siec =
            TZapisSieci{QDateTime::currentDateTime(), {}, std::nullopt, wynik.wartosc.kopia};
        UruchomPonownieICzekaj();
    });
}

void TStronaSieci::UruchomPonownieICzekaj() {
    FpracaSieci.Wlacz();
    LabelCzekaj->setText(tr("Proszę czekać, rejestrator uruchamia się ponownie..."));
    LabelCzekaj->adjustSize();
    LabelCzekaj->show();
    const int odstep = ProfilCzasu().odstepPowrotuMs;
    const int limit = ProfilCzasu().limitPowrotuMs;
    // Closing the window ends the wait; the page cannot be left while it runs.
    kontekst_.Zlec(
        this,
        [odstep, limit](TFkomunikacja& kom, const TWybranyHub& hub, const TPrzebiegZlecenia& z) {
            TPoRestarcie w;
            w.restart = UruchomPonownieRejestrator(kom, hub.Adres(), hub.t, hub.DoSprawdzenia());
            if (w.restart.potwierdzony()) {
                w.powrot = CzekajNaPowrotRejestratora(
                    kom, hub.t, hub.NumerSeryjny(), [&z] { return z.Anulowane().load(); }, odstep, limit);
            }
            return w;
        },
        [this, lan = kontekst_.Hub().t.PrzezSiec(), limit](TWynikZlecenia<TPoRestarcie> wynik) {
            FpracaSieci.Wylacz();
            LabelCzekaj->hide();
            // A job that failed part way leaves it unknown whether the hub restarted: the line says nothing.
            const QString powrot = wynik.udane() ? TekstPowrotu(wynik.wartosc, lan, limit) : QString();
            if (wynik.udane() && kontekst_.Wizyta().siec) {
                kontekst_.Wizyta().siec->wrocil =
                    wynik.wartosc.restart.potwierdzony() && wynik.wartosc.powrot.wrocil;
                kontekst_.Wizyta().siec->nowyAdres = wynik.wartosc.powrot.adres;
            }
            if (kontekst_.Aktualna() == TStrona::USTAWSIECLOUD) {
                kontekst_.Pokaz(TStrona::EKRANKONCOWY);
                emit kontekst_.PowrotPoRestarcie(powrot);
            }
        });
}

void TStronaSieci::SpeedButton5Click() {
    if (FpracaSieci.Wlaczona()) {
        return;
    }
    FpracaSieci.Wlacz();
    kontekst_.Zlec(
        this,
        [](TFkomunikacja& kom, const TWybranyHub& hub) {
            TStatusLAN s;
            int32_t typSMS = 0;
            s.kod = kom.OdczytajStatusLANVeltraPonow(s.status, typSMS, hub.Adres(), hub.t);
            return s;
        },
        [this](TWynikZlecenia<TStatusLAN> wynik) {
            FpracaSieci.Wylacz();
            if (!wynik.udane()) {
                return;
            }
            if (wynik.wartosc.kod != KOD_OK) {
                kontekst_.Komunikat(BrakKomunikacji());
            } else if (wynik.wartosc.status == 0) {
                kontekst_.Komunikat(tr("UWAGA! Brak połączenia z internetem!"));
            } else if (wynik.wartosc.status == 1) {
                kontekst_.Komunikat(tr("Połączenie rejestratora z internetem poprawne"));
            }
        });
}

void TStronaSieci::Otworz() {
    OdczytajIPokaz();
}
