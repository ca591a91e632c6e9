/*
 * Keeps the state the wizard's pages share: the chosen hub, one visit record per hub serial, the
 * link thread that runs hub jobs and the recorder search. WybierzZnaleziony turns a search row
 * into the hub's parameters and ends on the function-choice page, after checking LAN rows for a
 * usable, unique serial. Pages register one cancel flag per job, and AnulujZleceniaStrony raises
 * those flags when a page's jobs must stop. Messages, sensor names and a counted wait cursor are
 * served here, so every page reports them alike.
 */
#include "kontekst_kreatora.h"

#include "katalog_wynikow.h"
#include "komunikat.h"
#include "koperta.h"
#include "nazwy_czujnikow.h"
#include "szukanie_rejestratora.h"
#include "zapisy.h"

#include <QApplication>
#include <QMessageBox>
#include <QStandardItemModel>

#include <algorithm>

TKontekstKreatora::TKontekstKreatora(TFkomunikacja& kom, QObject* rodzic)
    : QObject(rodzic), kom_(kom), lacze_(new TWatekLacza(this)), szukanie_(new TSzukanieRejestratora(*this)) {
}

TKontekstKreatora::~TKontekstKreatora() {
    // Waits for the running job, which may still be talking through the link.
    delete lacze_;
    lacze_ = nullptr;
}

int TKontekstKreatora::ZleceniaWToku() const {
    return lacze_->Oczekujace();
}

void TKontekstKreatora::ZapiszZlecenieStrony(QObject* strona,
                                             const std::shared_ptr<std::atomic<bool>>& anulowane) {
    const TStronaKreatora* wlascicielka = nullptr;
    // Walks up the parents from the given object to its page; a job started outside any page is
    // not recorded and cannot be cancelled by page.
    for (QObject* o = strona; o && !wlascicielka; o = o->parent()) {
        wlascicielka = qobject_cast<const TStronaKreatora*>(o);
    }
    if (!wlascicielka) {
        return;
    }
    // The flags of finished jobs go as new ones come, so a page that works for hours keeps only its live
    // ones.
    const auto [od, do_] = zleceniaStron_.equal_range(wlascicielka);
    for (auto it = od; it != do_;) {
        it = it->second.expired() ? zleceniaStron_.erase(it) : std::next(it);
    }
    zleceniaStron_.emplace(wlascicielka, anulowane);
}

