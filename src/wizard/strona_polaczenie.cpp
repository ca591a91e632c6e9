/*
 * Builds the wizard's connection pages and hub-choice grids, and runs the repeated search for hubs
 * over the listed serial ports or the LAN. SzukajRejestratorow starts a pass through UruchomWatki,
 * which hands the probes to Flacze; results of the current pass go to PrzejmijWynikiUSB or
 * PrzejmijWynikLAN, which fill the shared memNoweCentrale model and nrportu. WynikSkanu then
 * either arms the one-second TimerSzukajcentrali for another pass or gives the forward link tag 1,
 * 2 or 3, which btnDalejUSBClick acts on. The grid links pass the chosen row to
 * WybierzRejestratorUSB or WybierzRejestratorLAN, which fill hub. wyjdzzWyszukiwania stops the
 * cycle at each step, and ZakonczSkan restores the wait cursor set by the first pass.
 */
#include "komunikat.h"
#include "koperta.h"
#include "obraz_svg.h"
#include "okno_kreatora.h"
#include "porty.h"
#include "powod_portu.h"
#include "system.h"
#include "wyglad.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <algorithm>

using namespace Wyglad;

// A serial number above 2^31 wraps into the Integer fields as it always did; the link reads it back unsigned.
static int32_t NumerSeryjny(const QString& tekst) {
    return static_cast<int32_t>(tekst.toUInt());
}

// Builds one connection page for `przewod`: "USB" and "LAN" get their own cable text, and any
// other value gets the WIFI picture. Object names take `przewod` as a suffix so the pages' widgets
// stay apart. Status, bar and links are handed back through the reference parameters.
void TFWizardNew::ZbudujStronePolaczenia(QWidget* s, const QString& przewod, QLabel*& status,
                                         QProgressBar*& pasek, TEtykietaLink*& wstecz,
                                         TEtykietaLink*& dalej) {
    NowyTekst(s, QStringLiteral("LabelZasilacz") + przewod,
              QStringLiteral("Podłącz zasilacz sieciowy 12V DC aby zasilić rejestrator"), Margines, 50);
    if (przewod == QLatin1String("USB")) {
        NowyTekst(s, QStringLiteral("LabelPrzewodUSB"),
                  QStringLiteral("Przewodem USB połącz rejestrator z komputerem PC"), Margines, 92);
    } else if (przewod == QLatin1String("LAN")) {
        NowyTekst(s, QStringLiteral("LabelPrzewodLAN"),
                  QStringLiteral("Przewodem LAN połącz rejestrator do sieci ethernet"), Margines, 92);
    }
    const QString obraz = przewod == QLatin1String("USB")   ? QStringLiteral(":/obrazy/usb.svg")
                          : przewod == QLatin1String("LAN") ? QStringLiteral(":/obrazy/lan.svg")
                                                            : QStringLiteral(":/obrazy/wifi.svg");
    auto* rysunek = new TObrazSvg(obraz, s);
    rysunek->setObjectName(QStringLiteral("ImagePrzewod") + przewod);
    rysunek->setGeometry((SzerokoscStrony - 220) / 2, 150, 220, 170);

    auto* etykieta =
        NowyTekst(s, QStringLiteral("LabelStatusTytul") + przewod, QStringLiteral("Status:"), Margines, 360);
    status = NowyTekst(s, QStringLiteral("LabelStatus") + przewod, QStringLiteral("brak połączenia!"),
                       Margines + etykieta->width() + 12, 360, 500, 24, KolorBledu);
    pasek = new QProgressBar(s);
    pasek->setObjectName(przewod == QLatin1String("USB")   ? QStringLiteral("ProgressBar2")
                         : przewod == QLatin1String("LAN") ? QStringLiteral("ProgressBar1")
                                                           : QStringLiteral("ProgressBar3"));
    // A 0..0 range makes the bar a busy indicator with no percentage.
    pasek->setRange(0, 0);
    pasek->setTextVisible(false);
    pasek->setGeometry(Margines, 420, SzerokoscStrony - 2 * Margines, 8);
    pasek->setStyleSheet(QStringLiteral("QProgressBar { background: white; border: none; }"
                                        " QProgressBar::chunk { background: rgb(35,118,174); }"));

    NoweLinkiDolu(s, wstecz, QStringLiteral("LabelWstecz") + przewod, QStringLiteral("< Wstecz"), dalej,
                  QStringLiteral("btnDalej") + przewod, QStringLiteral("Dalej >"));
    // The page starts with tag 0 on its forward link, so clicks do nothing until a search finds a
    // hub.
    UstawBrakPolaczenia(status, dalej);
    connect(wstecz, &TEtykietaLink::clicked, this, &TFWizardNew::Label17Click);
    // The link is captured so the one shared handler can tell the LAN link from the USB one by its
    // sender.
    connect(dalej, &TEtykietaLink::clicked, this, [this, d = dalej] { btnDalejUSBClick(d); });

    // Only the USB page gets the reason label, the port list and the retry timer, yet
    // SzukajRejestratorow and WynikSkanu use that timer for LAN passes too.
    if (przewod == QLatin1String("USB")) {
        LabelPowodUSB = new QLabel(s);
        LabelPowodUSB->setObjectName(QStringLiteral("LabelPowodUSB"));
        LabelPowodUSB->setFont(CzcionkaLekka(16));
        QPalette kolor = LabelPowodUSB->palette();
        kolor.setColor(QPalette::WindowText, KolorBledu);
        LabelPowodUSB->setPalette(kolor);
        LabelPowodUSB->setGeometry(Margines, 392, SzerokoscStrony - 2 * Margines, 24);
        LabelPowodUSB->hide();
        ComboBoxCom = new QComboBox(s);
        ComboBoxCom->setObjectName(QStringLiteral("ComboBoxCom"));
        ComboBoxCom->hide();
        TimerSzukajcentrali = new QTimer(this);
        TimerSzukajcentrali->setObjectName(QStringLiteral("TimerSzukajcentrali"));
        // One second between a pass that found nothing and the next pass.
        TimerSzukajcentrali->setInterval(1000);
        connect(TimerSzukajcentrali, &QTimer::timeout, this, &TFWizardNew::TimerSzukajcentraliTimer);
    }
}

