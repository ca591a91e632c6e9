#pragma once

#include "strona.h"

#include "kontekst_kreatora.h"
#include "pomiar_miejsca.h"

#include <QList>

class QLabel;
class QPushButton;
class QTimer;
class TEtykietaLink;
class TWskaznikSygnalu;
class TWykresSygnalu;

// POMIAR: one sensor watched while the installer carries it to its place. Reads that sensor alone at the
// timing profile's odstepPomiaruMs while the page is shown (reads only); "Zapisz wynik" keeps the summary of
// the fresh samples in the visit's record.
class TStronaPomiaru : public TStronaKreatora {
    Q_OBJECT

  public:
    explicit TStronaPomiaru(TKontekstKreatora& kontekst);
    void Otworz() override;

    // Starts watching the context's CzujnikPomiaru afresh, on this page.
    void Rozpocznij();
    void Wyjdz() override { Zatrzymaj(); }
    void Porzuc() override { Zatrzymaj(); }

    bool Odpytuje() const;
    const QList<TProbkaCzujnika>& Probki() const { return probki_; }
    // Takes one sample as a look at the sensor brings it (the page renderer shows sample ones).
    void PokazProbke(const TProbkaCzujnika& p);

  private:
    void Zatrzymaj();
    void Odpytaj();
    void PokazPodsumowanie();
    void ZapiszWynik();
    void UstawNaglowek(const QString& tekst);

    QLabel* naglowek_ = nullptr;
    QLabel* tytul_ = nullptr;
    TWskaznikSygnalu* wskaznik_ = nullptr;
    TWykresSygnalu* wykres_ = nullptr;
    QLabel* wartosci_ = nullptr;
    QLabel* bateria_ = nullptr;
    QLabel* wiek_ = nullptr;
    QLabel* podsumowanie_ = nullptr;
    QLabel* zapisano_ = nullptr;
    QPushButton* zapisz_ = nullptr;
    TEtykietaLink* wstecz_ = nullptr;
    QTimer* takt_ = nullptr;

    int32_t czujnik_ = 0;
    QList<TProbkaCzujnika> probki_;
    TZadanieStrony odczyt_;
    bool wToku_ = false;
};
