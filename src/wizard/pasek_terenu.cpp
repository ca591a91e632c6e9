/*
 * Builds a row of three links under the sensor grid, and each one acts through the wizard context.
 * The survey link asks the `wybrany_` callback for the selected serial and opens the survey page.
 * The acceptance link opens the acceptance page. The list link picks a file, parses it with
 * WczytajListeOczekiwanych and hands the serials to the context. Page changes, messages and the
 * expected list all live in the context; the widget keeps only the callback and its three links.
 */
#include "pasek_terenu.h"

#include "etykieta_link.h"
#include "kontekst_kreatora.h"
#include "odbior.h"
#include "wyglad.h"

#include <QFileDialog>
#include <QHBoxLayout>

using namespace Wyglad;

TPasekTerenu::TPasekTerenu(TKontekstKreatora& kontekst, std::function<int32_t()> wybrany, QWidget* rodzic)
    : QWidget(rodzic), kontekst_(kontekst), wybrany_(std::move(wybrany)) {
    setObjectName(QStringLiteral("PasekTerenu"));
    auto* uklad = new QHBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->setSpacing(28);
    // Every link gets the same font and is appended in call order, so the three calls below set
    // the order on screen, and the stretch after them packs the links to the left.
    const auto link = [this, uklad](const QString& nazwa, const QString& tekst) {
        auto* l = NowyLink(this, nazwa, tekst, 0, 0);
        // Smaller than the page's links: the row sits between the grid's buttons and the bottom links.
        l->setFont(CzcionkaZwykla(16));
        uklad->addWidget(l);
        return l;
    };
    pomiar_ = link(QStringLiteral("LabelPomiarNaMiejscu"), tr("Pomiar na miejscu"));
    odbior_ = link(QStringLiteral("LabelOdbiorInstalacji"), tr("Odbiór instalacji"));
    lista_ = link(QStringLiteral("LabelListaCzujnikow"), tr("Lista czujników…"));
    uklad->addStretch();
    connect(pomiar_, &TEtykietaLink::clicked, this, &TPasekTerenu::Pomiar);
    connect(odbior_, &TEtykietaLink::clicked, this, [this] { kontekst_.Otworz(TStrona::ODBIOR); });
    connect(lista_, &TEtykietaLink::clicked, this, &TPasekTerenu::WybierzListe);
}

void TPasekTerenu::Pomiar() {
    const int32_t nr = wybrany_();
    // A result of 0 (no row selected), or any negative value, only brings up the prompt. The
    // context's survey sensor and the current page stay as they were.
    if (nr <= 0) {
        kontekst_.Komunikat(tr("Wybierz czujnik na liście."));
        return;
    }
    // The serial is put into the context before the page is opened.
    kontekst_.UstawCzujnikPomiaru(nr);
    kontekst_.Otworz(TStrona::POMIAR);
}

bool TPasekTerenu::WczytajListe(const QString& sciezka) {
    QList<int32_t> lista;
    const TWczytanieListy w = WczytajListeOczekiwanych(sciezka, lista);
    // Every failure reports and returns false before UstawListeOczekiwanych runs, so the context's
    // list and the link's count keep their previous values. Only Brak goes on.
    switch (w.blad) {
    case TBladListy::Brak:
        break;
    case TBladListy::Otwarcie:
        kontekst_.PokazBlad(tr("Nie można odczytać pliku %1.").arg(sciezka));
        return false;
    case TBladListy::NieZwyklyPlik:
        kontekst_.PokazBlad(tr("%1 nie jest zwykłym plikiem. Wybierz plik z listą czujników.").arg(sciezka));
        return false;
    case TBladListy::ZaDuzy:
        kontekst_.PokazBlad(
            tr("Plik %1 jest większy niż 1 MiB: to nie jest lista czujników. Wybierz plik z listą czujników.")
                .arg(sciezka));
        return false;
    case TBladListy::ZlaLinia:
        kontekst_.PokazBlad(
            tr("Plik %1, linia %2: to nie jest numer czujnika.").arg(sciezka).arg(w.zlaLinia));
        return false;
    }
    kontekst_.UstawListeOczekiwanych(lista);
    // For a file of twelve serials the link reads "Lista czujników… (12)". adjustSize resizes the
    // label to the longer text.
    lista_->setText(tr("Lista czujników… (%1)").arg(lista.size()));
    lista_->adjustSize();
    return true;
}

void TPasekTerenu::WybierzListe() {
    const QString sciezka =
        QFileDialog::getOpenFileName(kontekst_.Okno(), tr("Lista czujników"), QString(),
                                     tr("Listy czujników (*.csv *.txt);;Wszystkie pliki (*)"));
    // A cancelled dialog gives an empty path, and nothing is loaded. The false from a bad file is
    // not needed here, because WczytajListe has already shown the error.
    if (!sciezka.isEmpty()) {
        WczytajListe(sciezka);
    }
}
