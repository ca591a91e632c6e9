/*
 * Builds one of the hub-choice pages: the LAN layout for WYBORCENTRALILAN and the USB layout
 * otherwise. It shows a grid over the search's shared table of found hubs, with the back/next
 * links. Pokaz (also run by Otworz) shows the page with the last row chosen. "Dalej >" hands the
 * chosen row's index to the context's WybierzZnaleziony, and "< Wstecz" reopens the connection
 * choice.
 */
#include "strona_wyboru_centrali.h"

#include "etykieta_link.h"
#include "kontekst_kreatora.h"
#include "szukanie_rejestratora.h"
#include "wyglad.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

using namespace Wyglad;

TStronaWyboruCentrali::TStronaWyboruCentrali(TKontekstKreatora& kontekst, TStrona strona)
    : TStronaKreatora(kontekst, strona) {
    const bool lan = strona == TStrona::WYBORCENTRALILAN;
    NowyTekst(this, QStringLiteral("LabelZnaleziono"), tr("Znaleziono więcej rejestratorów"), Margines, 40);
    NowyTekst(this, QStringLiteral("LabelWybierz"),
              tr("Proszę wybrać z listy rejestrator , który ma zostać skonfigurowany"), Margines, 84,
              SzerokoscStrony - 2 * Margines);
    siatka_ = new QTableView(this);
    siatka_->setObjectName(lan ? QStringLiteral("JvDBGrid1") : QStringLiteral("JvDBGrid3"));
    siatka_->setModel(kontekst_.Szukanie().Znalezione());
    siatka_->setAccessibleName(tr("Znaleziono więcej rejestratorów"));
    UstawSiatke(siatka_, 21);
    siatka_->setGeometry(Margines, 170, SzerokoscStrony - 2 * Margines, 300);
    QHeaderView* naglowek = siatka_->horizontalHeader();
    // Moves the type column (3) in front of Soft (2). The visible order is then name, type, Soft,
    // followed by IP on LAN or the port's device name on USB.
    naglowek->moveSection(naglowek->visualIndex(3), naglowek->visualIndex(2));
    // The serial (0) and port index (5) columns stay in the model but are hidden on both layouts.
    siatka_->hideColumn(0);
    siatka_->hideColumn(5);
    siatka_->setColumnWidth(1, 241);
    siatka_->setColumnWidth(3, 264);
    // LAN shows the IP address (4) and hides the device name (6); USB does the opposite and
    // narrows Soft to 80.
    if (lan) {
        siatka_->setColumnWidth(4, 197);
        siatka_->hideColumn(6);
    } else {
        siatka_->hideColumn(4);
        siatka_->setColumnWidth(2, 80);
    }
    naglowek->setStretchLastSection(true);

    NoweLinkiDolu(this, wstecz_, lan ? QStringLiteral("Label139") : QStringLiteral("Label53"), tr("< Wstecz"),
                  dalej_, lan ? QStringLiteral("Label140") : QStringLiteral("Label54"), tr("Dalej >"));
    connect(wstecz_, &TEtykietaLink::clicked, this, &TStronaWyboruCentrali::Label139Click);
    UstawLinkKlawiszaEsc(wstecz_);
    connect(dalej_, &TEtykietaLink::clicked, this,
            lan ? &TStronaWyboruCentrali::Label140Click : &TStronaWyboruCentrali::Label54Click);
    UstawLinkKlawiszaEnter(dalej_);
}

void TStronaWyboruCentrali::Pokaz() {
    kontekst_.Pokaz(Strona());
    // "Dalej >" takes the current row, which after the search appended its rows is the last one: the page
    // shows it chosen from the start.
    const int ostatni = siatka_->model()->rowCount() - 1;
    if (ostatni >= 0) {
        siatka_->selectRow(ostatni);
    }
    siatka_->setFocus();
}

int TStronaWyboruCentrali::WybranyWiersz() const {
    // With an empty table and no current index this gives -1.
    return siatka_->currentIndex().isValid() ? siatka_->currentIndex().row()
                                             : siatka_->model()->rowCount() - 1;
}

void TStronaWyboruCentrali::Label139Click() {
    kontekst_.Otworz(TStrona::PLUS_PODLACZENIA);
}

void TStronaWyboruCentrali::Label54Click() {
    kontekst_.WybierzZnaleziony(WybranyWiersz());
}

void TStronaWyboruCentrali::Label140Click() {
    kontekst_.WybierzZnaleziony(WybranyWiersz());
}

void TStronaWyboruCentrali::Otworz() {
    Pokaz();
}
