#pragma once

#include "strona.h"

#include "kontekst_kreatora.h"
#include "odbior.h"

#include <QElapsedTimer>
#include <QList>

class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTimer;
class TEtykietaLink;

// ODBIOR: the acceptance run. List passes over every sensor for the set time (reads only), then a verdict
// per sensor against the thresholds shown and the expected list, if one was loaded; the result goes into
// the visit's record. The thresholds are kept in the user's settings when a run starts. The hub's identity is
// checked at the start, at the end and whenever a read fails: a hub lost or swapped ends the run without one.
class TStronaOdbioru : public TStronaKreatora {
    Q_OBJECT

  public:
    explicit TStronaOdbioru(TKontekstKreatora& kontekst);
    void Otworz() override;

    void Wejdz() override;
    void Wyjdz() override { Przerwij(); }
    void Porzuc() override { Przerwij(); }

    void Rozpocznij();
    bool Trwa() const { return trwa_; }
    TProgiOdbioru Progi() const;

  private:
    void Przerwij();
    // The first pass checks the hub's identity before it reads.
    void ZlecPrzebieg(bool pierwszy);
    // The next pass, or the identity check that ends the run once its time is up.
    void Dalej();
    void ZlecKoniec();
    // The hub was lost or swapped: the run ends with no verdict, the visit keeps none.
    void Przerwano(const TStanOdbioru& stan);
    void Odblokuj();
    void Postep();
    void Zakoncz();
    void PokazWynik(const TWynikOdbioru& wynik);
    void UstawNaglowek(const QString& tekst);

    QLabel* naglowek_ = nullptr;
    QSpinBox* minSygnal_ = nullptr;
    QSpinBox* minBateria_ = nullptr;
    QSpinBox* maxWiek_ = nullptr;
    QSpinBox* czas_ = nullptr;
    QLabel* lista_ = nullptr;
    QPushButton* start_ = nullptr;
    QProgressBar* pasek_ = nullptr;
    QLabel* stan_ = nullptr;
    QTableWidget* tabela_ = nullptr;
    TEtykietaLink* wstecz_ = nullptr;
    QTimer* zegar_ = nullptr;
    // Holds the next pass back until the timing profile's spacing of passes after the last one started.
    QTimer* takt_ = nullptr;

    bool trwa_ = false;
    int przebiegi_ = 0;
    QElapsedTimer odStartu_;
    QElapsedTimer odPrzebiegu_;
    int sekundy_ = 0;
    TProgiOdbioru progi_;
    QList<TProbkaCzujnika> probki_;
    // The sensors the passes so far listed, which a pass that cannot read the radio memory counts against.
    QList<int32_t> znane_;
    TZadanieStrony zlecenie_;
};