void TKontekstKreatora::AnulujZleceniaStrony(const TStronaKreatora* strona) {
    const auto [od, do_] = zleceniaStron_.equal_range(strona);
    for (auto it = od; it != do_; ++it) {
        // Only jobs still running get the flag; every entry of the page is then dropped, live or
        // not.
        if (const auto anulowane = it->second.lock()) {
            anulowane->store(true);
        }
    }
    zleceniaStron_.erase(od, do_);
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

// Returns true when the result stops the current step: no answer keeps the page; another hub after
// a request was sent reports the missing link and opens the USB page; another hub before any send
// says so and opens it too. False lets the caller go on.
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

// Goes through Wizyta(), so the serial is added once to the visit of the hub chosen now.
void TKontekstKreatora::DodajSparowany(int32_t nr) {
    TWizyta& w = Wizyta();
    if (!w.sparowane.contains(nr)) {
        w.sparowane.append(nr);
    }
}

TWizyta& TKontekstKreatora::Wizyta() {
    const uint32_t nr = hub_.NumerSeryjny();
    // operator[] creates an empty visit for a new serial. On a change of hub the new visit takes
    // the site, client and installer of the previous one, overwriting its own: after hub A with a
    // client filled in, choosing hub B gives B's visit A's client.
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

bool TKontekstKreatora::WybierzZnaleziony(int wiersz) {
    const QStandardItemModel* znalezione = szukanie_->Znalezione();
    if (wiersz < 0 || wiersz >= znalezione->rowCount()) {
        return false;
    }
    // A LAN search keeps each answer beside its row; a USB search keeps none.
    if (wiersz < szukanie_->HubyLAN().size()) {
        const TRejestratorLAN znaleziony = szukanie_->HubyLAN()[wiersz];
        if (!SprawdzRejestratorLAN(static_cast<int32_t>(znaleziony.nrSeryjny))) {
            return false;
        }
        WybierzHubLAN(static_cast<int32_t>(znaleziony.nrSeryjny), QString::number(znaleziony.wersja),
                      znaleziony.model);
        return true;
    }
    const auto pole = [znalezione, wiersz](int kolumna) { return znalezione->item(wiersz, kolumna)->text(); };
    // USB rows are read by column: 0 serial, 2 software, 5 COM port, 3 type.
    WybierzHubUSB(NumerSeryjnyZTekstu(pole(0)), pole(2), pole(5), pole(3));
    return true;
}

void TKontekstKreatora::WybierzHubUSB(int32_t nr_seryjny, const QString& soft, const QString& portCOM,
                                      const QString& typ) {
    hub_.nr_seryjny = nr_seryjny;
    hub_.soft = soft;
    hub_.typ = typ;
    hub_.adresRS = 1;
    hub_.t.predkosc = PREDKOSC_115200;
    // The port is parsed from its text; QString::toInt yields 0 for text that is not a number.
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
    const QList<TRejestratorLAN>& huby = szukanie_->HubyLAN();
    const bool zdublowany = std::any_of(huby.cbegin(), huby.cend(), [nr](const TRejestratorLAN& h) {
        return h.nrSeryjny == nr && h.zdublowany();
    });
    // Either the search saw two answers for this serial or the communication layer knows more than
    // one address for it; either one stops the choice.
    if (zdublowany || kom_.AdresyCentrali(nr).size() > 1) {
        Komunikat(
            tr("UWAGA! Dwa urządzenia odpowiadają jako rejestrator %1. Nic nie zostanie zapisane.").arg(nr));
        return false;
    }
    return true;
}

void TKontekstKreatora::WybierzHubLAN(int32_t nr_seryjny, const QString& soft, const QString& typ) {
    hub_.nr_seryjny = nr_seryjny;
    hub_.adresRS = nr_seryjny;
    hub_.t.port = TParamTrans::DoSieci(static_cast<uint32_t>(nr_seryjny)).port;
    hub_.t.predkosc = nr_seryjny;
    hub_.soft = soft;
    hub_.typ = typ;
    PokazFunkcjeHuba();
}

QHash<int32_t, QString> TKontekstKreatora::NazwyCzujnikow() {
    QString blad;
    QHash<int32_t, QString> nazwy = CzytajNazwyCzujnikow(hub_.NumerSeryjny(), blad);
    // The error is shown once per hub; failed reads repeated for the same hub in a row stay
    // silent.
    if (!blad.isEmpty() && nazwyZBledem_ != hub_.NumerSeryjny()) {
        nazwyZBledem_ = hub_.NumerSeryjny();
        PokazBlad(tr("Nie można odczytać nazw czujników: %1").arg(blad));
    }
    return nazwy;
}

bool TKontekstKreatora::NazwijCzujnik(int32_t nr, const QString& tekst) {
    const TZapisNazwy zapis = ZapiszNazweCzujnika(hub_.NumerSeryjny(), nr, tekst);
    // Both messages may appear: one for a damaged file set aside, another for a failed save.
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
    // Counted so that overlapping jobs share one wait cursor: two starts give 2, the first stop
    // leaves 1 with the cursor still on, and the second stop, at 0, puts it back.
    if (zleceniaZKlepsydra_++ == 0) {
        klepsydra_.Wlacz();
    }
}

void TKontekstKreatora::WylaczKlepsydre() {
    if (--zleceniaZKlepsydra_ == 0) {
        klepsydra_.Wylacz();
    }
}
