#include "kontekst_kreatora.h"

#include "katalog_wynikow.h"
#include "komunikat.h"
#include "koperta.h"
#include "nazwy_czujnikow.h"
#include "zapisy.h"

#include <QApplication>
#include <QMessageBox>
#include <QStandardItemModel>

#include <algorithm>

TKontekstKreatora::TKontekstKreatora(TFkomunikacja& kom, QObject* rodzic)
    : QObject(rodzic), kom_(kom), lacze_(new TWatekLacza(this)),
      znalezione_(new QStandardItemModel(0, 7, this)) {
    // The port's device name beside its index: two hubs on the USB choice page are told apart by it.
    znalezione_->setObjectName(QStringLiteral("memNoweCentrale"));
    // A screen reader reads the hidden columns' titles too: every title is one a person understands.
    znalezione_->setHorizontalHeaderLabels({tr("Numer seryjny"), tr("Numer rejestratora"),
                                            QStringLiteral("Soft"), tr("Typ rejestratora"),
                                            QStringLiteral("IP"), tr("Numer portu"), tr("Port")});
}

TKontekstKreatora::~TKontekstKreatora() {
    // Waits for the running job, which may still be talking through the link.
    delete lacze_;
    lacze_ = nullptr;
}

void TKontekstKreatora::PokazFunkcjeHuba() {
    // The field holds the serial number's 32 bits as an Integer; shown unsigned, as the choice lists show it.
    emit HubWybrany(hub_.Naglowek());
    Pokaz(TStrona::WYBORFUNKCJI);
}

void TKontekstKreatora::InnyRejestrator() {
    Komunikat(TekstWyniku(TWynik::InnyHub));
    Otworz(TStrona::USB);
}

bool TKontekstKreatora::TozsamoscNiepotwierdzona(const TWynikZapisu& wynik,
                                                 const std::function<void()>& pokazBrakLacza) {
    // A silent hub may be the chosen one, busy or unplugged for a moment: the operator may try again here.
    if (wynik.etap == TEtapZapisu::BrakOdpowiedzi) {
        pokazBrakLacza();
        return true;
    }
    if (wynik.etap != TEtapZapisu::InnyRejestrator) {
        return false;
    }
    if (wynik.wyslany) {
        pokazBrakLacza();
        Otworz(TStrona::USB);
    } else {
        InnyRejestrator();
    }
    return true;
}

void TKontekstKreatora::DodajSparowany(int32_t nr) {
    TWizyta& w = Wizyta();
    if (!w.sparowane.contains(nr)) {
        w.sparowane.append(nr);
    }
}

TWizyta& TKontekstKreatora::Wizyta() {
    const uint32_t nr = hub_.NumerSeryjny();
    TWizyta& w = wizyty_[nr];
    if (nr != rejestratorWizyty_) {
        if (const auto poprzednia = wizyty_.find(rejestratorWizyty_); poprzednia != wizyty_.end()) {
            w.obiekt = poprzednia->second.obiekt;
            w.klient = poprzednia->second.klient;
            w.instalator = poprzednia->second.instalator;
        }
        rejestratorWizyty_ = nr;
    }
    return w;
}

void TKontekstKreatora::WybierzHubUSB(int32_t nr_seryjny, const QString& soft, const QString& portCOM,
                                      const QString& typ) {
    hub_.nr_seryjny = nr_seryjny;
    hub_.soft = soft;
    hub_.typ = typ;
    hub_.adresRS = 1;
    hub_.t.predkosc = PREDKOSC_115200;
    hub_.t.port = portCOM.toInt();
    PokazFunkcjeHuba();
}

bool TKontekstKreatora::SprawdzRejestratorLAN(int32_t nr_seryjny) {
    const auto nr = static_cast<uint32_t>(nr_seryjny);
    // Requests are broadcast: a blank hub's identity or one that two devices claim reaches more than one.
    if (!JestCelem(nr)) {
        Komunikat(
            tr("UWAGA! Ten rejestrator nie ma numeru seryjnego. Nie można go skonfigurować przez sieć LAN."));
        return false;
    }
    const bool zdublowany = std::any_of(hubyLAN_.cbegin(), hubyLAN_.cend(), [nr](const TRejestratorLAN& h) {
        return h.nrSeryjny == nr && h.zdublowany();
    });
    if (zdublowany || kom_.AdresyCentrali(nr).size() > 1) {
        Komunikat(
            tr("UWAGA! Dwa urządzenia odpowiadają jako rejestrator %1. Nic nie zostanie zapisane.").arg(nr));
        return false;
    }
    return true;
}

void TKontekstKreatora::WybierzHubLAN(int32_t nr_seryjny, const QString& soft, const QString& typ) {
    if (!SprawdzRejestratorLAN(nr_seryjny)) {
        return;
    }
    hub_.nr_seryjny = nr_seryjny;
    hub_.adresRS = nr_seryjny;
    hub_.t.predkosc = nr_seryjny;
    hub_.soft = soft;
    hub_.typ = typ;
    PokazFunkcjeHuba();
}

QHash<int32_t, QString> TKontekstKreatora::NazwyCzujnikow() {
    QString blad;
    QHash<int32_t, QString> nazwy = CzytajNazwyCzujnikow(hub_.NumerSeryjny(), blad);
    if (!blad.isEmpty() && nazwyZBledem_ != hub_.NumerSeryjny()) {
        nazwyZBledem_ = hub_.NumerSeryjny();
        PokazBlad(tr("Nie można odczytać nazw czujników: %1").arg(blad));
    }
    return nazwy;
}

bool TKontekstKreatora::NazwijCzujnik(int32_t nr, const QString& tekst) {
    const TZapisNazwy zapis = ZapiszNazweCzujnika(hub_.NumerSeryjny(), nr, tekst);
    if (!zapis.odlozony.isEmpty()) {
        Wiadomosc(tr("Plik nazw czujników był uszkodzony; zachowano go jako %1.").arg(zapis.odlozony));
    }
    if (!zapis.udany) {
        PokazBlad(tr("Nie zapisano nazwy czujnika %1: %2").arg(nr).arg(zapis.blad));
    }
    return zapis.udany;
}

void TKontekstKreatora::PokazOkno(TRodzajOkna rodzaj, const QString& tekst) {
    switch (rodzaj) {
    case TRodzajOkna::Komunikat:
        PokazKomunikat(tekst);
        return;
    case TRodzajOkna::Wiadomosc:
        QMessageBox(QMessageBox::NoIcon, QApplication::applicationName(), tekst, QMessageBox::Ok, Okno())
            .exec();
        return;
    case TRodzajOkna::Blad:
        QMessageBox::critical(Okno(), QApplication::applicationName(), tekst);
        return;
    }
}

void TKontekstKreatora::WlaczKlepsydre() {
    if (zleceniaZKlepsydra_++ == 0) {
        klepsydra_.Wlacz();
    }
}

void TKontekstKreatora::WylaczKlepsydre() {
    if (--zleceniaZKlepsydra_ == 0) {
        klepsydra_.Wylacz();
    }
}
