/*
 * Runs the page that waits for a hub on one connection kind: USB, LAN, or otherwise the wireless
 * page. The constructor lays the page out and subscribes to the shared hub search, reacting only
 * to signals carrying this page's own TStrona. A start shows "Szukam…", a fruitless pass shows
 * "brak połączenia!", and a find shows where the hub was found and enables "Dalej >". The tag set
 * on "Dalej >" chooses where that link leads. The USB page also starts the search when opened, and
 * gives the search its port list whenever asked.
 */
#include "strona_polaczenia.h"

#include "etykieta_link.h"
#include "kontekst_kreatora.h"
#include "obraz_svg.h"
#include "porty.h"
#include "profil_czasu.h"
#include "strona_wyboru_centrali.h"
#include "strona_wyboru_polaczenia.h"
#include "szukanie_rejestratora.h"
#include "wyglad.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QStandardItemModel>
#include <QTimer>

using namespace Wyglad;

TStronaPolaczenia::TStronaPolaczenia(TKontekstKreatora& kontekst, TStrona strona)
    : TStronaKreatora(kontekst, strona), usb_(strona == TStrona::USB), lan_(strona == TStrona::LAN) {
    // The page's object name is appended to each widget's name, so the same widgets on the pages
    // for each connection kind get distinct names.
    const QString przewod = objectName();
    ZmiescWWierszu(NowyTekst(this, QStringLiteral("LabelZasilacz") + przewod,
                             tr("Podłącz zasilacz sieciowy 12V DC aby zasilić rejestrator"), Margines, 50),
                   SzerokoscStrony - 2 * Margines);
    if (usb_) {
        ZmiescWWierszu(NowyTekst(this, QStringLiteral("LabelPrzewodUSB"),
                                 tr("Przewodem USB połącz rejestrator z komputerem PC"), Margines, 92),
                       SzerokoscStrony - 2 * Margines);
    } else if (lan_) {
        ZmiescWWierszu(NowyTekst(this, QStringLiteral("LabelPrzewodLAN"),
                                 tr("Przewodem LAN połącz rejestrator do sieci ethernet"), Margines, 92),
                       SzerokoscStrony - 2 * Margines);
    }
    const QString obraz = usb_   ? QStringLiteral(":/obrazy/usb.svg")
                          : lan_ ? QStringLiteral(":/obrazy/lan.svg")
                                 : QStringLiteral(":/obrazy/wifi.svg");
    auto* rysunek = new TObrazSvg(obraz, this);
    rysunek->setObjectName(QStringLiteral("ImagePrzewod") + przewod);
    rysunek->setGeometry((SzerokoscStrony - 220) / 2, 150, 220, 170);

    auto* etykieta =
        NowyTekst(this, QStringLiteral("LabelStatusTytul") + przewod, tr("Status:"), Margines, 360);
    const int xStatusu = Margines + etykieta->width() + 12;
    status_ = NowyTekst(this, QStringLiteral("LabelStatus") + przewod, tr("brak połączenia!"), xStatusu, 360,
                        SzerokoscStrony - Margines - xStatusu, 24, KolorBledu);
    pasek_ = new QProgressBar(this);
    pasek_->setObjectName(usb_   ? QStringLiteral("ProgressBar2")
                          : lan_ ? QStringLiteral("ProgressBar1")
                                 : QStringLiteral("ProgressBar3"));
    // A range of 0 to 0 makes Qt draw a busy bar with no percentage; the search only toggles
    // whether it is visible.
    pasek_->setRange(0, 0);
    pasek_->setTextVisible(false);
    pasek_->setAccessibleName(tr("Wyszukiwanie rejestratora"));
    pasek_->setGeometry(Margines, 420, SzerokoscStrony - 2 * Margines, 8);
    pasek_->setStyleSheet(QStringLiteral("QProgressBar { background: white; border: none; }"
                                         " QProgressBar::chunk { background: rgb(35,118,174); }"));

    NoweLinkiDolu(this, wstecz_, QStringLiteral("LabelWstecz") + przewod, tr("< Wstecz"), dalej_,
                  QStringLiteral("btnDalej") + przewod, tr("Dalej >"));
    // Sets the starting state: the error status, and "Dalej >" disabled with tag 0, so the link
    // does nothing before any hub is found.
    UstawBrakPolaczenia();
    connect(wstecz_, &TEtykietaLink::clicked, this, &TStronaPolaczenia::Label17Click);
    UstawLinkKlawiszaEsc(wstecz_);
    connect(dalej_, &TEtykietaLink::clicked, this, &TStronaPolaczenia::btnDalejUSBClick);
    UstawLinkKlawiszaEnter(dalej_);

    TSzukanieRejestratora& szukanie = kontekst_.Szukanie();
    // The reason label, the port combo and the two port signals exist only on the USB page;
    // PokazPowod, UkryjPowod and PodajPorty dereference these widgets, so they must stay reachable
    // only from USB.
    if (usb_) {
        LabelPowodUSB = new QLabel(this);
        LabelPowodUSB->setObjectName(QStringLiteral("LabelPowodUSB"));
        LabelPowodUSB->setFont(CzcionkaLekka(16));
        QPalette kolor = LabelPowodUSB->palette();
        kolor.setColor(QPalette::WindowText, KolorBledu);
        LabelPowodUSB->setPalette(kolor);
        LabelPowodUSB->setGeometry(Margines, 392, SzerokoscStrony - 2 * Margines, 24);
        LabelPowodUSB->hide();
        ComboBoxCom = new QComboBox(this);
        ComboBoxCom->setObjectName(QStringLiteral("ComboBoxCom"));
        ComboBoxCom->hide();
        connect(&szukanie, &TSzukanieRejestratora::PortyPotrzebne, this, &TStronaPolaczenia::PodajPorty);
        connect(&szukanie, &TSzukanieRejestratora::PowodPortu, this, &TStronaPolaczenia::PokazPowod);
    }
    connect(&szukanie, &TSzukanieRejestratora::Rozpoczete, this, [this](TStrona s) {
        // The search object is shared by every connection page; the TStrona it sends keeps the
        // other pages' labels unchanged.
        if (s == Strona()) {
            UstawSzukanie();
            if (usb_) {
                UkryjPowod();
            }
            // czasDoPomocy_ exists only on the USB and LAN pages. Each new start hides the help
            // link and restarts its single-shot countdown.
            if (czasDoPomocy_) {
                pomoc_->hide();
                czasDoPomocy_->start(ProfilCzasu().czasDoPomocyMs);
            }
        }
    });
    if (usb_ || lan_) {
        connect(&szukanie, &TSzukanieRejestratora::Pasek, this, &TStronaPolaczenia::PokazPasek);
        pomoc_ = NowyLink(this, QStringLiteral("LinkDiagnoza") + przewod,
                          tr("Dlaczego nie widać rejestratora?"), 0, 452);
        pomoc_->move((SzerokoscStrony - pomoc_->width()) / 2, pomoc_->y());
        pomoc_->hide();
        connect(pomoc_, &TEtykietaLink::clicked, this, [this] { kontekst_.Otworz(TStrona::DIAGNOZA); });
        czasDoPomocy_ = new QTimer(this);
        czasDoPomocy_->setSingleShot(true);
        connect(czasDoPomocy_, &QTimer::timeout, this, [this] {
            // Only while this page still waits for a hub.
            if (dalej_->tag() == 0) {
                pomoc_->show();
            }
        });
    }
    // The first pass that found nothing is the first moment "no connection" is true; later ones say it again.
    connect(&szukanie, &TSzukanieRejestratora::BezWyniku, this, [this](TStrona s) {
        if (s == Strona()) {
            UstawBrakPolaczenia();
        }
    });
    connect(&szukanie, &TSzukanieRejestratora::Znaleziono, this, [this](TStrona s, int tagDalej) {
        if (s == Strona()) {
            if (czasDoPomocy_) {
                czasDoPomocy_->stop();
                pomoc_->hide();
            }
            PokazPolaczono();
            // A zero tagDalej leaves the tag as UstawSzukanie or an earlier find set it.
            if (tagDalej != 0) {
                UstawTagDalej(tagDalej);
            }
        }
    });
}