// Builds the grid for choosing among several hubs, LAN or USB. Both grids show the same
// memNoweCentrale model, created on the first call only.
void TFWizardNew::ZbudujWyborCentrali(QWidget* s, QTableView*& siatka, bool lan, TEtykietaLink*& wstecz,
                                      TEtykietaLink*& dalej) {
    NowyTekst(s, QStringLiteral("LabelZnaleziono"), QStringLiteral("Znaleziono więcej rejestratorów"),
              Margines, 40);
    NowyTekst(s, QStringLiteral("LabelWybierz"),
              QStringLiteral("Proszę wybrać z listy rejestrator , który ma zostać skonfigurowany"), Margines,
              84, SzerokoscStrony - 2 * Margines);
    if (!memNoweCentrale) {
        // Columns: 0 serial, 1 display name, 2 software, 3 type, 4 IP, 5 port index. The code
        // below reads them by these numbers.
        memNoweCentrale = new QStandardItemModel(0, 6, this);
        memNoweCentrale->setObjectName(QStringLiteral("memNoweCentrale"));
        memNoweCentrale->setHorizontalHeaderLabels(
            {QStringLiteral("nr_seryjny"), QStringLiteral("Numer rejestratora"), QStringLiteral("Soft"),
             QStringLiteral("Typ rejestratora"), QStringLiteral("IP"), QStringLiteral("portCOM")});
    }
    siatka = new QTableView(s);
    siatka->setObjectName(lan ? QStringLiteral("JvDBGrid1") : QStringLiteral("JvDBGrid3"));
    siatka->setModel(memNoweCentrale);
    UstawSiatke(siatka, 21);
    siatka->setGeometry(Margines, 170, SzerokoscStrony - 2 * Margines, 300);
    QHeaderView* naglowek = siatka->horizontalHeader();
    // Visually swaps type and software, so type comes first. Model column numbers do not change.
    naglowek->moveSection(naglowek->visualIndex(3), naglowek->visualIndex(2));
    siatka->hideColumn(0);
    siatka->hideColumn(5);
    siatka->setColumnWidth(1, 241);
    siatka->setColumnWidth(3, 264);
    if (lan) {
        siatka->setColumnWidth(4, 197);
    } else {
        siatka->hideColumn(4);
    }
    naglowek->setStretchLastSection(true);

    NoweLinkiDolu(s, wstecz, lan ? QStringLiteral("Label139") : QStringLiteral("Label53"),
                  QStringLiteral("< Wstecz"), dalej,
                  lan ? QStringLiteral("Label140") : QStringLiteral("Label54"), QStringLiteral("Dalej >"));
    // Both grids' back link go through Label139Click, which ends the search.
    connect(wstecz, &TEtykietaLink::clicked, this, &TFWizardNew::Label139Click);
    connect(dalej, &TEtykietaLink::clicked, this,
            lan ? &TFWizardNew::Label140Click : &TFWizardNew::Label54Click);
}

