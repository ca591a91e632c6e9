#pragma once

#include "klepsydra.h"

#include <QElapsedTimer>
#include <QList>
#include <QWidget>

#include <atomic>
#include <cstdint>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QTimer;
class TEtykietaLink;
class TFWizardNew;

// DODAJCZUJNIKI: the pairing search, which puts the hub into search mode and lists the sensors that join.
class TStronaParowania : public QWidget {
    Q_OBJECT

  public:
    // Search ticks whose radio memory read failed, in a row, and the time without an answer after which the
    // page says the link is lost and stops ticking.
    static constexpr int TaktowDoUtraty = 3;
    static constexpr int LimitCzekaniaNaTaktMs = 30000;

    explicit TStronaParowania(TFWizardNew& okno);

    // Clears the finds and puts the hub into the search for WS sensors (`ws`) or WST(H) ones.
    void RozpocznijWyszukiwanieCzujnikow(bool ws);
    // Ends the search in the hub (also when none runs) and in the wizard.
    void KoniecWyszukiwaniaCzujnikow();
    // Closing the window while a search runs ends it as "Dalej >" does: end, mode 0, restart.
    void ZakonczParowaniePrzyZamknieciu();
    // True while a search tick runs on the link.
    bool TrwaTakt() const { return jestobsluga; }
    // The serials this search found, in the order found.
    const QList<int32_t>& Znalezione() const { return Fznalezione; }
    // Every sensor a pairing search found while the wizard runs, for the report.
    const QList<int32_t>& SparowaneWSesji() const { return FsparowaneWSesji; }

  private:
    QList<int32_t> FsparowaneWSesji;
    void UruchomSzukanieWCentrali(bool ws);
    void TimerSzukanieTimer();
    void DopiszZnalezione(const QList<int32_t>& nowe);
    void Label36Click();
    void LabelDalejSzukajClick();
    // A search command on the link; the hourglass stays while any of them is there.
    template <class F, class G> void ZlecZKlepsydra(F praca, G gotowe);

    TFWizardNew& okno;
    QLabel* LabelRejDodaj = nullptr;
    QPlainTextEdit* memoCzujniki = nullptr;
    TEtykietaLink* Label36 = nullptr;
    TEtykietaLink* LabelDalejSzukaj = nullptr;
    QTimer* TimerSzukanie = nullptr;

    QList<int32_t> Fznalezione;
    bool koniecTrybuSzukania = true;
    bool jestobsluga = false;
    // Tells the ticks and start of a superseded search apart from the current one.
    int FpokolenieSzukania = 0;
    // Set when the window closes during a search tick.
    std::shared_ptr<std::atomic<bool>> FprzerwijTik = std::make_shared<std::atomic<bool>>(false);
    int FpoleceniaWToku = 0;
    // The search whose ticks are counted below; a new search starts the count afresh.
    int FpokolenieLiczonychTaktow = -1;
    int FnieudaneTakty = 0;
    QElapsedTimer FodOdpowiedzi;
    TKlepsydra klepsydra;
};
