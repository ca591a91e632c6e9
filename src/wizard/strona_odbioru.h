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
// the visit's record. The thresholds are kept in the user's settings when a run starts.
class TStronaOdbioru : public TStronaKreatora {
    Q_OBJECT

  public:
    explicit TStronaOdbioru(TKontekstKreatora& kontekst);

    void Wejdz() override;
    void Wyjdz() override { Przerwij(); }
    void Porzuc() override { Przerwij(); }

    void Rozpocznij();
    bool Trwa() const { return trwa_; }
    TProgiOdbioru Progi() const;

  private:
    void Przerwij();
    void ZlecPrzebieg();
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

    bool trwa_ = false;
    bool przebiegWToku_ = false;
    int przebiegi_ = 0;
    int32_t kodPamieci_ = 0;
    QElapsedTimer odStartu_;
    int sekundy_ = 0;
    TProgiOdbioru progi_;
    QList<TProbkaCzujnika> probki_;
    TZlecenie zlecenie_;
};
