#pragma once

#include "czas.h"
#include "klepsydra.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTimer;
class TEtykietaLink;
class TFWizardNew;

// USTAWCZAS: the PC's and the hub's clocks side by side, ticking each second, and the button that sets the
// hub's clock to the PC's.
class TStronaCzasu : public QWidget {
    Q_OBJECT

  public:
    explicit TStronaCzasu(TFWizardNew& okno);

    void UstawNaglowek(const QString& tekst);
    // Shows the page, which reads the hub's clock until it answers.
    void Pokaz();
    // Stops the display and the reads, as leaving the page does.
    void Zatrzymaj();

    // The hub's clock as last read, carried on by the display timer; 0 until read.
    TDateTime FczasCentr = 0.0;

  private:
    void TimerCzytajCzasZCentralkiTimer();
    void TimerCzasRejTimer();
    void SpeedButton4Click();
    void LabelwsteczCzasClick();
    void LabelDalejCzasClick();
    bool Widoczna() const;

    TFWizardNew& okno_;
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
    TKlepsydra FustawiaCzas;
};