void TFWizardNew::Label139Click() {
    // Any running or queued pass stops at its next check of this flag.
    wyjdzzWyszukiwania = true;
    PokazStrone(QStringLiteral("PLUS_PODLACZENIA"));
}

void TFWizardNew::UstawBrakPolaczenia(QLabel* status, TEtykietaLink* dalej) {
    status->setText(QStringLiteral("brak połączenia!"));
    QPalette p = status->palette();
    p.setColor(QPalette::WindowText, KolorBledu);
    status->setPalette(p);
    dalej->UstawKolor(KolorNieaktywny);
    dalej->setTag(0);
}

void TFWizardNew::Label5Click() {
    // On a system whose major version is not 5, the USB search is skipped and the connection
    // choice page is shown.
    if (WersjaGlownaSystemu() != 5) {
        PokazStrone(QStringLiteral("PLUS_PODLACZENIA"));
        return;
    }
    PokazUSBiSzukaj();
}

void TFWizardNew::PokazUSBiSzukaj() {
    ProgressBar1->show();
    ProgressBar2->show();
    wyjdzzWyszukiwania = false;
    PokazStrone(QStringLiteral("USB"));
    UstawBrakPolaczenia(LabelStatusUSB, btnDalejUSB);
    LabelPowodUSB->hide();
    SzukajRejestratorow(true);
}

void TFWizardNew::Label11Click() {
    wyjdzzWyszukiwania = false;
    ProgressBar1->show();
    ProgressBar2->show();
    // Image3 tag 1 picks USB; otherwise Image4 tag 1 picks LAN. With neither, no page is shown but
    // a LAN search still starts, since `usb` is false.
    const bool usb = Image3->tag() == 1;
    if (usb) {
        PodajPorty();
        PokazStrone(QStringLiteral("USB"));
        UstawBrakPolaczenia(LabelStatusUSB, btnDalejUSB);
        LabelPowodUSB->hide();
    } else if (Image4->tag() == 1) {
        PokazStrone(QStringLiteral("LAN"));
        UstawBrakPolaczenia(LabelStatusLAN, btnDalejLAN);
        // Forgetting the last shown LAN error lets it be shown once more on this visit.
        FpokazanyBladLAN.clear();
    }
    SzukajRejestratorow(usb);
}

// Shared by the forward links. Tag 1 means one hub, 2 several on LAN, 3 several on USB; tag 0, set
// while no hub is known, does nothing. A single LAN hub must still pass SprawdzRejestratorLAN.
void TFWizardNew::btnDalejUSBClick(TEtykietaLink* nadawca) {
    switch (nadawca->tag()) {
    case 1:
        if (nadawca == btnDalejLAN && !SprawdzRejestratorLAN(hub.nr_seryjny)) {
            break;
        }
        EkranWyboruFunkcji();
        break;
    case 2:
        PokazStrone(QStringLiteral("WYBORCENTRALILAN"));
        JvDBGrid1->setFocus();
        break;
    case 3:
        PokazStrone(QStringLiteral("WYBORCENTRALIUSB"));
        JvDBGrid3->setFocus();
        break;
    default:
        break;
    }
}

void TFWizardNew::PodajPorty() {
    ComboBoxCom->clear();
    ComboBoxCom->addItems(PodajPortyDoSondowania());
}

int TFWizardNew::PodajnrComa() {
    return IndeksPortu(ComboBoxCom->currentText());
}

