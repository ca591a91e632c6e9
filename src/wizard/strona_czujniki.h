#pragma once

#include "strona.h"

#include "czujniki.h"
#include "klepsydra.h"
#include "kontekst_kreatora.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>

class QFont;
class QLabel;
class QModelIndex;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;
class QTimer;
class TEtykietaLink;
class TMemCzujniki;

// EKRANCZUJNIKI: the hub's sensors as the list passes read them, the removal of one, and the way to pairing.
class TStronaCzujnikow : public TStronaKreatora {
    Q_OBJECT

  public:
    explicit TStronaCzujnikow(TKontekstKreatora& kontekst);
    void Otworz() override;

    // A list pass is repeated at most this many times in a row, and for at most this long, before the page
    // says the hub is lost.
    static constexpr int PrzebiegowDoUtraty = 3;
    static constexpr int LimitCzekaniaNaListeMs = 30000;

    // Shows the page and repeats the list pass on the link thread until one succeeds, PrzebiegowDoUtraty
    // passes have failed or LimitCzekaniaNaListeMs has passed; leaving the page stops the repetition.
    void PokazListe();
    // True after the list gave up on the hub: the last whole list is shown greyed with the time it was read.
    bool ListaNieaktualna() const;
    // Supersedes the pass in progress, which then ends after the sensor it is reading, and stops repeating.
    void PrzerwijListe();
    bool CzekaNaListe() const { return czekanieNaListe.Wlaczona(); }
    // The rows of a whole pass; rows already shown stay when the pass read the same ones.
    void WypelnijListe(const TPrzebiegListy& przebieg);
    // What a pairing search does not count as new: the listed rows and the radio memory's last listing.
    QSet<int32_t> ZnaneNumery() const;
    void UstawNaglowek(const QString& tekst);
    // The sensor table behind the grid: names come in and edited names go out through it.
    TMemCzujniki* Model() const { return memczujniki; }

    // The grid's columns, in pixels, inside the page margins: a row has two lines, so the kind's name, the
    // values, the reading time (date over time) and the marks wrap where they need to instead of being cut.
    static constexpr int SzerokosciKolumn[] = {84, 70, 100, 185, 98, 61, 62, 112};
    // The sensor grid's face, columns, scrolling, sorting and editing, as the page sets them.
    static void UstawSiatkeCzujnikow(QTableView* siatka);
    // A row of the grid: two lines of its face.
    static int WysokoscWiersza(const QFont& czcionka);
    // Leaving the page stops the list pass, and so does the window going.
    void Wyjdz() override {
        if (CzekaNaListe()) {
            PrzerwijListe();
        }
    }
    void Porzuc() override { PrzerwijListe(); }

    // One list pass; runs on the link thread and must not touch widgets. OdczytajListeCzujnikow by default.
    // `przerwij` turns true when the pass is no longer wanted; the pass then ends after its current sensor.
    // `postep` runs on the link thread too; it hands each piece over to the page.
    std::function<TPrzebiegListy(TFkomunikacja& kom, uint8_t adres, const TParamTrans& trans,
                                 const std::atomic<bool>& przerwij,
                                 const std::function<void(const TPostepListy&)>& postep)>
        PrzebiegListy;

  private:
    void ZlecPrzebiegListy();
    void PokazLiczbe();
    // The model row of the grid's current row (-1 for none).
    int WierszBiezacy() const;
    void PodajZnane();
    void ZakonczCzekanieNaListe();
    void PokazPostepListy(const TPostepListy& postep);
    // The first row (as the grid is sorted) current, the grid scrolled to its top.
    void NaPoczatek();
    void ZapamietajListe();
    // The hub stopped answering: the last whole list comes back, greyed, with its time, and the page says so.
    void UtraconoLacze();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();

    QLabel* LabelRejCzujniki = nullptr;
    TMemCzujniki* memczujniki = nullptr;
    QSortFilterProxyModel* Fsortowanie = nullptr;
    QLabel* LabelLiczbaCzujnikow = nullptr;
    QTableView* JvDBGrid2 = nullptr;
    QLabel* Labeltrwaodczyt = nullptr;
    QLabel* LabelCzasListy = nullptr;
    QTimer* TimerLimituListy = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QPushButton* SpeedButton2 = nullptr;
    QPushButton* SpeedButton3 = nullptr;
    TEtykietaLink* LabelwsteczCzujniki = nullptr;
    TEtykietaLink* Label35 = nullptr;

    // The serials the radio memory listed at the last pass, read or not.
    QSet<int32_t> FnumeryZPamieci;
    // True while a deletion runs: the page's buttons then do nothing. A list pass does not hold them back.
    bool FusuwaCzujnik = false;
    int FnieudanePrzebiegi = 0;
    // The last list that a pass read whole, and when.
    QList<TWierszCzujnika> FostatniaLista;
    QDateTime FczasListy;
    // Cancelled when the pass is superseded, so that leaving or closing never waits out a whole pass.
    TZadanieStrony Fprzebieg;
    TKlepsydra czekanieNaListe;
};
