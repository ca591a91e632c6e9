#include "strona_wyboru_polaczenia.h"

#include "etykieta_link.h"
#include "kafel.h"
#include "komunikat.h"
#include "koperta.h"
#include "okno_kreatora.h"
#include "porty.h"
#include "powod_portu.h"
#include "strona_polaczenia.h"
#include "wyglad.h"

#include <QLabel>
#include <QStandardItemModel>
#include <QTimer>

#include <algorithm>

using namespace Wyglad;

int32_t NumerSeryjnyZTekstu(const QString& tekst) {
    return static_cast<int32_t>(tekst.toUInt());
}

TStronaWyboruPolaczenia::TStronaWyboruPolaczenia(TFWizardNew& okno) : okno_(okno) {
    setObjectName(QStringLiteral("PLUS_PODLACZENIA"));
    NowyTekst(this, QStringLiteral("Label9"),
              QStringLiteral("Wybierz sposób podłączenia rejestratora VELTRA z komputerem"), Margines, 50);
    // The Wi-Fi tile is hidden, so the two shown tiles stand as a centred pair.
    const int odstep = 60;
    const int lewy = (SzerokoscStrony - 2 * SzerokoscKafla - odstep) / 2;
    Image3 = NowyKafel(this, QStringLiteral("Image3"), QStringLiteral(":/obrazy/usb.svg"),
                       QStringLiteral("Kabel USB"), lewy);
    Image4 = NowyKafel(this, QStringLiteral("Image4"), QStringLiteral(":/obrazy/lan.svg"),
                       QStringLiteral("Kabel LAN"), lewy + SzerokoscKafla + odstep);
    ImageWifi = NowyKafel(this, QStringLiteral("ImageWifi"), QStringLiteral(":/obrazy/wifi.svg"),
                          QStringLiteral("Sieć WIFI"), lewy + 2 * (SzerokoscKafla + odstep), &LabelWifi);
    ImageWifi->hide();
    LabelWifi->hide();
    ImageWybranePolaczenie = NowyZnacznik(Image3, QStringLiteral("ImageWybranePolaczenie"));
    for (TKafel* k : {Image3, Image4, ImageWifi}) {
        connect(k, &TKafel::clicked, this, [this, k] { Image3Click(k); });
    }
    NoweLinkiDolu(this, Label10, QStringLiteral("Label10"), QStringLiteral("Zamknij"), Label11,
                  QStringLiteral("Label11"), QStringLiteral("Dalej >"));
    connect(Label10, &TEtykietaLink::clicked, this, &TStronaWyboruPolaczenia::Label10Click);
    connect(Label11, &TEtykietaLink::clicked, this, &TStronaWyboruPolaczenia::Label11Click);

    TimerSzukajcentrali = new QTimer(this);
    TimerSzukajcentrali->setObjectName(QStringLiteral("TimerSzukajcentrali"));
    TimerSzukajcentrali->setInterval(1000);
    connect(TimerSzukajcentrali, &QTimer::timeout, this, &TStronaWyboruPolaczenia::TimerSzukajcentraliTimer);

    // The port's device name beside its index: two hubs on the USB choice page are told apart by it.
    memNoweCentrale = new QStandardItemModel(0, 7, this);
    memNoweCentrale->setObjectName(QStringLiteral("memNoweCentrale"));
    memNoweCentrale->setHorizontalHeaderLabels({QStringLiteral("nr_seryjny"),
                                                QStringLiteral("Numer rejestratora"), QStringLiteral("Soft"),
                                                QStringLiteral("Typ rejestratora"), QStringLiteral("IP"),
                                                QStringLiteral("portCOM"), QStringLiteral("Port")});
}

void TStronaWyboruPolaczenia::Image3Click(TKafel* kafel) {
    TKafel* const grupa[3] = {Image3, Image4, ImageWifi};
    ZaznaczKafel(kafel, grupa, ImageWybranePolaczenie);
}

void TStronaWyboruPolaczenia::Label10Click() {
    okno_.close();
}

void TStronaWyboruPolaczenia::WrocDoWyboru() {
    wyjdzzWyszukiwania = true;
    okno_.PokazStrone(QStringLiteral("PLUS_PODLACZENIA"));
}

void TStronaWyboruPolaczenia::PodajPorty() {
    okno_.usb->PodajPorty();
}

void TStronaWyboruPolaczenia::PokazUSBiSzukaj() {
    okno_.lan->PokazPasek(true);
    okno_.usb->PokazPasek(true);
    wyjdzzWyszukiwania = false;
    okno_.PokazStrone(QStringLiteral("USB"));
    okno_.usb->UstawBrakPolaczenia();
    okno_.usb->UkryjPowod();
    SzukajRejestratorow(true);
}