void TStronaPolaczenia::UstawBrakPolaczenia() {
    UstawStatus(tr("brak połączenia!"), KolorBledu);
    dalej_->setEnabled(false);
    dalej_->setTag(0);
}

void TStronaPolaczenia::UstawSzukanie() {
    UstawStatus(tr("Szukam…"), KolorTekstu);
    dalej_->setEnabled(false);
    dalej_->setTag(0);
}

void TStronaPolaczenia::PokazPolaczono() {
    // Where the search found it: the serial device, or the address on the LAN.
    const QStandardItemModel* znalezione = kontekst_.Szukanie().Znalezione();
    QStringList miejsca;
    for (int w = 0; w < znalezione->rowCount(); ++w) {
        // The column read differs between the LAN page and the others; a row whose cell is missing
        // or empty adds nothing to the list.
        const QStandardItem* miejsce = znalezione->item(w, lan_ ? 4 : 6);
        if (miejsce && !miejsce->text().isEmpty()) {
            miejsca << miejsce->text();
        }
    }
    const QString gdzie = miejsca.join(QStringLiteral(", "));
    // For example, two places "A" and "B" read "znaleziono rejestratory: A, B", one place names
    // that device, and none gives the bare "połączono z urządzeniem".
    UstawStatus(miejsca.size() > 1    ? tr("znaleziono rejestratory: %1").arg(gdzie)
                : miejsca.size() == 1 ? tr("połączono z urządzeniem: %1").arg(gdzie)
                                      : tr("połączono z urządzeniem"),
                KolorPolaczenia);
    dalej_->setEnabled(true);
}

