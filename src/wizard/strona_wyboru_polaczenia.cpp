#include "strona_wyboru_polaczenia.h"

#include "etykieta_link.h"
#include "kafel.h"
#include "kontekst_kreatora.h"
#include "porty.h"
#include "powod_portu.h"
#include "wyglad.h"

#include <QLabel>
#include <QStandardItemModel>
#include <QTimer>

#include <algorithm>

using namespace Wyglad;

TStronaWyboruPolaczenia::TStronaWyboruPolaczenia(TKontekstKreatora& kontekst)
    : TStronaKreatora(kontekst, TStrona::PLUS_PODLACZENIA) {
    ZmiescWWierszu(NowyTekst(this, QStringLiteral("Label9"),
                             tr("Wybierz sposób podłączenia rejestratora VELTRA z komputerem"), Margines, 50),
                   SzerokoscStrony - 2 * Margines);
    // The Wi-Fi tile is hidden, so the two shown tiles stand as a centred pair.
    const int odstep = 60;
    const int lewy = (SzerokoscStrony - 2 * SzerokoscKafla - odstep) / 2;
    Image3 =
        NowyKafel(this, QStringLiteral("Image3"), QStringLiteral(":/obrazy/usb.svg"), tr("Kabel USB"), lewy);
    Image4 = NowyKafel(this, QStringLiteral("Image4"), QStringLiteral(":/obrazy/lan.svg"), tr("Kabel LAN"),
                       lewy + SzerokoscKafla + odstep);
    ImageWifi = NowyKafel(this, QStringLiteral("ImageWifi"), QStringLiteral(":/obrazy/wifi.svg"),
                          tr("Sieć WIFI"), lewy + 2 * (SzerokoscKafla + odstep), &LabelWifi);
    ImageWifi->hide();
    LabelWifi->hide();
    ImageWybranePolaczenie = NowyZnacznik(Image3, QStringLiteral("ImageWybranePolaczenie"));
    for (TKafel* k : {Image3, Image4, ImageWifi}) {
        connect(k, &TKafel::clicked, this, [this, k] { Image3Click(k); });
    }
    NoweLinkiDolu(this, Label10, QStringLiteral("Label10"), tr("Zamknij"), Label11, QStringLiteral("Label11"),
                  tr("Dalej >"));
    connect(Label10, &TEtykietaLink::clicked, this, &TStronaWyboruPolaczenia::Label10Click);
    connect(Label11, &TEtykietaLink::clicked, this, &TStronaWyboruPolaczenia::Label11Click);
    UstawLinkKlawiszaEnter(Label11);

    TimerSzukajcentrali = new QTimer(this);
    TimerSzukajcentrali->setObjectName(QStringLiteral("TimerSzukajcentrali"));
    TimerSzukajcentrali->setInterval(1000);
    connect(TimerSzukajcentrali, &QTimer::timeout, this, &TStronaWyboruPolaczenia::TimerSzukajcentraliTimer);

    connect(&kontekst_, &TKontekstKreatora::PortyPodane, this,
            [this](const QList<int>& porty) { FportyDoSondowania = porty; });
    connect(&kontekst_, &TKontekstKreatora::OtwarcieZadane, this, [this](TStrona s) {
        if (s == TStrona::USB) {
            PokazUSBiSzukaj();
        } else if (s == Strona()) {
            WrocDoWyboru();
        }
    });
}

void TStronaWyboruPolaczenia::Image3Click(TKafel* kafel) {
    TKafel* const grupa[3] = {Image3, Image4, ImageWifi};
    ZaznaczKafel(kafel, grupa, ImageWybranePolaczenie);
}

void TStronaWyboruPolaczenia::Label10Click() {
    kontekst_.Zamknij();
}

void TStronaWyboruPolaczenia::WrocDoWyboru() {
    wyjdzzWyszukiwania = true;
    kontekst_.Pokaz(TStrona::PLUS_PODLACZENIA);
}

void TStronaWyboruPolaczenia::PodajPorty() {
    emit kontekst_.PortyPotrzebne();
}

void TStronaWyboruPolaczenia::PokazUSBiSzukaj() {
    emit kontekst_.PasekSzukania(true);
    wyjdzzWyszukiwania = false;
    kontekst_.Pokaz(TStrona::USB);
    emit kontekst_.SzukanieRozpoczete(TStrona::USB);
    SzukajRejestratorow(true);
}

void TStronaWyboruPolaczenia::Label11Click() {
    wyjdzzWyszukiwania = false;
    emit kontekst_.PasekSzukania(true);
    const bool usb = Image3->tag() == 1;
    if (usb) {
        PodajPorty();
        kontekst_.Pokaz(TStrona::USB);
        emit kontekst_.SzukanieRozpoczete(TStrona::USB);
    } else if (Image4->tag() == 1) {
        kontekst_.Pokaz(TStrona::LAN);
        emit kontekst_.SzukanieRozpoczete(TStrona::LAN);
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
    TWybranyHub& hub = kontekst_.Hub();
    nrportu = -1;
    hub.adresRS = 1;
    hub.t.predkosc = PREDKOSC_115200;
    kontekst_.Znalezione()->removeRows(0, kontekst_.Znalezione()->rowCount());
    kontekst_.HubyLAN().clear();
    const int pokolenie = FpokolenieSkanu;
    if (!usb) {
        UruchomWatki({WatekWizard(WatekWizard::TRYB_LAN, WatekWizard::ADRES_SZUKANIA, hub.t)}, pokolenie,
                     [this](const std::vector<WatekWizard>& watki) { PrzejmijWynikLAN(watki.front()); });
        return;
    }
    std::vector<WatekWizard> sondy;
    for (int port : FportyDoSondowania) {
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
            kontekst_.Znalezione()->appendRow(
                {new QStandardItem(nr), new QStandardItem(tr("Rejestrator ") + nr),
                 new QStandardItem(kontekst_.Hub().soft), new QStandardItem(kontekst_.Hub().typ),
                 new QStandardItem(), new QStandardItem(QString::number(port)),
                 new QStandardItem(NazwaPortu(port))});
            nrportu = port;
        }
        if (powod.isEmpty()) {
            powod = OpisPowoduPortu(watek.Fpowod, NazwaPortu(port));
        }
    }
    emit kontekst_.PowodPortu(powod, nrportu == -1);
    WynikSkanu(true);
}

