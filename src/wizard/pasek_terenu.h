#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>

class TEtykietaLink;
class TKontekstKreatora;

// The site work reached from the sensor grid: the survey of the selected sensor, the acceptance run and the
// expected list. `wybrany` gives the serial of the grid's selected row, 0 for none.
class TPasekTerenu : public QWidget {
    Q_OBJECT

  public:
    TPasekTerenu(TKontekstKreatora& kontekst, std::function<int32_t()> wybrany, QWidget* rodzic);

    // The survey of the selected sensor; says so when no row is selected.
    void Pomiar();
    // Loads the expected list from `sciezka`; false, with the operator told why, when it holds no list.
    bool WczytajListe(const QString& sciezka);

  private:
    void WybierzListe();

    TKontekstKreatora& kontekst_;
    std::function<int32_t()> wybrany_;
    TEtykietaLink* pomiar_ = nullptr;
    TEtykietaLink* odbior_ = nullptr;
    TEtykietaLink* lista_ = nullptr;
};
