#pragma once

#include "diagnoza.h"
#include "strona.h"

#include <QList>
#include <QPointer>
#include <functional>

class QLabel;
class QTextBrowser;
class QThread;
class TEtykietaLink;

// DIAGNOZA: why this PC sees no hub. Opened from the USB or LAN page while the search goes on behind it; runs
// the connection doctor and lists each check with what it found and the command that mends it. "< Wstecz"
// goes back to the page it came from, where the search has gone on meanwhile.
class TStronaDiagnozy : public TStronaKreatora {
    Q_OBJECT

  public:
    explicit TStronaDiagnozy(TKontekstKreatora& kontekst);
    ~TStronaDiagnozy() override;
    void Otworz() override;

    void Wejdz() override;

    // The checks themselves; tests give the doctor a system of their own.
    std::function<QList<TWynikBadania>()> Badaj = [] { return Zbadaj(); };

  private:
    void Sprawdz();
    void PokazWyniki(const QList<TWynikBadania>& wyniki);

    TStrona powrot_ = TStrona::USB;
    QLabel* stan_ = nullptr;
    QTextBrowser* wyniki_ = nullptr;
    TEtykietaLink* wstecz_ = nullptr;
    TEtykietaLink* ponownie_ = nullptr;
    QPointer<QThread> watek_;
};

// Polish text of a check's state, as the page shows it.
QString TekstStanuBadania(TStanBadania stan);