void TStronaWyboruPolaczenia::Label11Click() {
    wyjdzzWyszukiwania = false;
    okno_.lan->PokazPasek(true);
    okno_.usb->PokazPasek(true);
    const bool usb = Image3->tag() == 1;
    if (usb) {
        PodajPorty();
        okno_.PokazStrone(QStringLiteral("USB"));
        okno_.usb->UstawBrakPolaczenia();
        okno_.usb->UkryjPowod();
    } else if (Image4->tag() == 1) {
        okno_.PokazStrone(QStringLiteral("LAN"));
        okno_.lan->UstawBrakPolaczenia();
        FpokazanyBladLAN.clear();
    }
    SzukajRejestratorow(usb);
}

void TStronaWyboruPolaczenia::SzukajRejestratorow(bool usb) {
    if (wyjdzzWyszukiwania) {
        ZakonczSkan();
        return;
    }
    TimerSzukajcentrali->stop();
    ++FpokolenieSkanu;
    klepsydra_.Wlacz();
    // Only one worker at a time: the superseded one's end starts this search.
    if (FjestWatek) {
        FzadanySkan = usb;
        return;
    }
    PodajPorty();
    TWybranyHub& hub = okno_.hub;
    nrportu = -1;
    hub.adresRS = 1;
    hub.t.predkosc = PREDKOSC_115200;
    memNoweCentrale->removeRows(0, memNoweCentrale->rowCount());
    FhubyLAN.clear();
    const int pokolenie = FpokolenieSkanu;
    if (!usb) {
        UruchomWatki({WatekWizard(WatekWizard::TRYB_LAN, WatekWizard::ADRES_SZUKANIA, hub.t)}, pokolenie,
                     [this](const std::vector<WatekWizard>& watki) { PrzejmijWynikLAN(watki.front()); });
        return;
    }
    std::vector<WatekWizard> sondy;
    for (int port : okno_.usb->PortyDoSondowania()) {
        hub.t.port = port;
        sondy.emplace_back(WatekWizard::TRYB_USB, WatekWizard::ADRES_SZUKANIA, hub.t);
    }
    UruchomWatki(std::move(sondy), pokolenie,
                 [this](const std::vector<WatekWizard>& watki) { PrzejmijWynikiUSB(watki); });
}

void TStronaWyboruPolaczenia::PrzejmijWynikiUSB(const std::vector<WatekWizard>& watki) {
    QString powod;
    for (const WatekWizard& watek : watki) {
        if (wyjdzzWyszukiwania) {
            ZakonczSkan();
            return;
        }
        ThreadDone(watek);
        const int port = watek.Ft.port;
        if (FwynikWatka != 0) {
            const QString nr = QString::number(FwynikWatka);
            memNoweCentrale->appendRow(
                {new QStandardItem(nr), new QStandardItem(QStringLiteral("Rejestrator ") + nr),
                 new QStandardItem(okno_.hub.soft), new QStandardItem(okno_.hub.typ), new QStandardItem(),
                 new QStandardItem(QString::number(port)), new QStandardItem(NazwaPortu(port))});
            nrportu = port;
        }
        if (powod.isEmpty()) {
            powod = OpisPowoduPortu(watek.Fpowod, NazwaPortu(port));
        }
    }
    okno_.usb->PokazPowod(powod, nrportu == -1);
    WynikSkanu(true);
}

void TStronaWyboruPolaczenia::PrzejmijWynikLAN(const WatekWizard& watek) {
    ThreadDone(watek);
    // A port held by another program does not go away by itself: say so once, then keep retrying.
    if (!watek.Fblad.isEmpty() && watek.Fblad != FpokazanyBladLAN && !wyjdzzWyszukiwania) {
        FpokazanyBladLAN = watek.Fblad;
        PokazKomunikat(watek.Fblad);
    }
    for (const TRejestratorLAN& znaleziony : FhubyLAN) {
        if (wyjdzzWyszukiwania) {
            ZakonczSkan();
            return;
        }
        const QString nr = QString::number(znaleziony.nrSeryjny);
        memNoweCentrale->appendRow(
            {new QStandardItem(nr), new QStandardItem(QStringLiteral("Rejestrator ") + nr),
             new QStandardItem(QString::number(znaleziony.wersja)), new QStandardItem(znaleziony.model),
             new QStandardItem(znaleziony.adres), new QStandardItem(), new QStandardItem()});
        nrportu = PORT_UDP;
    }
    WynikSkanu(false);
}