// Each call bumps FpokolenieSkanu, so a worker that ends after a newer call is ignored. While a
// worker runs, only the latest request's wire is kept in FzadanySkan; it starts when that worker
// ends.
void TFWizardNew::SzukajRejestratorow(bool usb) {
    if (wyjdzzWyszukiwania) {
        ZakonczSkan();
        return;
    }
    TimerSzukajcentrali->stop();
    ++FpokolenieSkanu;
    // The wait cursor is pushed once per cycle; ZakonczSkan pops it.
    if (!FskanTrwa) {
        FskanTrwa = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // Only one worker at a time: the superseded one's end starts this scan.
    if (FjestWatek) {
        FzadanySkan = usb;
        return;
    }
    PodajPorty();
    nrportu = -1;
    hub.adresRS = 1;
    hub.t.predkosc = PREDKOSC_115200;
    // Every pass starts with an empty list, so a hub that stops answering drops out of the grid.
    memNoweCentrale->removeRows(0, memNoweCentrale->rowCount());
    FhubyLAN.clear();
    const int pokolenie = FpokolenieSkanu;
    if (!usb) {
        UruchomWatki({WatekWizard(WatekWizard::TRYB_LAN, WatekWizard::ADRES_SZUKANIA, hub.t)}, pokolenie,
                     [this](const std::vector<WatekWizard>& watki) { PrzejmijWynikLAN(watki.front()); });
        return;
    }
    std::vector<WatekWizard> sondy;
    // One probe per listed port. The combo is stepped so PodajnrComa reads each port's index, and
    // it is left on the last port.
    for (int i = 0; i < ComboBoxCom->count(); ++i) {
        ComboBoxCom->setCurrentIndex(i);
        hub.t.port = PodajnrComa();
        sondy.emplace_back(WatekWizard::TRYB_USB, WatekWizard::ADRES_SZUKANIA, hub.t);
    }
    UruchomWatki(std::move(sondy), pokolenie,
                 [this](const std::vector<WatekWizard>& watki) { PrzejmijWynikiUSB(watki); });
}

// Reads the USB probes in order. Each probe with a nonzero result adds a row, and nrportu ends as
// the last such port. The first non-empty reason is kept and shown only when no hub was found.
// Example: three ports, the second answering: one row, nrportu is that port, reason hidden.
void TFWizardNew::PrzejmijWynikiUSB(const std::vector<WatekWizard>& watki) {
    QString powod;
    for (const WatekWizard& watek : watki) {
        if (wyjdzzWyszukiwania) {
            ZakonczSkan();
            return;
        }
        // ThreadDone sets FwynikWatka and hub.soft/hub.typ for this probe, so the row must be
        // built after it.
        ThreadDone(watek);
        const int port = watek.Ft.port;
        if (FwynikWatka != 0) {
            const QString nr = QString::number(FwynikWatka);
            memNoweCentrale->appendRow({new QStandardItem(nr),
                                        new QStandardItem(QStringLiteral("Rejestrator ") + nr),
                                        new QStandardItem(hub.soft), new QStandardItem(hub.typ),
                                        new QStandardItem(), new QStandardItem(QString::number(port))});
            nrportu = port;
        }
        if (powod.isEmpty()) {
            powod = OpisPowoduPortu(watek.Fpowod, NazwaPortu(port));
        }
    }
    LabelPowodUSB->setText(powod);
    LabelPowodUSB->setVisible(nrportu == -1 && !powod.isEmpty());
    WynikSkanu(true);
}

void TFWizardNew::PrzejmijWynikLAN(const WatekWizard& watek) {
    ThreadDone(watek);
    // A port held by another program does not go away by itself: say so once, then keep retrying.
    if (!watek.Fblad.isEmpty() && watek.Fblad != FpokazanyBladLAN && !wyjdzzWyszukiwania) {
        FpokazanyBladLAN = watek.Fblad;
        PokazKomunikat(watek.Fblad);
    }
    // Each LAN hub adds a row. nrportu = PORT_UDP marks "found" for WynikSkanu.
    for (const TRejestratorLAN& znaleziony : FhubyLAN) {
        if (wyjdzzWyszukiwania) {
            ZakonczSkan();
            return;
        }
        const QString nr = QString::number(znaleziony.nrSeryjny);
        memNoweCentrale->appendRow(
            {new QStandardItem(nr), new QStandardItem(QStringLiteral("Rejestrator ") + nr),
             new QStandardItem(QString::number(znaleziony.wersja)), new QStandardItem(znaleziony.model),
             new QStandardItem(znaleziony.adres), new QStandardItem()});
        nrportu = PORT_UDP;
    }
    WynikSkanu(false);
}

// Runs the probes on Flacze, at most FsondyNaRaz at a time. The completion runs on this object.
// The input probes are also captured so a failed job can still be reported.
void TFWizardNew::UruchomWatki(std::vector<WatekWizard> watki, int pokolenie,
                               std::function<void(const std::vector<WatekWizard>&)> dalej) {
    FjestWatek = true;
    FwynikWatka = 0;
    TFkomunikacja* kom = &Fkom;
    const int naRaz = FsondyNaRaz;
    Flacze->Zlec(
        [watki, kom, naRaz] {
            std::vector<WatekWizard> w = watki;
            WatekWizard::ExecuteRazem(w, *kom, naRaz);
            return w;
        },
        this,
        [this, watki, pokolenie, dalej = std::move(dalej)](TWynikZlecenia<std::vector<WatekWizard>> wynik) {
            FjestWatek = false;
            // Results of an older pass are dropped. If a newer request was queued meanwhile, it
            // starts now.
            if (pokolenie == FpokolenieSkanu) {
                // Workers that failed end as ones that found nothing.
                dalej(wynik.udane() ? wynik.wartosc : watki);
            } else if (FzadanySkan) {
                const bool usb = *FzadanySkan;
                FzadanySkan.reset();
                SzukajRejestratorow(usb);
            }
        });
}

// A USB probe gives a serial in FWynik (0 for none), and the software number is the low 16 bits of
// Fsoft. Example: Fsoft 0x0003002A gives "42". A LAN probe hands over its whole hub list.
void TFWizardNew::ThreadDone(const WatekWizard& watek) {
    if (watek.Ftryb == WatekWizard::TRYB_USB) {
        FwynikWatka = watek.FWynik;
        if (FwynikWatka != 0) {
            hub.soft = QString::number(watek.Fsoft & 0xFFFF);
            hub.typ = watek.FtypCentr;
        }
    } else {
        FhubyLAN = watek.FhubyLAN;
    }
    FjestWatek = false;
}

// With no hub found, the wire is stored in the timer's "tag" property so the next tick repeats the
// same search. The timer is not started once the user has left.
void TFWizardNew::WynikSkanu(bool usb) {
    if (nrportu == -1) {
        TimerSzukajcentrali->setProperty("tag", usb ? 1 : 0);
        if (!wyjdzzWyszukiwania) {
            TimerSzukajcentrali->start();
        }
        ZakonczSkan();
        return;
    }
    QLabel* status = usb ? LabelStatusUSB : LabelStatusLAN;
    TEtykietaLink* dalej = usb ? btnDalejUSB : btnDalejLAN;
    status->setText(QStringLiteral("połączono z urządzeniem"));
    QPalette p = status->palette();
    p.setColor(QPalette::WindowText, KolorPolaczenia);
    status->setPalette(p);
    dalej->UstawKolor(KolorLinku);
    ProgressBar1->hide();
    ProgressBar2->hide();
    // After leaving, the status still turns green, but the link tag and hub stay unchanged.
    if (!wyjdzzWyszukiwania) {
        hub.t.port = nrportu;
        dalej->setTag(1);
        // Reads row 0 of the model, used only when exactly one hub was found.
        const auto pole = [this](int kolumna) { return memNoweCentrale->item(0, kolumna)->text(); };
        // Several rows leave the choice to the grid (tag 3 USB, 2 LAN). One row fills hub directly
        // and keeps tag 1.
        if (memNoweCentrale->rowCount() > 1) {
            dalej->setTag(usb ? 3 : 2);
        } else if (usb) {
            hub.nr_seryjny = NumerSeryjny(pole(0));
            hub.adresRS = 1;
            hub.t.port = pole(5).toInt();
        } else {
            const TRejestratorLAN& znaleziony = FhubyLAN.front();
            hub.nr_seryjny = static_cast<int32_t>(znaleziony.nrSeryjny);
            // For LAN, the serial number also becomes adresRS and t.predkosc, as in
            // WybierzRejestratorLAN.
            hub.adresRS = hub.nr_seryjny;
            hub.t.predkosc = hub.nr_seryjny;
            hub.soft = QString::number(znaleziony.wersja);
            hub.typ = znaleziony.model;
        }
    }
    ZakonczSkan();
}

// Pops the wait cursor only if this cycle pushed it, so repeated calls are harmless.
void TFWizardNew::ZakonczSkan() {
    if (FskanTrwa) {
        FskanTrwa = false;
        QApplication::restoreOverrideCursor();
    }
}

// Fires once per empty pass: it stops itself, and WynikSkanu starts it again only if that pass
// also finds nothing.
void TFWizardNew::TimerSzukajcentraliTimer() {
    TimerSzukajcentrali->stop();
    SzukajRejestratorow(TimerSzukajcentrali->property("tag").toInt() == 1);
}

// The grid's current row, or the first one while none has been chosen.
static int WybranyWiersz(const QTableView* siatka) {
    return siatka->currentIndex().isValid() ? siatka->currentIndex().row() : 0;
}

// USB grid's forward link. It reads the chosen row's serial (0), software (2), port index (5) and
// type (3). An empty model returns without action.
void TFWizardNew::Label54Click() {
    const int w = WybranyWiersz(JvDBGrid3);
    if (w >= memNoweCentrale->rowCount()) {
        return;
    }
    const auto pole = [this, w](int kolumna) { return memNoweCentrale->item(w, kolumna)->text(); };
    WybierzRejestratorUSB(NumerSeryjny(pole(0)), pole(2), pole(5), pole(3));
}

// The LAN row is looked up in FhubyLAN by its index. This relies on PrzejmijWynikLAN adding rows
// in FhubyLAN order. Both bounds are checked.
void TFWizardNew::Label140Click() {
    const int w = WybranyWiersz(JvDBGrid1);
    if (w >= memNoweCentrale->rowCount() || w >= FhubyLAN.size()) {
        return;
    }
    const TRejestratorLAN& wiersz = FhubyLAN[w];
    WybierzRejestratorLAN(static_cast<int32_t>(wiersz.nrSeryjny), QString::number(wiersz.wersja),
                          wiersz.model);
}

// A hub on a serial port is always addressed as 1 at 115200.
void TFWizardNew::WybierzRejestratorUSB(int nr_seryjny, const QString& soft, const QString& portCOM,
                                        const QString& typ) {
    hub.nr_seryjny = nr_seryjny;
    hub.soft = soft;
    hub.typ = typ;
    hub.adresRS = 1;
    hub.t.predkosc = PREDKOSC_115200;
    hub.t.port = portCOM.toInt();
    EkranWyboruFunkcji();
}

// Shows a warning and returns false when JestCelem rejects the serial, or when it is claimed
// twice: marked duplicated in the scan, or with several addresses known to Fkom.
bool TFWizardNew::SprawdzRejestratorLAN(int nr_seryjny) {
    const auto nr = static_cast<uint32_t>(nr_seryjny);
    // Requests are broadcast: a blank hub's identity or one that two devices claim reaches more than one.
    if (!JestCelem(nr)) {
        PokazKomunikat(QStringLiteral(
            "UWAGA! Ten rejestrator nie ma numeru seryjnego. Nie można go skonfigurować przez sieć LAN."));
        return false;
    }
    const bool zdublowany = std::any_of(FhubyLAN.cbegin(), FhubyLAN.cend(), [nr](const TRejestratorLAN& h) {
        return h.nrSeryjny == nr && h.zdublowany();
    });
    if (zdublowany || Fkom.AdresyCentrali(nr).size() > 1) {
        PokazKomunikat(
            QStringLiteral(
                "UWAGA! Dwa urządzenia odpowiadają jako rejestrator %1. Nic nie zostanie zapisane.")
                .arg(nr));
        return false;
    }
    return true;
}

void TFWizardNew::WybierzRejestratorLAN(int nr_seryjny, const QString& soft, const QString& typ) {
    if (!SprawdzRejestratorLAN(nr_seryjny)) {
        return;
    }
    hub.nr_seryjny = nr_seryjny;
    hub.adresRS = nr_seryjny;
    hub.t.predkosc = nr_seryjny;
    hub.soft = soft;
    hub.typ = typ;
    EkranWyboruFunkcji();
}
