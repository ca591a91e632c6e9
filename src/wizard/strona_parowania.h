#pragma once

#include "strona.h"

#include "czujniki.h"
#include "kontekst_kreatora.h"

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

// DODAJCZUJNIKI: the pairing search, which puts the hub into search mode and lists the sensors that join.
class TStronaParowania : public TStronaKreatora {
    Q_OBJECT

  public:
    // Search ticks whose radio memory read failed, in a row, and the time without an answer after which the
    // page says the link is lost and stops ticking.
    static constexpr int TaktowDoUtraty = 3;
    static constexpr int LimitCzekaniaNaTaktMs = 30000;

    explicit TStronaParowania(TKontekstKreatora& kontekst);

    // Clears the finds and puts the hub into the search for WS sensors (`ws`) or WST(H) ones.
    void RozpocznijWyszukiwanieCzujnikow(bool ws);
    // Ends the search in the hub (also when none runs) and in the wizard.
    void KoniecWyszukiwaniaCzujnikow();
    // Closing the window while a search runs ends it as "Dalej >" does: end, mode 0, restart.
    void ZakonczParowaniePrzyZamknieciu();
    // True while a search tick runs on the link.
    bool TrwaTakt() const { return jestobsluga; }
    // True once the search has been ended (or never started), false while it runs.
    bool KoniecSzukania() const { return koniecTrybuSzukania; }
    // The serials this search found, in the order found.
    const QList<int32_t>& Znalezione() const { return Fznalezione; }
    void PrzyZamknieciu() override { ZakonczParowaniePrzyZamknieciu(); }
    // The header line of the chosen hub, as on every page of one hub.
    void Wejdz() override;

  private:
    void UruchomSzukanieWCentrali(bool ws);
    void TimerSzukanieTimer();
    QString NaLiscie(int32_t nr) const;
    void DopiszZnalezione(const QList<TWierszCzujnika>& nowe);
    void PokazPostepSzukania();
    void ZatrzymajPostepSzukania();
    void Label36Click();
    void LabelDalejSzukajClick();

    QLabel* LabelRejDodaj = nullptr;
    QPlainTextEdit* memoCzujniki = nullptr;
    TEtykietaLink* Label36 = nullptr;
    TEtykietaLink* LabelDalejSzukaj = nullptr;
    QTimer* TimerSzukanie = nullptr;
    QLabel* LabelSzukanie = nullptr;
    QTimer* TimerSekund = nullptr;
    QElapsedTimer FodStartu;

    QList<int32_t> Fznalezione;
    bool koniecTrybuSzukania = true;
    bool jestobsluga = false;
    // The current search's start and tick; a new search or the closing window cancels them.
    TZadanieStrony Fstart;
    TZadanieStrony Ftakt;
    // The first tick of a new search starts the count below afresh.
    bool FtaktyOdNowa = true;
    int FnieudaneTakty = 0;
    QElapsedTimer FodOdpowiedzi;
};