void TStronaPolaczenia::UstawStatus(const QString& pelny, const QColor& kolor) {
    QPalette p = status_->palette();
    p.setColor(QPalette::WindowText, kolor);
    status_->setPalette(p);
    // One line: a long device path or a list of hubs loses its middle, whole in the tip.
    const QString tekst = status_->fontMetrics().elidedText(pelny, Qt::ElideMiddle, status_->width());
    status_->setToolTip(tekst == pelny ? QString() : pelny);
    // This comparison is made after elision, so a new full text that elides to the same shown line
    // also skips the update and the notification.
    if (status_->text() == tekst) {
        return;
    }
    status_->setText(tekst);
    // A screen reader reads out a line whose name changes; the same state set again is no news.
    QAccessibleEvent zmiana(status_, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&zmiana);
}

void TStronaPolaczenia::UstawTagDalej(int tag) {
    dalej_->setTag(tag);
}

void TStronaPolaczenia::PokazPasek(bool widoczny) {
    pasek_->setVisible(widoczny);
}

void TStronaPolaczenia::PokazPowod(const QString& powod, bool widoczny) {
    LabelPowodUSB->setText(powod);
    // An empty reason stays hidden even when `widoczny` is true.
    LabelPowodUSB->setVisible(widoczny && !powod.isEmpty());
}

void TStronaPolaczenia::UkryjPowod() {
    LabelPowodUSB->hide();
}

// The combo is refilled before PortyDoSondowania reads it, because that method builds the list
// from the combo's items.
void TStronaPolaczenia::PodajPorty() {
    ComboBoxCom->clear();
    ComboBoxCom->addItems(PodajPortyDoSondowania());
    kontekst_.Szukanie().UstawPorty(PortyDoSondowania());
}

int TStronaPolaczenia::PodajnrComa() {
    return IndeksPortu(ComboBoxCom->currentText());
}

// PodajnrComa reads only the current text, so this selects each item in turn. The last item stays
// selected afterwards, and an empty combo gives an empty list.
QList<int> TStronaPolaczenia::PortyDoSondowania() {
    QList<int> porty;
    for (int i = 0; i < ComboBoxCom->count(); ++i) {
        ComboBoxCom->setCurrentIndex(i);
        porty.append(PodajnrComa());
    }
    return porty;
}

void TStronaPolaczenia::Otworz() {
    // The USB page's way in is a new search; the others have none.
    if (usb_) {
        kontekst_.Szukanie().Rozpocznij(true);
    }
}

void TStronaPolaczenia::Label17Click() {
    kontekst_.Otworz(TStrona::PLUS_PODLACZENIA);
}

void TStronaPolaczenia::btnDalejUSBClick() {
    // The tag set on a find decides the step: 1 picks the first found hub, 2 and 3 open the LAN
    // and USB hub lists, and 0 (searching or no connection) or any other value does nothing.
    switch (dalej_->tag()) {
    case 1:
        kontekst_.WybierzZnaleziony(0);
        break;
    case 2:
        kontekst_.Otworz(TStrona::WYBORCENTRALILAN);
        break;
    case 3:
        kontekst_.Otworz(TStrona::WYBORCENTRALIUSB);
        break;
    default:
        break;
    }
}
