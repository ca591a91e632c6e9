#pragma once

#include "strona.h"

#include "czas.h"
#include "klepsydra.h"

#include <QElapsedTimer>
#include <QWidget>

class QLabel;
class QPushButton;
class QTimer;
class TEtykietaLink;

// USTAWCZAS: the PC's and the hub's clocks side by side, ticking each second, and the button that sets the
// hub's clock to the PC's.
class TStronaCzasu : public TStronaKreatora {
    Q_OBJECT

  public:
    explicit TStronaCzasu(TKontekstKreatora& kontekst);
    void Otworz() override;

    void UstawNaglowek(const QString& tekst);
    // The hub's clock is read at most this many times in a row, and for at most this long, before the page
    // says the link is lost and stops reading.
    static constexpr int OdczytowDoUtraty = 3;
    static constexpr int LimitCzekaniaNaCzasMs = 30000;

    // Shows the page, which reads the hub's clock until it answers or the link is given up.
    void Pokaz();
    // Stops the display and the reads, as leaving the page does.
    void Zatrzymaj();
    void Wyjdz() override { Zatrzymaj(); }

    // The hub's clock as last read, carried on by the display timer; 0 until read.
    TDateTime FczasCentr = 0.0;

  private:
    void TimerCzytajCzasZCentralkiTimer();
    void TimerCzasRejTimer();
    void SpeedButton4Click();
    void LabelwsteczCzasClick();
    void LabelDalejCzasClick();
    bool Widoczna() const;

    QLabel* LabelRejCzas = nullptr;
    QLabel* LabelCzasKomputera = nullptr;
    QLabel* LabelCzasRejestratora = nullptr;
    QPushButton* SpeedButton4 = nullptr;
    QLabel* LabelCzekajCzas = nullptr;
    TEtykietaLink* LabelwsteczCzas = nullptr;
    TEtykietaLink* LabelDalejCzas = nullptr;
    QTimer* TimerCzytajCzasZCentralki = nullptr;
    QTimer* TimerCzasRej = nullptr;
    bool FczytaCzas = false;
    int FnieudaneOdczyty = 0;
    QElapsedTimer FodWejscia;
    TKlepsydra FustawiaCzas;
};