void TStronaWyboruPolaczenia::PrzejmijWynikLAN(const WatekWizard& watek) {
    ThreadDone(watek);
    // A port held by another program does not go away by itself: say so once, then keep retrying.
    if (!watek.Fblad.isEmpty() && watek.Fblad != FpokazanyBladLAN && !wyjdzzWyszukiwania) {
        FpokazanyBladLAN = watek.Fblad;
        kontekst_.Komunikat(watek.Fblad);
    }
    for (const TRejestratorLAN& znaleziony : kontekst_.HubyLAN()) {
        if (wyjdzzWyszukiwania) {
            ZakonczSkan();
            return;
        }
        const QString nr = QString::number(znaleziony.nrSeryjny);
        kontekst_.Znalezione()->appendRow(
            {new QStandardItem(nr), new QStandardItem(tr("Rejestrator ") + nr),
             new QStandardItem(QString::number(znaleziony.wersja)), new QStandardItem(znaleziony.model),
             new QStandardItem(znaleziony.adres), new QStandardItem(), new QStandardItem()});
        nrportu = TParamTrans::DoSieci(znaleziony.nrSeryjny).port;
    }
    WynikSkanu(false);
}

void TStronaWyboruPolaczenia::UruchomWatki(std::vector<WatekWizard> watki, int pokolenie,
                                           std::function<void(const std::vector<WatekWizard>&)> dalej) {
    FjestWatek = true;
    FwynikWatka = 0;
    const int naRaz = FsondyNaRaz;
    kontekst_.Zlec(
        this,
        [watki, naRaz](TFkomunikacja& kom, const TWybranyHub&) {
            std::vector<WatekWizard> w = watki;
            WatekWizard::ExecuteRazem(w, kom, naRaz);
            return w;
        },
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
        },
        {.klepsydra = false, .bladWOknie = false});
}

void TStronaWyboruPolaczenia::ThreadDone(const WatekWizard& watek) {
    if (watek.Ftryb == WatekWizard::TRYB_USB) {
        FwynikWatka = watek.FWynik;
        if (FwynikWatka != 0) {
            kontekst_.Hub().soft = QString::number(watek.Fsoft & 0xFFFF);
            kontekst_.Hub().typ = watek.FtypCentr;
        }
    } else {
        kontekst_.HubyLAN() = watek.FhubyLAN;
    }
    FjestWatek = false;
}

void TStronaWyboruPolaczenia::WynikSkanu(bool usb) {
    if (nrportu == -1) {
        TimerSzukajcentrali->setProperty("tag", usb ? 1 : 0);
        if (!wyjdzzWyszukiwania) {
            emit kontekst_.SzukanieBezWyniku(usb ? TStrona::USB : TStrona::LAN);
            TimerSzukajcentrali->start();
        }
        ZakonczSkan();
        return;
    }
    const TStrona strona = usb ? TStrona::USB : TStrona::LAN;
    QStandardItemModel* znalezione = kontekst_.Znalezione();
    int tagDalej = 0;
    if (!wyjdzzWyszukiwania) {
        TWybranyHub& hub = kontekst_.Hub();
        hub.t.port = nrportu;
        tagDalej = 1;
        const auto pole = [znalezione](int kolumna) { return znalezione->item(0, kolumna)->text(); };
        if (znalezione->rowCount() > 1) {
            tagDalej = usb ? 3 : 2;
        } else if (usb) {
            hub.nr_seryjny = NumerSeryjnyZTekstu(pole(0));
            hub.adresRS = 1;
            hub.t.port = pole(5).toInt();
        } else {
            const TRejestratorLAN& znaleziony = kontekst_.HubyLAN().front();
            hub.nr_seryjny = static_cast<int32_t>(znaleziony.nrSeryjny);
            hub.adresRS = hub.nr_seryjny;
            hub.t.predkosc = hub.nr_seryjny;
            hub.soft = QString::number(znaleziony.wersja);
            hub.typ = znaleziony.model;
        }
    }
    emit kontekst_.HubyZnalezione(strona, tagDalej);
    emit kontekst_.PasekSzukania(false);
    ZakonczSkan();
}

void TStronaWyboruPolaczenia::ZakonczSkan() {
    klepsydra_.Wylacz();
}

void TStronaWyboruPolaczenia::TimerSzukajcentraliTimer() {
    TimerSzukajcentrali->stop();
    SzukajRejestratorow(TimerSzukajcentrali->property("tag").toInt() == 1);
}