void TStronaWyboruPolaczenia::UruchomWatki(std::vector<WatekWizard> watki, int pokolenie,
                                           std::function<void(const std::vector<WatekWizard>&)> dalej) {
    FjestWatek = true;
    FwynikWatka = 0;
    TFkomunikacja* kom = &okno_.Fkom;
    const int naRaz = FsondyNaRaz;
    okno_.Flacze->Zlec(
        [watki, kom, naRaz] {
            std::vector<WatekWizard> w = watki;
            WatekWizard::ExecuteRazem(w, *kom, naRaz);
            return w;
        },
        this,
        [this, watki, pokolenie, dalej = std::move(dalej)](TWynikZlecenia<std::vector<WatekWizard>> wynik) {
            FjestWatek = false;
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

void TStronaWyboruPolaczenia::ThreadDone(const WatekWizard& watek) {
    if (watek.Ftryb == WatekWizard::TRYB_USB) {
        FwynikWatka = watek.FWynik;
        if (FwynikWatka != 0) {
            okno_.hub.soft = QString::number(watek.Fsoft & 0xFFFF);
            okno_.hub.typ = watek.FtypCentr;
        }
    } else {
        FhubyLAN = watek.FhubyLAN;
    }
    FjestWatek = false;
}

void TStronaWyboruPolaczenia::WynikSkanu(bool usb) {
    if (nrportu == -1) {
        TimerSzukajcentrali->setProperty("tag", usb ? 1 : 0);
        if (!wyjdzzWyszukiwania) {
            TimerSzukajcentrali->start();
        }
        ZakonczSkan();
        return;
    }
    TStronaPolaczenia* strona = usb ? okno_.usb : okno_.lan;
    strona->PokazPolaczono();
    okno_.lan->PokazPasek(false);
    okno_.usb->PokazPasek(false);
    if (!wyjdzzWyszukiwania) {
        TWybranyHub& hub = okno_.hub;
        hub.t.port = nrportu;
        strona->UstawTagDalej(1);
        const auto pole = [this](int kolumna) { return memNoweCentrale->item(0, kolumna)->text(); };
        if (memNoweCentrale->rowCount() > 1) {
            strona->UstawTagDalej(usb ? 3 : 2);
        } else if (usb) {
            hub.nr_seryjny = NumerSeryjnyZTekstu(pole(0));
            hub.adresRS = 1;
            hub.t.port = pole(5).toInt();
        } else {
            const TRejestratorLAN& znaleziony = FhubyLAN.front();
            hub.nr_seryjny = static_cast<int32_t>(znaleziony.nrSeryjny);
            hub.adresRS = hub.nr_seryjny;
            hub.t.predkosc = hub.nr_seryjny;
            hub.soft = QString::number(znaleziony.wersja);
            hub.typ = znaleziony.model;
        }
    }
    ZakonczSkan();
}

void TStronaWyboruPolaczenia::ZakonczSkan() {
    klepsydra_.Wylacz();
}

void TStronaWyboruPolaczenia::TimerSzukajcentraliTimer() {
    TimerSzukajcentrali->stop();
    SzukajRejestratorow(TimerSzukajcentrali->property("tag").toInt() == 1);
}

void TStronaWyboruPolaczenia::WybierzRejestratorUSB(int nr_seryjny, const QString& soft,
                                                    const QString& portCOM, const QString& typ) {
    TWybranyHub& hub = okno_.hub;
    hub.nr_seryjny = nr_seryjny;
    hub.soft = soft;
    hub.typ = typ;
    hub.adresRS = 1;
    hub.t.predkosc = PREDKOSC_115200;
    hub.t.port = portCOM.toInt();
    okno_.EkranWyboruFunkcji();
}

bool TStronaWyboruPolaczenia::SprawdzRejestratorLAN(int nr_seryjny) {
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
    if (zdublowany || okno_.Fkom.AdresyCentrali(nr).size() > 1) {
        PokazKomunikat(
            QStringLiteral(
                "UWAGA! Dwa urządzenia odpowiadają jako rejestrator %1. Nic nie zostanie zapisane.")
                .arg(nr));
        return false;
    }
    return true;
}

void TStronaWyboruPolaczenia::WybierzRejestratorLAN(int nr_seryjny, const QString& soft, const QString& typ) {
    if (!SprawdzRejestratorLAN(nr_seryjny)) {
        return;
    }
    TWybranyHub& hub = okno_.hub;
    hub.nr_seryjny = nr_seryjny;
    hub.adresRS = nr_seryjny;
    hub.t.predkosc = nr_seryjny;
    hub.soft = soft;
    hub.typ = typ;
    okno_.EkranWyboruFunkcji();
}
