#pragma once

#include "strona.h"

#include "klepsydra.h"
#include "kolizja_pan.h"
#include "kontekst_kreatora.h"
#include "powrot_rejestratora.h"
#include "rekordy.h"
#include "watek_lacza.h"
#include "zapisy.h"

#include <QWidget>

#include <array>
#include <atomic>
#include <functional>
#include <memory>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TEtykietaLink;
class TIntEdit;

// USTAWSIECLOUD: the hub's Ethernet address and radio PAN ID. The page shows the network record as read and
// writes it back whole, with what the operator changed.
class TStronaSieci : public TStronaKreatora {
    Q_OBJECT

  public:
    explicit TStronaSieci(TKontekstKreatora& kontekst);
    void Otworz() override;

    void UstawNaglowek(const QString& tekst);
    // Reads the network record on the link thread and opens the page on it, if the functions page still
    // shows; a record that was not read leaves the page closed.
    void OdczytajIPokaz();

    // The network record as last read, which "Dalej >" writes back with the operator's changes.
    eth_config_t FUstawieniaLAN{};
    // The record as the page read it, kept apart from the edits, and the records the page sent since without
    // a confirmation (their answer may have been lost after they landed): the write goes ahead only while
    // the hub holds one of them.
    eth_config_t FOdczytanyLAN{};
    QList<eth_config_t> FWyslaneLAN;

  private:
    void UstawParametrySiecioweCloud();
    void UstawWidocznoscLANCLOUD();
    // The record as read with what the operator changed on the page: what "Dalej >" writes.
    eth_config_t RekordDoZapisu() const;
    void UlozKolumneLiczb(const QLabel* pan);
    // The page's number edits: the address, mask and gateway rows, then the PAN ID.
    std::array<TIntEdit*, 13> Pola() const;
    // The edit's name in a message: its row and place, or the PAN ID.
    QString NazwaPola(const TIntEdit* e) const;
    TIntEdit* PierwszeZlePole() const;
    void PokazBladPola();
    // True when every edit can be written as it stands; otherwise the operator is told which one is wrong
    // and why, and it gets the focus.
    bool PolaPoprawne();
    // Copies the controls into FUstawieniaLAN, writes it on the link thread and reads it back; `gotowe` gets
    // the outcome.
    void ZapiszUstawieniaSieciowe(std::function<void(TWynikZlecenia<TWynikZapisu>)> gotowe);
    void Label18Click();
    void Label158Click();
    void Label159Click();
    void RadioButton1Click();
    void RadioButton2Click();
    void SpeedButton5Click();
    void Label165Click();
    // The question before a write of PAN ID `pan` that another hub uses, or whose look could not cover the
    // network; empty when the look found nothing to ask about.
    QString PytanieOKolizji(const TKolizjaPan& kolizja, uint8_t pan) const;
    // The write of "Dalej >" once the operator agreed to it, then the restart.
    void ZapiszIUruchomPonownie();
    // After a confirmed write: restarts the hub, waits until it answers again (or the limit) and only then
    // opens the end page, which says how it came back.
    void UruchomPonownieICzekaj();

    QLabel* Label166 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    TEtykietaLink* Label158 = nullptr;
    TEtykietaLink* Label159 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QLabel* Label160 = nullptr;
    QLabel* Label161 = nullptr;
    QLabel* Label162 = nullptr;
    // The octet edits of the address rows, first octet first.
    std::array<TIntEdit*, 4> ip{}, maska{}, brama{};
    TIntEdit* IntEditPanId = nullptr;
    QLabel* LabelBladPola = nullptr;
    QPushButton* SpeedButton5 = nullptr;
    TEtykietaLink* Label18 = nullptr;
    TEtykietaLink* Label165 = nullptr;
    QLabel* LabelCzekaj = nullptr;
    // The record's read before the page opens; then the write with its restart, or the link check.
    TKlepsydra FczekaNaSiec;
    TKlepsydra FpracaSieci;
};
