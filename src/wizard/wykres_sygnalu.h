#pragma once

#include "pomiar_miejsca.h"

#include <QColor>
#include <QList>
#include <QWidget>

// What the survey's large bar is drawn with at a level: a light tint of the level's colour as the fill, the
// colour itself as its edge, and dark text that reads on the fill and on the white beyond it alike.
struct TBarwyWskaznika {
    QColor wypelnienie;
    QColor krawedz;
    QColor tekst;
};
TBarwyWskaznika BarwyWskaznika(int sygnal, bool swiezy);

// The survey's large signal bar: filled to the level in the grid's colour of that level, or grey with
// "nieaktualny" when the reading tells of the past; empty with "brak odczytu" when there is none.
class TWskaznikSygnalu : public QWidget {
    Q_OBJECT

  public:
    explicit TWskaznikSygnalu(QWidget* rodzic = nullptr);
    void Ustaw(int sygnal, bool swiezy);
    void Wyczysc();
    // -1 without a reading.
    int Sygnal() const { return sygnal_; }
    bool Swiezy() const { return swiezy_; }

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    int sygnal_ = -1;
    bool swiezy_ = false;
};

// The signal of the last five minutes: fresh samples joined by a line in their level's colour, stale ones
// as grey marks below it, the two level limits as dashed lines.
class TWykresSygnalu : public QWidget {
    Q_OBJECT

  public:
    static constexpr qint64 OknoMs = 5 * 60 * 1000;

    explicit TWykresSygnalu(QWidget* rodzic = nullptr);
    void Ustaw(const QList<TProbkaCzujnika>& probki);

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    QList<TProbkaCzujnika> probki_;
};
