#include "obrazsvg.h"
#include "porty.h"
#include "system.h"
#include "uWizardNew.h"
#include "wyglad.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>

using namespace Wyglad;

void TFWizardNew::ZbudujStronePolaczenia(QWidget* s, const QString& przewod, QLabel*& status, QProgressBar*& pasek,
                                         TEtykietaLink*& wstecz, TEtykietaLink*& dalej) {
    NowyTekst(s, QStringLiteral("LabelZasilacz") + przewod,
              QStringLiteral("Podłącz zasilacz sieciowy 12V DC aby zasilić rejestrator"), Margines, 50);
    if (przewod == QLatin1String("USB")) {
        NowyTekst(s, QStringLiteral("LabelPrzewodUSB"), QStringLiteral("Przewodem USB połącz rejestrator z komputerem PC"),
                  Margines, 92);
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

    auto* etykieta = NowyTekst(s, QStringLiteral("LabelStatusTytul") + przewod, QStringLiteral("Status:"), Margines, 360);
    status = NowyTekst(s, QStringLiteral("LabelStatus") + przewod, QStringLiteral("brak połączenia!"),
                       Margines + etykieta->width() + 12, 360, 500, 24, KolorBledu);
    pasek = new QProgressBar(s);
    pasek->setObjectName(przewod == QLatin1String("USB")   ? QStringLiteral("ProgressBar2")
                         : przewod == QLatin1String("LAN") ? QStringLiteral("ProgressBar1")
                                                           : QStringLiteral("ProgressBar3"));
    pasek->setRange(0, 0);
    pasek->setTextVisible(false);
    pasek->setGeometry(Margines, 420, SzerokoscStrony - 2 * Margines, 8);
    pasek->setStyleSheet(QStringLiteral("QProgressBar { background: white; border: none; }"
                                        " QProgressBar::chunk { background: rgb(35,118,174); }"));

    NoweLinkiDolu(s, wstecz, QStringLiteral("LabelWstecz") + przewod, QStringLiteral("< Wstecz"), dalej,
                  QStringLiteral("btnDalej") + przewod, QStringLiteral("Dalej >"));
    UstawBrakPolaczenia(status, dalej);
    connect(wstecz, &TEtykietaLink::clicked, this, &TFWizardNew::Label17Click);
    connect(dalej, &TEtykietaLink::clicked, this, [this, d = dalej] { btnDalejUSBClick(d); });

    if (przewod == QLatin1String("USB")) {
        ComboBoxCom = new QComboBox(s);
        ComboBoxCom->setObjectName(QStringLiteral("ComboBoxCom"));
        ComboBoxCom->hide();
        TimerSzukajcentrali = new QTimer(this);
        TimerSzukajcentrali->setObjectName(QStringLiteral("TimerSzukajcentrali"));
        TimerSzukajcentrali->setInterval(1000);
    } else if (przewod == QLatin1String("LAN")) {
        Memo7 = new QPlainTextEdit(s);
        Memo7->setObjectName(QStringLiteral("Memo7"));
        Memo7->hide();
    }
}

void TFWizardNew::ZbudujWyborCentrali(QWidget* s, QTableView*& siatka, bool lan, TEtykietaLink*& wstecz,
                                      TEtykietaLink*& dalej) {
    NowyTekst(s, QStringLiteral("LabelZnaleziono"), QStringLiteral("Znaleziono więcej rejestratorów"), Margines, 40);
    NowyTekst(s, QStringLiteral("LabelWybierz"),
              QStringLiteral("Proszę wybrać z listy rejestrator , który ma zostać skonfigurowany"), Margines, 84,
              SzerokoscStrony - 2 * Margines);
    if (!memNoweCentrale) {
        memNoweCentrale = new QStandardItemModel(0, 6, this);
        memNoweCentrale->setObjectName(QStringLiteral("memNoweCentrale"));
        memNoweCentrale->setHorizontalHeaderLabels({QStringLiteral("nr_seryjny"), QStringLiteral("Numer rejestratora"),
                                                    QStringLiteral("Soft"), QStringLiteral("Typ rejestratora"),
                                                    QStringLiteral("IP"), QStringLiteral("portCOM")});
    }
    siatka = new QTableView(s);
    siatka->setObjectName(lan ? QStringLiteral("JvDBGrid1") : QStringLiteral("JvDBGrid3"));
    siatka->setModel(memNoweCentrale);
    UstawSiatke(siatka, 21);
    siatka->setGeometry(Margines, 170, SzerokoscStrony - 2 * Margines, 300);
    QHeaderView* naglowek = siatka->horizontalHeader();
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

    NoweLinkiDolu(s, wstecz, lan ? QStringLiteral("Label139") : QStringLiteral("Label53"), QStringLiteral("< Wstecz"),
                  dalej, lan ? QStringLiteral("Label140") : QStringLiteral("Label54"), QStringLiteral("Dalej >"));
    connect(wstecz, &TEtykietaLink::clicked, this, &TFWizardNew::Label139Click);
}

void TFWizardNew::Label139Click() {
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
    if (WersjaGlownaSystemu() != 5) {
        PokazStrone(QStringLiteral("PLUS_PODLACZENIA"));
        return;
    }
    ProgressBar1->show();
    ProgressBar2->show();
    wyjdzzWyszukiwania = false;
    PokazStrone(QStringLiteral("USB"));
    UstawBrakPolaczenia(LabelStatusUSB, btnDalejUSB);
    SzukajRejestratorow(true);
}

void TFWizardNew::Label11Click() {
    wyjdzzWyszukiwania = false;
    ProgressBar1->show();
    ProgressBar2->show();
    const bool usb = Image3->tag() == 1;
    if (usb) {
        PodajPorty();
        PokazStrone(QStringLiteral("USB"));
        UstawBrakPolaczenia(LabelStatusUSB, btnDalejUSB);
    } else if (Image4->tag() == 1) {
        PokazStrone(QStringLiteral("LAN"));
        UstawBrakPolaczenia(LabelStatusLAN, btnDalejLAN);
    }
    SzukajRejestratorow(usb);
}

void TFWizardNew::btnDalejUSBClick(TEtykietaLink* nadawca) {
    switch (nadawca->tag()) {
    case 1:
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
    ComboBoxCom->addItems(PodajNazwyPortow());
}

void TFWizardNew::SzukajRejestratorow(bool usb) {
    // The scan comes with the hub discovery; until then a scan page keeps waiting with "brak połączenia!".
    Q_UNUSED(usb);
}
